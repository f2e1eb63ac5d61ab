#pragma once

#include <QString>

// The text of a key of the property bar's string table ("SceneUI"); empty
// when the table lacks it.
QString PropertyBar_text(const char* key);
// The same in the default table.
QString PropertyBar_defaultText(const char* key);
