#pragma once

#include <QCursor>

// The cursor over the editor's trim and drag zones: the cursor list's
// horizontal resize cursor, or Qt's when the list is not loaded.
QCursor SE_EditCursor();

class QWidget;

// Shows the edit cursor over `view` while the mouse is over one of its edit
// zones and the view's usual cursor elsewhere. The cursor changes only when
// the mouse crosses a zone's edge, not on every move.
void SE_ShowEditCursor(QWidget* view, bool overZone);
