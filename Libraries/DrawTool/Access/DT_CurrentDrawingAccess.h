#pragma once

#include "Color/GR_Color.h"
#include "Geometry/GR_Box2d.h"
#include "Vector/GR_DrawingEditAccess.h"
#include "Vector/GR_StrokeAccess.h"
#include "Vector/GR_VectorStroke.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CGraphicOps;
class DT_DrawingToolManager;
struct DT_StrokePick;
class DT_UndoListener;
class GR_BezierPath2d;
class GR_Component;
class GR_Contour;
class GR_DrawingObj;
class GR_GeometricHashTable;
class GR_Layer;
class GR_LineStyle;
class GR_StrokeAccess;
class GR_StrokeData;
class GR_VectorDrawingObj;
class UT_UndoRedoManager;

// Layers in creation order, so that announcements and rebuilding repeat from
// run to run.
struct DT_LayerSerialLess {
    bool operator()(const GR_Layer* a, const GR_Layer* b) const;
};

// The one gateway through which tools and importers edit a vector drawing.
// Changes stated between BeginEdit and EndEdit are kept as a state per stroke
// and applied together at EndEdit, which then merges new and changed strokes
// into each layer's planar map. Every change of a layer is announced to the
// listeners first, once per layer and edit; BeginCommand/EndCommand turn the
// announcements of a named edit into one undo step.
class DT_CurrentDrawingAccess : public GR_DrawingEditAccess {
public:
    enum StrokeState : int { kUntouched = 0, kNew = 1, kChanged = 2, kRemoved = 3, kNewRemoved = 4 };
    enum ChangeKind : int { kLayerAdded = 0, kLayerRemoved = 1, kLayerChanged = 2 };
    // A pen-up merge that has not settled after this many passes is stopped
    // with every pending stroke placed uncut.
    static constexpr int kMaxMergePasses = 64;
    // What EndEdit made of the edit. A stopped merge leaves strokes of one
    // layer crossing without a joint; the user has been told.
    enum EditOutcome : int { kEditMerged = 0, kEditMergeStopped = 1 };

    class DT_Listener {
    public:
        virtual ~DT_Listener() = default;
        virtual void OnChange(GR_VectorDrawingObj* drawing, GR_Layer* layer, int kind) = 0;
    };

    // Remembers the last kind announced for one layer.
    class DT_LayerListener : public DT_Listener {
    public:
        explicit DT_LayerListener(GR_Layer* watched) : layer(watched) {}
        void OnChange(GR_VectorDrawingObj*, GR_Layer* changed, int kind) override
        {
            if (changed == layer)
                lastKind = kind;
        }
        int lastKind = 0;
        GR_Layer* layer;
    };

    using StrokeStateMap = std::map<GR_VectorStroke*, int, GR_StrokeSerialLess>;
    using LayerSet = std::set<GR_Layer*, DT_LayerSerialLess>;

    explicit DT_CurrentDrawingAccess(CGraphicOps* owner = nullptr);
    DT_CurrentDrawingAccess(const DT_CurrentDrawingAccess&) = delete;
    DT_CurrentDrawingAccess& operator=(const DT_CurrentDrawingAccess&) = delete;
    ~DT_CurrentDrawingAccess() override;

    GR_VectorDrawingObj* GetDrawing() const { return m_drawing; }
    // Keeps the object when it is a vector drawing, else null.
    void SetDrawing(GR_DrawingObj* drawing);
    CGraphicOps* GetOwner() const { return m_owner; }
    void SetOwner(CGraphicOps* owner) { m_owner = owner; }

    // Edits. While GetDrawing() is null every edit call is ignored: nothing
    // is added, announced or recorded, and the data handed to the one-shot
    // edits is still consumed.
    void BeginEdit(int mode);
    EditOutcome EndEdit();
    int GetEditMode() const { return m_editMode; }
    void UpdateSpatialIndex();
    GR_GeometricHashTable* GetSpatialIndex() const { return m_spatialIndex.get(); }

    // Read-only stroke queries through the spatial index (Query/).
    using QueryStrokeSet = std::set<GR_VectorStroke*, GR_StrokeSerialLess>;
    // The stroke nearest p within the squared distance; of equally near
    // strokes the later-made one. `out` is written only on success.
    bool PickStroke(const GR_Point2d& p, double maxSquaredDistance, DT_StrokePick& out);
    // Adds the strokes with an end inside the closed outline or crossing it;
    // strokes already in `out` stay.
    void FindStrokesInPath(const GR_BezierPath2d& outline, QueryStrokeSet& out);
    // Adds the pieces of one drawn line: strokes of the same pen meeting at
    // joints, up to break flags.
    void CollectStrokeChain(GR_VectorStroke* stroke, QueryStrokeSet& out);

