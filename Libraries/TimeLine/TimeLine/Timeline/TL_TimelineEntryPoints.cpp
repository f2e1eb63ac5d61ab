/*
 * Free functions behind the timeline window. Each one checks its object pointer, turns uint8_t
 * flags into bools and back, and forwards to the timeline, a pane's tracks engine or the outline.
 * Functions that need the document (layer list, binding, asking frames, fitting the range) reach
 * it by casting the timeline to TL_PelmoTimeline, and do nothing or answer null when the cast
 * fails. The take functions copy a frame from one pane into the timeline. An object made by a
 * create function is released by the matching destroy.
 */
#include "Timeline/TL_TimelineEntryPoints.h"

#include "Document/TL_PelmoTimeline.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Selection/SP_SelectionManager.h"
#include "String/UT_String.h"
#include "Timeline/TL_Timeline.h"

namespace {

// dynamic_cast answers null both for a null timeline and for one of another type, which is the
// guard every caller relies on.
TL_PelmoTimeline* TL_DocumentTimeline(TL_Timeline* timeline) { return dynamic_cast<TL_PelmoTimeline*>(timeline); }

// Any nonzero extra picks the extra pane and zero the main one. This dereferences the timeline, so
// callers check it first.
TL_TracksViewImpl* TL_PaneOf(TL_Timeline* timeline, uint8_t extra)
{
    return extra ? timeline->GetExtraTracksImpl() : timeline->GetMainTracksImpl();
}

} // namespace

// The timeline made here is always the document one, so the casts in this file succeed on objects
// from this function.
TL_Timeline* TL_Timeline_create(TimelineControllerRef controller) { return new TL_PelmoTimeline(controller); }

// Deleting through the base pointer reaches the subclass because TL_Timeline's destructor is
// virtual; a null pointer is allowed.
void TL_Timeline_destroy(TL_Timeline* timeline) { delete timeline; }

TL_PelmoLayerList* TL_Timeline_layerList(TL_Timeline* timeline)
{
    TL_PelmoTimeline* document = TL_DocumentTimeline(timeline);
    // The answer points into the timeline and lives only as long as it does.
    return document ? &document->GetPelmoLayerList() : nullptr;
}

void TL_Timeline_setDocument(TL_Timeline* timeline, CAnimationSetObj* document, SPO_SettingsMgr* settings)
{
    if (TL_PelmoTimeline* pelmo = TL_DocumentTimeline(timeline)) {
        // Binding pairs the document with the program-wide scene-planning selection; a null
        // document unbinds all three, whatever settings were passed.
        if (document)
            pelmo->SetDocument(document, &SP_SelectionMgrObservable::Instance(), settings);
        else
            pelmo->SetDocument(nullptr, nullptr, nullptr);
    }
}

TL_TracksViewImpl* TL_Timeline_tracksViewImpl(TL_Timeline* timeline)
{
    return timeline ? timeline->GetMainTracksImpl() : nullptr;
}

TL_TracksViewImpl* TL_Timeline_extraTracksViewImpl(TL_Timeline* timeline)
{
    return timeline ? timeline->GetExtraTracksImpl() : nullptr;
}

TL_OutlineViewImpl* TL_Timeline_outlineViewImpl(TL_Timeline* timeline)
{
    return timeline ? timeline->GetOutlineImpl() : nullptr;
}

void TL_Timeline_takeCurrentFrame(TL_Timeline* timeline, uint8_t extra)
{
    // The chosen pane's frame goes to the timeline; with the base SetCurrentFrame both panes then
    // take it, e.g. extra pane at 42 moves the main pane to 42 as well.
    if (timeline)
        timeline->SetCurrentFrame(TL_PaneOf(timeline, extra)->GetCurrentFrame());
}

void TL_Timeline_takeStartFrame(TL_Timeline* timeline, uint8_t extra)
{
    // The pane's playback range start goes to the timeline; flag 0 changes nothing in the base
    // setter, which stores the frame through StoreStartFrame.
    if (timeline)
        timeline->SetStartFrame(TL_PaneOf(timeline, extra)->GetRangeStart(), 0);
}

void TL_Timeline_takeEndFrame(TL_Timeline* timeline, uint8_t extra)
{
    if (timeline)
        timeline->SetEndFrame(TL_PaneOf(timeline, extra)->GetRangeEnd(), 0);
}

// Reads the main pane; a null timeline answers 0.
int32_t TL_Timeline_currentFrame(TL_Timeline* timeline) { return timeline ? timeline->GetCurrentFrame() : 0; }

void TL_Timeline_askCurrentFrame(TL_Timeline* timeline, TimelineControllerRef controller)
{
    // Only a document timeline can answer the controller; any other timeline ignores the request.
    if (TL_PelmoTimeline* pelmo = TL_DocumentTimeline(timeline))
        pelmo->AskCurrentFrame(controller);
}

