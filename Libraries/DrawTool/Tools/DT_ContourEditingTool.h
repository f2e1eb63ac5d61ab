#pragma once

#include "Tool/CDrawTool.h"

#include "Geometry/GR_Bezier2d.h"
#include "Geometry/GR_Point2d.h"
#include "Vector/GR_BezierAccess.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class CGraphicOps;
class DT_BezierPathRecorder;
class DT_CurrentDrawingAccess;
class GR_BezierPath2d;
class GR_Component;
class GR_Contour;
class GR_Layer;
class GR_PickableObj;
class GR_StrokeData;
class GR_VectorStroke;
class UT_Matrix4;
template <class T> class GR_AnchorData;

// Point-by-point editing of region outlines. The user selects components
// (a region's outer contour with its holes); their anchors become editable:
// selected, dragged, given handles, inserted, deleted and smoothed. Every
// edit reaches the drawing as one "Contour Editing" step, and the anchor
// selection is remembered by position and found again afterwards.
class DT_ContourEditingTool : public CDrawTool {
public:
    static constexpr const char* kUndoName = "Contour Editing";
    enum Mode : int { kIdle = 0, kLasso = 1, kRectangle = 2, kDragging = 3, kFanOut = 4 };
    static constexpr uint32_t kCursorRectangle = 7039;
    static constexpr uint32_t kCursorDrag = 7040;
    static constexpr uint32_t kCursorHandleOption = 7041;
    static constexpr uint32_t kCursorComponent = 7042;
    static constexpr uint32_t kCursorInsert = 7043;
    static constexpr uint32_t kCursorAnchorOption = 7044;
    static constexpr uint32_t kCursorAnchor = 7045;
    static constexpr uint32_t kCursorHandle = 7046;
    static constexpr uint32_t kCursorLasso = 7049;
    // Pick tolerance and snapping distance in pixels.
    static constexpr double kPickPixels = 5.0;
    static constexpr double kInsertPixels = 10.0;
    static constexpr int kSnapPixels = 10;
    // Below this angle (radians; 4 degrees) an opposite handle turns along.
    static constexpr double kOppositeAngle = 0.06981317007977318;

    struct SelectedComponentCanvasObj {
        GR_Layer* layer = nullptr;
        GR_Component* component = nullptr;
        bool operator<(const SelectedComponentCanvasObj& o) const;
        // The component's outline; in a picking pass 5 pixels wide and
        // pickable as the (layer, component) pair.
        void Draw(CGraphicOps& ops) const;
    };

    // One anchor of a selected contour. The set orders entries by (layer, x,
    // y), so coincident anchors of two components are one entry; the flags
    // are not part of the key.
    class AnchorPointsCanvasObj {
    public:
        GR_BezierAccess access;
        mutable int selected = 0;
        mutable std::set<uint32_t> shownHandles;

        explicit AnchorPointsCanvasObj(const GR_BezierAccess& a)
            : access(a), m_layer(a.GetHomeLayer()), m_position(a.GetStartPoint())
        {
        }
        // A key for lookups only: no segment.
        AnchorPointsCanvasObj(GR_Layer* layer, const GR_Point2d& position)
            : access(GR_StrokeAccess(), 0), m_layer(layer), m_position(position)
        {
        }
        const GR_Point2d& Position() const { return m_position; }
        GR_Layer* Layer() const { return m_layer; }
        // The directed segments starting here, from `access` round the cycle.
        std::vector<GR_BezierAccess> Segments() const;
        // One handle per segment, in handle order.
        std::vector<GR_Point2d> Handles() const;
        bool ShowsHandle(uint32_t k) const { return selected || shownHandles.count(k) != 0; }

        // The anchor square with its shown handles, through `m`; in a
        // picking pass the square and each handle square are pickable.
        void Draw(CGraphicOps& ops) const;
        void Draw(CGraphicOps& ops, const UT_Matrix4& m) const;
        // The segments these handles would rebuild where they meet a shown
        // handle, the handle lines and squares. `shown` null: every handle.
        void DrawHandles(CGraphicOps& ops, const UT_Matrix4& m, const std::vector<GR_Point2d>& handles,
                         const std::set<uint32_t>* shown) const;

