#pragma once

#include <QColor>
#include <QRectF>

#include <cstdint>

class QPainter;
class QWidget;
class SE_SoundLevelDlgData;

// Draws one span of a sound's wave through the model's rasteriser: the
// image of (xOffset, 0, width, height) in the view's upward coordinates,
// clear but for the wave. Row 0 of the image is its top.
void SE_DrawWaveSpan(QPainter& painter, const QWidget* view, SE_SoundLevelDlgData& data, uint32_t index,
                     float pixPerSec, int32_t width, int32_t height, float startTime, float stopTime, float xOffset,
                     uint32_t color);

// The level's colour (red in the low byte) as a Qt colour.
QColor SE_SoundColor(uint32_t color);

// A frame label of the markers: "%d" in the small system font, on a
// rectangle of the marker's colour; the label width is the text's + 4.
int32_t SE_LabelWidth(const QString& text);
void SE_DrawLabel(QPainter& painter, const QWidget* view, const QRectF& upRect, const QColor& fill,
                  const QString& text);
