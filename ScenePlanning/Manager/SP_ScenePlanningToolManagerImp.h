#pragma once

#include "Broadcast/AS_DopeSheetObserverInterface.h"
#include "Selection/SP_SelectionManager.h"
#include "Settings/SPO_SettingsMgr.h"
#include "Tool/DT_ToolManager.h"
#include "Tools/SP_ScenePlanningToolManager.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class AS_CameraLevelObj;
class AS_DopeSheetLevelObj;
class AS_DopeSheetRenderData;
class CAnimationSetObj;
class CCmdUI;
class CDopeSheetObj;
class CameraListImp;
class SP_CanvasTool;
class SP_SceneViewInterface;
class SP_ToolContext;

// Command ids of the scene-planning menus that reach the manager.
enum SP_SceneCommandId : int32_t {
    kSP_CmdShowPegs = 47050,
    kSP_CmdShowElementArms = 47051,
    kSP_CmdShowPivotPath = 47052,
    kSP_CmdShowPegGhosts = 47053,
    kSP_CmdSelectTool = 47054,
    kSP_CmdRotateTool = 47055,
    kSP_CmdScaleTool = 47056,
    kSP_CmdControlPointTool = 47057,
    kSP_CmdSelectCamera = 47058,
    kSP_CmdGrabberTool = 47059,
    kSP_CmdSwitchViews = 47060,
    kSP_CmdCenterView = 47061,
    kSP_CmdMagnifierTool = 47062,
    kSP_CmdSnapToCamera = 47063,
    kSP_CmdViewToolGroup = 47064,
    kSP_CmdShowFrames = 33280,
};

