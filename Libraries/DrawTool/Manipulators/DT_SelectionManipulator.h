#pragma once

#include "Geometry/GR_Box2d.h"
#include "Geometry/GR_Point2d.h"
#include "Types/WinRect.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CGraphicOps;
class DB_Archive;
class DT_CurrentDrawingAccess;
class DT_DrawingSelection;
class DT_ToolContext;
class GR_ManipulableObj;
class GR_StrokeData;

// Layer index to the stroke data made for it, in the order added. The map
// owns what it holds: DT_SelectionManipulator::DeleteCopies frees it.
using LayerStrokeMap = std::map<uint32_t, std::vector<GR_StrokeData*>>;

// Turns the drawing selection into something the user can grab and deform,
// and the result back into strokes: the tools ask for transformed copies of
// the selected strokes and commit them themselves.
class DT_SelectionManipulator {
public:
    // Pointer reach of a pick, in device pixels.
    static constexpr double kPickRadius = 5.0;

    DT_SelectionManipulator() = default;
    DT_SelectionManipulator(const DT_SelectionManipulator&) = delete;
    DT_SelectionManipulator& operator=(const DT_SelectionManipulator&) = delete;
    virtual ~DT_SelectionManipulator();

    virtual void Draw(CGraphicOps& ops, const DT_DrawingSelection* selection) = 0;
    // The selection's stored form; returns what its writer returns.
    virtual bool Save(DB_Archive& archive, const DT_DrawingSelection& selection) const;
    virtual bool Load(DB_Archive& archive, DT_DrawingSelection& selection, DT_ToolContext* context);
    virtual GR_Point2d TransformPoint(double x, double y) const = 0;

    // What the picking pass would show under the device point, or within
    // kPickRadius pixels of it on square rings: the manipulator's handles
    // over the current drawing's painted regions and drawn lines, the one
    // drawn last winning where they meet (DT_PixelPick). The object stays
    // valid until ReleasePickingCanvas.
    GR_ManipulableObj* PickAt(const POINT& point, DT_ToolContext& context, const DT_DrawingSelection* selection);
    // The same over the drawing of `access` (none: the handles only).
    GR_ManipulableObj* PickAt(const POINT& point, const CGraphicOps& view, DT_CurrentDrawingAccess* access,
                              const DT_DrawingSelection* selection);
    // Frees what the last picks returned.
    void ReleasePickingCanvas();

    // `out` is cleared without freeing what it held.
    void BuildCopies(const DT_DrawingSelection& selection, LayerStrokeMap& out) const;
    void BuildTransformedCopies(const DT_DrawingSelection& selection, LayerStrokeMap& out) const;
    // Frees what `out` holds, then a transformed copy of every stroke of
    // `source`, colours shared with the source.
    void TransformCopies(const LayerStrokeMap& source, LayerStrokeMap& out) const;
    static void DeleteCopies(LayerStrokeMap& copies);
    // A transform that would put any copy beyond the drawing range is
    // refused whole, before anything changes: the user is told once, the
    // copies are freed and true returned. Committing the groups that fit
    // and dropping the sources would lose the rest of the selection.
    static bool RefuseCopiesBeyondRange(LayerStrokeMap& copies);
    // The selection's box, made at least 32 pixels across about its centre.
    static GR_Box2d GetSelectionBounds(const CGraphicOps& ops, const DT_DrawingSelection& selection);
    GR_StrokeData* CopyStrokeData(const GR_StrokeData& source, bool transform) const;

protected:
    // The device pixels a handle covers in the picking pass, inclusive.
    struct HandleSquare {
        RECT pixels{0, 0, 0, 0};
        int32_t index = 0;
    };

    // A handle found by the manipulator's own hit test at the device point;
    // it wins over everything else. None by default.
    virtual GR_ManipulableObj* PickHandle(const CGraphicOps& ops, const GR_Point2d& device,
                                          const DT_DrawingSelection* selection, double& distance);
    // The handles the picking pass draws over the drawing, in drawing
    // order, and the object of one of them (made with KeepPicked).
    virtual void GetHandleSquares(const CGraphicOps& ops, const DT_DrawingSelection* selection,
                                  std::vector<HandleSquare>& out);
    virtual GR_ManipulableObj* MakeHandle(int32_t index);
    GR_ManipulableObj* KeepPicked(GR_ManipulableObj* picked);

private:
    void AppendCopies(const DT_DrawingSelection& selection, bool transform, LayerStrokeMap& out) const;

    std::vector<std::unique_ptr<GR_ManipulableObj>> m_picked;
};
