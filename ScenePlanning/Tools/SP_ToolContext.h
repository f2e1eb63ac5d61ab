#pragma once

#include <cstdint>

class AS_View;
class CAnimationSetObj;
class CCanvasObjList;
class CGraphicOps;
class SPO_SettingsMgr;
class UT_UndoRedoManager;

// What a scene-planning tool's event carries: the view it happens in and the
// open project. Nothing is owned.
struct SP_ToolContext {
    enum Mode : int32_t {
        kNormalMode = 0,
        // Dragging a level hung on a peg moves the peg's motion-path point.
        kChildMode = 1,
    };

    AS_View* view = nullptr;
    CAnimationSetObj* document = nullptr;
    UT_UndoRedoManager* history = nullptr;
    CGraphicOps* viewState = nullptr;
    CCanvasObjList* layers = nullptr;
    SPO_SettingsMgr* settings = nullptr;
    int32_t mode = kNormalMode;
};