void TL_Timeline_askStartFrame(TL_Timeline* timeline, TimelineControllerRef controller)
{
    if (TL_PelmoTimeline* pelmo = TL_DocumentTimeline(timeline))
        pelmo->AskStartFrame(controller);
}

void TL_Timeline_askEndFrame(TL_Timeline* timeline, TimelineControllerRef controller)
{
    if (TL_PelmoTimeline* pelmo = TL_DocumentTimeline(timeline))
        pelmo->AskEndFrame(controller);
}

void TL_Timeline_setPlaybackRangeFree(TL_Timeline* timeline, uint8_t free)
{
    if (timeline)
        timeline->SetPlaybackRangeFree(free != 0);
}

uint8_t TL_Timeline_isPlaybackRangeFree(TL_Timeline* timeline)
{
    // A null timeline counts as not free.
    return timeline && timeline->IsPlaybackRangeFree() ? 1 : 0;
}

void TL_Timeline_setupPlaybackRange(TL_Timeline* timeline)
{
    TL_PelmoTimeline* pelmo = TL_DocumentTimeline(timeline);
    // Fitting is skipped while the range is free, so a free range keeps its frames.
    if (pelmo && !pelmo->IsPlaybackRangeFree())
        pelmo->FitPlaybackRange();
}

uint8_t TL_Timeline_checkLevelName(TL_Timeline* timeline, const char* name)
{
    // Walks timeline, layer list, document, current scene; a null anywhere along the way answers
    // 0.
    TL_PelmoLayerList* list = TL_Timeline_layerList(timeline);
    CAnimationSetObj* document = list ? list->GetDocument() : nullptr;
    CDopeSheetObj* scene = document ? document->GetCurrentScene() : nullptr;
    // A null name is checked as an empty string.
    return scene && scene->HasLevelNamed(UT_String(name ? name : "")) ? 1 : 0;
}

TL_TracksViewImpl* TL_TracksViewImpl_create(int32_t frameWidth) { return new TL_TracksViewImpl(frameWidth); }

void TL_TracksViewImpl_destroy(TL_TracksViewImpl* tracks) { delete tracks; }

int32_t TL_TracksViewImpl_contentWidth(TL_TracksViewImpl* tracks, uint8_t extraColumn)
{
    // Pixels are columns times frame width; a nonzero extraColumn counts one more column.
    return tracks ? tracks->GetContentWidth(extraColumn != 0) : 0;
}

int32_t TL_TracksViewImpl_contentHeight(TL_TracksViewImpl* tracks) { return tracks ? tracks->GetContentHeight() : 0; }

int32_t TL_TracksViewImpl_tracksWidth(TL_TracksViewImpl* tracks) { return tracks ? tracks->GetTracksWidth() : 0; }

void TL_TracksViewImpl_draw(TL_TracksViewImpl* tracks, cairo_t* context, NSRect bounds, NSRect dirty, uint8_t ghost,
                            uint8_t barsOnly)
{
    // ghost and barsOnly arrive as uint8_t and are passed on as bools.
    if (tracks)
        tracks->Draw(context, bounds, dirty, ghost != 0, barsOnly != 0);
}

void TL_TracksViewImpl_drawCurrentFrame(TL_TracksViewImpl* tracks, cairo_t* context, NSRect bounds)
{
    if (tracks)
        tracks->DrawCurrentFrame(context, bounds);
}

void TL_TracksViewImpl_drawRulerTicks(TL_TracksViewImpl* tracks, cairo_t* context, NSRect bounds, NSRect dirty,
                                      int32_t offset)
{
    if (tracks)
        tracks->DrawRulerTicks(context, bounds, dirty, offset);
}

void TL_TracksViewImpl_drawRulerBackground(TL_TracksViewImpl* tracks, cairo_t* context, NSRect bounds, NSRect dirty,
                                           int32_t offset)
{
    if (tracks)
        tracks->DrawRulerBackground(context, bounds, dirty, offset);
}

void TL_TracksViewImpl_drawRulerCurrentFrame(TL_TracksViewImpl* tracks, cairo_t* context, NSRect bounds,
                                             NSRect dirty, int32_t offset)
{
    if (tracks)
        tracks->DrawRulerCurrentFrame(context, bounds, dirty, offset);
}

uint8_t TL_TracksViewImpl_mouseDown(TL_TracksViewImpl* tracks, int32_t x, int32_t y, uint32_t modifiers,
                                    uint8_t* selectionChanged)
{
    // changed starts false, so a null engine reports no selection change.
    bool changed = false;
    const bool dragging = tracks && tracks->MouseDown(x, y, modifiers, changed);
    // The caller may pass null when it does not need to know about the selection.
    if (selectionChanged)
        *selectionChanged = changed ? 1 : 0;
    // 1 means the press grabbed an edge or the bar of a track.
    return dragging ? 1 : 0;
}

