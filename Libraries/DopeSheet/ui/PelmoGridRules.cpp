/*
 * Maps a sheet's element-type codes to column kinds through a fixed table searched in order. Also
 * holds small text and selection tests that the grid uses without touching its widgets.
 */
#include "PelmoGridRules.h"

#include "Objects/NSObjectRef.h"

#include <array>
#include <string>

const PelmoColumnKind& PelmoColumnKind::ForType(int type)
{
    static const std::array<PelmoColumnKind, 4> kinds{{
        {0, kDrawingCell, kVectorCellMenu, true, "vector_element"},
        {1, kDrawingCell, kImageCellMenu, true, "image_element"},
        {2, kSoundCell, kSoundCellMenu, false, "sound_element"},
        {6, kMediaCell, kMediaCellMenu, false, "media_element"},
    }};
    for (const PelmoColumnKind& kind : kinds)
        if (kind.type == type)
            return kind;
    // Any code outside 0, 1, 2 and 6 throws instead of returning a default kind.
    throw NSInternalInconsistencyException("Invalid parameter not satisfying: column type " + std::to_string(type));
}

namespace PelmoGridRules {

QString ToolTipText(const QString& note)
{
    constexpr qsizetype kLongest = 200;
    constexpr qsizetype kKept = 197;
    if (note.size() <= kLongest)
        return note;
    // Example: a 250-character note keeps 197 characters, or 196 when the 197th is a high
    // surrogate, then one ellipsis character.
    qsizetype cut = kKept;
    // A high surrogate last would leave half a character.
    if (note.at(cut - 1).isHighSurrogate())
        --cut;
    return note.left(cut) + QChar(0x2026);
}

bool IsNewCellText(const QString& oldText, const QString& newText)
{
    // Example: "a" to "A" is not a new name, and an empty new text is never new.
    return !newText.isEmpty() && QString::compare(oldText, newText, Qt::CaseInsensitive) != 0;
}

bool IsSeveralCells(const RECT& selection)
{
    // This is also true for an empty block: only a width and a height of exactly one give false.
    return !(selection.left == selection.right - 1 && selection.top == selection.bottom - 1);
}

} // namespace PelmoGridRules
