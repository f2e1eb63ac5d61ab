#pragma once

#include "Draw/TL_DrawPrimitives.h"

// What a track draws in one frame's column. The selected state is set just
// before each drawing.
class TL_FrameSymbol {
public:
    virtual ~TL_FrameSymbol() = default;
    virtual void Draw(cairo_t* context, const TL_Rect& rect) = 0;

    void SetSelected(int selected) { m_selected = selected; }
    int GetSelected() const { return m_selected; }

private:
    int m_selected = 0;
};
