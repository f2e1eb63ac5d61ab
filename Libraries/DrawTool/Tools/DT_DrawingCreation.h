#pragma once

class DT_ToolContext;

// The entry for tools that add strokes: asks the context's manager to make
// sure the current cell has a drawing. `existed` (may be null) answers
// whether the cell had its drawing before; when it did not, the creation is
// already its own undo step and the tool opens no named edit. False: there
// is no drawing to edit, and the tool adds nothing.
bool DT_CreateDrawingIfNeeded(DT_ToolContext& context, bool* existed);
