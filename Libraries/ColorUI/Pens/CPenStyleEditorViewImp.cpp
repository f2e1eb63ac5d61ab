/*
 * Runs the pen style editor. It reads and writes the shared current pen held by
 * GR_PenStyleObservable, turns size edits into PenStyleCommand and preset inserts or removals into
 * EditPenListCommand, and runs these through the document's undo history when there is one, else
 * directly. As a pen style observer it tells the view which mode to show. m_newUndoStep makes only
 * the first commit after it is set an "Edit Pen" history step. The PenStyleEditorImp_ functions
 * give the view a flat interface that tolerates a null object.
 */
#include "Pens/CPenStyleEditorViewImp.h"

#include "Commands/UT_UndoRedoManager.h"
#include "Pen/CPenStyle.h"
#include "Pen/CPenStyleList.h"
#include "Pens/CPenStyleEditorViewBridge.h"
#include "Pens/EditPenListCommand.h"
#include "Pens/PenSizeMatrixImp.h"
#include "Pens/PenStyleCommand.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "String/UT_String.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>

namespace {

enum Mode { kFullMode = 0, kWidthOnlyMode = 1, kShowSizes = 2 };

// Built fresh for each notification; its kind 0 is one that OnPenStyleChanged answers by showing
// the new sizes.
OB_PenStyleUpdateData SizesChanged()
{
    OB_PenStyleUpdateData data;
    data.kind = 0;
    data.applyToSelection = 1;
    data.extra = 1;
    return data;
}

CPenStyle& CurrentPen()
{
    // Every getter and setter here works on this one shared pen, not on a copy held by the editor.
    return GR_PenStyleObservable::Instance().currentPen;
}

}

CPenStyleEditorViewImp::CPenStyleEditorViewImp(CPenStyleEditorViewBridge* view) : m_view(view)
{
    // This registration is undone in the destructor.
    GR_PenStyleObservable::Instance().AddObserver(this);
}

CPenStyleEditorViewImp::~CPenStyleEditorViewImp()
{
    GR_PenStyleObservable::Instance().RemoveObserver(this);
}

void CPenStyleEditorViewImp::SetDocument(CAnimationSetObj* set)
{
    m_set = set;
    // A null set clears both the preset list and the history, so later edits skip history and
    // preset changes.
    SetPresets(set ? set->GetPenStyleList() : nullptr, set ? set->GetCommandHistory() : nullptr);
}

void CPenStyleEditorViewImp::SetPresets(CPenStyleList* penList, UT_UndoRedoManager* history)
{
    m_penList = penList;
    m_history = history;
}

int32_t CPenStyleEditorViewImp::CurrentSceneId() const
{
    const CDopeSheetObj* scene = m_set ? m_set->GetCurrentScene() : nullptr;
    // 0 is used when there is no document or no current scene.
    return scene ? scene->GetSceneId() : 0;
}

int CPenStyleEditorViewImp::GetMin() const { return CurrentPen().minSize; }
int CPenStyleEditorViewImp::GetMax() const { return CurrentPen().maxSize; }
int CPenStyleEditorViewImp::GetSmooth() const { return CurrentPen().smooth; }
// Integer division: maxSize 250 gives 2, and any maxSize below 100 gives 0.
int CPenStyleEditorViewImp::GetSizeMultiplier() const { return CurrentPen().maxSize / 100; }

// Example: 0 becomes 1 and 1200 becomes 999; smooth is likewise held within 0..10.
int CPenStyleEditorViewImp::ClampSize(int value) { return std::clamp(value, 1, 999); }
int CPenStyleEditorViewImp::ClampSmooth(int value) { return std::clamp(value, 0, 10); }

void CPenStyleEditorViewImp::KeepMinAtMostMax(int& minSize, int& maxSize, bool minimumMoved)
{
    // Example: min 12 and max 8 with the minimum moved make max 12; otherwise min becomes 8.
    if (minSize <= maxSize)
        return;
    if (minimumMoved)
        maxSize = minSize;
    else
        minSize = maxSize;
}

