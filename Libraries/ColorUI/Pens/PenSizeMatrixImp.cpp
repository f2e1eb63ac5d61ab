/*
 * Serves the preset list's window side: it reads the attached project's presets by index, copies
 * names out, draws previews into a cairo context and passes selection and redraw requests to the
 * bridge. Until SetDocument or SetPresets supplies a list, the count is 0 and every preset read
 * answers nothing. A rename is wrapped in a PenStyleCommand so that it goes through the project's
 * history when one is attached.
 */
#include "Pens/PenSizeMatrixImp.h"

#include "Commands/UT_UndoRedoManager.h"
#include "Pen/CPenStyle.h"
#include "Pen/CPenStyleList.h"
#include "Pen/GR_PenStyleObservable.h"
#include "Pens/PenSizeMatrixBridge.h"
#include "Pens/PenStyleCommand.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"

#include <strings.h>

#include <cstring>

void PenSizeMatrixImp::SetDocument(CAnimationSetObj* set)
{
    m_set = set;
    // A null project clears both the list and the history; the project itself is kept for the
    // scene lookup.
    SetPresets(set ? set->GetPenStyleList() : nullptr, set ? set->GetCommandHistory() : nullptr);
}

void PenSizeMatrixImp::SetPresets(CPenStyleList* penList, UT_UndoRedoManager* history)
{
    m_penList = penList;
    m_history = history;
}

int32_t PenSizeMatrixImp::CurrentSceneId() const
{
    const CDopeSheetObj* scene = m_set ? m_set->GetCurrentScene() : nullptr;
    // 0 also when the project has no current scene.
    return scene ? scene->GetSceneId() : 0;
}

int PenSizeMatrixImp::GetCount() const
{
    return m_penList ? static_cast<int>(m_penList->GetCount()) : 0;
}

CPenStyle* PenSizeMatrixImp::GetPen(int index) const
{
    // The bounds check comes before the list is touched, which also covers a null list, since
    // GetCount then answers 0.
    return index >= 0 && index < GetCount() ? m_penList->GetPen(static_cast<size_t>(index)) : nullptr;
}

int PenSizeMatrixImp::GetMin(int index) const
{
    const CPenStyle* pen = GetPen(index);
    return pen ? pen->minSize : 0;
}

int PenSizeMatrixImp::GetMax(int index) const
{
    const CPenStyle* pen = GetPen(index);
    return pen ? pen->maxSize : 0;
}

int PenSizeMatrixImp::GetSmooth(int index) const
{
    const CPenStyle* pen = GetPen(index);
    return pen ? pen->smooth : 0;
}

char* PenSizeMatrixImp::CopyName(int index) const
{
    const CPenStyle* pen = GetPen(index);
    const std::string name = pen ? pen->name.str() : std::string();
    // Always allocates, even for no preset: an out-of-range index yields a one-byte buffer holding
    // only the terminator, and a three-letter name yields four bytes.
    char* copy = new char[name.size() + 1];
    std::memcpy(copy, name.c_str(), name.size() + 1);
    return copy;
}

bool PenSizeMatrixImp::NameExists(const char* name) const
{
    // A null name matches nothing; GetPen cannot answer null inside the loop because i stays below
    // the count.
    for (int i = 0; name && i < GetCount(); ++i)
        if (strcasecmp(GetPen(i)->name.c_str(), name) == 0)
            return true;
    return false;
}

void PenSizeMatrixImp::RecalcAndSelect(int index)
{
    if (!m_matrix)
        return;
    m_matrix->Recalc();
    m_matrix->SetSelection(index);
}

int PenSizeMatrixImp::GetSelection() const
{
    return m_matrix ? m_matrix->GetSelection() : -1;
}

int PenSizeMatrixImp::SetSelection(int index)
{
    return m_matrix ? m_matrix->SetSelection(index) : -1;
}

void PenSizeMatrixImp::RedrawCell(int index)
{
    if (m_matrix)
        m_matrix->RedrawCell(index);
}

