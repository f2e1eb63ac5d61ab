/*
 * Draws shared pieces for the level's strips: wave images made by the model's rasteriser, the
 * level colour and the frame labels of the markers. Drawing is done with an identity transform in
 * widget coordinates, so callers can work in flipped, upward coordinates and still get upright
 * images and text.
 */
#include "SE_WaveImage.h"

#include "SE_MouseTracking.h"

#include "Data/SE_SoundLevelDlgData.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <vector>

namespace {

QFont SE_LabelFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
    // A fixed 9-point size, so label widths do not change with the system font size.
    font.setPointSizeF(9.0);
    return font;
}

} // namespace

void SE_DrawWaveSpan(QPainter& painter, const QWidget* view, SE_SoundLevelDlgData& data, uint32_t index,
                     float pixPerSec, int32_t width, int32_t height, float startTime, float stopTime, float xOffset,
                     uint32_t color)
{
    std::vector<uint8_t> rgba;
    // Nothing is drawn if the rasteriser fails or gives a buffer other than width × height × 4
    // bytes.
    if (!data.drawWave(index, pixPerSec, width, height, startTime, stopTime, color, rgba) ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return;
    // The image wraps rgba without copying and is only used while rgba lives.
    const QImage image(rgba.data(), width, height, width * 4, QImage::Format_RGBA8888);
    painter.save();
    painter.resetTransform();
    // The flip is undone, and y = view height − height puts the image's bottom on upward y 0.
    painter.drawImage(QPointF(xOffset, view->height() - height), image);
    painter.restore();
}

QColor SE_SoundColor(uint32_t color)
{
    // 0x0000FF gives pure red and 0xFF0000 pure blue.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

int32_t SE_LabelWidth(const QString& text)
{
    return static_cast<int32_t>(QFontMetricsF(SE_LabelFont()).horizontalAdvance(text) + 4);
}

void SE_DrawLabel(QPainter& painter, const QWidget* view, const QRectF& upRect, const QColor& fill,
                  const QString& text)
{
    painter.fillRect(upRect, fill);
    painter.save();
    painter.resetTransform();
    painter.setFont(SE_LabelFont());
    painter.setPen(Qt::black);
    // The upward rectangle is converted to widget coordinates so the text is not drawn mirrored.
    painter.drawText(SE_Flip::ToWidget(view, upRect), Qt::AlignCenter, text);
    painter.restore();
}
