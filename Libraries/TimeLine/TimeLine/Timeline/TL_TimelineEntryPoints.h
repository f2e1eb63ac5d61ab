/*
 * Free functions through which the timeline window drives its engine, grouped by the object they
 * act on: the timeline, a pane's tracks engine and the outline. Flags travel as uint8_t, with
 * nonzero meaning true, and sizes and positions as int32_t pixels. Objects from a create function
 * are released with the matching destroy. The engine classes are only declared, so the window
 * handles them as opaque pointers.
 */
#pragma once

#include "Types/NSGeometry.h"
#include "Types/NSHandles.h"
#include "Window/TimelineControllerRef.h"

#include <cairo.h>
#include <cstdint>

// Declared only, so the window can pass these pointers around without the engine's headers.
class CAnimationSetObj;
class DD_DropReceiver;
class SPO_SettingsMgr;
class TL_LayerList;
class TL_OutlineViewImpl;
class TL_PelmoLayerList;
class TL_Timeline;
class TL_TracksViewImpl;

// The timeline window's way to its engine: the timeline object, the tracks
// and ruler of each pane and the outline. Where a function takes the object
// first, a null object makes it do nothing (and answer 0).

TL_Timeline* TL_Timeline_create(TimelineControllerRef controller);
// Takes a timeline from TL_Timeline_create; null is accepted.
void TL_Timeline_destroy(TL_Timeline* timeline);
// The document's layer list, to hand to the TL_LayerList_ functions.
TL_PelmoLayerList* TL_Timeline_layerList(TL_Timeline* timeline);
// The window passes its document's animation set and scene-planning settings
// (both null to unbind); the selection is the program's scene-planning one.
void TL_Timeline_setDocument(TL_Timeline* timeline, CAnimationSetObj* document, SPO_SettingsMgr* settings);
// These point into the timeline, live as long as it does and must not be passed to
// TL_TracksViewImpl_destroy.
TL_TracksViewImpl* TL_Timeline_tracksViewImpl(TL_Timeline* timeline);
TL_TracksViewImpl* TL_Timeline_extraTracksViewImpl(TL_Timeline* timeline);
TL_OutlineViewImpl* TL_Timeline_outlineViewImpl(TL_Timeline* timeline);
// A nonzero extra reads from the extra pane and zero from the main one; the frame read is copied
// into the timeline.
void TL_Timeline_takeCurrentFrame(TL_Timeline* timeline, uint8_t extra);
void TL_Timeline_takeStartFrame(TL_Timeline* timeline, uint8_t extra);
void TL_Timeline_takeEndFrame(TL_Timeline* timeline, uint8_t extra);
// Answers 0 for a null timeline.
int32_t TL_Timeline_currentFrame(TL_Timeline* timeline);
// The ask functions act only for a document timeline, handing it the controller.
void TL_Timeline_askCurrentFrame(TL_Timeline* timeline, TimelineControllerRef controller);
void TL_Timeline_askStartFrame(TL_Timeline* timeline, TimelineControllerRef controller);
void TL_Timeline_askEndFrame(TL_Timeline* timeline, TimelineControllerRef controller);
// Nonzero means free.
void TL_Timeline_setPlaybackRangeFree(TL_Timeline* timeline, uint8_t free);
uint8_t TL_Timeline_isPlaybackRangeFree(TL_Timeline* timeline);
// Calls the document timeline's range fit unless the range is free.
void TL_Timeline_setupPlaybackRange(TL_Timeline* timeline);
// Whether the current scene has an element of that name (UTF-8).
uint8_t TL_Timeline_checkLevelName(TL_Timeline* timeline, const char* name);

// A tracks engine outside any timeline, released with TL_TracksViewImpl_destroy; frameWidth is one
// column's width in pixels.
TL_TracksViewImpl* TL_TracksViewImpl_create(int32_t frameWidth);
void TL_TracksViewImpl_destroy(TL_TracksViewImpl* tracks);
// Counts frames with marks and the playback range end, plus one column for a nonzero extraColumn,
// and never less than the current frame's column.
int32_t TL_TracksViewImpl_contentWidth(TL_TracksViewImpl* tracks, uint8_t extraColumn);
int32_t TL_TracksViewImpl_contentHeight(TL_TracksViewImpl* tracks);
// Counts only the frames without marks, range end or extra column, yet still reaches at least the
// current frame's column.
int32_t TL_TracksViewImpl_tracksWidth(TL_TracksViewImpl* tracks);
// With barsOnly nonzero the grid is skipped and every row's bar is drawn whatever the dirty rect.
void TL_TracksViewImpl_draw(TL_TracksViewImpl* tracks, cairo_t* context, NSRect bounds, NSRect dirty, uint8_t ghost,
                            uint8_t barsOnly);
