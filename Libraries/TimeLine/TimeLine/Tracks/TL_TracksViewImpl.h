#pragma once

#include "Drop/DD_DropReceiver.h"
#include "Drop/DS_CellRange.h"
#include "Types/NSGeometry.h"
#include "Types/NSHandles.h"
#include "Types/WinRect.h"

#include <cairo.h>

#include "Draw/TL_TimelineMapper.h"

class DD_ZarvonixDDSource;
class TL_DDDragObject;
class TL_DDDragObjectTypes;
class TL_Layer;
class TL_LayerList;
class TL_Selection;

// The engine behind one pane's tracks and ruler: converts between pixels,
// rows and frames, draws the rows, and turns presses, drags and releases in
// the tracks into selections and edge drags on the layer list. Every edit is
// the layer list's; this object only computes positions.
class TL_TracksViewImpl : public DD_DropReceiver {
public:
    // Edges of a bar: a press this close (either side, both ends included)
    // grabs the edge.
    static constexpr int kEdgeSlop = 2;
    static constexpr int kLabelInterval = 10;
    // Platform modifier flag of the Shift key.
    static constexpr unsigned kShiftKey = 0x20000;

    explicit TL_TracksViewImpl(int frameWidth);
    ~TL_TracksViewImpl() override;
    TL_TracksViewImpl(const TL_TracksViewImpl&) = delete;
    TL_TracksViewImpl& operator=(const TL_TracksViewImpl&) = delete;

    // Drops from elsewhere land on a row at a frame; the view's own drag
    // over itself moves the selected tracks.
    DS_CellRange DragEntered(const DD_DragMessage& message, DD_DragObjectDescriptor* descriptor) override;
    DS_CellRange DragUpdated(const DD_DragMessage& message, DD_DragObjectDescriptor* descriptor) override;
    void DragExited() override;
    bool PerformDrop(const DD_DragMessage& message, const DS_CellRange& result, DD_DragObject* dragObject) override;

    virtual void Draw(cairo_t* context, NSRect bounds, NSRect dirty, bool ghost, bool barsOnly);
    virtual void DrawCurrentFrame(cairo_t* context, NSRect bounds);
    virtual void DrawRulerTicks(cairo_t* context, NSRect bounds, NSRect dirty, int offset);
    virtual void DrawRulerBackground(cairo_t* context, NSRect bounds, NSRect dirty, int offset);
    virtual void DrawRulerCurrentFrame(cairo_t* context, NSRect bounds, NSRect dirty, int offset);
    virtual bool MouseDown(int x, int y, unsigned modifiers, bool& selectionChanged);
    virtual bool SelectRowAt(int x, int y);
    virtual void MouseUp(int x, int y, unsigned modifiers);
    virtual void AddCursorRects(NSViewRef view);
    virtual bool MouseDragged(int x, int y, unsigned modifiers);
    // The drag of the selected cells, one undo group from start to end.
    virtual void StartDrag(NSViewRef view);
    virtual void EndDrag(NSViewRef view);
    // A ruler x less the offset is a tracks x. The playback handles are only
    // there while the range is the user's.
    virtual void RulerMouseDown(int x, int y, unsigned modifiers, int offset, int originX);
    virtual bool RulerMouseDragged(int x, int y, unsigned modifiers, int offset, int originX);
    virtual bool RulerMouseUp(int x, int y, unsigned modifiers, int offset, int originX);
    virtual bool SetCurrentFrameAt(int x, int ignored);
    virtual bool SetRangeStartAt(int x);
    virtual bool SetRangeEndAt(int x);

    void SetLayerList(TL_LayerList* list) { m_layerList = list; }
    TL_LayerList* GetLayerList() const { return m_layerList; }
    void SetFrameWidth(int width) { m_frameWidth = width; }
    int GetFrameWidth() const { return m_frameWidth; }
    void SetFramesPerColumn(int frames) { m_mapper.SetFramesPerColumn(frames); }
    void SetCurrentFrame(int frame, int ignored);
    int GetCurrentFrame() const { return m_currentFrame; }
    int GetContentHeight() const;
    int GetContentWidth(bool extraColumn) const;
    int GetTracksWidth() const;
    NSRect GetCurrentFrameChangeRect(NSRect ignored) const;
    RECT GetSelectionRect() const;
    bool TakeNeedsReload();
    void AddAcceptedTypes(const TL_DDDragObjectTypes& types);
    // The window side of the view, which carries the platform drag.
    void SetDragSource(DD_ZarvonixDDSource* source) { m_dragSource = source; }
    int GetDropState() const { return m_dropState; }

    // The playback range, written by the document timeline.
    void SetRangeFollowsScene(bool follows) { m_rangeFollowsScene = follows; }
    bool GetRangeFollowsScene() const { return m_rangeFollowsScene; }
    void SetRange(int start, int end);
    int GetRangeStart() const { return m_rangeStart; }
    int GetRangeEnd() const { return m_rangeEnd; }

    // What a press grabbed, for the view's drag loop.
    bool IsEdgeDrag() const { return m_edgeDrag; }
    bool IsEndEdge() const { return m_endEdge; }
    bool IsLoopEdge() const { return m_loopEdge; }
    int GetGrabOffset() const { return m_grabOffset; }
    int GetLastColumn() const { return m_lastColumn; }

private:
    // Pixel extents of a row's bar; loop is -1 for a layer without a loop edge.
    struct BarGeometry {
        int left = 0;
        int right = 0;
        int loop = -1;
    };
    enum class Edge { None, Start, End, Loop };

    int ColumnOf(int frame) const { return m_mapper.FrameToColumn(frame); }
    int FirstFrameOf(int column) const { return m_mapper.ColumnToFrame(column); }
    int RowCount() const;
    BarGeometry BarOf(const TL_Layer& layer) const;
    Edge EdgeAt(const TL_Layer& layer, const BarGeometry& bar, int x) const;
    bool ColumnInBar(const TL_Layer& layer, int column) const;
    // Deselects every selected row's layer, then hands the selection over.
    void ReplaceSelection(const TL_Selection& selection);
    void SelectOnly(int row);
    int ContentColumns(bool withMarks, bool withRangeEnd, bool extraColumn) const;
    int EdgeDragOffset(int frame) const;
    // The last frame a ruler press may reach.
    int LastReachableFrame() const;
    void GetRulerRange(int* first, int* last) const;
    bool RulerFollow(int tracksX);
    unsigned DropModifiers(const DD_DragMessage& message) const;

    int m_currentFrame = 0;
    int m_previousCurrentFrame = 0;
    int m_frameWidth;
    int m_labelInterval = kLabelInterval;
    int m_lastColumn = -1;
    TL_LayerList* m_layerList = nullptr;
    TL_TimelineMapper m_mapper;
    int m_grabOffset = 0;
    bool m_edgeDrag = false;
    bool m_endEdge = false;
    bool m_loopEdge = false;
    int m_dropState = 0;
    bool m_shiftSelected = false;
    unsigned m_edgeModifiers = 0;
    TL_DDDragObject* m_dragObject = nullptr;
    DS_CellRange m_lastDropResult;
    bool m_rangeFollowsScene = true;
    int m_rangeStart = 0;
    int m_rangeEnd = 0;
    int m_rulerDragMode = 0;
    bool m_needsReload = false;
    bool m_dragGroupOpen = false;
    DD_ZarvonixDDSource* m_dragSource = nullptr;
};
