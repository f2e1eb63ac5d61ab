#pragma once

#include <QCursor>

// The cursor over the editor's trim and drag zones: the cursor list's
// horizontal resize cursor, or Qt's when the list is not loaded.
QCursor SE_EditCursor();
