#pragma once

#include "Archive/CPersistentObjBase.h"
#include "Geometry/GR_Box2d.h"
#include "Geometry/GR_Point2d.h"
#include "Vector/GR_ContourIndex.h"
#include "Vector/GR_Joint.h"
#include "Vector/GR_LoadReport.h"
#include "Vector/GR_StrokeAccess.h"

#include <cstdint>
#include <set>
#include <unordered_map>
#include <vector>

class CGraphicOps;
class GR_Component;
uint64_t GR_NextCreationSerial();

// Strokes by creation serial: a layer is saved, drawn and walked in an order
// that repeats from run to run, and a loaded layer saves its bytes again.
struct GR_LayerStrokeOrder {
    bool operator()(const GR_VectorStroke* a, const GR_VectorStroke* b) const;
};
class GR_Contour;
class GR_VectorStroke;

// One layer of a vector drawing: a set of strokes, the joints where their
// ends meet, and the regions derived from that graph on first read after a
// change. The layer owns its strokes, components and contours.
class GR_Layer : public CPersistentObjBase {
public:
    using StrokeSet = std::set<GR_VectorStroke*, GR_LayerStrokeOrder>;
    using JointSet = std::set<GR_Joint, GR_JointLess>;
    using ComponentList = std::vector<GR_Component*>;
    using ContourList = std::vector<GR_Contour*>;

    uint32_t index = 0;
    // Creation order (GR_NextCreationSerial).
    const uint64_t serial;

    GR_Layer();
    GR_Layer(const GR_Layer&) = delete;
    GR_Layer& operator=(const GR_Layer&) = delete;
    ~GR_Layer() override;

    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;
    // What the last Load mended.
    const GR_LoadReport& GetLoadReport() const { return m_loadReport; }

    // Owner id of the layer's cached display lists, allocated on first use.
    uint32_t GetId();

    // 0 for a degenerate stroke (the caller keeps it); else 1, and the layer
    // owns the stroke.
    int AddStroke(GR_VectorStroke* stroke);
    // 0 when absent; else 1 and the caller owns the stroke again.
    int RemoveStroke(GR_VectorStroke* stroke);
    void AddStrokeToJoints(GR_VectorStroke* stroke);
    const GR_Joint* FindJoint(const GR_Point2d& position) const;

    // Drops the regions; the next read traces every one of them again.
    void InvalidateDerivedData();
    // After a change of side colours or line styles only: the regions are
    // the same faces and stay, but what is drawn from the layer and its full
    // bounds (a line may have been hidden) are stale.
    void InvalidateAppearance();
    void RebuildDerivedData();
    bool IsDerivedDataValid() const { return m_derivedValid != 0; }

    GR_Box2d GetBounds();
    // Regions and strokes; cached until the next rebuild.
    const GR_Box2d& GetFullBounds();
    // Strokes that draw a line, widened by the width; never rebuilds.
    GR_Box2d GetLineBounds() const;

    // Region accessors rebuild first.
    ComponentList::const_iterator RootComponentsBegin();
    ComponentList::const_iterator RootComponentsEnd();
    ComponentList::const_iterator ComponentsBegin();
    ComponentList::const_iterator ComponentsEnd();
    ContourList::const_iterator ContoursBegin();
    ContourList::const_iterator ContoursEnd();
    const ContourList& Contours();
    const ComponentList& Components();
    const ComponentList& RootComponents();
    size_t GetRootComponentCount();
    size_t GetComponentCount();
    size_t GetContourCount();

    // Never rebuild.
    StrokeSet::const_iterator StrokesBegin() const { return m_strokes.begin(); }
    StrokeSet::const_iterator StrokesEnd() const { return m_strokes.end(); }
    const StrokeSet& Strokes() const { return m_strokes; }
    size_t GetStrokeCount() const { return m_strokes.size(); }
    bool HasStroke(GR_VectorStroke* stroke) const { return m_strokes.count(stroke) != 0; }
    JointSet::const_iterator JointsBegin() const { return m_joints.begin(); }
    JointSet::const_iterator JointsEnd() const { return m_joints.end(); }
    size_t GetJointCount() const { return m_joints.size(); }

    void DeleteAllStrokes();
    void ClearJoints() { m_joints.clear(); }
    void DeleteComponents();
    void DeleteContours();