    private:
        GR_Layer* m_layer;
        GR_Point2d m_position;
    };
    struct AnchorLess {
        bool operator()(const AnchorPointsCanvasObj& a, const AnchorPointsCanvasObj& b) const;
    };
    using AnchorSet = std::set<AnchorPointsCanvasObj, AnchorLess>;
    // What the feedback registers in a picking pass.
    using AnchorPickable = GR_AnchorData<AnchorPointsCanvasObj>;
    using HandlePickable = GR_AnchorData<std::pair<AnchorPointsCanvasObj, unsigned int>>;
    using ComponentPickable = GR_AnchorData<std::pair<GR_Layer*, GR_Component*>>;
    using ComponentSet = std::set<SelectedComponentCanvasObj>;

    // What Pick found.
    struct PickResult {
        enum Kind : int { kNothing = 0, kAnchor = 1, kHandle = 2, kComponent = 3 };
        int kind = kNothing;
        const AnchorPointsCanvasObj* anchor = nullptr;
        uint32_t handle = 0;
        GR_Layer* layer = nullptr;
        GR_Component* component = nullptr;
    };

    // Edits in preparation: the strokes that leave and the new data (owned
    // here until the commit) with their layers.
    struct AnchorRecord {
        GR_Layer* layer = nullptr;
        double x = 0.0;
        double y = 0.0;
        int selected = 0;
    };
    using RemovedStrokes = std::set<std::pair<GR_Layer*, GR_VectorStroke*>>;
    using AddedStrokes = std::set<std::pair<GR_Layer*, GR_StrokeData*>>;
    using Remembered = std::vector<AnchorRecord>;
    struct SegmentRebuild {
        std::set<uint32_t> consumed;
        GR_Bezier2d segment;
        GR_BezierAccess access{GR_StrokeAccess(), 0};
    };

    DT_ContourEditingTool();
    ~DT_ContourEditingTool() override;

    void OnButtonDown(DT_ToolContext& context, uint32_t flags, const POINT* point, float pressure) override;
    void OnButtonUp(DT_ToolContext& context, uint32_t flags, const POINT* point) override;
    void OnDrag(DT_ToolContext& context, uint32_t flags, const POINT* points, const float* pressures,
                int32_t count) override;
    void Reset() override;
    bool OnKeyUp(DT_ToolContext& context, uint16_t keyCode, int32_t repeatCount, uint32_t modifierFlags) override;
    bool OnKeyDown(DT_ToolContext& context, uint16_t keyCode, int32_t repeatCount, uint32_t modifierFlags) override;
    void DrawFeedback(CGraphicOps& ops) override;
    NSCursorRef GetCursor(DT_ToolContext& context, const POINT* point) override;
    bool HasSelection() override { return !m_anchors.empty(); }
    void ClearSelection(DT_ToolContext& context) override;
    void SelectAll(DT_ToolContext& context) override;
    void DeleteSelection(DT_ToolContext& context, const char* undoName) override;
    void SmoothSelection(DT_ToolContext& context) override;
    bool HandlesEditCommands() override { return true; }
    bool SupportsDelete() override { return true; }
    void SaveState(DB_Archive& archive) override;
    bool LoadState(DB_Archive& archive, DT_ToolContext& context) override;

    // Picking in device pixels of the context's view.
    PickResult Pick(DT_ToolContext& context, const POINT& point);

    // The selection model.
    void ClearState(bool components, bool anchors, bool handleDrag, bool anchorDrag);
    void SelectComponent(GR_Layer* layer, GR_Component* component, bool exclusive);
    void DeselectComponent(GR_Layer* layer, GR_Component* component);
    bool IsComponentSelected(GR_Layer* layer, GR_Component* component) const;
    static void CollectAnchors(AnchorSet& set, GR_Component* component);
    void SetAnchorSelected(const AnchorPointsCanvasObj& entry, bool flag);
    void DeselectAllAnchors();
    void ResetSelection();
    void SelectInPath(DT_ToolContext& context, const std::set<GR_VectorStroke*>& strokes, const GR_BezierPath2d& path);
    void DragHandle(const GR_Point2d& p, bool option);

