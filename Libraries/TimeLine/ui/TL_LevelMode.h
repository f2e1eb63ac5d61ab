#pragma once

#include <QColor>
#include <Qt>

#include <optional>

// How an outline row is shown: plain, the current layer, selected, or
// excluded. The outline's model answers it per row under kLevelModeRole.
enum TL_LevelMode : int { kTL_LevelPlain = 0, kTL_LevelCurrent = 1, kTL_LevelSelected = 2, kTL_LevelExcluded = 3 };

inline constexpr int kTL_LevelModeRole = Qt::UserRole + 40;
// True for the rows whose name is drawn in the bold face (the camera in use).
inline constexpr int kTL_BoldRole = Qt::UserRole + 41;

// The ground of a name cell (none for plain rows, so that the outline's own
// row background shows) and of a check cell, and the name cell's highlight.
std::optional<QColor> TL_TextCellBackground(int levelMode);
QColor TL_CheckCellBackground(int levelMode);
QColor TL_TextCellHighlight(int levelMode);
