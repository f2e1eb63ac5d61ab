/*
 * Draws a frame's drawing mark as one or two lines placed in the column rectangle, white on a
 * selected frame and black otherwise.
 */
#include "Draw/TL_DrawingSymbol.h"

void TL_DrawingSymbol::Draw(cairo_t* context, const TL_Rect& rect)
{
    if (m_kind != 1 && m_kind != 2)
        return;
    const TL_Color color = GetSelected() ? TL_Color(255, 255, 255, 255) : TL_Color(0, 0, 0, 255);
    // Halves truncate to ints. Example: rect {100, 0, 8, 18} gives kind 1 a tick at x 104 from y 5
    // to 12 and a line at y 9 from 104 to 106; kind 2 runs from 101 to 106.
    const int halfWidth = static_cast<int>(rect.width) / 2;
    const int halfHeight = static_cast<int>(rect.height) / 2;
    const double minX = rect.x;
    const double minY = rect.y;
    const double maxX = rect.x + rect.width;
    const double maxY = rect.y + rect.height;
    const double middle = minY + halfHeight;
    if (m_kind == 1) {
        TL_DrawLine(context, {minX + halfWidth, minY + 5}, {minX + halfWidth, maxY - 6}, color);
        TL_DrawLine(context, {minX + halfWidth, middle}, {maxX - 2, middle}, color);
    } else {
        TL_DrawLine(context, {minX + 1, middle}, {maxX - 2, middle}, color);
    }
}
