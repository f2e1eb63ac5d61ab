#include "Edit/SE_EditSoundLevelCmd.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "Edit/SE_SoundLevelEditorDialog.h"
#include "Levels/AS_SoundLevel.h"
#include "MMX_SoundBuffer.h"
#include "MMX_SoundEngine.h"
#include "Project/CAnimationSetObj.h"
#include "Settings/TL_UISettings.h"

namespace {

AS_SoundLevel* EditedSoundLevel(const AS_CellIterator& cells)
{
    AS_DopeSheetLevelObj* level = cells.GetLevel();
    return level && level->GetKind() == kAS_SoundKind ? dynamic_cast<AS_SoundLevel*>(level) : nullptr;
}

std::vector<AS_SoundElement> CopiesOnNewSounds(const AS_SoundLevel& level)
{
    std::vector<AS_SoundElement> copies;
    copies.reserve(level.GetElements().size());
    for (const AS_SoundElement& element : level.GetElements())
        copies.push_back(element.CopyWithNewSound());
    return copies;
}

} // namespace

SE_EditSoundLevelCmd::SE_EditSoundLevelCmd(CAnimationSetObj* animationSet, const AS_CellIterator& cells,
                                           int32_t scenePlanning, const int32_t& sceneId)
    : DC_Command(animationSet, 1, scenePlanning, sceneId), m_cells(cells)
{
}

SE_EditSoundLevelCmd::~SE_EditSoundLevelCmd()
{
    for (const AS_SoundElement& element : m_elements)
        MMX_SoundEngine::GetInstance().RemoveSound(element.GetSoundId());
}

bool SE_EditSoundLevelCmd::DoDialog()
{
    MMX_SoundEngine_StopAll();
    AS_SoundLevel* level = EditedSoundLevel(m_cells);
    if (!level)
        return false;
    m_elements = CopiesOnNewSounds(*level);
    for (const AS_SoundElement& element : m_elements)
        if (MMX_SoundBuffer* sound = element.GetSound())
            sound->Refresh();
    uint32_t color = 0xff000000u;
    if (TL_UISettings* settings = GetAnimationSet() ? GetAnimationSet()->GetTimelineUISettings() : nullptr) {
        const TL_UISettings::Color c = settings->GetLevelColor(GetSceneId(), level->GetLevelId(), level->GetKind());
        color |= uint32_t(c.red) | uint32_t(c.green) << 8 | uint32_t(c.blue) << 16;
    }
    return SE_SoundLevelEditor_DoDialog(&m_elements, level->GetLength(), static_cast<int32_t>(level->GetFrameRate()),
                                        color);
}

std::unique_ptr<UT_Command> SE_EditSoundLevelCmd::Execute()
{
    AS_SoundLevel* level = EditedSoundLevel(m_cells);
    if (!level)
        return nullptr;
    auto inverse = std::make_unique<SE_EditSoundLevelCmd>(GetAnimationSet(), m_cells, IsScenePlanning(), GetSceneId());
    inverse->m_elements = CopiesOnNewSounds(*level);
    level->SetElements(m_elements);
    // The level owns these sounds now.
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
