#pragma once

#include <functional>

class QWidget;

// With QUENLO_SHEET_TRACE naming a file, the sheet's grid writes to it, one
// line each, "<ns> key <key>" for every key pressed in the sheet's window
// and "<ns> paint <columns>" once each paint of the grid has reached the
// screen (ns of the real-time clock, as `date +%s%N` gives). The bench of
// the sheet in the program measures from it; without the variable nothing
// is installed.
void DopeSheetPaintTrace_install(QWidget* table, std::function<int()> columns);
