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
#include <unordered_set>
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
    GR_Contour* FindContourOfStroke(const GR_StrokeAccess& directed);
    GR_Box2d GetFilledBounds();
    GR_Box2d GetTranslucentFillBounds(CGraphicOps& ops);
    uint64_t GetCommonLineColorId() const;

    // The three steps of a rebuild.
    void BuildComponents();
    void NestComponents();
    void FlattenComponentLists();
    void FlattenComponent(GR_Component* component);

private:
    // What the layer keeps of each component it built, so that a stroke edit
    // rebuilds only the components it reached: the stroke a component was
    // traced from (the lowest address of its strokes, which also orders
    // components that lie level) and its strokes.
    struct ComponentRecord {
        GR_VectorStroke* seed = nullptr;
        std::vector<GR_VectorStroke*> strokes;
    };

    // Drops the display lists cached under the layer's id.
    static void DropCanvasObjects(uint32_t id);
    static bool BoxWithin(const GR_Box2d& inner, const GR_Box2d& outer);
    // Whether the inner contour x may hold component k (probe: k's probe
    // point), and where the probe's ray leaves it.
    static bool ContourHolds(const GR_Contour* x, const GR_Component* k, const GR_Point2d& probe, double& crossing);
    // Components ordered as a rebuild nests them: by their anchors' upper
    // corner, then by seed.
    bool NestsBefore(const GR_Component* a, const GR_Component* b) const;
    // Of two faces the probe leaves at the same place, the one taken as the
    // parent: by their components' seeds, then by place in the component.
    bool FaceRanksBefore(const GR_Contour* a, const GR_Contour* b) const;
    // Whether the nesting sweep of a rebuild still has face x (of another
    // component) open when it reaches component k: x's lower corner came
    // before k's upper one and x's upper corner did not.
    bool FaceOpenAt(const GR_Contour* x, const GR_Component* k) const;
    void InsertNested(std::vector<GR_Component*>& list, GR_Component* k) const;
    void Unnest(GR_Component* k);
    // Traces the components of `remaining` (emptied), recording each.
    void TraceComponents(std::set<GR_VectorStroke*>& remaining, std::vector<GR_Component*>& out);
    // A stroke edit leaves the regions standing, to be brought up to date on
    // the next read.
    void NoteStructureChange();
    void FullRebuild();
    // Rebuilds the components the strokes added and removed since the last
    // rebuild reached, and nests them and the components they enclose or
    // gave up; every other component stays as it was.
    void UpdateDerivedData();
    void DeleteComponent(GR_Component* k);

    StrokeSet m_strokes;
    JointSet m_joints;
    uint32_t m_derivedValid = 0;
    ComponentList m_rootComponents;
    ComponentList m_components;
    ContourList m_contours;
    // Follows m_contours: cleared wherever that list changes.
    GR_ContourIndex m_contourIndex;
    GR_Box2d m_bounds;
    GR_Box2d m_fullBounds;
    // Set while built regions stand that the strokes added and removed
    // since (below) describe; an update then rebuilds only what they reach.
    uint32_t m_updatable = 0;
    std::unordered_map<const GR_VectorStroke*, GR_Component*> m_componentOf;
    std::unordered_map<const GR_Component*, ComponentRecord> m_componentRecords;
    // Strokes in the layer added since; addresses of strokes removed since.
    std::vector<GR_VectorStroke*> m_addedStrokes;
    std::unordered_set<const GR_VectorStroke*> m_removedStrokes;
    std::set<GR_Component*> m_staleComponents;
    // A removed stroke reached the edge of the strokes' box.
    uint32_t m_boundsStale = 0;
    uint32_t m_id = 0;
    GR_LoadReport m_loadReport;
};
