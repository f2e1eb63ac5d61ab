#pragma once

#include "Commands/UT_Command.h"

#include <cstdint>
#include <memory>
#include <vector>

class CAnimationSetObj;
class CM_PaletteList;
class UT_ComplexCommand;

// Takes a Flash import back: removes the levels it made, then its palette.
class FL_UndoImport : public UT_Command {
public:
    FL_UndoImport(CAnimationSetObj* animationSet, int32_t sceneId, const std::vector<int32_t>& levelIds);
    FL_UndoImport(CAnimationSetObj* animationSet, int32_t sceneId, CM_PaletteList* paletteList,
                  const std::vector<int32_t>& levelIds, int64_t paletteId);
    ~FL_UndoImport() override;

    // The complex command's inverse, which redoes the import.
    std::unique_ptr<UT_Command> Execute() override;
    uint32_t GetMemoryCost() const override;

private:
    std::unique_ptr<UT_ComplexCommand> m_commands;
};
