/*
 * Declares the camera layer kind: a leaf that may be a child, whose two edges can both be dragged,
 * whose track needs at least three frames, and which keeps a pointer to its list for drawing.
 */
#pragma once

#include "Model/TL_Layer.h"

// Only a pointer to the list is held, so a forward declaration suffices.
class TL_LayerList;

// The camera: its row shows the span of the shown elements under its bar.
class TL_CameraLayer : public TL_Layer {
public:
    TL_CameraLayer(const std::string& name, int depth, bool visible, bool collapsed, int trackStart, int trackLength,
                   const TL_Color& barColor, const TL_Color& rowColor, const std::string* note, bool bold,
                   bool excluded, TL_LayerList* owner);

    void Draw(cairo_t* context, int x, int y, int columnWidth, bool selected, TL_CellsSelection cells, bool drawMark,
              int firstColumn, int columnCount, const TL_IndexMapper& mapper) override;
    const char* GetTypeName() const override { return "camera_element"; }
    bool CanHaveChildren() const override { return false; }
    bool CanBeChild() const override { return true; }
    bool CanMoveTrack(const TL_CellsSelection& cells) const override;
    bool CanMoveEndEdge() const override { return true; }
    bool CanMoveStartEdge() const override { return true; }
    int GetMinLength() const override { return 3; }
    TL_LayerList* GetOwner() const { return m_owner; }
    void SetOwner(TL_LayerList* owner) { m_owner = owner; }

private:
    // Not deleted by the layer; may be null, in which case Draw skips the extent bar.
    TL_LayerList* m_owner = nullptr;
};
