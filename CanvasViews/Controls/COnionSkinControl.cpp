/*
 * Draws onion skins around the current cell and reports what it would draw. VisitShownCells walks
 * the dope sheet up to m_previousCount drawing changes back and up to m_nextCount forward,
 * visiting each found drawing farthest first. Draw paints each one through a wash that grows with
 * its distance, and AddShownDrawings records the same sequence as content and distance pairs. The
 * menu commands change the two counts and their remembered values through Toggle, Cycle, None and
 * Choose, then ask the canvas list to invalidate. The free functions at the end forward to the
 * members with no null check.
 */
#include "Controls/COnionSkinControl.h"

#include "Controls/CV_LoadedDrawing.h"
#include "Controls/OnionSkinResponder.h"

#include "Broadcast/AS_CellIteratorObservable.h"
#include "Cells/AS_DopeSheetCellIterator.h"
#include "Color/GR_GraphicOpsWashColorTransform.h"
#include "Interface/CCmdUI.h"
#include "Drawing/GR_DrawingObj.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"

namespace {

// Draws the drawing at the iterator's cell through a wash for its distance.
void COnionSkinControl_drawWashed(CGraphicOps& ops, const AS_DopeSheetCellIterator& cell, int32_t steps)
{
    // The amount grows with distance: 1 step gives 0.725, 2 gives 0.85, 3 gives 0.975.
    GR_GraphicOpsWashColorTransform wash(COnionSkinControl::WashAmount(steps));
    // The transform in place is saved and put back after the draw, so the wash touches only this
    // drawing and the caller's transform survives.
    GR_GraphicOpsColorTransform* previous = ops.SetColorTransform(&wash);
    // A reference that cannot be loaded yields null and is skipped, leaving a gap instead of
    // stopping the frame.
    if (GR_DrawingObj* drawing = CV_LoadedDrawing(cell.GetDrawing()))
        drawing->Draw(ops);
    ops.SetColorTransform(previous);
}

} // namespace

// The list is not owned, so it is only forgotten here, never deleted.
COnionSkinControl::~COnionSkinControl() { m_canvasObjList = nullptr; }

NSResponder* COnionSkinControl::CreateResponder() { return OnionSkinResponder_create(this); }

float COnionSkinControl::WashAmount(int32_t steps) { return static_cast<float>(0.6 + 0.125 * steps); }

template <typename Visit>
void COnionSkinControl::VisitShownCells(Visit visit) const
{
    // Nothing is visited while hidden, or when neither side asks for at least one drawing.
    if (m_hidden != 0 || (m_previousCount < 1 && m_nextCount < 1))
        return;
    const AS_CellIterator& current = AS_GetCurrentCell();
    AS_DopeSheetCellIterator cell(current);
    cell.ClearRange();
    if (m_previousCount > 0) {
        // Walk back as far as the count and the level allow: with a count of 3 but only 2 earlier
        // drawings, steps ends at 2.
        int32_t steps = 0;
        while (steps < m_previousCount && cell.PrevDrawingChange())
            ++steps;
        // Come forward again visiting farthest first: with steps 3 the visits carry 3, 2, 1,
        // moving one change nearer the current cell between them, and stopping early if a move
        // fails.
        for (int32_t k = steps; k >= 1; --k) {
            visit(cell, k);
            if (!cell.NextDrawingChange())
                break;
        }
    }
    if (m_nextCount > 0) {
        // The earlier pass leaves the iterator wherever its last move put it, so it is set back to
        // the current frame and level before walking forward.
        cell.SetCell(current.GetFrame(), current.GetLevelPosition());
        int32_t steps = 0;
        while (steps < m_nextCount && cell.NextDrawingChange())
            ++steps;
        // Same farthest-first order in the other direction, so later drawings are also painted
        // from far to near.
        for (int32_t k = steps; k >= 1; --k) {
            visit(cell, k);
            if (!cell.PrevDrawingChange())
                break;
        }
    }
}

void COnionSkinControl::Draw(CGraphicOps& ops)
{
    VisitShownCells([&ops](const AS_DopeSheetCellIterator& cell, int32_t steps) {
        COnionSkinControl_drawWashed(ops, cell, steps);
    });
}

