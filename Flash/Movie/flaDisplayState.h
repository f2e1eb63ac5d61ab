#pragma once
// What every frame from the reader's current frame on shows while the tags
// of a movie are read.

struct flaDisplayState {
};
