#pragma once

class AS_CompositionOrder;
class DD_DragObjectDescriptor;
struct DS_CellRange;

// A file dropped onto existing cells overwrites them (mode 2) unless the drop
// places the file itself: a Flash movie or a template copied into new
// columns, or a template copied onto a column that is no media link. Any
// other placement is left alone; `frame` is not looked at.
void DD_AdjustFileDropMode(DS_CellRange& result, bool newColumns, AS_CompositionOrder* order,
                           DD_DragObjectDescriptor* descriptor, int column, int frame);