void COnionSkinControl::AddShownDrawings(std::vector<const void*>& drawings) const
{
    VisitShownCells([&drawings](const AS_DopeSheetCellIterator& cell, int32_t steps) {
        drawings.push_back(CV_LoadedDrawing(cell.GetDrawing()));
        // The distance fills the slot after its drawing, so the vector alternates content and
        // distance; a drawing that fails to load still adds a null followed by its distance.
        drawings.push_back(reinterpret_cast<const void*>(intptr_t(steps)));
    });
}

// ---- commands ----

void COnionSkinControl::Redraw()
{
    // Commands given before a view is attached change the counts but redraw nothing.
    if (m_canvasObjList)
        m_canvasObjList->Invalidate();
}

// Turning off remembers the count and sets 0; turning on restores it. Count 2 toggles to 0 with 2
// remembered, then back to 2.
void COnionSkinControl::Toggle(int32_t& count, int32_t& remembered)
{
    if (count != 0) {
        remembered = count;
        count = 0;
    } else {
        count = remembered;
    }
}

void COnionSkinControl::Cycle(int32_t& count, int32_t& remembered)
{
    // Steps through 0, 1, 2, 3 and back to 0, and the remembered value follows; cycling onto 0
    // also remembers 0, so a later toggle stays at 0.
    count = (count + 1) % 4;
    remembered = count;
}

void COnionSkinControl::None(int32_t& count, int32_t& remembered)
{
    // The cleared count is kept for a later toggle; if it was already 0, the remembered value
    // becomes 0 as well.
    remembered = count;
    count = 0;
}

void COnionSkinControl::Choose(int32_t& count, int32_t& remembered, int32_t value)
{
    count = value;
    remembered = value;
    // Choose redraws itself; Toggle, Cycle and None leave the redraw to their callers.
    Redraw();
}

void COnionSkinControl::OnOnionSkin()
{
    // Sets the flag that the check mark reports; Draw and VisitShownCells read the counts and
    // m_hidden, not this flag.
    m_on = 1;
    Redraw();
}

// The item is used without a null check, so callers must pass one.
void COnionSkinControl::OnUpdateOnionSkin(CCmdUI* item) { item->SetCheck(m_on != 0); }

void COnionSkinControl::OnNextDrawingToggle()
{
    Toggle(m_nextCount, m_rememberedNextCount);
    Redraw();
}

void COnionSkinControl::OnNextDrawingCycle()
{
    Cycle(m_nextCount, m_rememberedNextCount);
    Redraw();
}

void COnionSkinControl::OnNextDrawingNone()
{
    None(m_nextCount, m_rememberedNextCount);
    Redraw();
}

void COnionSkinControl::OnNextDrawingOne() { Choose(m_nextCount, m_rememberedNextCount, 1); }
void COnionSkinControl::OnNextDrawingTwo() { Choose(m_nextCount, m_rememberedNextCount, 2); }
void COnionSkinControl::OnNextDrawingThree() { Choose(m_nextCount, m_rememberedNextCount, 3); }
void COnionSkinControl::OnUpdateNextDrawingNone(CCmdUI* item) { item->SetRadio(m_nextCount == 0); }
void COnionSkinControl::OnUpdateNextDrawingOne(CCmdUI* item) { item->SetRadio(m_nextCount == 1); }
void COnionSkinControl::OnUpdateNextDrawingTwo(CCmdUI* item) { item->SetRadio(m_nextCount == 2); }
void COnionSkinControl::OnUpdateNextDrawingThree(CCmdUI* item) { item->SetRadio(m_nextCount == 3); }

void COnionSkinControl::OnPreviousDrawingToggle()
{
    Toggle(m_previousCount, m_rememberedPreviousCount);
    Redraw();
}

void COnionSkinControl::OnPreviousDrawingCycle()
{
    Cycle(m_previousCount, m_rememberedPreviousCount);
    Redraw();
}

void COnionSkinControl::OnPreviousDrawingNone()
{
    None(m_previousCount, m_rememberedPreviousCount);
    Redraw();
}

void COnionSkinControl::OnPreviousDrawingOne() { Choose(m_previousCount, m_rememberedPreviousCount, 1); }
void COnionSkinControl::OnPreviousDrawingTwo() { Choose(m_previousCount, m_rememberedPreviousCount, 2); }
void COnionSkinControl::OnPreviousDrawingThree() { Choose(m_previousCount, m_rememberedPreviousCount, 3); }
void COnionSkinControl::OnUpdatePreviousDrawingNone(CCmdUI* item) { item->SetRadio(m_previousCount == 0); }
void COnionSkinControl::OnUpdatePreviousDrawingOne(CCmdUI* item) { item->SetRadio(m_previousCount == 1); }
void COnionSkinControl::OnUpdatePreviousDrawingTwo(CCmdUI* item) { item->SetRadio(m_previousCount == 2); }
void COnionSkinControl::OnUpdatePreviousDrawingThree(CCmdUI* item) { item->SetRadio(m_previousCount == 3); }

