#pragma once

#include "Cursors/NSCursorRef.h"

#include <cstdint>

class AS_BaseLevelElement;
class AS_CameraLevelObj;
class AS_MediaLinkLevelObj;
class AS_PegLevelObj;
class CGraphicOps;
class SPO_SettingsMgr;
class SP_PickableObject;
class SP_ToolContext;

// A tool of the scene views. The tool manager hands it mouse and key events
// with the tool context; a picked object calls the operation of its own kind
// (double dispatch), so a tool overrides only the kinds it reacts to. Points
// are device pixels in view coordinates; cursors come from the cursor
// registry.
class SP_CanvasTool {
public:
    SP_CanvasTool() = default;
    virtual ~SP_CanvasTool() = default;
    SP_CanvasTool(const SP_CanvasTool&) = delete;
    SP_CanvasTool& operator=(const SP_CanvasTool&) = delete;

    virtual void Activate() {}
    virtual void Deactivate() {}
    // Asked while the tool tracks a gesture: the arrow.
    virtual NSCursorRef GetTrackingCursor(SP_ToolContext& context, const POINT& point);
    // Ignores the object: the tracking cursor at the mouse position in the
    // current view.
    virtual NSCursorRef UpdateCursor(SP_ToolContext& context, SP_PickableObject* picked);
    virtual void OnButtonDown(SP_ToolContext& context, uint32_t flags, const POINT* points, double pressure) = 0;
    virtual void OnDoubleClick(SP_ToolContext& context, uint32_t flags, const POINT* points) = 0;
    virtual void OnButtonUp(SP_ToolContext& context, uint32_t flags, const POINT* points) = 0;
    virtual void OnOtherMouseEvent(SP_ToolContext& context, uint32_t flags, const POINT* points) = 0;
    virtual void OnDrag(SP_ToolContext& context, uint32_t flags, const POINT* points, const float* pressures,
                        int32_t count) = 0;
    // Non-zero when the tool used the key.
    virtual int32_t OnKeyDown(SP_ToolContext& context, uint16_t keyCode, int32_t repeat, uint32_t flags) = 0;
    // Called at the end of every scene drawing, right after SetSettingsMgr.
    virtual void DrawOverlay(CGraphicOps& ops) {}
    virtual void SetSettingsMgr(SPO_SettingsMgr* settings) { m_settings = settings; }

    virtual void OnPickHandle(int32_t handle) {}
    virtual void OnPickCameraLevel(AS_CameraLevelObj* camera) {}
    virtual void OnPickPegLevel(AS_PegLevelObj* peg) {}
    // Drawing elements and media links alike.
    virtual void OnPickDrawingLevel(AS_BaseLevelElement* element) {}
    // A tool that does not care treats these as a pick of the peg.
    virtual void OnPickFrameTick(AS_PegLevelObj* peg, int32_t frame);
    virtual void OnPickSplinePoint(AS_PegLevelObj* peg, int32_t index);
    // The peg's path drawn once more for one element it carries.
    virtual void OnPickGhost(AS_PegLevelObj* peg, AS_BaseLevelElement* element) {}
    virtual NSCursorRef CursorForHandle(int32_t handle);
    virtual NSCursorRef CursorForCameraLevel(AS_CameraLevelObj* camera);
    virtual NSCursorRef CursorForPegLevel(AS_PegLevelObj* peg, int32_t part);
    virtual NSCursorRef CursorForDrawingLevel(AS_BaseLevelElement* element);
    virtual NSCursorRef CursorForLinkLevel(AS_MediaLinkLevelObj* link);
    virtual NSCursorRef CursorForFrameTick(AS_PegLevelObj* peg, int32_t frame);
    virtual NSCursorRef CursorForSplinePoint(AS_PegLevelObj* peg, int32_t index);
    // Whether the scene layer draws the key points of the motion paths.
    virtual bool ShowsPathPoints() { return false; }
    // Whether the tool has an overlay to draw with nothing selected (the
    // zoom tool's marquee); every other overlay surrounds the selection.
    virtual bool DrawsOverlayWithoutSelection() const { return false; }
    // Whether a peg's ghost path reacts to the tool (only the select tool's
    // does); asked rather than tested by type, since the tools live above
    // the pickables.
    virtual bool FollowsGhostPaths() { return false; }
    // Tells every selection observer the current selection kind.
    virtual void NotifySelectionChanged();
    virtual bool IsTracking() = 0;
    virtual void OnPickNothing() {}
    // Ends a gesture in progress as a button-up would.
    virtual void FinishTracking() = 0;

    SPO_SettingsMgr* GetSettingsMgr() const { return m_settings; }
    // The key code of the modifier that switches a tool's second behaviour.
    int32_t GetModifierKey() const { return m_modifierKey; }

protected:
    SPO_SettingsMgr* m_settings = nullptr;
    int32_t m_modifierKey = 18;
};
