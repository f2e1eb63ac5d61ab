/*
 * Draws sound-column cells. shownFor turns the title and the sound data into the text, an optional
 * mouth-picture name and a waveform flag. The draw method paints the waveform first, through
 * Cairo, then hands the text and picture to the shared layout. When the waveform is shown, the
 * text moves to the top.
 */
#include "DS_SoundCell.h"

#include "PelmoCellData.h"
#include "TableData.h"

#include "Sheet/DS_DopeSheetViewImplEntryPoints.h"

#include <QPainter>

#include <cairo.h>

namespace {

// The sheet draws the wave with Cairo: on a transparent picture of the
// cell's inner area, laid over the cell.
void DS_SoundCellDrawWave(QPainter& painter, const QRectF& area, const _SoundCellData& sound)
{
    const QSize size = area.size().toSize();
    if (size.isEmpty())
        return;
    // Cairo's ARGB32 and Qt's premultiplied ARGB32 share one pixel layout. The surface writes
    // straight into the image's bits with its stride, and the context and surface are finished
    // before the painter reads the image.
    QImage wave(size, QImage::Format_ARGB32_Premultiplied);
    wave.fill(Qt::transparent);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(wave.bits(), CAIRO_FORMAT_ARGB32, size.width(),
                                                                   size.height(), int(wave.bytesPerLine()));
    cairo_t* context = cairo_create(surface);
    DS_DopeSheetViewImpl_drawSoundWave(context, &sound, size.width(), size.height(), 0.0, 0.0);
    cairo_destroy(context);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    painter.drawImage(area.topLeft(), wave);
}

} // namespace

DS_SoundCell::Shown DS_SoundCell::shownFor(const QString& title, const _SoundCellData* sound, bool hasPicture)
{
    Shown shown{title, QString(), false};
    if (!sound)
        return shown;
    const bool lipSync = sound->type != 0;
    const bool graphics = sound->showWave != 0;
    if (lipSync) {
        const char mouth = sound->lipSync.mouth;
        // Letters outside A–G show as X. Example: title "a" with mouth 'C' gives "a(C)" and, with
        // graphics on and no own picture, the picture "MouthC"; an empty title gives just "C".
        const QChar letter = mouth >= 'A' && mouth <= 'G' ? QChar::fromLatin1(mouth) : QChar(QLatin1Char('X'));
        shown.text = title.isEmpty() ? QString(letter) : title + QLatin1Char('(') + letter + QLatin1Char(')');
        if (!hasPicture && graphics)
            shown.pictureName = QStringLiteral("Mouth") + letter;
    } else if (graphics) {
        shown.waveform = true;
        if (title.startsWith(QLatin1Char('|')))
            shown.text.clear();
    }
    return shown;
}

void DS_SoundCell::drawInteriorWithFrame(QPainter& painter, const QRect& frame, ExtendedTableView&)
{
    const TableData* value = representedObject();
    if (drawnAsBlank(painter, frame, !value))
        return;
    const PelmoCellData* data = cellData();
    const QImage own = value ? value->image() : QImage();
    const Shown shown = shownFor(title(), data ? data->soundData() : nullptr, !own.isNull());
    // A mouth picture is named only when the value has no picture of its own, so an own picture
    // always wins.
    const QImage picture = shown.pictureName.isEmpty() ? own : namedImage(shown.pictureName);
    if (shown.waveform && data && data->soundData())
        DS_SoundCellDrawWave(painter, QRectF(frame).adjusted(2.0, 2.0, -2.0, -2.0), *data->soundData());
    drawInteriorText(painter, frame, Kind::Sound, shown.text, picture, shown.waveform);
}
