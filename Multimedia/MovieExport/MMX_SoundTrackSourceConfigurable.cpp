/*
 * Answers sound-format property queries of an export component from its current settings. The base
 * source is asked first. Only properties it leaves unanswered are read from the settings' 'soun'
 * branch (or the root when that branch is absent), or are copied into a new block that is handed
 * to the caller.
 */
#include "MovieExport/MMX_SoundTrackSourceConfigurable.h"

#include "MovieExport/MMX_ExportComponent.h"
#include "MovieExport/MMX_TrackSourceManager.h"
#include "MovieExport/QT_Atoms.h"
#include "MovieExport/QT_Exception.h"

int32_t MMX_SoundTrackSourceConfigurable::GetProperty(int32_t trackID, uint32_t property, void* value)
{
    // A zero from the base means the property is already answered, so the component and its
    // settings are never touched.
    if (MMX_SoundTrackSource::GetProperty(trackID, property, value) == 0)
        return 0;
    MMX_ExportComponent* component = m_manager->GetExporter();
    if (!component)
        throw QT_Exception(kQT_NilPointer);
    const QT_AtomContainer settings = component->GetSettings();
    switch (property) {
    case QT_FourCC("ssct"):
    case QT_FourCC("ssrt"): QT_GetSoundAtomData(settings, property, 4, value); return 0;
    case QT_FourCC("ssss"):
    case QT_FourCC("sscc"): QT_GetSoundAtomData(settings, property, 2, value); return 0;
    case QT_FourCC("cdec"): {
        QT_Handle block(4);
        // A missing atom throws here, before Release, so the handle frees the block; on success
        // the caller owns it.
        QT_CopySoundAtomDataToHandle(settings, property, block.Get());
        *static_cast<QT_BlockRef*>(value) = block.Release();
        return 0;
    }
    default: return kMMX_ParamErr;
    }
}
