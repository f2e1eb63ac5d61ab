#pragma once

#include "Archive/CPersistentObjBase.h"
#include "ColorCommands/CUI_BaseCommand.h"
#include "Commands/UT_StreamCommand.h"

#include <memory>
#include <vector>

class CM_BaseColorObj;

// The undo entry of a colour recovery: takes the recovered colours out of
// their palette (direction 1) or puts them back (direction 0). The colours
// themselves live in the snapshot, which is this command's own stored body.
class CUI_RecoverColors : public CUI_BaseCommand, public UT_StreamCommand, public CPersistentObjBase {
public:
    enum Direction : int32_t { kPutBack = 0, kTakeOut = 1 };

    // Empty, palette id all ones, scene -1 (for the persistent-type registry).
    CUI_RecoverColors();
    // Stores the colours (not taken) in the snapshot at once.
    CUI_RecoverColors(CM_PaletteList* paletteList, int64_t paletteId, int32_t sceneId,
                      const std::vector<CM_BaseColorObj*>& colors, int32_t direction);
    ~CUI_RecoverColors() override;

    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override { ActivateCommandContext(); }

    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;

    int32_t GetDirection() const { return m_direction; }

private:
    void DropColors();

    int32_t m_direction = kTakeOut;
    // Staging list: the colours to write, or the fresh ones just read.
    std::vector<CM_BaseColorObj*> m_colors;
    // The fresh colours read from the snapshot that nobody has taken yet.
    std::vector<std::unique_ptr<CM_BaseColorObj>> m_owned;
};
