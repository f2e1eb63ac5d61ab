#pragma once

#include "Draw/TL_FrameSymbol.h"

// The mark of a drawing element's frame: kind 1 where a new drawing starts
// (a tick with a line to the right), kind 2 where the drawing before is
// held (a line across), so a held run reads as one line broken by ticks.
// Black, or white on a selected frame. Other kinds draw nothing.
class TL_DrawingSymbol : public TL_FrameSymbol {
public:
    explicit TL_DrawingSymbol(int kind) : m_kind(kind) {}
    void Draw(cairo_t* context, const TL_Rect& rect) override;
    int GetKind() const { return m_kind; }

private:
    int m_kind = 0;
};
