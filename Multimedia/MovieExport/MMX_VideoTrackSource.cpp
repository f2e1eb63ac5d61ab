/*
 * Produces the export's video samples one frame at a time. Each GetData call moves the frame
 * cursor to the requested time, stepping back when the component asks for an earlier one. It has
 * the manager render the cursor's frame into its frame world and returns that world's pixels with
 * the image description built at construction. m_currentTime ends one frame duration past the
 * stamped sample time. Each frame advanced is reported as progress.
 */
#include "MovieExport/MMX_VideoTrackSource.h"

#include "MovieExport/MMX_TrackSourceManager.h"
#include "MovieExport/QT_Exception.h"
#include "MovieExport/QT_GWorld.h"

MMX_VideoTrackSource::MMX_VideoTrackSource(MMX_TrackSourceManager* manager, uint32_t frameRate, int32_t lastFrame,
                                           int32_t timeScale, const QT_PixMap& pixMap)
    : MMX_MovieTrackSource(manager, frameRate, lastFrame), m_timeScale(timeScale),
      m_frameDuration(frameRate > 0 ? int32_t(uint32_t(timeScale) / frameRate) : 0)
{
    // Example: time scale 600 at 24 frames gives a duration of 25; time scale 10 at 24 gives 0 and
    // is rejected with a parameter error.
    if (frameRate == 0 || m_frameDuration <= 0 || !pixMap.baseAddr)
        throw QT_Exception(-50);
    m_imageDescription.width = pixMap.bounds.Width();
    m_imageDescription.height = pixMap.bounds.Height();
    m_imageDescription.rowBytes = pixMap.rowBytes;
    m_imageDescription.depth = pixMap.depth;
    // The size counts whole rows including padding: rowBytes 2560 and height 480 give 1,228,800.
    m_imageDescription.dataSize = pixMap.rowBytes * pixMap.bounds.Height();
}

uint32_t MMX_VideoTrackSource::GetMediaType() const { return QT_FourCC("vide"); }

int32_t MMX_VideoTrackSource::GetData(MMX_ExportGetDataParams& params)
{
    // The flag is cleared as end of data is answered, so the next call runs normally again.
    if (videoAtEnd || m_frameCursor.IsEmpty()) {
        videoAtEnd = false;
        return kMMX_EndOfData;
    }
    // Whole frames the request lies behind: current 600, requested 350, duration 100 gives back 2
    // and current 400. The cursor and the progress counter step back together.
    const int32_t back = (m_currentTime - params.requestedTime) / m_frameDuration;
    if (back > 0) {
        m_frameCursor.StepBackFrames(back);
        m_manager->RewindFrames(back);
        m_currentTime -= back * m_frameDuration;
    }
    int32_t goOn = 1;
    // A rendering failure ends the export with end of data instead of propagating; the frame
    // world's pixels are still handed over.
    try {
        m_manager->RenderVideoFrame(m_frameCursor.CurrentSceneKey(), m_frameCursor.Current(),
                                    m_frameCursor.CurrentFrame());
    } catch (...) {
        goOn = 0;
    }
    // The cursor advances one frame per pass until its time passes the request, the frames run
    // out, or ReportProgress answers other than 1.
    while (goOn == 1 && params.requestedTime >= m_currentTime) {
        videoAtEnd = !m_frameCursor.Advance();
        m_currentTime += m_frameDuration;
        goOn = ReportProgress();
        if (videoAtEnd || params.requestedTime < m_currentTime)
            break;
    }
    const QT_PixMap pixels = m_manager->GetFramePixMap();
    params.actualTime = m_currentTime - m_frameDuration;
    params.trackID = m_trackID;
    params.dataPtr = pixels.baseAddr;
    params.dataSize = m_imageDescription.dataSize;
    params.desc = &m_imageDescription;
    params.descType = GetMediaType();
    params.descSeed = 1;
    params.actualSampleCount = 1;
    params.durationPerSample = m_frameDuration;
    params.sampleFlags = 0;
    return goOn == 1 ? 0 : kMMX_EndOfData;
}