void TL_TracksViewImpl_drawCurrentFrame(TL_TracksViewImpl* tracks, cairo_t* context, NSRect bounds);
void TL_TracksViewImpl_drawRulerTicks(TL_TracksViewImpl* tracks, cairo_t* context, NSRect bounds, NSRect dirty,
                                      int32_t offset);
void TL_TracksViewImpl_drawRulerBackground(TL_TracksViewImpl* tracks, cairo_t* context, NSRect bounds, NSRect dirty,
                                           int32_t offset);
void TL_TracksViewImpl_drawRulerCurrentFrame(TL_TracksViewImpl* tracks, cairo_t* context, NSRect bounds,
                                             NSRect dirty, int32_t offset);
// Answers 1 when the press starts a drag; *selectionChanged, when given, tells whether the
// selection was replaced.
uint8_t TL_TracksViewImpl_mouseDown(TL_TracksViewImpl* tracks, int32_t x, int32_t y, uint32_t modifiers,
                                    uint8_t* selectionChanged);
// Answers 0 when the row was already selected whole and nothing changed.
uint8_t TL_TracksViewImpl_selectRowAt(TL_TracksViewImpl* tracks, int32_t x, int32_t y);
uint8_t TL_TracksViewImpl_mouseDragged(TL_TracksViewImpl* tracks, int32_t x, int32_t y, uint32_t modifiers);
void TL_TracksViewImpl_mouseUp(TL_TracksViewImpl* tracks, int32_t x, int32_t y, uint32_t modifiers);
void TL_TracksViewImpl_startDrag(TL_TracksViewImpl* tracks, NSViewRef view);
void TL_TracksViewImpl_endDrag(TL_TracksViewImpl* tracks, NSViewRef view);
// Adds nothing while the engine has no layer list.
void TL_TracksViewImpl_addCursorRects(TL_TracksViewImpl* tracks, NSViewRef view);
void TL_TracksViewImpl_rulerMouseDown(TL_TracksViewImpl* tracks, int32_t x, int32_t y, uint32_t modifiers,
                                      int32_t offset, int32_t originX);
uint8_t TL_TracksViewImpl_rulerMouseDragged(TL_TracksViewImpl* tracks, int32_t x, int32_t y, uint32_t modifiers,
                                            int32_t offset, int32_t originX);
uint8_t TL_TracksViewImpl_rulerMouseUp(TL_TracksViewImpl* tracks, int32_t x, int32_t y, uint32_t modifiers,
                                       int32_t offset, int32_t originX);
// Reads and clears the reload flag.
uint8_t TL_TracksViewImpl_takeNeedsReload(TL_TracksViewImpl* tracks);
NSRect TL_TracksViewImpl_currentFrameChangeRect(TL_TracksViewImpl* tracks);
// Widths below 1 are ignored.
void TL_TracksViewImpl_setFrameWidth(TL_TracksViewImpl* tracks, int32_t width);
int32_t TL_TracksViewImpl_frameWidth(TL_TracksViewImpl* tracks);
void TL_TracksViewImpl_setFramesPerColumn(TL_TracksViewImpl* tracks, int32_t frames);
// The engine itself, seen as a drop receiver.
DD_DropReceiver* TL_TracksViewImpl_dropReceiver(TL_TracksViewImpl* tracks);
// Bounding rect of the selected rows and frames; empty with no engine or no layer list.
NSRect TL_TracksViewImpl_selectionRect(TL_TracksViewImpl* tracks);

void TL_OutlineViewImpl_startDrag(TL_OutlineViewImpl* outline, NSViewRef view);
void TL_OutlineViewImpl_endDrag(TL_OutlineViewImpl* outline);
void TL_OutlineViewImpl_resetDragState(TL_OutlineViewImpl* outline);
