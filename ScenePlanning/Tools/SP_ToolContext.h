#pragma once

#include <cstdint>

class AS_View;
class CAnimationSetObj;
class CCanvasObjList;
class CGraphicOps;
class SPO_SettingsMgr;
class SP_ScenePlanningToolManager;
class UT_UndoRedoManager;

// What a scene-planning tool's event carries: the current view and the open
// project. The tool manager creates and owns it; nothing in it is owned and
// every pointer is null until set.
class SP_ToolContext {
public:
    // The forwarding marker while the control-point tool hands a gesture to
    // its own select tool or drives an interactive command: dragging a level
    // hung on a peg then moves the peg's motion-path point.
    static constexpr int32_t kControlPointForwarding = 4;

    SP_ToolContext() = default;
    virtual ~SP_ToolContext() = default;

    AS_View* GetViewModel() const { return m_viewModel; }
    void SetViewModel(AS_View* view) { m_viewModel = view; }
    CAnimationSetObj* GetAnimationSet() const { return m_animationSet; }
    void SetAnimationSet(CAnimationSetObj* set) { m_animationSet = set; }
    UT_UndoRedoManager* GetCommandHistory() const { return m_history; }
    void SetCommandHistory(UT_UndoRedoManager* history) { m_history = history; }
    CGraphicOps* GetGraphicOps() const { return m_graphicOps; }
    void SetGraphicOps(CGraphicOps* ops) { m_graphicOps = ops; }
    CCanvasObjList* GetCanvasObjList() const { return m_layers; }
    void SetCanvasObjList(CCanvasObjList* layers) { m_layers = layers; }
    SPO_SettingsMgr* GetSettingsMgr() const { return m_settings; }
    void SetSettingsMgr(SPO_SettingsMgr* settings) { m_settings = settings; }
    int32_t GetForwardingMarker() const { return m_forwarding; }
    void SetForwardingMarker(int32_t marker) { m_forwarding = marker; }
    SP_ScenePlanningToolManager* GetToolManager() const { return m_toolManager; }
    void SetToolManager(SP_ScenePlanningToolManager* manager) { m_toolManager = manager; }

private:
    AS_View* m_viewModel = nullptr;
    CAnimationSetObj* m_animationSet = nullptr;
    UT_UndoRedoManager* m_history = nullptr;
    CGraphicOps* m_graphicOps = nullptr;
    CCanvasObjList* m_layers = nullptr;
    SPO_SettingsMgr* m_settings = nullptr;
    int32_t m_forwarding = 0;
    SP_ScenePlanningToolManager* m_toolManager = nullptr;
};
