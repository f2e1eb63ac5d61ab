#include "Sheet/DS_DopeSheetViewImplEntryPoints.h"

#include "Sheet/DS_DopeSheetViewImpl.h"

// Sound column
void DS_DopeSheetViewImpl_removeSound(DS_DopeSheetViewImpl* impl)
{
    if (impl)
        impl->RemoveSound();
}

void DS_DopeSheetViewImpl_editSoundLevels(DS_DopeSheetViewImpl* impl)
{
    if (impl)
        impl->EditSoundLevels();
}

uint8_t DS_DopeSheetViewImpl_isSoundElement(DS_DopeSheetViewImpl* impl) { return impl && impl->IsSoundElement(); }

void DS_DopeSheetViewImpl_importSound(DS_DopeSheetViewImpl* impl, int32_t index)
{
    if (impl)
        impl->ImportSound(index);
}

void DS_DopeSheetViewImpl_playSound(DS_DopeSheetViewImpl* impl, uint8_t)
{
    if (impl)
        impl->PlaySound();
}

void DS_DopeSheetViewImpl_stopSound(DS_DopeSheetViewImpl* impl, uint8_t all)
{
    if (impl)
        impl->StopSound(all != 0);
}

void DS_DopeSheetViewImpl_muteSound(DS_DopeSheetViewImpl*) {}

uint8_t DS_DopeSheetViewImpl_isSoundMuted(DS_DopeSheetViewImpl*) { return 0; }

uint8_t DS_DopeSheetViewImpl_isSoundCell(DS_DopeSheetViewImpl* impl) { return impl && impl->IsSoundCell(); }

uint8_t DS_DopeSheetViewImpl_isLipSyncActive(DS_DopeSheetViewImpl* impl) { return impl && impl->IsLipSyncActive(); }

uint8_t DS_DopeSheetViewImpl_hasLipSyncResult(DS_DopeSheetViewImpl* impl) { return impl && impl->HasLipSyncResult(); }

uint8_t DS_DopeSheetViewImpl_isSoundPlaying(DS_DopeSheetViewImpl* impl) { return impl && impl->IsSoundPlaying(); }

void DS_DopeSheetViewImpl_setMouthShape(DS_DopeSheetViewImpl* impl, int32_t shape)
{
    if (impl)
        impl->SetMouthShape(shape);
}

void DS_DopeSheetViewImpl_toggleLipSync(DS_DopeSheetViewImpl* impl)
{
    if (impl)
        impl->ToggleLipSync();
}

void DS_DopeSheetViewImpl_recomputeLipSync(DS_DopeSheetViewImpl* impl)
{
    if (impl)
        impl->RecomputeLipSync();
}

void DS_DopeSheetViewImpl_selectSoundElement(DS_DopeSheetViewImpl* impl, uint8_t fromStart, uint8_t toEnd)
{
    if (impl)
        impl->SelectSoundElement(fromStart != 0, toEnd != 0);
}

void DS_DopeSheetViewImpl_setFadePoint(DS_DopeSheetViewImpl* impl, uint8_t fadeIn)
{
    if (impl)
        impl->SetFadePoint(fadeIn != 0);
}

void DS_DopeSheetViewImpl_drawSoundWave(cairo_t* context, const _SoundCellData* data, double width, double height,
                                        double left, double top)
{
    DS_DopeSheetViewImpl::DrawSoundWave(context, data, width, height, left, top);
}

void DS_DopeSheetViewImpl_getSoundName(DS_DopeSheetViewImpl* impl, std::string* name)
{
    if (name)
        *name = impl ? impl->GetSoundName().str() : std::string();
}

uint8_t DS_DopeSheetViewImpl_getRecentSound(int32_t index, std::string* path)
{
    UT_String recent;
    if (!path || !DS_DopeSheetViewImpl::GetRecentSound(index, recent))
        return 0;
    *path = recent.str();
    return 1;
}