void CPenStyleEditorViewImp::CommitValues(int maxSize, int minSize, int smooth, bool fromMaxSlider, bool oneShot)
{
    // A copy: this method never writes the shared pen itself; the new values reach it only through
    // the command.
    CPenStyle pen = CurrentPen();
    pen.maxSize = maxSize;
    pen.minSize = minSize;
    pen.smooth = smooth;
    PenSizeMatrixImp* matrix = m_view ? m_view->GetMatrixImp() : nullptr;
    // Without presets there is no preset to change, whatever the list shows.
    const int index = m_penList && m_view ? m_view->GetSelection() : -1;
    PenStyleCommand command(pen, m_penList, matrix, this, PenStyleCommand::kSizes, index, fromMaxSlider,
                            CurrentSceneId(), oneShot);
    // Only the first commit after m_newUndoStep is set goes into the history. Later commits run
    // outside it until ReleaseCapture in full mode or a switch to full mode sets the flag again.
    if (m_newUndoStep && m_history) {
        m_history->Execute(command, "Edit Pen");
        m_newUndoStep = false;
    } else {
        command.Execute();
    }
}

void CPenStyleEditorViewImp::SetCurrentValues(int maxSize, int minSize, int smooth, bool notify)
{
    CPenStyle& pen = CurrentPen();
    pen.maxSize = maxSize;
    pen.minSize = minSize;
    pen.smooth = smooth;
    if (notify)
        GR_PenStyleObservable::Instance().Notify(SizesChanged(), this);
}

bool CPenStyleEditorViewImp::NameExists(const std::string& name) const
{
    // When the view has a size matrix, its answer replaces the search of the preset list entirely.
    if (PenSizeMatrixImp* matrix = m_view ? m_view->GetMatrixImp() : nullptr)
        return matrix->NameExists(name.c_str());
    // The comparison ignores case, so "Pen" and "pen" clash.
    for (size_t i = 0; m_penList && i < m_penList->GetCount(); ++i)
        if (strcasecmp(m_penList->GetPen(i)->name.c_str(), name.c_str()) == 0)
            return true;
    return false;
}

std::string CPenStyleEditorViewImp::NewPenName(const std::string& name) const
{
    if (!NameExists(name))
        return name;
    std::string base = name;
    // Example: if "Brush 3" is taken, the base is "Brush" and the candidates run "Brush 2", "Brush
    // 3", and so on; for a taken "Brush", the first candidate is "Brush 2".
    const size_t blank = name.rfind(' ');
    int number = 0;
    if (blank != std::string::npos && std::sscanf(name.c_str() + blank + 1, "%d", &number) == 1)
        base = name.substr(0, blank);
    // The loop has no upper bound; it ends at the first free name.
    for (int n = 2;; ++n) {
        const std::string candidate = UT_String::Formatted("%s %d", base.c_str(), n).str();
        if (!NameExists(candidate))
            return candidate;
    }
}

void CPenStyleEditorViewImp::NewPen()
{
    if (!m_penList)
        return;
    CPenStyle pen;
    const CPenStyle& current = CurrentPen();
    pen.minSize = current.minSize;
    pen.maxSize = current.maxSize;
    pen.smooth = current.smooth;
    pen.name = UT_String(NewPenName(current.name.str()));
    EditPenListCommand command(pen, m_penList, m_view ? m_view->GetMatrixImp() : nullptr, this,
                               EditPenListCommand::kInsert, -1, CurrentSceneId());
    if (m_history)
        m_history->Execute(command, "New Pen");
    else
        command.Execute();
}

void CPenStyleEditorViewImp::DeletePen(const CPenStyle* pen)
{
    // The last remaining preset is never deleted, and a null pen or one that is not in the list is
    // ignored.
    if (!pen || !m_penList || m_penList->GetCount() <= 1)
        return;
    CPenStyle* const* begin = m_penList->GetPenStyles();
    CPenStyle* const* end = m_penList->GetPenStylesEnd();
    CPenStyle* const* found = std::find(begin, end, pen);
    if (found == end)
        return;
    EditPenListCommand command(*pen, m_penList, m_view ? m_view->GetMatrixImp() : nullptr, this,
                               EditPenListCommand::kRemove, static_cast<int>(found - begin), CurrentSceneId());
    if (m_history)
        m_history->Execute(command, "Delete Pen");
    else
        command.Execute();
}

