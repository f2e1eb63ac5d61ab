/*
 * Installs, once per process, palette-backed answers for four of the colour engine's system greys.
 */
#include "TL_PaletteColors.h"

#include "Draw/TL_ColorUtils.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// The palette's colour of that role, in channels from 0 to 1.
template <QPalette::ColorRole role>
void TL_PaletteColorsAnswer(float* red, float* green, float* blue)
{
    const QColor color = QGuiApplication::palette().color(QPalette::Active, role).toRgb();
    *red = static_cast<float>(color.redF());
    *green = static_cast<float>(color.greenF());
    *blue = static_cast<float>(color.blueF());
}

} // namespace

void TL_PaletteColors_install()
{
    // A function-local static runs its initializer only once, so later calls install nothing.
    static const bool installed = [] {
        TL_SystemColors colors;
        // Each template instance is a plain function that reads its role from the palette when
        // called, so palette changes reach later drawing.
        colors.lightGray = &TL_PaletteColorsAnswer<QPalette::Midlight>;
        colors.controlShadow = &TL_PaletteColorsAnswer<QPalette::Dark>;
        colors.controlHighlight = &TL_PaletteColorsAnswer<QPalette::Light>;
        colors.controlDarkShadow = &TL_PaletteColorsAnswer<QPalette::Shadow>;
        TL_ColorUtils_install(colors);
        return true;
    }();
    (void)installed;
}
