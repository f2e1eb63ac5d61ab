#pragma once

#include "Types/WinRect.h"

#include <QString>

// What a column of the exposure-sheet grid is, by the element kind the sheet
// gives it: which cell draws it, which contextual menu its cells get, whether
// a name may be typed into it and the header's picture.
struct PelmoColumnKind {
    enum Cell { kDrawingCell, kSoundCell, kMediaCell };
    enum Menu { kVectorCellMenu, kImageCellMenu, kSoundCellMenu, kMediaCellMenu };

    int type;
    Cell cell;
    Menu menu;
    bool editable;
    const char* headerImage;

    // Drawing 0, image 1, sound 2, media 6; any other code is a caller's
    // mistake and throws NSInternalInconsistencyException.
    static const PelmoColumnKind& ForType(int type);
};

// The small decisions of the grid that do not depend on its widgets.
namespace PelmoGridRules {

// Longer notes would fill the screen: past 200 characters a note shows its
// first 197 and an ellipsis. The cut never splits a surrogate pair.
QString ToolTipText(const QString& note);

// Whether an edit that leaves `newText` in a cell that held `oldText` is a
// new name for the sheet: an empty text keeps the old one, and a change of
// letter case alone names the same drawing.
bool IsNewCellText(const QString& oldText, const QString& newText);

// The selection report's flag: anything but exactly one cell.
bool IsSeveralCells(const RECT& selection);

inline bool CellInRect(int column, int row, const RECT& rect)
{
    return column >= rect.left && column < rect.right && row >= rect.top && row < rect.bottom;
}

} // namespace PelmoGridRules
