#include "Edit/SE_EditSoundLevelCmd.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "Edit/SE_SoundLevelEditorDialog.h"
#include "Interface/MessagePanel.h"
#include "Levels/AS_SoundLevel.h"
#include "MMX_SoundBuffer.h"
#include "MMX_SoundEngine.h"
#include "Project/CAnimationSetObj.h"
#include "Settings/TL_UISettings.h"

#include <string>

namespace {

AS_SoundLevel* EditedSoundLevel(const AS_CellIterator& cells)
{
    AS_DopeSheetLevelObj* level = cells.GetLevel();
    return level && level->GetKind() == kAS_SoundKind ? dynamic_cast<AS_SoundLevel*>(level) : nullptr;
}

void RemoveSounds(std::vector<AS_SoundElement>& elements)
{
    for (const AS_SoundElement& element : elements)
        MMX_SoundEngine::GetInstance().RemoveSound(element.GetSoundId());
    elements.clear();
}

// Copies of the level's elements, each on a new sound read again from its
// file. A sound that cannot be copied or read (its file moved or became
// unreadable) refuses the whole edit: an element without its sound would
// take the level's sound away when the edit is applied.
bool CopiesOnNewSounds(const AS_SoundLevel& level, std::vector<AS_SoundElement>& copies)
{
    copies.reserve(level.GetElements().size());
    for (const AS_SoundElement& element : level.GetElements()) {
        copies.push_back(element.CopyWithNewSound());
        MMX_SoundBuffer* sound = copies.back().GetSound();
        if (!sound || sound->Refresh() != 0) {
            const std::string name = element.GetName().str();
            RemoveSounds(copies);
            MessagePanel_runAlert("DS_EDIT_SOUND", "MMX_SoundFile_OpenError", nullptr, nullptr, nullptr,
                                  {name.empty() ? std::string("?") : name});
            return false;
        }
    }
    return true;
}

} // namespace

SE_EditSoundLevelCmd::SE_EditSoundLevelCmd(CAnimationSetObj* animationSet, const AS_CellIterator& cells,
                                           int32_t scenePlanning, const int32_t& sceneId)
    : DC_Command(animationSet, 1, scenePlanning, sceneId), m_cells(cells)
{
}

SE_EditSoundLevelCmd::~SE_EditSoundLevelCmd()
{
    RemoveSounds(m_elements);
}

bool SE_EditSoundLevelCmd::DoDialog()
{
    MMX_SoundEngine_StopAll();
    AS_SoundLevel* level = EditedSoundLevel(m_cells);
    if (!level)
        return false;
    RemoveSounds(m_elements);
    if (!CopiesOnNewSounds(*level, m_elements))
        return false;
    uint32_t color = 0xff000000u;
    if (TL_UISettings* settings = GetAnimationSet() ? GetAnimationSet()->GetTimelineUISettings() : nullptr) {
        const TL_UISettings::Color c = settings->GetLevelColor(GetSceneId(), level->GetLevelId(), level->GetKind());
        color |= uint32_t(c.red) | uint32_t(c.green) << 8 | uint32_t(c.blue) << 16;
    }
    // The editor's frames are the sound's own: a sound level has no length
    // in its scene.
    return SE_SoundLevelEditor_DoDialog(&m_elements, level->GetLastExposedFrame(),
                                        static_cast<int32_t>(level->GetFrameRate()), color);
}

std::unique_ptr<UT_Command> SE_EditSoundLevelCmd::Execute()
{
    AS_SoundLevel* level = EditedSoundLevel(m_cells);
    if (!level)
        return nullptr;
    auto inverse = std::make_unique<SE_EditSoundLevelCmd>(GetAnimationSet(), m_cells, IsScenePlanning(), GetSceneId());
    // The replaced elements go to the inverse with their sounds: copying
    // them again could fail and leave the undo without a sound.
    inverse->m_elements = level->ExchangeElements(std::move(m_elements));
    m_elements.clear();
    if (AS_DopeSheetNotifProxy* notifier = Notifier())
        notifier->NotifyLevelContentChanged(nullptr, AS_DopeSheetUpdateData::kLevelContentChanged, level, 0, m_cells);
    return inverse;
}

uint32_t SE_EditSoundLevelCmd::GetMemoryCost() const
{
    uint32_t cost = 0;
    for (const AS_SoundElement& element : m_elements)
        cost += static_cast<uint32_t>(element.GetMemorySize());
    return cost;
}

void SE_EditSoundLevelCmd::ActivateContext()
{
    DC_Command::ActivateContext();
    RebindCellIterator(m_cells);
}
