#pragma once

#include <string>

struct DS_CellRange;

// Whether dragged levels or a file fit the column under the pointer. Tags are
// three letters per level; `columnTags` holds a scene's columns in display
// order, `draggedTags` the dragged descriptors' tags in list order. A drop
// that makes new columns fits anywhere; `frame` is not looked at.

// Linking takes one level or file onto a media-link column; otherwise the
// columns from `column` on must have the dragged kinds in the same order.
bool DD_MatchLevelTag(const DS_CellRange& result, bool newColumns, const std::string& draggedTags,
                      const std::string& columnTags, int column, int frame);

// The same, but one dragged level or file also fits a media-link column
// without a link.
bool DD_MatchLevelTagOrMediaLink(const DS_CellRange& result, bool newColumns, const std::string& draggedTags,
                                 const std::string& columnTags, int column, int frame);
