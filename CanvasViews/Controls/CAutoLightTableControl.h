#pragma once

#include "Interface/CResponder.h"

#include <cstdint>

class CCanvasObjList;
class CCmdUI;
class CGraphicOps;

// The drawing view's automatic light table: what every other level of the
// scene shows at the current frame, washed out, under the drawing being
// edited. Show-all, set by the drawing view during playback, draws those
// levels in their own colours whether the light table is on or off. One per
// engine document, made with it; its command reaches it through its
// responder.
class CAutoLightTableControl : public CResponder {
public:
    static constexpr float kWashAmount = 0.6f;

    CAutoLightTableControl() = default;
    ~CAutoLightTableControl() override;

    virtual void OnAutoLightTable();
    virtual void OnUpdateAutoLightTable(CCmdUI* item);

    // The drawing view's layer list, asked to redraw after the command; not
    // owned, null while no view is attached.
    void SetCanvasObjList(CCanvasObjList* list) { m_canvasObjList = list; }
    CCanvasObjList* GetCanvasObjList() const { return m_canvasObjList; }
    void SetShowAll(int32_t showAll) { m_showAll = showAll; }
    int32_t IsShowAll() const { return m_showAll; }
    int32_t IsOn() const { return m_on; }
    // While show-all is set, each draw also records the display lists of the
    // vector drawings the levels show at the next frame (the drawing view's
    // own level too), drawing nothing: the frame where a drawing changes then
    // only replays its lists, and the recording falls on a frame that holds.
    void SetRecordsAhead(bool recordsAhead) { m_recordsAhead = recordsAhead; }

    void Draw(CGraphicOps& ops);
    // Whether Draw shows anything, which then changes with the frame.
    bool IsShown() const { return m_on != 0 || m_showAll != 0; }

protected:
    NSResponder* CreateResponder() override;

private:
    int32_t m_on = 0;
    int32_t m_showAll = 0;
    bool m_recordsAhead = false;
    CCanvasObjList* m_canvasObjList = nullptr;
};

void AutoLightTableControl_onAutoLightTable(CAutoLightTableControl* control);
void AutoLightTableControl_updateAutoLightTable(CAutoLightTableControl* control, CCmdUI* item);
