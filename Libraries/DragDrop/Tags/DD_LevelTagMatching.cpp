/*
 * Compares three-letter level tags of the dragged items with a scene's column tags, starting at
 * the column under the pointer. HasColumn runs first, so every later compare starts inside the
 * string and std::string::compare never throws. For example, with columns "AAABBBCCC" and column
 * 1, the dragged tags "BBBCCC" fit: start 3, 6 characters remain, and they match. "BBBCCCAAA" does
 * not fit, since it needs 9 characters.
 */
#include "Tags/DD_LevelTagMatching.h"

#include "Drop/DS_CellRange.h"

namespace {

constexpr size_t kTagLength = 3;

bool HasColumn(const std::string& columnTags, int column)
{
    // True only if at least one character of the column's tag exists: with 6 characters, column 1
    // (start 3) passes and column 2 (start 6) does not.
    return column >= 0 && columnTags.size() > kTagLength * static_cast<size_t>(column);
}

bool OneDraggedOntoMediaLink(const std::string& draggedTags, const std::string& columnTags, int column)
{
    // Exactly one dragged tag, and the column's tag must equal the media-link tag.
    return draggedTags.size() == kTagLength &&
           columnTags.compare(kTagLength * static_cast<size_t>(column), kTagLength, "MML") == 0;
}

// Running past the end of the column tags is a mismatch.
bool ColumnsBeginWith(const std::string& columnTags, int column, const std::string& draggedTags)
{
    const size_t start = kTagLength * static_cast<size_t>(column);
    // The subtraction cannot wrap, because HasColumn already made size greater than start.
    return columnTags.size() - start >= draggedTags.size() &&
           columnTags.compare(start, draggedTags.size(), draggedTags) == 0;
}

} // namespace

bool DD_MatchLevelTag(const DS_CellRange& result, bool newColumns, const std::string& draggedTags,
                      const std::string& columnTags, int column, int)
{
    // New columns fit anywhere, even a column past the end.
    if (newColumns)
        return true;
    if (!HasColumn(columnTags, column))
        return false;
    // With a link, only a single item onto a media-link column fits; the order of the columns is
    // not checked.
    if (result.link != 0)
        return OneDraggedOntoMediaLink(draggedTags, columnTags, column);
    return ColumnsBeginWith(columnTags, column, draggedTags);
}

bool DD_MatchLevelTagOrMediaLink(const DS_CellRange& result, bool newColumns, const std::string& draggedTags,
                                 const std::string& columnTags, int column, int)
{
    if (newColumns)
        return true;
    if (!HasColumn(columnTags, column))
        return false;
    const bool mediaLink = OneDraggedOntoMediaLink(draggedTags, columnTags, column);
    if (result.link != 0)
        return mediaLink;
    // Without a link, either the columns match in order or a single item lands on a media-link
    // column.
    return ColumnsBeginWith(columnTags, column, draggedTags) || mediaLink;
}