void CPenStyleEditorViewImp::ReleaseCapture(int)
{
    // Only full mode reopens an undo step; width-only mode leaves the flag as it is, but the
    // notification is sent either way.
    if (m_fullMode)
        m_newUndoStep = true;
    GR_PenStyleObservable::Instance().Notify(SizesChanged(), this);
}

void CPenStyleEditorViewImp::UpdateUI(bool full)
{
    if (m_view)
        m_view->UpdateUI(full);
}

void CPenStyleEditorViewImp::SelectionChange(bool notify)
{
    if (m_view)
        m_view->SelectionChange(notify);
}

void CPenStyleEditorViewImp::OnPenStyleChanged(const OB_PenStyleUpdateData& data)
{
    const CPenStyle& pen = CurrentPen();
    int mode = -1;
    // Kinds 0, 1 and 3 only refresh the sizes. Kind 4 with extra 0 or 1 switches the mode, and a
    // switch to full mode starts a new undo step. Any other kind leaves the view untouched.
    if (data.kind == 0 || data.kind == 1 || data.kind == 3) {
        mode = kShowSizes;
    } else if (data.kind == 4 && (data.extra == 0 || data.extra == 1)) {
        m_fullMode = data.extra == 1;
        m_newUndoStep = m_fullMode;
        mode = m_fullMode ? kFullMode : kWidthOnlyMode;
    }
    if (mode >= 0 && m_view)
        m_view->OnUpdate(mode, pen.minSize, pen.maxSize, pen.smooth);
}

CPenStyleEditorViewImp* PenStyleEditorImp_create(CPenStyleEditorViewBridge* view)
{
    // The caller owns the result and releases it with PenStyleEditorImp_delete.
    return new CPenStyleEditorViewImp(view);
}

void PenStyleEditorImp_delete(CPenStyleEditorViewImp* imp) { delete imp; }

void PenStyleEditorImp_setDocument(CPenStyleEditorViewImp* imp, CAnimationSetObj* set)
{
    if (imp)
        imp->SetDocument(set);
}

// These getters return 0 for a null object rather than reading the pen.
int PenStyleEditorImp_getMin(const CPenStyleEditorViewImp* imp) { return imp ? imp->GetMin() : 0; }
int PenStyleEditorImp_getMax(const CPenStyleEditorViewImp* imp) { return imp ? imp->GetMax() : 0; }
int PenStyleEditorImp_getSmooth(const CPenStyleEditorViewImp* imp) { return imp ? imp->GetSmooth() : 0; }

int PenStyleEditorImp_getSizeMultiplier(const CPenStyleEditorViewImp* imp)
{
    return imp ? imp->GetSizeMultiplier() : 0;
}

void PenStyleEditorImp_commit(CPenStyleEditorViewImp* imp, int maxSize, int minSize, int smooth, bool fromMaxSlider,
                              bool oneShot)
{
    if (imp)
        imp->CommitValues(maxSize, minSize, smooth, fromMaxSlider, oneShot);
}

void PenStyleEditorImp_setCurrentValues(CPenStyleEditorViewImp* imp, int maxSize, int minSize, int smooth, bool notify)
{
    if (imp)
        imp->SetCurrentValues(maxSize, minSize, smooth, notify);
}

void PenStyleEditorImp_setNewUndoStep(CPenStyleEditorViewImp* imp, bool value)
{
    if (imp)
        imp->SetNewUndoStep(value);
}

void PenStyleEditorImp_newPen(CPenStyleEditorViewImp* imp)
{
    if (imp)
        imp->NewPen();
}

void PenStyleEditorImp_deletePen(CPenStyleEditorViewImp* imp, const CPenStyle* pen)
{
    if (imp)
        imp->DeletePen(pen);
}

void PenStyleEditorImp_releaseCapture(CPenStyleEditorViewImp* imp, int maxSize)
{
    if (imp)
        imp->ReleaseCapture(maxSize);
}
