#pragma once

#include "Geometry/UT_Rect.h"

// The view a curve editor's rulers ask to draw their scales.
class SplineRulerClient {
public:
    virtual ~SplineRulerClient() = default;
    virtual void drawXAxis(const UT_Rect& visible, bool drawHalfTick) = 0;
    virtual void drawYAxis(const UT_Rect& visible, bool drawHalfTick) = 0;
};

// A ruler of the curve editor: it draws nothing itself but hands its client
// the visible part of the document, moved onto the ruler's own band.
// Rectangles are origin (x0, y0) and size (width, height).
class SplineRuler {
public:
    enum Orientation { kHorizontal = 0, kVertical = 1 };

    SplineRuler(Orientation orientation, SplineRulerClient* client) : m_orientation(orientation), m_client(client) {}

    void SetFrame(const UT_Rect& frame) { m_frame = frame; }
    const UT_Rect& GetFrame() const { return m_frame; }
    // `documentVisible` is the visible rectangle of the scrolled document;
    // the rectangle the caller asks to redraw does not matter.
    void drawHashMarksAndLabelsInRect(const UT_Rect& ignored, const UT_Rect& documentVisible);

private:
    Orientation m_orientation;
    SplineRulerClient* m_client;
    UT_Rect m_frame;
};