// The one object through which the camera, side and top views hand their
// mouse, keys and cursor requests to the scene tools, and through which the
// scene-planning menu commands reach the tools and the views. One instance
// is shared by all scene views of the open project: each view adds a user
// when it initialises and removes it when it detaches.
//
// A view shows the camera it was given until told otherwise: the scene's
// new current camera, which the manager hands to every view, or the
// fallback the view itself takes when its camera level or scene goes.
class SP_ScenePlanningToolManagerImp : public DT_ToolManager,
                                       public SP_ScenePlanningToolManager,
                                       public SP_SelectionMgrObserverInterface,
                                       public AS_DopeSheetObserverInterface,
                                       public SPO_SettingsObserverInterface {
public:
    // Mouse event kinds as the views send them.
    enum MouseKind : int32_t { kButtonDown = 0, kButtonUp = 1, kDrag = 2, kDoubleClick = 3, kOtherMouse = 4 };

    // The first call makes the manager for the project and its scene
    // settings; every call adds one user.
    static SP_ScenePlanningToolManagerImp* GetInstanceAddRef(CAnimationSetObj* animationSet, SPO_SettingsMgr* settings);
    // The instance without counting, or null.
    static SP_ScenePlanningToolManagerImp* GetInstanceImp();
    // One user less; the last one deletes the manager.
    static void ReleaseInstance();

    SP_ScenePlanningToolManagerImp(CAnimationSetObj* animationSet, SPO_SettingsMgr* settings);
    ~SP_ScenePlanningToolManagerImp() override;

    // DT_ToolManager.
    bool OnKeyUp(uint16_t keyCode, int32_t repeatCount, uint32_t modifierFlags) override;
    // True when the current tool did not use the key.
    bool OnKeyDown(uint16_t keyCode, int32_t repeatCount, uint32_t modifierFlags) override;
    bool HandleViewEvent(int32_t, int32_t, int32_t) override { return false; }
    bool OnMouseEvent(int32_t kind, uint32_t flags, const POINT* points, const float* pressures, int32_t count,
                      void* nsView) override;
    void EndTool() override { AbortTracking(); }
    NSCursorRef GetCursor(const POINT& point) override;
    bool IsBusy() override { return false; }
    void BeginInteractivePlayback(void*) override { OnPlaybackStart(); }
    void EndInteractivePlayback(void*) override { OnPlaybackStop(); }
    void OnIdleHook() override {}

    // SP_ScenePlanningToolManager.
    void UpdateCameraLists() override;
    void OnCameraListSelection() override;
    bool GetMouseLocationInCurrentView(POINT& point) override;
    void PickAndDispatch(SP_CanvasTool* tool, const POINT& point, int32_t mode) override;
    void BroadcastSelection() override;

    // Observers.
    void SelectionUpdate(const SP_SelectionMgrObserverData& data) override;
    void OnDopeSheetUpdate(const AS_DopeSheetUpdateData& data) override;
    void SettingsUpdate(const SPO_SettingsUpdateData& data) override;

    // Views.
    void SetCameraView(SP_SceneViewInterface* view);
    void SetTopView(SP_SceneViewInterface* view);
    void SetSideView(SP_SceneViewInterface* view);
    void SetCurrentView(SP_SceneViewInterface* view);
    SP_SceneViewInterface* GetCurrentView() const { return m_currentView; }
    // 1 camera, 2 side, 3 top.
    int32_t GetCurrentViewKind() const { return m_currentViewKind; }
    // The key code of the last key-down, 0 after a key-up.
    int32_t GetLastKey() const { return m_lastKey; }
    void RefreshViews();
    void ResetViewZoom();
    void ResetViewCenter();
    void OnPlaybackStart();
    void OnPlaybackStop();

    // Tools.
    void SetTool(int32_t id);
    // Follows the space and Command keys; true when the tool changed.
    bool UpdateTemporaryTool();
    void AbortTracking();
    SP_CanvasTool* GetCurrentTool() const { return m_currentTool; }
    SP_CanvasTool* GetTool(int32_t id) const;
    int32_t GetRegularToolId() const { return m_regularToolId; }
    bool IsTemporaryTool() const { return m_temporaryTool != 0; }
    SP_ToolContext* GetContext() const { return m_context; }
    CAnimationSetObj* GetAnimationSet() const { return m_animationSet; }
    AS_DopeSheetRenderData& GetRenderData() { return *m_renderData; }

    // Commands.
    void OnToolCommand(int32_t id);
    void ToggleShowFrames();
    void FlipVertical();
    void FlipHorizontal();
    void DeleteSelectedPathPoint();
    void CycleSelectTools();
    void CycleTransformTools();
    void CycleMotionTools();
    void CycleViewTools();
    // Refills the camera lists when the scene's cameras, their names or the
    // current camera changed since the last fill (it runs at every playback
    // tick).
    void RefreshCameraList();
    void OnCameraListChoice(CameraListImp* list);
    // How many times the lists were refilled.
    int32_t GetCameraListFillCount() const { return m_cameraListFills; }

    // Menu validation: true when the item's tag is one of the function's.
    bool UpdateOptionItem(CCmdUI& item);
    bool UpdateToolItem(CCmdUI& item);
    bool UpdateViewToolItem(CCmdUI& item);
    bool UpdateDeletePathPoint(CCmdUI& item);
    bool EnableItem(CCmdUI& item);
    bool UpdateFlipVertical(CCmdUI& item);
    bool UpdateFlipHorizontal(CCmdUI& item);

protected:
    NSResponder* CreateResponder() override;

private:
    struct ToolSet {
        std::unique_ptr<SP_ToolContext> context;
        std::map<int32_t, std::unique_ptr<SP_CanvasTool>> tools;
    };
    struct ToolCycle {
        std::vector<int32_t> toolIds;
        int32_t preferredId = 0;
    };
    // One listed camera as last filled in.
    struct ListedCamera {
        const AS_DopeSheetLevelObj* level;
        int32_t levelId;
        std::string name;
        bool operator==(const ListedCamera&) const = default;
    };
    struct CameraListState {
        std::vector<ListedCamera> cameras;
        const AS_DopeSheetLevelObj* current = nullptr;
        std::vector<CameraListImp*> lists;
        bool operator==(const CameraListState&) const = default;
    };

    void CreateTools();
    void Cycle(size_t cycle);
    void ReplaceCurrentView(SP_SceneViewInterface* removed);
    void SetView(SP_SceneViewInterface*& slot, SP_SceneViewInterface* view);
    CDopeSheetObj* GetCurrentScene() const;
    void Flip(int32_t kind, const char* title);
    bool UpdateFlip(CCmdUI& item);
    void ToggleOption(int32_t id);
    int32_t GetOption(int32_t id) const;
    CameraListState ReadCameraListState() const;
    void FillCameraLists(const CameraListState& state);
    void SetViewsCamera(AS_CameraLevelObj* camera);
    SP_SceneViewInterface* ViewAt(int32_t slot) const;

    std::map<int32_t, ToolSet> m_toolSets;
    SP_CanvasTool* m_currentTool = nullptr;
    int32_t m_temporaryTool = 0;
    SP_ToolContext* m_context = nullptr;
    int32_t m_regularToolId = 0;
    CAnimationSetObj* m_animationSet = nullptr;
    SP_SceneViewInterface* m_currentView = nullptr;
    SP_SceneViewInterface* m_topView = nullptr;
    SP_SceneViewInterface* m_sideView = nullptr;
    SP_SceneViewInterface* m_cameraView = nullptr;
    SP_CanvasTool* m_grabberTool = nullptr;
    SP_CanvasTool* m_selectTool = nullptr;
    SP_CanvasTool* m_zoomTool = nullptr;
    int32_t m_currentViewKind = 1;
    SPO_SettingsMgr* m_settings = nullptr;
    int32_t m_buttonDownX = 0;
    int32_t m_buttonDownY = 0;
    int32_t m_dragStarted = 0;
    int32_t m_lastKey = 0;
    std::unique_ptr<AS_DopeSheetRenderData> m_renderData;
    std::vector<ToolCycle> m_cycles;

    CameraListState m_listed;
    bool m_listsFilled = false;
    int32_t m_cameraListFills = 0;
};

