#pragma once

#include <cstdint>

class MMX_TrackSourceManager;
class MMX_ExportComponent;

constexpr int32_t kMMX_EndOfData = -39;
constexpr int32_t kMMX_ParamErr = -50;

// How a pixel buffer handed to the component is laid out.
struct MMX_ImageDescription {
    int32_t width = 0;
    int32_t height = 0;
    int32_t rowBytes = 0;
    // 32 (ARGB), or 33 to 36 (see QT_PixelDepth).
    int32_t depth = 32;
    int32_t dataSize = 0;
};

// How a block of sound handed to the component is laid out.
struct MMX_SoundDescription16 {
    int32_t channels = 2;
    int32_t sampleSize = 16;
    int32_t sampleRate = 44100;
};

// One request of the export component for a source's media at a time, and
// the answer the source fills in.
struct MMX_ExportGetDataParams {
    int32_t requestedTime = 0;
    int32_t sourceTimeScale = 0;
    int32_t actualTime = 0;
    int32_t trackID = 0;
    const void* dataPtr = nullptr;
    int32_t dataSize = 0;
    const void* desc = nullptr;
    uint32_t descType = 0;
    int32_t descSeed = 0;
    int32_t actualSampleCount = 0;
    int32_t durationPerSample = 0;
    int32_t sampleFlags = 0;
};

// A data source of a movie export: the component asks it for its media
// type, time scale and properties, and for its data at a time. The movie
// builder makes, registers and deletes the sources of one export.
class MMX_MovieTrackSource {
public:
    // A null manager raises QT_Exception 'nilp'.
    MMX_MovieTrackSource(MMX_TrackSourceManager* manager, uint32_t frameRate, int32_t lastFrame);
    virtual ~MMX_MovieTrackSource();
    MMX_MovieTrackSource(const MMX_MovieTrackSource&) = delete;
    MMX_MovieTrackSource& operator=(const MMX_MovieTrackSource&) = delete;

    virtual uint32_t GetMediaType() const = 0;
    virtual int32_t GetTimeScale() const = 0;
    // 0, or kMMX_EndOfData when the track ends.
    virtual int32_t GetData(MMX_ExportGetDataParams& params) = 0;
    // 'tmsc' the time scale (4 bytes), 'ucfg' the byte 1; anything else
    // kMMX_ParamErr.
    virtual int32_t GetProperty(int32_t trackID, uint32_t property, void* value);

    // Registers the source with the component; its error raises QT_Exception.
    void AddToExporter(MMX_ExportComponent* component);
    int32_t GetTrackID() const { return m_trackID; }

    // The source that counts the frames of the export's progress: whichever
    // asks first.
    static MMX_MovieTrackSource* progressOwner;
    // Set once the video source has passed the last frame.
    static bool videoAtEnd;

protected:
    // One frame produced: the owner of the progress tells the manager; 0
    // when the export is to stop.
    int32_t ReportProgress();

    int32_t m_trackID = 0;
    MMX_TrackSourceManager* m_manager;
    uint32_t m_frameRate;
    int32_t m_lastFrame;
};
