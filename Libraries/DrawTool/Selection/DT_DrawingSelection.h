#pragma once

#include "Geometry/GR_Box2d.h"
#include "Vector/GR_VectorStroke.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

class CGraphicOps;
class DB_Archive;
class DT_CurrentDrawingAccess;
class DT_ToolContext;
class GR_Contour;
class GR_Layer;
class GR_ManipulableObj;
class GR_StrokeData;

// What the user has selected in the current vector drawing: regions and
// strokes, each with its layer. Nothing is owned; any edit may delete what
// is referred to, so owners that keep a selection across an edit write its
// stored form before and read it back after: strokes are found again by
// their points, regions as the painted inner regions beside them.
class DT_DrawingSelection {
public:
    struct ContourEntry {
        GR_Layer* layer = nullptr;
        GR_Contour* contour = nullptr;
    };
    struct StrokeEntry {
        GR_Layer* layer = nullptr;
        GR_VectorStroke* stroke = nullptr;
    };
    // By layer, then object, both in creation order so that "the first
    // selected" is the same from run to run.
    struct ContourEntryLess {
        bool operator()(const ContourEntry& a, const ContourEntry& b) const;
    };
    struct StrokeEntryLess {
        bool operator()(const StrokeEntry& a, const StrokeEntry& b) const;
    };
    using ContourSet = std::set<ContourEntry, ContourEntryLess>;
    using StrokeSet = std::set<StrokeEntry, StrokeEntryLess>;
    // The same type as the drawing access's query sets.
    using StrokePointerSet = std::set<GR_VectorStroke*, GR_StrokeSerialLess>;
    // Layer index to the stroke data written for it (not owned).
    using StoredFormMap = std::map<uint32_t, std::vector<const GR_StrokeData*>>;

    DT_DrawingSelection() = default;
    DT_DrawingSelection(const DT_DrawingSelection&) = delete;
    DT_DrawingSelection& operator=(const DT_DrawingSelection&) = delete;
    virtual ~DT_DrawingSelection();

    // The stored form: layer count; per layer its index, stroke count and
    // per stroke its point count and points as doubles. True when a layer
    // was written.
    virtual bool Save(DB_Archive& archive) const;
    // Replaces the selection by the strokes of the current cell's drawing
    // that the stored form names. False only when that drawing is not a
    // vector drawing (then nothing is read).
    virtual bool Load(DT_ToolContext* context, DB_Archive& archive);

    void Clear();
    // The same regions and strokes as `other` (the tools keep the source
    // objects of an edit this way while the live selection is dropped).
    void CopyFrom(const DT_DrawingSelection& other);
    bool IsEmpty() const { return m_contours.empty() && m_strokes.empty(); }
    static bool IsSelectable(const GR_ManipulableObj* obj);
    bool Contains(const GR_ManipulableObj* obj) const;
    bool IsStrokeSelected(GR_VectorStroke* stroke) const;
    bool Remove(const GR_ManipulableObj* obj);
    // A stroke comes with every piece of its drawn line.
    bool Add(DT_CurrentDrawingAccess* access, const GR_ManipulableObj* obj);
    bool SelectLayer(DT_CurrentDrawingAccess* access, GR_Layer* layer);
    // Visible strokes with their chains, and the painted inner regions
    // beside every given stroke. Adds to what is selected.
    void SelectStrokes(DT_CurrentDrawingAccess* access, const StrokePointerSet& strokes);

    bool GetPenWidth(int& width) const;
    bool GetColorId(uint64_t& colorId) const;
    GR_Box2d GetBounds() const;
    void Draw(CGraphicOps& ops) const;

    const ContourSet& GetContours() const { return m_contours; }
    const StrokeSet& GetStrokes() const { return m_strokes; }

    // The pieces of Save; WriteStoredForm also serves the manipulators'
    // copies.
    void BuildStoredForm(StoredFormMap& form) const;
    static void CollectContourStrokes(const GR_Contour& contour, std::vector<const GR_StrokeData*>& out);
    static bool WriteStoredForm(DB_Archive& archive, const StoredFormMap& form);

private:
    void AddStroke(GR_Layer* layer, GR_VectorStroke* stroke);
    void AddChain(DT_CurrentDrawingAccess* access, GR_Layer* layer, GR_VectorStroke* stroke,
                  std::vector<GR_VectorStroke*>* collected);
    void AddPaintedNeighbours(GR_Layer* layer, const std::vector<GR_VectorStroke*>& strokes);

    ContourSet m_contours;
    StrokeSet m_strokes;
};
