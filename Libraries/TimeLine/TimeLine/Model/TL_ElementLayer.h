#pragma once

#include "Model/TL_Layer.h"

class TL_DrawingSymbol;

// A drawing element: vector drawings, or bitmaps with the image flag.
class TL_ElementLayer : public TL_Layer {
public:
    TL_ElementLayer(const std::string& name, int depth, bool visible, bool collapsed, int trackStart,
                    int trackLength, const TL_Color& barColor, const TL_Color& rowColor, const std::string* note,
                    bool excluded, bool image);

    const char* GetTypeName() const override { return m_image ? "image_element" : "vector_element"; }
    bool CanHaveChildren() const override { return false; }
    bool CanBeChild() const override { return true; }
    bool CanMoveTrack(const TL_CellsSelection& cells) const override;
    bool IsImage() const { return m_image != 0; }
    void SetImage(bool image) { m_image = image ? 1 : 0; }

    // The two symbols every element track shares: a new drawing starts on
    // the frame, or the frame holds the drawing before it.
    static TL_DrawingSymbol* GetKeySymbol();
    static TL_DrawingSymbol* GetHoldSymbol();

private:
    int m_image = 0;
};