void PenSizeMatrixImp::RenamePen(int index, const char* name)
{
    const CPenStyle* pen = GetPen(index);
    // Nothing is recorded for a missing preset, a null name or a name equal to the current one, so
    // retyping the same text leaves the history untouched.
    if (!pen || !name || pen->name.str() == name)
        return;
    CPenStyle renamed = *pen;
    renamed.name = UT_String(name);
    // The copy differs from the preset only in its name; no editor object is passed, since a
    // rename updates only the list's selection and cell.
    PenStyleCommand command(renamed, m_penList, this, nullptr, PenStyleCommand::kRename, index, 0, CurrentSceneId(), 0);
    // Without a history the command runs directly and the inverse it answers is dropped, so such a
    // rename cannot be undone.
    if (m_history)
        m_history->Execute(command, "Rename Pen");
    else
        command.Execute();
}

namespace {

void Draw(const CPenStyle& pen, cairo_t* context, int x, int y, int width, int height, uint32_t outer, uint32_t inner)
{
    if (context)
        pen.DrawPreview(context, RECT{x, y + height, x + width, y}, outer, inner);
}

}

void PenSizeMatrixImp::DrawPen(cairo_t* context, int index, int x, int y, int width, int height, uint32_t outer,
                               uint32_t inner) const
{
    if (const CPenStyle* pen = GetPen(index))
        Draw(*pen, context, x, y, width, height, outer, inner);
}

void PenSizeMatrixImp::DrawCurrentPen(cairo_t* context, int x, int y, int width, int height) const
{
    // Draws the pen the tools use now, held by the shared observable, not a list preset; no
    // colours are passed here.
    if (context)
        GR_PenStyleObservable::Instance().currentPen.DrawStandardPreview(context, RECT{x, y + height, x + width, y});
}

PenSizeMatrixImp* PenSizeMatrixImp_create(PenSizeMatrixBridge* matrix) { return new PenSizeMatrixImp(matrix); }

void PenSizeMatrixImp_delete(PenSizeMatrixImp* imp) { delete imp; }

void PenSizeMatrixImp_setDocument(PenSizeMatrixImp* imp, CAnimationSetObj* set)
{
    if (imp)
        imp->SetDocument(set);
}

// -1 lets the window side tell a missing engine object from an empty list, which answers 0.
int PenSizeMatrixImp_getCount(const PenSizeMatrixImp* imp) { return imp ? imp->GetCount() : -1; }

CPenStyle* PenSizeMatrixImp_getPen(const PenSizeMatrixImp* imp, int index)
{
    return imp ? imp->GetPen(index) : nullptr;
}

int PenSizeMatrixImp_getMin(const PenSizeMatrixImp* imp, int index) { return imp ? imp->GetMin(index) : 0; }

int PenSizeMatrixImp_getMax(const PenSizeMatrixImp* imp, int index) { return imp ? imp->GetMax(index) : 0; }

int PenSizeMatrixImp_getSmooth(const PenSizeMatrixImp* imp, int index) { return imp ? imp->GetSmooth(index) : 0; }

char* PenSizeMatrixImp_copyName(const PenSizeMatrixImp* imp, int index)
{
    return imp ? imp->CopyName(index) : nullptr;
}

void PenSizeMatrixImp_renamePen(PenSizeMatrixImp* imp, int index, const char* name)
{
    if (imp)
        imp->RenamePen(index, name);
}

void PenSizeMatrixImp_drawPen(const PenSizeMatrixImp* imp, cairo_t* context, int index, int x, int y, int width,
                              int height, uint32_t outer, uint32_t inner)
{
    if (imp)
        imp->DrawPen(context, index, x, y, width, height, outer, inner);
}

void PenSizeMatrixImp_drawCurrentPen(const PenSizeMatrixImp* imp, cairo_t* context, int x, int y, int width,
                                     int height)
{
    if (imp)
        imp->DrawCurrentPen(context, x, y, width, height);
}