// ---- plain entry points ----

void OnionSkinControl_onOnionSkin(COnionSkinControl* c) { c->OnOnionSkin(); }
// Like the entry before it, these call straight through with no null check on the control or the
// item, so the responder must pass a live control.
void OnionSkinControl_updateOnionSkin(COnionSkinControl* c, CCmdUI* item) { c->OnUpdateOnionSkin(item); }
void OnionSkinControl_onNextDrawingToggle(COnionSkinControl* c) { c->OnNextDrawingToggle(); }
void OnionSkinControl_onNextDrawingCycle(COnionSkinControl* c) { c->OnNextDrawingCycle(); }
void OnionSkinControl_onNextDrawingNone(COnionSkinControl* c) { c->OnNextDrawingNone(); }
void OnionSkinControl_onNextDrawingOne(COnionSkinControl* c) { c->OnNextDrawingOne(); }
void OnionSkinControl_onNextDrawingTwo(COnionSkinControl* c) { c->OnNextDrawingTwo(); }
void OnionSkinControl_onNextDrawingThree(COnionSkinControl* c) { c->OnNextDrawingThree(); }
// The toggle and cycle update entries reach members whose bodies are empty, so their items are
// left unchanged.
void OnionSkinControl_updateNextDrawingToggle(COnionSkinControl* c, CCmdUI* item) { c->OnUpdateNextDrawingToggle(item); }
void OnionSkinControl_updateNextDrawingNone(COnionSkinControl* c, CCmdUI* item) { c->OnUpdateNextDrawingNone(item); }
void OnionSkinControl_updateNextDrawingOne(COnionSkinControl* c, CCmdUI* item) { c->OnUpdateNextDrawingOne(item); }
void OnionSkinControl_updateNextDrawingTwo(COnionSkinControl* c, CCmdUI* item) { c->OnUpdateNextDrawingTwo(item); }
void OnionSkinControl_updateNextDrawingThree(COnionSkinControl* c, CCmdUI* item) { c->OnUpdateNextDrawingThree(item); }
void OnionSkinControl_updateNextDrawingCycle(COnionSkinControl* c, CCmdUI* item) { c->OnUpdateNextDrawingCycle(item); }
void OnionSkinControl_onPreviousDrawingToggle(COnionSkinControl* c) { c->OnPreviousDrawingToggle(); }
void OnionSkinControl_onPreviousDrawingCycle(COnionSkinControl* c) { c->OnPreviousDrawingCycle(); }
void OnionSkinControl_onPreviousDrawingNone(COnionSkinControl* c) { c->OnPreviousDrawingNone(); }
void OnionSkinControl_onPreviousDrawingOne(COnionSkinControl* c) { c->OnPreviousDrawingOne(); }
void OnionSkinControl_onPreviousDrawingTwo(COnionSkinControl* c) { c->OnPreviousDrawingTwo(); }
void OnionSkinControl_onPreviousDrawingThree(COnionSkinControl* c) { c->OnPreviousDrawingThree(); }
void OnionSkinControl_updatePreviousDrawingToggle(COnionSkinControl* c, CCmdUI* item)
{
    c->OnUpdatePreviousDrawingToggle(item);
}
void OnionSkinControl_updatePreviousDrawingNone(COnionSkinControl* c, CCmdUI* item)
{
    c->OnUpdatePreviousDrawingNone(item);
}
void OnionSkinControl_updatePreviousDrawingOne(COnionSkinControl* c, CCmdUI* item)
{
    c->OnUpdatePreviousDrawingOne(item);
}
void OnionSkinControl_updatePreviousDrawingTwo(COnionSkinControl* c, CCmdUI* item)
{
    c->OnUpdatePreviousDrawingTwo(item);
}
void OnionSkinControl_updatePreviousDrawingThree(COnionSkinControl* c, CCmdUI* item)
{
    c->OnUpdatePreviousDrawingThree(item);
}
void OnionSkinControl_updatePreviousDrawingCycle(COnionSkinControl* c, CCmdUI* item)
{
    c->OnUpdatePreviousDrawingCycle(item);
}
