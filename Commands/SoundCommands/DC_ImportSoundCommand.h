#pragma once

#include "Base/DC_Command.h"
#include "Cells/AS_DopeSheetCellIterator.h"
#include "Levels/AS_SoundElement.h"
#include "MMX_SoundDescription.h"
#include "Memory/UT_CountedPtr.h"
#include "String/UT_String.h"

#include <optional>

class MMX_SoundFileSpec;

// Puts a sound into the iterator's sound level at a frame: a file from a
// path (copied under a name no other sound and no file of the project's
// sound folder has), or, when a removal is undone, the very sound file that
// was removed, with the description and the lip-sync result it had. The
// inverse removes it again.
class DC_ImportSoundCommand : public DC_Command {
public:
    DC_ImportSoundCommand(CAnimationSetObj* animationSet, int32_t notify, const AS_DopeSheetCellIterator& cells,
                          int32_t frame, const UT_String& path, int32_t scenePlanning, const int32_t& sceneId);
    // A known sound file; without a description it is placed as a new
    // import at the frame.
    DC_ImportSoundCommand(CAnimationSetObj* animationSet, int32_t notify, const AS_DopeSheetCellIterator& cells,
                          int32_t frame, const UT_CountedPtr<MMX_SoundFileSpec>& sound,
                          const MMX_SoundDescription* description, int32_t scenePlanning, const int32_t& sceneId);
    ~DC_ImportSoundCommand() override;

    // The element's lip-sync result, given back with the sound.
    void SetLipSync(const AS_SoundElement& element) { m_lipSync = element; }

    // Null, changing nothing, off a sound level or when the import fails.
    // With neither path nor sound nothing is imported, and the inverse does
    // nothing either.
    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override;
    uint32_t GetMemoryCost() const override { return static_cast<uint32_t>(m_path.GetLength()) + 49; }

private:
    AS_DopeSheetCellIterator m_cells;
    int32_t m_frame;
    UT_CountedPtr<MMX_SoundFileSpec> m_sound;
    UT_String m_path;
    MMX_SoundDescription m_description;
    std::optional<AS_SoundElement> m_lipSync;
};
