/*
 * Base of an export's data sources: it checks its manager, answers the component's two common
 * property queries and registers itself to get a track ID. Progress is counted by one source
 * shared through a static owner, so frames are not counted once per track.
 */
#include "MovieExport/MMX_MovieTrackSource.h"

#include "MovieExport/MMX_ExportComponent.h"
#include "MovieExport/MMX_TrackSourceManager.h"
#include "MovieExport/QT_Exception.h"

#include <cstring>

MMX_MovieTrackSource* MMX_MovieTrackSource::progressOwner = nullptr;
bool MMX_MovieTrackSource::videoAtEnd = false;

MMX_MovieTrackSource::MMX_MovieTrackSource(MMX_TrackSourceManager* manager, uint32_t frameRate, int32_t lastFrame)
    : m_manager(manager), m_frameRate(frameRate), m_lastFrame(lastFrame)
{
    if (!m_manager)
        throw QT_Exception(kQT_NilPointer);
}

// Destroying any source clears the owner, so the next export starts without one.
MMX_MovieTrackSource::~MMX_MovieTrackSource() { progressOwner = nullptr; }

int32_t MMX_MovieTrackSource::GetProperty(int32_t, uint32_t property, void* value)
{
    if (property == QT_FourCC("tmsc")) {
        const int32_t scale = GetTimeScale();
        std::memcpy(value, &scale, sizeof scale);
        return 0;
    }
    if (property == QT_FourCC("ucfg")) {
        *static_cast<uint8_t*>(value) = 1;
        return 0;
    }
    return kMMX_ParamErr;
}

void MMX_MovieTrackSource::AddToExporter(MMX_ExportComponent* component)
{
    if (!component)
        throw QT_Exception(kQT_NilPointer);
    const int32_t error = component->AddDataSource(this, m_trackID);
    if (error != 0)
        throw QT_Exception(error);
}

int32_t MMX_MovieTrackSource::ReportProgress()
{
    if (!progressOwner)
        progressOwner = this;
    // Sources other than the owner answer 1, so they go on without counting frames.
    if (progressOwner != this)
        return 1;
    const int32_t result = m_manager->NextFrame();
    if (result == 0)
        progressOwner = nullptr;
    return result;
}