    // The edits; each is one undo step.
    void MoveComponents(DT_ToolContext& context, const UT_Matrix4& m);
    void MoveAnchor(DT_ToolContext& context, const GR_BezierAccess& anchor, const std::vector<GR_Point2d>& handles,
                    const UT_Matrix4& m);
    void InsertAnchor(DT_ToolContext& context, GR_VectorStroke* stroke, double position);
    static std::vector<SegmentRebuild> RebuildAnchorSegments(const GR_BezierAccess& anchor, const UT_Matrix4& m,
                                                             const std::vector<GR_Point2d>& handles);
    static GR_StrokeData* BridgeSegment(const GR_BezierAccess& from, const GR_BezierAccess& to);
    void RememberAnchors(Remembered& remembered, const UT_Matrix4& m) const;
    void RestoreSelection(DT_ToolContext& context, const Remembered& remembered);
    // False when nothing changed: a stroke would have gone beyond the
    // drawing range (the user is told) or there is no vector context.
    bool CommitStrokes(DT_ToolContext& context, RemovedStrokes& removed, AddedStrokes& added);

    const AnchorSet& GetAnchors() const { return m_anchors; }
    const ComponentSet& GetSelectedComponents() const { return m_selectedComponents; }
    int GetMode() const { return m_mode; }
    bool IsFanningOut() const { return m_fanOut != 0; }
    const std::vector<GR_Point2d>& GetNewHandles() const { return m_newHandles; }
    const AnchorPointsCanvasObj* FindAnchor(GR_Layer* layer, const GR_Point2d& p) const;

private:
    class FeedbackCanvasObj;
    using SegmentKey = std::pair<GR_VectorStroke*, uint32_t>;
    using RemovedSegments = std::map<std::pair<GR_Layer*, GR_VectorStroke*>, std::set<uint32_t>>;
    using SelectedPoints = std::set<std::pair<GR_Layer*, std::pair<double, double>>>;

    GR_Point2d DeviceToWorld(const POINT& p) const;
    GR_Point2d DeviceToWorldSnapped(DT_ToolContext& context, const POINT& p) const;
    UT_Matrix4 DragTranslation() const;
    bool HasMoved() const;
    // Draws the feedback over the view's saved background: a drag step
    // repaints the overlay, not the whole view.
    void RedrawOverlay(DT_ToolContext& context);
    void CutContour(GR_Contour* contour, const SelectedPoints& selected, AddedStrokes& added,
                    RemovedSegments& removedSegments) const;
    static void CollectStrokePieces(const RemovedSegments& removedSegments, RemovedStrokes& removed,
                                    AddedStrokes& added);
    void FinishEdit(DT_ToolContext& context, RemovedStrokes& removed, AddedStrokes& added, const UT_Matrix4& m,
                    const AnchorRecord* extra);

    int m_pressed = 0;
    POINT m_pressPoint{0, 0};
    POINT m_lastPoint{0, 0};
    GR_Point2d m_lastWorldPoint;
    GR_Point2d m_pressWorldPoint;
    DT_ToolContext* m_context = nullptr;
    std::unique_ptr<DT_BezierPathRecorder> m_recorder;
    ComponentSet m_selectedComponents;
    AnchorSet m_anchors;
    std::unique_ptr<std::pair<AnchorPointsCanvasObj, uint32_t>> m_handleDrag;
    std::vector<GR_Point2d> m_newHandles;
    int m_fanOut = 0;
    std::unique_ptr<AnchorPointsCanvasObj> m_anchorDrag;
    int m_componentDrag = 0;
    int m_mode = kIdle;
    bool m_overlayOpen = false;
};
