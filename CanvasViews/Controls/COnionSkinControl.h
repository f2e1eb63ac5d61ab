#pragma once

#include "Interface/CResponder.h"

#include <cstdint>
#include <vector>

class CCanvasObjList;
class CCmdUI;
class CGraphicOps;

// The drawing view's onion skin: up to three earlier and three later
// drawings of the current level under the one being drawn, each paler the
// farther it lies. Earlier and later count drawings, not frames, so a
// drawing held over several frames counts once. One per engine document,
// made with it; its commands reach it through its responder.
class COnionSkinControl : public CResponder {
public:
    COnionSkinControl() = default;
    ~COnionSkinControl() override;

    virtual void OnOnionSkin();
    virtual void OnUpdateOnionSkin(CCmdUI* item);
    virtual void OnNextDrawingToggle();
    virtual void OnNextDrawingCycle();
    virtual void OnNextDrawingNone();
    virtual void OnNextDrawingOne();
    virtual void OnNextDrawingTwo();
    virtual void OnNextDrawingThree();
    virtual void OnUpdateNextDrawingToggle(CCmdUI*) {}
    virtual void OnUpdateNextDrawingNone(CCmdUI* item);
    virtual void OnUpdateNextDrawingOne(CCmdUI* item);
    virtual void OnUpdateNextDrawingTwo(CCmdUI* item);
    virtual void OnUpdateNextDrawingThree(CCmdUI* item);
    virtual void OnUpdateNextDrawingCycle(CCmdUI*) {}
    virtual void OnPreviousDrawingToggle();
    virtual void OnPreviousDrawingCycle();
    virtual void OnPreviousDrawingNone();
    virtual void OnPreviousDrawingOne();
    virtual void OnPreviousDrawingTwo();
    virtual void OnPreviousDrawingThree();
    virtual void OnUpdatePreviousDrawingToggle(CCmdUI*) {}
    virtual void OnUpdatePreviousDrawingNone(CCmdUI* item);
    virtual void OnUpdatePreviousDrawingOne(CCmdUI* item);
    virtual void OnUpdatePreviousDrawingTwo(CCmdUI* item);
    virtual void OnUpdatePreviousDrawingThree(CCmdUI* item);
    virtual void OnUpdatePreviousDrawingCycle(CCmdUI*) {}

    // The drawing view's layer list, asked to redraw after a command; not
    // owned, null while no view is attached.
    void SetCanvasObjList(CCanvasObjList* list) { m_canvasObjList = list; }
    CCanvasObjList* GetCanvasObjList() const { return m_canvasObjList; }
    // Nothing is drawn while it is not 0 (interactive playback).
    void SetHidden(int32_t hidden) { m_hidden = hidden; }
    int32_t IsHidden() const { return m_hidden; }

    // The earlier, then the later drawings of the current level, farthest
    // first, each through its wash.
    void Draw(CGraphicOps& ops);
    // What Draw shows for the current cell: each drawing's content (null
    // for none) with its distance, in drawing order.
    void AddShownDrawings(std::vector<const void*>& drawings) const;

    int32_t IsOn() const { return m_on; }
    int32_t GetPreviousCount() const { return m_previousCount; }
    int32_t GetNextCount() const { return m_nextCount; }
    // The wash amount of a drawing `steps` drawings away (1 to 3).
    static float WashAmount(int32_t steps);

protected:
    NSResponder* CreateResponder() override;

private:
    // Calls visit(cell, steps) for each drawing Draw shows, in its order.
    template <typename Visit>
    void VisitShownCells(Visit visit) const;
    void Redraw();
    static void Toggle(int32_t& count, int32_t& remembered);
    static void Cycle(int32_t& count, int32_t& remembered);
    static void None(int32_t& count, int32_t& remembered);
    void Choose(int32_t& count, int32_t& remembered, int32_t value);

    int32_t m_on = 1;
    int32_t m_previousCount = 0;
    int32_t m_nextCount = 0;
    int32_t m_hidden = 0;
    CCanvasObjList* m_canvasObjList = nullptr;
    int32_t m_rememberedPreviousCount = 1;
    int32_t m_rememberedNextCount = 1;
};

// Plain entry points of the commands, for the control's responder.
void OnionSkinControl_onOnionSkin(COnionSkinControl* control);
void OnionSkinControl_updateOnionSkin(COnionSkinControl* control, CCmdUI* item);
void OnionSkinControl_onNextDrawingToggle(COnionSkinControl* control);
void OnionSkinControl_onNextDrawingCycle(COnionSkinControl* control);
void OnionSkinControl_onNextDrawingNone(COnionSkinControl* control);
void OnionSkinControl_onNextDrawingOne(COnionSkinControl* control);
void OnionSkinControl_onNextDrawingTwo(COnionSkinControl* control);
void OnionSkinControl_onNextDrawingThree(COnionSkinControl* control);
void OnionSkinControl_updateNextDrawingToggle(COnionSkinControl* control, CCmdUI* item);
void OnionSkinControl_updateNextDrawingNone(COnionSkinControl* control, CCmdUI* item);
void OnionSkinControl_updateNextDrawingOne(COnionSkinControl* control, CCmdUI* item);
void OnionSkinControl_updateNextDrawingTwo(COnionSkinControl* control, CCmdUI* item);
void OnionSkinControl_updateNextDrawingThree(COnionSkinControl* control, CCmdUI* item);
void OnionSkinControl_updateNextDrawingCycle(COnionSkinControl* control, CCmdUI* item);
void OnionSkinControl_onPreviousDrawingToggle(COnionSkinControl* control);
void OnionSkinControl_onPreviousDrawingCycle(COnionSkinControl* control);
void OnionSkinControl_onPreviousDrawingNone(COnionSkinControl* control);
void OnionSkinControl_onPreviousDrawingOne(COnionSkinControl* control);
void OnionSkinControl_onPreviousDrawingTwo(COnionSkinControl* control);
void OnionSkinControl_onPreviousDrawingThree(COnionSkinControl* control);
void OnionSkinControl_updatePreviousDrawingToggle(COnionSkinControl* control, CCmdUI* item);
void OnionSkinControl_updatePreviousDrawingNone(COnionSkinControl* control, CCmdUI* item);
void OnionSkinControl_updatePreviousDrawingOne(COnionSkinControl* control, CCmdUI* item);
void OnionSkinControl_updatePreviousDrawingTwo(COnionSkinControl* control, CCmdUI* item);
void OnionSkinControl_updatePreviousDrawingThree(COnionSkinControl* control, CCmdUI* item);
void OnionSkinControl_updatePreviousDrawingCycle(COnionSkinControl* control, CCmdUI* item);
