/*
 * Computes where an icon goes inside a cell's drawing rectangle, either centred at its own size or
 * scaled to fit. Both use a shared halving helper, which truncates the free space before halving
 * it, so offsets are whole numbers.
 */
#include "ModeSwitchGeometry.h"

#include <algorithm>

namespace {

float ModeSwitchGeometryHalf(float space)
{
    // The int cast truncates toward zero before the integer division: 7.8 becomes 7, which halves
    // to 3.
    return static_cast<float>(static_cast<int>(space) / 2);
}

} // namespace

QRectF ModeSwitch_placeSizeInRect(const QSizeF& size, const QRectF& rect)
{
    const float freeWidth = static_cast<float>(rect.width()) - static_cast<float>(size.width());
    const float freeHeight = static_cast<float>(rect.height()) - static_cast<float>(size.height());
    // If the size is larger than the rectangle in either direction, the whole rectangle is used.
    if (freeWidth < 0.0f || freeHeight < 0.0f)
        return rect;
    // A 16×16 size in a 35×20 rectangle leaves 19 and 4 free, giving offsets of 9 and 2.
    const float x = static_cast<float>(rect.x()) + ModeSwitchGeometryHalf(freeWidth);
    const float y = static_cast<float>(rect.y()) + ModeSwitchGeometryHalf(freeHeight);
    return QRectF(x, y, static_cast<float>(size.width()), static_cast<float>(size.height()));
}

QRectF ModeSwitch_fitSizeInRect(const QSizeF& size, const QRectF& rect)
{
    const float rectWidth = static_cast<float>(rect.width());
    const float rectHeight = static_cast<float>(rect.height());
    // The smaller ratio keeps both sides inside: 32×16 into 20×20 gives min(0.625, 1.25) = 0.625,
    // which yields 20×10 with a y offset of 5.
    const float scale = std::min(rectWidth / static_cast<float>(size.width()),
                                 rectHeight / static_cast<float>(size.height()));
    const float width = static_cast<float>(size.width()) * scale;
    const float height = static_cast<float>(size.height()) * scale;
    const float x = static_cast<float>(rect.x()) + ModeSwitchGeometryHalf(rectWidth - width);
    const float y = static_cast<float>(rect.y()) + ModeSwitchGeometryHalf(rectHeight - height);
    return QRectF(x, y, width, height);
}
