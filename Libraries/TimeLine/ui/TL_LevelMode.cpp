#include "TL_LevelMode.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// The grey of excluded layers, the same under every palette.
QColor ExcludedGrey() { return QColor::fromRgbF(0.78f, 0.78f, 0.78f, 1.0f); }

QPalette ApplicationPalette() { return QGuiApplication::palette(); }

QColor ControlBackground() { return ApplicationPalette().color(QPalette::Active, QPalette::Base); }
// The current layer stands out as strongly as a selection does.
QColor SelectedControl() { return ApplicationPalette().color(QPalette::Active, QPalette::Highlight); }
// Selected layers are marked more softly than the current one.
QColor ControlHighlight() { return ApplicationPalette().color(QPalette::Active, QPalette::Midlight); }

} // namespace

std::optional<QColor> TL_TextCellBackground(int levelMode)
{
    switch (levelMode) {
    case kTL_LevelCurrent:
        return SelectedControl();
    case kTL_LevelSelected:
        return ControlHighlight();
    case kTL_LevelExcluded:
        return ExcludedGrey();
    default:
        return std::nullopt;
    }
}

QColor TL_CheckCellBackground(int levelMode)
{
    if (std::optional<QColor> colour = TL_TextCellBackground(levelMode))
        return *colour;
    return ControlBackground();
}

QColor TL_TextCellHighlight(int levelMode)
{
    switch (levelMode) {
    case kTL_LevelSelected:
        return ControlHighlight();
    case kTL_LevelExcluded:
        return ExcludedGrey();
    default:
        return SelectedControl();
    }
}
