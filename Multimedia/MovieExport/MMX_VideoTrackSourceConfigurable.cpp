/*
 * Answers video-setting property queries of an export component once the base source has declined.
 * Fixed-size properties are copied from the settings' 'vide' branch. Handle-valued ones are copied
 * into a new block that the caller then owns. Duration, width and height are computed from the
 * track itself. A missing settings atom throws 'nilp'.
 */
#include "MovieExport/MMX_VideoTrackSourceConfigurable.h"

#include "MovieExport/MMX_ExportComponent.h"
#include "MovieExport/MMX_TrackSourceManager.h"
#include "MovieExport/QT_Atoms.h"
#include "MovieExport/QT_Exception.h"

#include <cstring>

namespace {

// memcpy writes the number in host order without needing `value` to be aligned for int32_t.
void MMX_PutInt32(void* value, int32_t number) { std::memcpy(value, &number, sizeof number); }

} // namespace

int32_t MMX_VideoTrackSourceConfigurable::GetProperty(int32_t trackID, uint32_t property, void* value)
{
    if (MMX_VideoTrackSource::GetProperty(trackID, property, value) == 0)
        return 0;
    MMX_ExportComponent* component = m_manager->GetExporter();
    if (!component)
        throw QT_Exception(kQT_NilPointer);
    const QT_AtomContainer settings = component->GetSettings();
    // Each size is the most the atom may hold: a larger atom raises a parameter error, a smaller
    // one writes only its own bytes into `value`.
    const auto sized = [&](std::size_t size) { QT_GetVideoAtomData(settings, property, size, value); };
    switch (property) {
    case QT_FourCC("sptl"): sized(14); return 0;
    case QT_FourCC("tprl"): sized(12); return 0;
    case QT_FourCC("drat"): sized(16); return 0;
    case QT_FourCC("xprc"): sized(44); return 0;
    case QT_FourCC("cflg"): sized(2); return 0;
    case QT_FourCC("ksim"):
    case QT_FourCC("pref"):
    case QT_FourCC("sequ"):
    case QT_FourCC("wndw"):
    case QT_FourCC("cmfr"): sized(4); return 0;
    case QT_FourCC("ctyl"):
    case QT_FourCC("clut"):
    case QT_FourCC("cdec"):
    case QT_FourCC("iflt"):
    case QT_FourCC("ssta"): {
        QT_Handle block(4);
        QT_CopyVideoAtomDataToHandle(settings, property, block.Get());
        *static_cast<QT_BlockRef*>(value) = block.Release();
        return 0;
    }
    case QT_FourCC("dura"): {
        // The duration of the frame count, not of the last frame's start.
        const int64_t frames = int64_t(m_lastFrame) + 1;
        // The product is formed in 64 bits before dividing: last frame 99, time scale 600, rate 24
        // gives 100 × 600 / 24 = 2500.
        const int32_t duration = int32_t(frames * GetTimeScale() / int64_t(m_frameRate));
        // The record is a start time of 0, the duration, and the time scale it is counted in.
        const int32_t record[3] = {0, duration, GetTimeScale()};
        std::memcpy(value, record, sizeof record);
        return 0;
    }
    // Whole pixels shifted 16 bits, as 16.16 fixed point: width 640 becomes 41,943,040.
    case QT_FourCC("wdth"): MMX_PutInt32(value, GetImageDescription().width * 65536); return 0;
    case QT_FourCC("hegt"): MMX_PutInt32(value, GetImageDescription().height * 65536); return 0;
    default: return kMMX_ParamErr;
    }
}
