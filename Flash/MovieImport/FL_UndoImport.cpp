/*
 * An undo command that removes what a Flash import added: its levels and, when a palette list is
 * given, its palette, run together as one complex command.
 */
#include "MovieImport/FL_UndoImport.h"

#include "ColorCommands/CUI_PaletteCommands.h"
#include "Commands/UT_ComplexCommand.h"
#include "LevelCommands/DC_RemoveLevelCommand.h"

// Removes levels only; no palette command is added.
FL_UndoImport::FL_UndoImport(CAnimationSetObj* animationSet, int32_t sceneId, const std::vector<int32_t>& levelIds)
    : FL_UndoImport(animationSet, sceneId, nullptr, levelIds, 0)
{
}

FL_UndoImport::FL_UndoImport(CAnimationSetObj* animationSet, int32_t sceneId, CM_PaletteList* paletteList,
                             const std::vector<int32_t>& levelIds, int64_t paletteId)
    : m_commands(std::make_unique<UT_ComplexCommand>())
{
    // Children run last to first: the levels go before the palette their
    // drawings paint with.
    if (paletteList)
        m_commands->Add(std::make_unique<CUI_RemovePaletteCommand>(paletteList, paletteId, nullptr, sceneId, 0));
    if (!levelIds.empty())
        m_commands->Add(std::make_unique<DC_RemoveLevelCommand>(animationSet, 1, sceneId, levelIds, 0));
}

FL_UndoImport::~FL_UndoImport() = default;

// Runs both removals and returns the complex command's inverse.
std::unique_ptr<UT_Command> FL_UndoImport::Execute() { return m_commands->Execute(); }

uint32_t FL_UndoImport::GetMemoryCost() const { return m_commands->GetMemoryCost(); }
