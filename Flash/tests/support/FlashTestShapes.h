#pragma once

#include <memory>
#include <vector>

class flaShape;
class flaStyle;

// Shapes for movie and picture tests, in frame widths of a movie
// movieWidth pixels wide; each shape comes with its styles, paths and
// nested groups and no id (the movie gives it one).
//   0: a red solid square with a hairline border and an 8-pixel blue line;
//   1: a square under a linear gradient and a circle of curves under a
//      radial one, in nested groups (each its own styles), with one more
//      path in the top group;
//   2: a long straight edge of 70,000 twips and a long curve (deltas of
//      200,000 twips), which the writer splits, under a green fill.
// Shape 2 needs a movie at least 3,600 pixels wide to lie inside the frame.
std::vector<std::unique_ptr<flaShape>> MakeFlashTestShapes(int movieWidth);

// A solid fill, or a line of the width in pixels (0: a hairline).
flaStyle* MakeFlashTestSolid(int r, int g, int b, int a = 255);
flaStyle* MakeFlashTestLine(int r, int g, int b, float pixels, int movieWidth);
