#pragma once

#include "Commands/UT_Command.h"
#include "Commands/UT_CommandContext.h"
#include "Pen/CPenStyle.h"

class CPenStyleEditorViewImp;
class CPenStyleList;
class PenSizeMatrixImp;

// Renames a preset, or gives a preset (or, with index -1, only the current
// pen) new sizes. Executing returns the command that puts back what it
// changed.
class PenStyleCommand : public UT_Command {
public:
    enum Kind : int { kRename = 0, kSizes = 1 };

    PenStyleCommand(const CPenStyle& pen, CPenStyleList* penList, PenSizeMatrixImp* matrixImp,
                    CPenStyleEditorViewImp* editorImp, int kind, int index, int fromMaxSlider, int32_t sceneId,
                    int oneShot);

    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override { m_context.Activate(); }

private:
    std::unique_ptr<UT_Command> Rename();
    std::unique_ptr<UT_Command> SetSizes();
    CPenStyle* Preset() const;
    std::unique_ptr<UT_Command> Inverse(const CPenStyle& pen) const;

    CPenStyle m_pen;
    CPenStyleList* m_penList;
    PenSizeMatrixImp* m_matrixImp;
    CPenStyleEditorViewImp* m_editorImp;
    int m_kind;
    int m_index;
    int m_fromMaxSlider;
    UT_CommandContext m_context;
    int m_oneShot;
};
