#pragma once

#include "Export/FL_DrawingOptimizer.h"
#include "Geometry/UT_Matrix4.h"
#include "String/UT_String.h"
#include "Vector/GR_StrokeAccess.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class AS_DopeSheetDrawingObj;
class AS_DrawingLevelObj;
class CM_Color;
class CM_PaletteList;
class FL_SizeReporter;
class GR_Color;
class GR_Layer;
class GR_VectorDrawingObj;
class GR_VectorStroke;
class flaFrame;
class flaMovie;
class flaPlacement;
class flaShape;
class flaShapeGroup;
class flaStyle;

// Turns the drawing cells of an export into movie shapes: each distinct cell
// once, through an optimised copy of its drawing, then placed wherever the
// cell is exposed. Colours and line styles become the shape's styles.
class FL_DrawingExporter {
public:
    // transform maps drawing coordinates to frame widths.
    FL_DrawingExporter(flaMovie* movie, CM_PaletteList* palettes, const UT_Matrix4& transform,
                       FL_SizeReporter* reporter);
    FL_DrawingExporter(const FL_DrawingExporter&) = delete;
    FL_DrawingExporter& operator=(const FL_DrawingExporter&) = delete;
    // The shapes belong to the movie.
    ~FL_DrawingExporter();

    CM_PaletteList* GetPaletteList() const { return m_palettes; }
    void SetPaletteList(CM_PaletteList* palettes);

    // The level's cell at the frame index, placed in the frame (nothing when
    // the level shows no drawing there).
    void ExportCell(flaFrame* frame, int frameIndex, flaPlacement* placement, AS_DrawingLevelObj* level,
                    int reportParent);
    // The cell's shape (made on its first exposure), placed in the frame;
    // null when its drawing shows nothing.
    flaShape* ExportDrawing(flaFrame* frame, const UT_String& fileName, AS_DopeSheetDrawingObj* cell,
                            flaPlacement* placement, int reportParent);
    // A new shape of the drawing, or null when no layer yields an edge. The
    // drawing itself is left as it is; the shape is not yet the movie's.
    flaShape* MakeShape(const GR_VectorDrawingObj& drawing, const UT_String& name, int reportParent);

    // The steps of one shape.
    bool ExportLayer(flaShape* shape, GR_Layer* layer, bool first);
    // Paths of the edges into the group; the styles are made afresh for
    // each group.
    void EmitEdges(flaShapeGroup* group, const std::vector<GR_StrokeAccess>& edges);
    flaStyle* FillStyleFor(GR_Color* color);
    flaStyle* LineStyleFor(const GR_VectorStroke* stroke);
    flaStyle* MakeStyle(float width, uint64_t colorId, const GR_Color* axis);
    void MakeGradient(const CM_Color& color, const GR_Color& axis, flaStyle& style) const;

    FL_DrawingOptimizer& GetOptimizer() { return m_optimizer; }

private:
    struct OpenPath;
    // The point in frame widths.
    void TransformPoint(double x, double y, float& outX, float& outY) const;
    void AddPoint(OpenPath& open, double x, double y) const;
    void AddFlattenedCubic(OpenPath& open, const GR_BezierPath2d& path, int anchor, double scale) const;
    // The styles of one group are made afresh: the caches empty, and what
    // the group did not take is deleted.
    void EmptyStyleCaches(const flaShapeGroup& group);
    GR_VectorDrawingObj* CopyDrawing(const GR_VectorDrawingObj& drawing) const;
    int MovieWidth() const;
    int MovieHeight() const;

    std::map<std::pair<uint64_t, float>, flaStyle*> m_lineStyles;
    std::map<const GR_Color*, flaStyle*> m_fillStyles;
    std::map<const AS_DopeSheetDrawingObj*, flaShape*> m_cells;
    CM_PaletteList* m_palettes;
    flaMovie* m_movie;
    FL_DrawingOptimizer m_optimizer;
    UT_Matrix4 m_transform;
    FL_SizeReporter* m_reporter;
};
