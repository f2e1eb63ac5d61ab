#pragma once

// libWidgets.so shows only what its users need: everything else stays
// hidden (the library is built with hidden visibility).
#define WIDGETS_EXPORT __attribute__((visibility("default")))