    // The closed area around the point across every layer from the hint up
    // (all layers without one), for the paint tool to fill. The point is
    // snapped in place. When the area is no region of one layer, copies of
    // its boundary strokes are merged into the hint layer (a new bottom
    // layer without a hint) with no visible line, inside the caller's named
    // edit. Null when no closed area encloses the point.
    GR_Contour* GetPaintableContourAt(GR_Point2d& point, GR_Layer* hint);
    // Merges copies of the strokes into a work layer and keeps the region
    // around the point; with a target the work layer's strokes then move
    // there. Null, with the drawing left as it was, when no region of the
    // copies encloses the point.
    GR_Contour* BuildRegionFromStrokes(GR_Layer* target, const GR_Point2d& point, const QueryStrokeSet& strokes);

    GR_Layer* InsertLayer(GR_Layer* after);
    GR_Layer* InsertLayerBefore(GR_Layer* before);
    GR_VectorStroke* AddStroke(const GR_StrokeData& data, GR_Layer* layer) override;
    GR_VectorStroke* CopyStroke(GR_VectorStroke* stroke, GR_Layer* layer);
    void MoveStroke(GR_VectorStroke* stroke, GR_Layer* layer);
    void RemoveStroke(GR_VectorStroke* stroke);
    void SetStrokePath(GR_VectorStroke* stroke, const GR_BezierPath2d& path);
    void ReplaceStrokePath(const GR_BezierPath2d& oldPath, const GR_BezierPath2d& newPath);
    void SetStrokeLineStyle(GR_VectorStroke* stroke, const GR_LineStyle& style) override;
    void SetStrokeColor(GR_VectorStroke* stroke, const GR_ColorRef& color, int side);
    void SetLeftColor(const GR_StrokeAccess& directed, const GR_ColorRef& color);
    void SetRightColor(const GR_StrokeAccess& directed, const GR_ColorRef& color);
    void SetContourFill(GR_Contour* contour, const GR_ColorRef& color);
    void SetContourFillWithNested(GR_Contour* contour, const GR_ColorRef& color);

    // The state recorded for the stroke in the open edit (0 when none).
    int GetStrokeState(GR_VectorStroke* stroke) const;

    void AddListener(DT_Listener* listener);
    void RemoveListener(DT_Listener* listener);
    void NotifyListeners(GR_Layer* layer, int kind);

    // Named edits: every change announced in between becomes one undo step of
    // the history (nothing when nothing changed).
    void BeginCommand(const std::string& name, DT_DrawingToolManager* manager, UT_UndoRedoManager* history);
    void EndCommand();
    bool IsCommandOpen() const { return m_undoListener != nullptr; }

    // A drawing keeps only strokes within the drawing range
    // (GR_StrokeData::IsWithinDrawingRange). When one of `strokes` goes
    // beyond, the user is told, every stroke is deleted and true returned:
    // they are refused together, before any edit begins.
    static bool RefuseStrokesBeyondRange(std::vector<GR_StrokeData*>& strokes);
    // The message of that refusal, for importers that refuse a whole file
    // for the same reason.
    static void TellStrokesBeyondRange();

    // One-shot edits; each opens and closes its own edit. The vectors' data
    // are consumed; strokes beyond the drawing range are refused.
    GR_Layer* AddStrokesAsNewLayer(std::vector<GR_StrokeData*>& strokes, GR_Layer* after);
    GR_Layer* AddStrokesAsNewLayerBelow(std::vector<GR_StrokeData*>& strokes, GR_Layer* before);
    void AddStrokesAcrossLayers(std::vector<GR_StrokeData*>& strokes);
    void CopyLayerStrokes(GR_Layer* from, GR_Layer* to);
    void MoveLayerStrokes(GR_Layer* from, GR_Layer* to);
    void RemoveLayerStrokes(GR_Layer* layer);
    void MergeLayers(const LayerSet& layers);
    void MergeAllLayers();

    // How the last EndEdit's merge went: its number of passes, and whether it
    // was stopped at its pass bound with strokes left uncut (EndEdit has
    // then told the user).
    int GetLastMergePassCount() const { return m_lastMergePasses; }
    bool LastMergeWasStopped() const { return m_lastMergeStopped; }
    // The crossings the last EndEdit's merge cut at, over all its passes: a
    // place where two strokes cross counts once.
    int64_t GetLastMergeCrossingCount() const { return m_lastMergeCrossings; }
    // The bound is kMaxMergePasses; tests lower it to reach the stop with a
    // drawing small enough to read.
    void SetMergePassLimit(int passes) { m_mergePassLimit = passes; }

    // The merge passes (run by EndEdit; public for the tools that inspect
    // them).
    struct CutRecord {
        double x = 0.0;
        double y = 0.0;
        std::vector<GR_VectorStroke*> strokes; // one class of identical geometry, creation order
        double position = 0.0;
        uint32_t breaksChain = 0;
    };
    struct CutRecordLess {
        bool operator()(const CutRecord& a, const CutRecord& b) const;
    };
    using CutSet = std::set<CutRecord, CutRecordLess>;
    void ApplyStrokeStates(StrokeStateMap& states);
    void FindIntersections(StrokeStateMap& states, CutSet& cuts);
    void SplitAtIntersections(const CutSet& cuts, StrokeStateMap& states);
    // After the first pass: when `passing` runs within a grid step of an end
    // of `ends`, records its class's cut at that end and answers true.
    bool LeadThroughEnd(const GR_BezierPath2d& ends, const GR_BezierPath2d& passing,
                        const std::vector<GR_VectorStroke*>& passingClass, uint32_t breaksChain, CutSet& cuts);

