#pragma once

#include "Data/SE_SoundLevelList.h"
#include "Wave/SE_WaveBitmap.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class MMX_SoundBuffer;
struct NSNotification;

// The model the sound-level editor's window and views share: a borrowed
// working list of a level's sound elements (the edit command owns it) and
// the editor-wide state around it. Every read goes to the element and its
// sound; every change the views must show is posted, synchronously, as
// "SoundLevelData" on the default notification centre, sent by the model,
// with the code under "code" in the user information.
//
// An element is named by its index; an index outside the list reads as 0,
// false or empty and edits nothing. The selection stays on its element when
// elements before it are erased or imported.
class SE_SoundLevelDlgData {
public:
    static constexpr const char* kNotificationName = "SoundLevelData";
    enum Code : int32_t {
        kSelectionChanged = 1,
        kRegionChanged = 2,
        kElementsChanged = 3,
        kFramesChanged = 4,
        kLoopingChanged = 5,
        kFadeChanged = 6,
        kZoom1Changed = 7,
        kZoom2Changed = 8,
    };
    // The code a "SoundLevelData" notification carries, 0 for another.
    static int32_t NotificationCode(const NSNotification& notification);

    // Shows `nbOfFrames` + 2 frames.
    SE_SoundLevelDlgData(SE_SoundElementList* bufferList, int32_t nbOfFrames, int32_t fps, uint32_t soundColor);
    SE_SoundLevelDlgData(const SE_SoundLevelDlgData&) = delete;
    SE_SoundLevelDlgData& operator=(const SE_SoundLevelDlgData&) = delete;

    // Forgets the list; the window calls it before it lets the model go.
    void resetList();
    SE_SoundElementList* getBufferList() const { return m_bufferList; }

    // Red in bits 0 to 7, green, blue, alpha in 24 to 31.
    uint32_t getZarvonixSoundColor() const { return m_soundColor; }
    int32_t getNbOfFrames() const { return m_nbOfFrames; }
    int32_t getFrameRate() const { return m_fps; }
    int32_t getNbOfBuffer() const;

    float getZoomFactor1() const { return m_zoomFactor1; }
    float getZoomFactor2() const { return m_zoomFactor2; }
    // Limited to 0.0 to 1.0.
    void setZoomFactor1(float factor);
    void setZoomFactor2(float factor);

    // -1 for none.
    int32_t getSelection() const { return m_selection; }
    // An index outside the list selects nothing.
    void setSelection(int32_t index);

    int32_t getStartFrame(uint32_t index) const;
    int32_t getStopFrame(uint32_t index) const;
    float getStartTime(uint32_t index) const;
    float getStopTime(uint32_t index) const;
    int32_t getLooping(uint32_t index) const;
    // Relative to the start time, raised to 0; -1.0 for none. Untouched
    // outside the list.
    void getFadeInFadeOutTime(uint32_t index, float* fadeIn, float* fadeOut) const;
    // Percent; `db` is not written.
    int32_t getVolume(uint32_t index, int32_t* db) const;
    // The whole sound file's playing time.
    float getPlayTime(uint32_t index) const;
    float getFrequency(uint32_t index) const;
    int32_t getNbOfChannels(uint32_t index) const;
    int32_t getBitSampling(uint32_t index) const;
    std::string getFileName(uint32_t index) const;
    MMX_SoundBuffer* getSoundBuffer(uint32_t index) const;

    bool insertIsOK(int32_t frame) const;
    bool lipSyncExist(int32_t frame) const;
    // The mouth shape and text on the frame; false, with the text empty,
    // where there is none.
    bool getLipSyncInfo(int32_t frame, std::string* annotation, int32_t* val) const;

    void moveStartFrame(uint32_t index, int32_t delta);
    void moveStopFrame(uint32_t index, int32_t delta);
    void moveStartFrameStopFrame(uint32_t index, int32_t delta);
    void setStartTime(uint32_t index, float startTime);
    void setStopTime(uint32_t index, float stopTime);
    void setStartTimeStopTime(uint32_t index, float startTime, float stopTime);
    void setFadeInTime(uint32_t index, float fadeInTime);
    void setFadeOutTime(uint32_t index, float fadeOutTime);
    void setLooping(uint32_t index, int32_t loop);
    // Every element's sound takes the volume (the low byte of the percent).
    void setVolume(uint32_t index, int32_t percent);
    void enableSoundBuffer();
    void eraseSoundBuffer(uint32_t index);
    // Asks for a sound file (the sound engine's chooser) and places it on
    // the frame.
    void importSoundBuffer(int32_t frame);
    // The same with a file already chosen.
    void importSoundFile(int32_t frame, const UT_String& path);
    // Nothing where no element covers the frame.
    void setLipSyncInfo(int32_t frame, int32_t val);
    void setLipSyncInfo(int32_t frame, const std::string& annotation);
    void computeLipSync(uint32_t index);

    // Draws the span of the element's sound (seconds of the sound; -1.0:
    // its start or end) into `rgba` as SE_DrawWaveBitmap does; the view
    // shows it at its horizontal offset. False, with `rgba` empty, when
    // nothing is drawn (no overview among them).
    bool drawWave(uint32_t index, float pixPerSec, int32_t width, int32_t height, float startTime, float stopTime,
                  uint32_t color, std::vector<uint8_t>& rgba);
    // A line from the model's pen, as SE_BmLineToPoint.
    void bmLineToPoint(uint32_t* bitmap, int32_t width, int32_t height, int32_t x, int32_t y, uint32_t color);

    void postNotify(int32_t code);

private:
    struct CachedOverview {
        std::vector<int8_t> bytes;
        bool twoChannels = false;
    };

    const AS_SoundElement* Element(uint32_t index) const;
    MMX_SoundBuffer* Sound(uint32_t index) const;
    bool ReadDescription(uint32_t index, MMX_SoundDescription& description) const;
    // Posts the code when the edit changed something.
    void Posted(bool changed, int32_t code);
    // Moves the selection along with its element after an import.
    void FollowInsertion(int32_t inserted);
    const CachedOverview* Overview(uint32_t index);

    SE_SoundElementList* m_bufferList;
    int32_t m_nbOfFrames;
    int32_t m_fps;
    float m_zoomFactor1 = 1.0f;
    float m_zoomFactor2 = 1.0f;
    int32_t m_selection = -1;
    std::map<uint32_t, CachedOverview> m_waveData;
    SE_WavePen m_pen;
    uint32_t m_soundColor;
};
