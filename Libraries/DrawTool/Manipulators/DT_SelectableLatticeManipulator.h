#pragma once

// The four-corner lattice of the perspective tool: the corners first enclose
// the selection as a rectangle on screen; the user drags corners or edge
// middles, and every point of the selection follows the bilinear mapping from
// the lattice as initialised onto the dragged one. Mapping always starts from
// the initial lattice, so repeated drags never add up error.

#include "Manipulators/DT_SelectionManipulator.h"

#include "Geometry/GR_Box2d.h"
#include "Geometry/GR_Point2d.h"

#include <cstdint>
#include <map>
#include <vector>

class CGraphicOps;
class DB_Archive;
class DT_DrawingSelection;
class DT_ToolContext;
class GR_PickableObj;

class DT_SelectableLatticeManipulator : public DT_SelectionManipulator
{
public:
    // kind 0: the corner `index`; kind 1: the middle of the edge from corner
    // `index` to corner (index + 1) mod 4.
    struct PickedPoint
    {
        int32_t index = 0;
        int32_t kind = 0;
    };

    DT_SelectableLatticeManipulator() = default;
    ~DT_SelectableLatticeManipulator() override;

    // Empties the lattice and the drag; the corners before the last drag stay.
    void Reset();
    // A lattice that is a rectangle on screen around the selection's world
    // box (at least 32 pixels across), also when the view is rotated.
    void Init(const CGraphicOps& ops, const GR_Box2d& selectionBounds);
    // 0 nothing, 2i + 1 corner i, 2i + 2 the middle of edge i; the highest
    // index within 7 pixels wins, an edge middle before a corner.
    int32_t HitTest(const CGraphicOps& ops, const GR_Point2d& device) const;
    // False for anything that is not a lattice handle.
    bool BeginPointDrag(const GR_PickableObj* picked);
    void ClearDragPoints() { m_dragPoints.clear(); }
    void SaveCorners() { m_previousCorners = m_corners; }
    void SwapCorners() { m_corners.swap(m_previousCorners); }
    // `offset`: the pointer's world displacement since the button went down.
    // With `arrange` and two or more drag points, the dragged corners are set
    // evenly on a circle about their centre instead of translated.
    bool DragPoints(const GR_Point2d& offset, bool arrange);
    // With a selection, first the selection deformed through the lattice;
    // then the lattice lines (normal pass) and its handles (both passes).
    void Draw(CGraphicOps& ops, const DT_DrawingSelection* selection) override;
    // Thin lines along every copy's path, layer by layer, in the lattice's
    // colour.
    static void DrawPreview(CGraphicOps& ops, const LayerStrokeMap& copies);
    // The point mapped from the initial lattice onto the current one, on the
    // 1/1024 grid.
    GR_Point2d TransformPoint(double x, double y) const override;

    // The selection's stored form, then the current and the initial corners.
    // Returns what the selection's save returned.
    bool Save(DB_Archive& archive, const DT_DrawingSelection& selection) const override;
    // Reselects the stored strokes, then restores the lattice. Counts are
    // checked against the bytes left before anything is sized from them.
    bool Load(DB_Archive& archive, DT_DrawingSelection& selection, DT_ToolContext* context) override;

    const std::vector<GR_Point2d>& Corners() const { return m_corners; }
    const std::vector<GR_Point2d>& PreviousCorners() const { return m_previousCorners; }
    const std::vector<GR_Point2d>& ReferenceCorners() const { return m_referenceCorners; }
    const std::map<int32_t, GR_Point2d>& DragPointMap() const { return m_dragPoints; }
    // The lattice as given (restoring a saved tool state).
    void SetCorners(const std::vector<GR_Point2d>& corners, const std::vector<GR_Point2d>& reference);

protected:
    // The lattice handle that HitTest finds, over the drawing.
    GR_ManipulableObj* PickHandle(const CGraphicOps& ops, const GR_Point2d& device,
                                  const DT_DrawingSelection* selection, double& distance) override;

private:
    void TranslateDragged(const GR_Point2d& offset);
    void ArrangeDragged(const GR_Point2d& offset);
    void DrawHandle(CGraphicOps& ops, const GR_Point2d& at, PickedPoint picked) const;

    std::vector<GR_Point2d> m_corners;
    std::vector<GR_Point2d> m_previousCorners;
    std::vector<GR_Point2d> m_referenceCorners;
    std::map<int32_t, GR_Point2d> m_dragPoints;
};
