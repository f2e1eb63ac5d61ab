/*
 * Forwards the export's progress calls to the window and pumps messages on each step.
 */
#include "Export/CFlashProgressWnd.h"

void CFlashProgressWnd::SetRange(int count) { CProgressWnd::SetRange(0, count, 1); }

void CFlashProgressWnd::Step()
{
    StepIt();
    PeekAndPump();
}

bool CFlashProgressWnd::Continue() { return !IsCancelled(); }
