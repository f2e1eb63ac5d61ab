/*
 * A ruler redraw goes to the client, with the document's visible rectangle slid onto the ruler's
 * band.
 */
#include "Curves/SplineRuler.h"

void SplineRuler::drawHashMarksAndLabelsInRect(const UT_Rect&, const UT_Rect& documentVisible)
{
    if (!m_client)
        return;
    UT_Rect visible = documentVisible;
    const double width = visible.Width();
    const double height = visible.Height();
    // With a frame at y0 0, height 20, and a visible height of 300, the rectangle spans y 20 to
    // 320.
    if (m_orientation == kHorizontal) {
        visible.y0 = m_frame.y0 + m_frame.Height();
        visible.y1 = visible.y0 + height;
        m_client->drawXAxis(visible, true);
    } else {
        visible.x0 = m_frame.x0 + m_frame.Width();
        visible.x1 = visible.x0 + width;
        m_client->drawYAxis(visible, true);
    }
}