uint8_t TL_TracksViewImpl_selectRowAt(TL_TracksViewImpl* tracks, int32_t x, int32_t y)
{
    return tracks && tracks->SelectRowAt(x, y) ? 1 : 0;
}

uint8_t TL_TracksViewImpl_mouseDragged(TL_TracksViewImpl* tracks, int32_t x, int32_t y, uint32_t modifiers)
{
    return tracks && tracks->MouseDragged(x, y, modifiers) ? 1 : 0;
}

void TL_TracksViewImpl_mouseUp(TL_TracksViewImpl* tracks, int32_t x, int32_t y, uint32_t modifiers)
{
    if (tracks)
        tracks->MouseUp(x, y, modifiers);
}

void TL_TracksViewImpl_startDrag(TL_TracksViewImpl* tracks, NSViewRef view)
{
    if (tracks)
        tracks->StartDrag(view);
}

void TL_TracksViewImpl_endDrag(TL_TracksViewImpl* tracks, NSViewRef view)
{
    if (tracks)
        tracks->EndDrag(view);
}

void TL_TracksViewImpl_addCursorRects(TL_TracksViewImpl* tracks, NSViewRef view)
{
    // Cursor rects are built from rows, so an engine without a layer list adds none.
    if (tracks && tracks->GetLayerList())
        tracks->AddCursorRects(view);
}

void TL_TracksViewImpl_rulerMouseDown(TL_TracksViewImpl* tracks, int32_t x, int32_t y, uint32_t modifiers,
                                      int32_t offset, int32_t originX)
{
    if (tracks)
        tracks->RulerMouseDown(x, y, modifiers, offset, originX);
}

uint8_t TL_TracksViewImpl_rulerMouseDragged(TL_TracksViewImpl* tracks, int32_t x, int32_t y, uint32_t modifiers,
                                            int32_t offset, int32_t originX)
{
    return tracks && tracks->RulerMouseDragged(x, y, modifiers, offset, originX) ? 1 : 0;
}

uint8_t TL_TracksViewImpl_rulerMouseUp(TL_TracksViewImpl* tracks, int32_t x, int32_t y, uint32_t modifiers,
                                       int32_t offset, int32_t originX)
{
    return tracks && tracks->RulerMouseUp(x, y, modifiers, offset, originX) ? 1 : 0;
}

// Reads and clears the engine's reload flag, so a second call answers 0 until something sets it
// again.
uint8_t TL_TracksViewImpl_takeNeedsReload(TL_TracksViewImpl* tracks) { return tracks && tracks->TakeNeedsReload() ? 1 : 0; }

NSRect TL_TracksViewImpl_currentFrameChangeRect(TL_TracksViewImpl* tracks)
{
    // The engine ignores the argument; an empty rect means the current frame stayed in the same
    // column.
    return tracks ? tracks->GetCurrentFrameChangeRect(NSRect{}) : NSRect{};
}

void TL_TracksViewImpl_setFrameWidth(TL_TracksViewImpl* tracks, int32_t width)
{
    // Widths of zero or less are dropped, since the engine divides pixel positions by the frame
    // width.
    if (tracks && width > 0)
        tracks->SetFrameWidth(width);
}

int32_t TL_TracksViewImpl_frameWidth(TL_TracksViewImpl* tracks) { return tracks ? tracks->GetFrameWidth() : 0; }

void TL_TracksViewImpl_setFramesPerColumn(TL_TracksViewImpl* tracks, int32_t frames)
{
    if (tracks)
        tracks->SetFramesPerColumn(frames);
}

// The engine is itself a drop receiver, so this is an upcast and null stays null.
DD_DropReceiver* TL_TracksViewImpl_dropReceiver(TL_TracksViewImpl* tracks) { return tracks; }

NSRect TL_TracksViewImpl_selectionRect(TL_TracksViewImpl* tracks)
{
    // GetSelectionRect reads the layer list without checking it, so the check is made here.
    if (!tracks || !tracks->GetLayerList())
        return NSRect{};
    const RECT r = tracks->GetSelectionRect();
    // RECT holds edges while NSRect holds origin and size: left 20, top 0, right 60, bottom 48
    // becomes x 20, y 0, width 40, height 48.
    return NSRect{static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right - r.left),
                  static_cast<float>(r.bottom - r.top)};
}

void TL_OutlineViewImpl_startDrag(TL_OutlineViewImpl* outline, NSViewRef view)
{
    if (outline)
        outline->StartDrag(view);
}

void TL_OutlineViewImpl_endDrag(TL_OutlineViewImpl* outline)
{
    if (outline)
        outline->EndDrag();
}

// Forwards to the outline, doing nothing for a null outline like the other outline calls.
void TL_OutlineViewImpl_resetDragState(TL_OutlineViewImpl* outline)
{
    if (outline)
        outline->ResetDragState();
}
