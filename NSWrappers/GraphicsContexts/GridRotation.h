#pragma once

// The rotation a grid image applies to the current graphics context: about
// the centre of the focus view's bounds by `degrees`, then shifted by
// (tx, ty). A later call replaces the rotation of the earlier one instead of
// adding to it: the first call on a context saves its state, every call
// restores that state and saves it again before transforming.
void GridRotation_rotateCurrentContext(float degrees, float tx, float ty);