// Plain entries for the responder of the scene views.
void ScenePlanningToolManager_onToolCommand(SP_ScenePlanningToolManagerImp* manager, int32_t id);
// Option, tool, view-tool items, then any other item is enabled.
bool ScenePlanningToolManager_updateUIItem(SP_ScenePlanningToolManagerImp* manager, CCmdUI& item);
void ScenePlanningToolManager_toggleShowFrames(SP_ScenePlanningToolManagerImp* manager);
void ScenePlanningToolManager_flipVertical(SP_ScenePlanningToolManagerImp* manager);
void ScenePlanningToolManager_flipHorizontal(SP_ScenePlanningToolManagerImp* manager);
bool ScenePlanningToolManager_updateFlipVertical(SP_ScenePlanningToolManagerImp* manager, CCmdUI& item);
bool ScenePlanningToolManager_updateFlipHorizontal(SP_ScenePlanningToolManagerImp* manager, CCmdUI& item);
bool ScenePlanningToolManager_updateDeletePathPoint(SP_ScenePlanningToolManagerImp* manager, CCmdUI& item);
void ScenePlanningToolManager_deletePathPoint(SP_ScenePlanningToolManagerImp* manager);
void ScenePlanningToolManager_resetZoom(SP_ScenePlanningToolManagerImp* manager);
void ScenePlanningToolManager_resetCenter(SP_ScenePlanningToolManagerImp* manager);
void ScenePlanningToolManager_cycleSelect(SP_ScenePlanningToolManagerImp* manager);
void ScenePlanningToolManager_cycleRotate(SP_ScenePlanningToolManagerImp* manager);
void ScenePlanningToolManager_cycleMotion(SP_ScenePlanningToolManagerImp* manager);
void ScenePlanningToolManager_cycleZoom(SP_ScenePlanningToolManagerImp* manager);
