#pragma once

class CFunctionBase;
class SP_ToolContext;

// Draws the current scene view at once through its layer list, so that a
// drag shows every step without waiting for the event loop.
void SP_RedrawSceneNow(SP_ToolContext& context);
// Sets the curve's value at the frame: the key there takes it, or a key is
// added there.
void SP_KeyCurveAt(CFunctionBase& curve, double frame, double value);
