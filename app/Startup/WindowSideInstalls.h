#pragma once

// What the engine libraries need of the window side before the first project
// opens: the drawing and scene-planning tools, the responders their tool
// managers hand to the views, and the playback responder with its timer
// (which, once made, announces itself and joins the chain behind the
// application's delegate), and the playback windows with the Play menu's
// player. The program calls it once at start-up; calling
// it again changes nothing.
void WindowSideInstalls_install();
