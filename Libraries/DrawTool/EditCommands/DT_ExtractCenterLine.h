#pragma once

class DT_VectorToolContext;

// "Extract Center Line": replaces the painted shapes of the current drawing
// (only the selected ones when the current tool has a selection) by strokes
// along their middle, drawn with the context's pen, as one undoable edit.
// Shapes that cannot be converted go with the rest; an alert says how many.
void DT_ExtractCenterLine(DT_VectorToolContext& context);
