/*
 * Carries out a preset rename or a size change and answers a command of the same kind and index
 * holding the values it replaced, so executing that answer undoes it. The answer always has the
 * slider and one-shot flags at 0, so an undo never reports itself as part of a slider series. Size
 * changes also reach the shared current pen and are announced through the pen style observable
 * before the editor refreshes.
 */
#include "Pens/PenStyleCommand.h"

#include "Pen/CPenStyleList.h"
#include "Pen/GR_PenStyleObservable.h"
#include "Pens/CPenStyleEditorViewImp.h"
#include "Pens/PenSizeMatrixImp.h"

PenStyleCommand::PenStyleCommand(const CPenStyle& pen, CPenStyleList* penList, PenSizeMatrixImp* matrixImp,
                                 CPenStyleEditorViewImp* editorImp, int kind, int index, int fromMaxSlider,
                                 int32_t sceneId, int oneShot)
    : m_pen(pen), m_penList(penList), m_matrixImp(matrixImp), m_editorImp(editorImp), m_kind(kind), m_index(index),
      m_fromMaxSlider(fromMaxSlider), m_context(0, sceneId), m_oneShot(oneShot)
{
}

std::unique_ptr<UT_Command> PenStyleCommand::Execute()
{
    switch (m_kind) {
    case kRename: return Rename();
    case kSizes: return SetSizes();
    default: return nullptr;
    }
}

CPenStyle* PenStyleCommand::Preset() const
{
    // Null for no list or an index outside it, including -1.
    if (!m_penList || m_index < 0 || static_cast<size_t>(m_index) >= m_penList->GetCount())
        return nullptr;
    return m_penList->GetPen(static_cast<size_t>(m_index));
}

std::unique_ptr<UT_Command> PenStyleCommand::Inverse(const CPenStyle& pen) const
{
    return std::make_unique<PenStyleCommand>(pen, m_penList, m_matrixImp, m_editorImp, m_kind, m_index, 0,
                                             m_context.GetSceneID(), 0);
}

std::unique_ptr<UT_Command> PenStyleCommand::Rename()
{
    CPenStyle* preset = Preset();
    if (!preset)
        return nullptr;
    // Taken before the name changes, so the inverse holds the old name.
    auto inverse = Inverse(*preset);
    preset->name = m_pen.name;
    if (m_matrixImp) {
        // The renamed row is selected first, so an undone or redone rename shows on the row it
        // touched.
        if (m_matrixImp->GetSelection() != m_index)
            m_matrixImp->SetSelection(m_index);
        m_matrixImp->RedrawCell(m_index);
    }
    return inverse;
}

std::unique_ptr<UT_Command> PenStyleCommand::SetSizes()
{
    GR_PenStyleObservable& observable = GR_PenStyleObservable::Instance();
    CPenStyle* preset = Preset();
    // A preset that has gone since the command was made is not written;
    // the current pen still takes the sizes.
    if (m_index != -1 && !preset)
        return nullptr;
    // With index -1 the inverse holds the current pen's old sizes, so undoing restores only the
    // current pen.
    auto inverse = Inverse(preset ? *preset : observable.currentPen);
    for (CPenStyle* pen : {preset, &observable.currentPen}) {
        if (!pen)
            continue;
        pen->maxSize = m_pen.maxSize;
        pen->minSize = m_pen.minSize;
        pen->smooth = m_pen.smooth;
    }
    // With index -1 this asks the bridge to clear the list's selection.
    if (m_matrixImp && m_matrixImp->GetSelection() != m_index)
        m_matrixImp->SetSelection(m_index);
    OB_PenStyleUpdateData data;
    data.kind = 0;
    data.applyToSelection = 1;
    data.inSeries = m_fromMaxSlider;
    data.seriesEnd = m_oneShot;
    data.extra = 1;
    observable.Notify(data);
    if (m_editorImp)
        m_editorImp->UpdateUI(true);
    return inverse;
}