    // Contour rebuilding of one touched layer, run by EndEdit after the last
    // merge pass in this order.
    struct FillKey {
        GR_Layer* layer = nullptr;
        GR_Color* color = nullptr;
    };
    struct FillKeyLess {
        bool operator()(const FillKey& a, const FillKey& b) const;
    };
    struct FillChoice {
        GR_Layer* layer = nullptr;
        GR_ColorRef color;
        int32_t count = 0;
    };
    void ResolveFills(GR_Layer* layer);
    void PropagateFills(GR_Contour* contour);
    void CountFill(GR_Layer* layer, const GR_ColorRef& color, int delta);
    bool ChooseFill(FillChoice& choice) const;
    void SimplifyLayer(GR_Layer* layer);
    void RefreshGradients(GR_Layer* layer);
    // The stroke's current layer in the sense of the merge and the fills:
    // the layer it was moved from in this edit, else its own.
    GR_Layer* CurrentLayerOf(const GR_VectorStroke* stroke) const;

private:
    int& StateOf(GR_VectorStroke* stroke);
    GR_Layer* InsertNewLayerAt(uint32_t position);
    GR_Layer* AddStrokesAsNewLayerAt(std::vector<GR_StrokeData*>& strokes, bool below, GR_Layer* neighbour);
    void ApplyPath(GR_VectorStroke* stroke, const GR_BezierPath2d& path);
    void DropStrokeFromIndex(GR_VectorStroke* stroke);
    void AddStrokeToIndex(GR_VectorStroke* stroke);
    void DropStrokesFromIndex(const std::vector<GR_VectorStroke*>& strokes);
    void AddStrokesToIndex(const std::vector<GR_VectorStroke*>& strokes);
    void RunMergePasses();
    // A stroke about to be deleted leaves the work maps.
    void ForgetStroke(GR_VectorStroke* stroke);
    // The regions to settle again: those of strokes placed or repainted in
    // this edit, and those where strokes left (their old boxes).
    void MarkDirty(GR_VectorStroke* stroke);
    void MarkVacated(GR_Layer* layer, const GR_VectorStroke* stroke);
    void FindDirtyRoots(GR_Layer* layer);
    std::vector<GR_Component*> RootsToSettle(GR_Layer* layer);
    void RebuildContours(GR_Layer* layer);
    void RefreshComponent(GR_Component* component);
    void DiscardPendingStrokes();

    GR_VectorDrawingObj* m_drawing = nullptr;
    CGraphicOps* m_owner = nullptr;
    std::unique_ptr<GR_GeometricHashTable> m_spatialIndex;
    GR_VectorDrawingObj* m_indexedDrawing = nullptr;
    uint32_t m_indexedChangeCount = 0;
    std::set<DT_Listener*> m_listeners;
    // Listeners in the order they were added; the set above only answers
    // membership.
    std::vector<DT_Listener*> m_listenerOrder;
    std::unique_ptr<DT_UndoListener> m_undoListener;
    int m_editMode = 1;
    StrokeStateMap m_strokeStates;
    LayerSet m_touchedLayers;
    int m_lastMergePasses = 0;
    int64_t m_lastMergeCrossings = 0;
    bool m_lastMergeStopped = false;
    int m_mergePassLimit = kMaxMergePasses;
    // Work maps of the contour rebuilding; the fill counts also hold the
    // colour objects they name, so that a colour replaced during the walk
    // cannot be freed under its key.
    std::map<FillKey, std::pair<int32_t, GR_ColorRef>, FillKeyLess> m_fillCounts;
    // Only looked up, never walked in order: hashed, as a settled layer may
    // hold a million directed strokes.
    struct SideKeyHash {
        size_t operator()(const GR_StrokeAccess& a) const
        {
            return std::hash<const GR_VectorStroke*>()(a.stroke) * 2 + a.reversed;
        }
    };
    std::unordered_map<GR_StrokeAccess, GR_Contour*, SideKeyHash> m_sideMap;
    // Strokes moved to another layer in this edit, with the layer they came
    // from; pieces cut from them inherit it.
    std::map<const GR_VectorStroke*, GR_Layer*> m_fillOrigins;
    // By address: a stroke deleted outside the access (an undo replacing its
    // layer) may still be named here and must not be read. Its order decides
    // nothing (the regions it names are put in the layer's order).
    std::unordered_set<GR_VectorStroke*> m_dirtyStrokes;
    // By layer; the layers are only compared, never read.
    std::map<GR_Layer*, std::vector<GR_Box2d>> m_vacatedBoxes;
    // The top-level components of the layer being rebuilt whose regions are
    // settled again; the others were settled by earlier edits. Null: all.
    const std::vector<GR_Component*>* m_settleRoots = nullptr;
    std::vector<GR_Component*> m_rebuildRoots;
};
