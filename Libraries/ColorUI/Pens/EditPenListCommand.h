#pragma once

#include "Commands/UT_Command.h"
#include "Commands/UT_CommandContext.h"
#include "Pen/CPenStyle.h"

class CPenStyleEditorViewImp;
class CPenStyleList;
class PenSizeMatrixImp;

// Inserts a preset, or removes one. The position used is kept, so that the
// inverse puts a removed preset back where it was and removes an inserted
// one from where it went.
class EditPenListCommand : public UT_Command {
public:
    enum Kind : int { kInsert = 0, kRemove = 1 };

    // `index` -1: insert appends; remove takes the first preset equal to
    // `pen`.
    EditPenListCommand(const CPenStyle& pen, CPenStyleList* penList, PenSizeMatrixImp* matrixImp,
                       CPenStyleEditorViewImp* editorImp, int kind, int index, int32_t sceneId);

    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override { m_context.Activate(); }
    int GetIndex() const { return m_index; }

private:
    std::unique_ptr<UT_Command> Insert();
    std::unique_ptr<UT_Command> Remove();
    int FindIndexToRemove() const;
    void ShowSelection(int index) const;

    CPenStyle m_pen;
    CPenStyleList* m_penList;
    PenSizeMatrixImp* m_matrixImp;
    CPenStyleEditorViewImp* m_editorImp;
    int m_kind;
    int m_index;
    UT_CommandContext m_context;
};
