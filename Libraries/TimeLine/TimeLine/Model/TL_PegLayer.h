/*
 * Declares the peg layer, which can both hold children and be a child. It keeps a loop length
 * apart from its bar's length, and a pointer to the layer list it asks for its subtree span, which
 * it never deletes.
 */
#pragma once

#include "Model/TL_Layer.h"

class TL_LayerList;

// A peg: its bar repeats a loop of its first frames to the bar's end, and
// its row shows the span of its subtree.
class TL_PegLayer : public TL_Layer {
public:
    TL_PegLayer(const std::string& name, int depth, bool visible, bool collapsed, int trackStart, int trackLength,
                const TL_Color& barColor, const TL_Color& rowColor, const std::string* note, bool excluded,
                int loopLength, TL_LayerList* owner);

    void Draw(cairo_t* context, int x, int y, int columnWidth, bool selected, TL_CellsSelection cells, bool drawMark,
              int firstColumn, int columnCount, const TL_IndexMapper& mapper) override;
    const char* GetTypeName() const override { return "peg_element"; }
    bool CanHaveChildren() const override { return true; }
    bool CanBeChild() const override { return true; }
    bool CanMoveTrack(const TL_CellsSelection& cells) const override;
    void SetEndEdgeMark(int lastOffset, unsigned modifiers) override;
    void EndEndEdgeDrag(int lastOffset, unsigned modifiers) override;
    void EndStartEdgeDrag(int firstOffset) override;
    bool CanMoveEndEdge() const override { return true; }
    bool CanMoveStartEdge() const override { return true; }
    void EndLoopEdgeDrag(int lastOffset) override;
    // This is the same three frames as the loop floor applied when start and end drags finish.
    int GetMinLength() const override { return 3; }
    int GetLoopLength() const override { return m_loopLength; }
    // This sets the loop with no floor and no check against the bar length.
    void SetLoopLength(int length) { m_loopLength = length; }
    TL_LayerList* GetOwner() const { return m_owner; }
    // A null owner makes Draw skip the subtree extent bar.
    void SetOwner(TL_LayerList* owner) { m_owner = owner; }

private:
    void DrawLoops(cairo_t* context, int x, int y, int columnWidth, bool selected, const TL_CellsSelection& cells,
                   const TL_IndexMapper& mapper) const;

    // Counted in frames from the track's start. DrawLoops shades the frames past it as repeats and
    // separates each repeat.
    int m_loopLength = 0;
    TL_LayerList* m_owner = nullptr;
};