    // The innermost face around the point, or null.
    GR_Contour* FindContourAt(const GR_Point2d& point);
    // The faces by their boxes; rebuilds first, and is built on first use
    // after each rebuild.
    const GR_ContourIndex& ContourIndex();
    GR_Component* FindComponentOfStroke(GR_VectorStroke* stroke);
    // Puts top-level components of this layer into the order of
    // RootComponents without walking that list.
    void SortInRootOrder(std::vector<GR_Component*>& roots);
    GR_Contour* FindContourOfStroke(const GR_StrokeAccess& directed);
    GR_Box2d GetFilledBounds();
    GR_Box2d GetTranslucentFillBounds(CGraphicOps& ops);
    // The palette colour id of every line drawn (line-style types 3 and 4);
    // all ones when they differ or none is drawn.
    uint64_t GetSinglePenColor() const;

    // The three steps of a rebuild.
    void BuildComponents();
    void NestComponents();
    void FlattenComponentLists();
    void FlattenComponent(GR_Component* component);

private:
    // Where a component's region events fall in the nesting sweep: events
    // are ordered by position, then by the order the components were traced
    // in (by their oldest stroke), then by their place within it.
    struct SweepKey {
        double x;
        double y;
        uint64_t seed;
        size_t place;
        bool operator<(const SweepKey& o) const;
    };
    // A face that may hold a component being nested, with its two events.
    struct Candidate {
        GR_Contour* contour;
        SweepKey low;
        SweepKey high;
    };
    // What the layer knows of a traced component: the serial of its oldest
    // stroke, and its strokes (by address only: some may be gone).
    struct ComponentRecord {
        uint64_t seed = 0;
        std::vector<GR_VectorStroke*> strokes;
    };
    using ComponentRecords = std::unordered_map<const GR_Component*, ComponentRecord>;
    // Strokes to trace, each once, by creation serial.
    using TraceList = std::vector<GR_VectorStroke*>;

    // Drops the display lists cached under the layer's id.
    static void DropCanvasObjects(uint32_t id);

    // A stroke edit keeps the regions it cannot have changed: the
    // components at the strokes placed or taken away are traced again on
    // the next read, and the rest only nested anew where they must be.
    void NoteStrokeAdded(GR_VectorStroke* stroke);
    void NoteStrokeRemoved(GR_VectorStroke* stroke);
    void NoteStaleAt(const GR_StrokeAccess& end);
    void MarkRegionsStale();
    void DiscardRegions();
    void UpdateRegions();
    void TraceComponents(const TraceList& strokes, std::vector<GR_Component*>& traced);
    void DeleteTracedComponent(GR_Component* component);
    static size_t CountFaces(const GR_Component* component);
    SweepKey ComponentKey(const GR_Component* component) const;
    Candidate MakeCandidate(GR_Contour* contour, size_t place) const;
    GR_Contour* FindParentContour(GR_Component* component, const std::vector<Candidate>& candidates) const;
    // Between two faces around a component's probe that the probe's ray
    // leaves at the same crossing: the one to take as the parent.
    bool ParentBefore(const GR_Contour* a, const GR_Contour* b) const;
    void RemoveFromOrderedList(ComponentList& list, std::vector<GR_Component*> gone) const;
    void InsertIntoOrderedList(ComponentList& list, std::vector<GR_Component*> added) const;
    void NestAllComponents(std::vector<GR_Component*> live);
    void CollectComponents(const std::vector<GR_Component*>& from, std::vector<GR_Component*>& out) const;
    void RecomputeBounds();
    // The flat lists follow the tree of components only when read.
    void FlattenIfStale();

    StrokeSet m_strokes;
    JointSet m_joints;
    uint32_t m_derivedValid = 0;
    // The regions below are stale but kept: only what the edits since
    // touched is traced again.
    uint32_t m_regionsStale = 0;
    std::unordered_map<const GR_VectorStroke*, GR_Component*> m_componentOf;
    ComponentRecords m_componentRecords;
    std::set<GR_Component*> m_staleComponents;
    std::set<GR_VectorStroke*> m_addedStrokes;
    // The edges of m_bounds (kEdge* bits) that a stroke taken away reached.
    uint32_t m_shrunkEdges = 0;
    // m_components and m_contours lag behind the tree of components.
    bool m_listsStale = false;
    // Inner contours with a box, of every traced component: none, and no
    // component need be looked at to nest a new one.
    size_t m_faceCount = 0;
    ComponentList m_rootComponents;
    ComponentList m_components;
    ContourList m_contours;
    // Follows m_contours: cleared wherever that list changes.
    GR_ContourIndex m_contourIndex;
    GR_Box2d m_bounds;
    GR_Box2d m_fullBounds;
    uint32_t m_id = 0;
    GR_LoadReport m_loadReport;
};
