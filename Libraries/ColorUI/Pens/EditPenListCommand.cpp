/*
 * Carries out one preset insert or remove and answers the opposite command, built with the same
 * pen, objects, scene and final position, so executing that answer undoes the change. After the
 * list changes, the list view, when given, is rebuilt with a row next to the change selected, and
 * the editor, when given, hears that the selection moved. A remove trusts the stored position
 * first and looks up by value only when that position no longer holds the pen.
 */
#include "Pens/EditPenListCommand.h"

#include "Pen/CPenStyleList.h"
#include "Pens/CPenStyleEditorViewImp.h"
#include "Pens/PenSizeMatrixImp.h"

namespace {

bool SamePen(const CPenStyle& a, const CPenStyle& b)
{
    // Field-by-field equality over sizes, name, extra value and smoothing, used to confirm that
    // the stored position still holds this pen.
    return a.minSize == b.minSize && a.maxSize == b.maxSize && a.name.str() == b.name.str() &&
           a.extraValue == b.extraValue && a.smooth == b.smooth;
}

}

EditPenListCommand::EditPenListCommand(const CPenStyle& pen, CPenStyleList* penList, PenSizeMatrixImp* matrixImp,
                                       CPenStyleEditorViewImp* editorImp, int kind, int index, int32_t sceneId)
    : m_pen(pen), m_penList(penList), m_matrixImp(matrixImp), m_editorImp(editorImp), m_kind(kind), m_index(index),
      m_context(0, sceneId)
{
}

std::unique_ptr<UT_Command> EditPenListCommand::Execute()
{
    // Without a list neither kind runs and no inverse is answered; an unknown kind also answers
    // none.
    if (!m_penList)
        return nullptr;
    switch (m_kind) {
    case kInsert: return Insert();
    case kRemove: return Remove();
    default: return nullptr;
    }
}

std::unique_ptr<UT_Command> EditPenListCommand::Insert()
{
    const int count = static_cast<int>(m_penList->GetCount());
    // An out-of-range position appends: with four presets, -1 or 9 becomes 4, and 4 is also the
    // index the inverse removes from.
    if (m_index < 0 || m_index > count)
        m_index = count;
    auto inverse = std::make_unique<EditPenListCommand>(m_pen, m_penList, m_matrixImp, m_editorImp, kRemove, m_index,
                                                        m_context.GetSceneID());
    m_penList->InsertPenCopy(m_pen, static_cast<size_t>(m_index));
    ShowSelection(m_index);
    return inverse;
}

// Equal presets are allowed (a rename may copy another's name), so the
// position the command was given decides; looking up by value would take
// the first of two equal presets whatever the user selected.
int EditPenListCommand::FindIndexToRemove() const
{
    const size_t count = m_penList->GetCount();
    // The stored position wins when it still holds an equal pen; otherwise the first equal preset
    // anywhere is taken, and -1 means none is left, so nothing changes.
    if (m_index >= 0 && static_cast<size_t>(m_index) < count && SamePen(*m_penList->GetPen(size_t(m_index)), m_pen))
        return m_index;
    CPenStyle* const* found = m_penList->FindEqualPen(m_pen);
    if (found == m_penList->GetPenStylesEnd())
        return -1;
    return static_cast<int>(found - m_penList->GetPenStyles());
}

std::unique_ptr<UT_Command> EditPenListCommand::Remove()
{
    const int index = FindIndexToRemove();
    if (index < 0)
        return nullptr;
    m_index = index;
    auto inverse = std::make_unique<EditPenListCommand>(m_pen, m_penList, m_matrixImp, m_editorImp, kInsert, m_index,
                                                        m_context.GetSceneID());
    m_penList->RemovePenAt(static_cast<size_t>(m_index));
    // Removing index 3 selects 2; removing 0 or 1 selects 0, the new first row.
    ShowSelection(m_index <= 1 ? 0 : m_index - 1);
    return inverse;
}

void EditPenListCommand::ShowSelection(int index) const
{
    if (m_matrixImp)
        m_matrixImp->RecalcAndSelect(index);
    if (m_editorImp)
        m_editorImp->SelectionChange(true);
}
