#pragma once

#include "MMX_SoundDescription.h"
#include "Memory/UT_CountedPtr.h"
#include "String/UT_String.h"

#include <cstdint>
#include <string>
#include <vector>

class DB_Archive;
class MMX_SoundBuffer;
class MMX_SoundFileSpec;

// One sound placed on a sound level: the id of its sound object in the sound
// engine, which holds the placement, and the lip-sync result for it, one
// mouth shape and one text per frame from the sound's first frame.
class AS_SoundElement {
public:
    explicit AS_SoundElement(int32_t frameRate = 24) : m_frameRate(frameRate) {}
    AS_SoundElement(int32_t soundId, int32_t frameRate) : m_soundId(soundId), m_frameRate(frameRate) {}

    int32_t GetSoundId() const { return m_soundId; }
    void SetSoundId(int32_t id) { m_soundId = id; }
    int32_t GetFrameRate() const { return m_frameRate; }
    void SetFrameRate(int32_t rate) { m_frameRate = rate; }

    // The sound file's name; "" without a readable sound. Fills the
    // description when given.
    UT_String GetName(MMX_SoundDescription* description = nullptr) const;
    MMX_SoundBuffer* GetSound() const;
    // The sound's file, null without a sound.
    UT_CountedPtr<MMX_SoundFileSpec> GetSoundShared() const;
    bool GetDescription(MMX_SoundDescription& description) const;
    int32_t GetFirstFrame() const;
    int32_t GetEndFrame() const;
    // Hands the description to the sound and keeps the mouth data on the
    // same frames of the file when the start moves.
    bool SetDescription(const MMX_SoundDescription& description);

    void ResetLipSync(bool current);
    bool IsLipSyncCurrent() const { return m_lipSyncCurrent; }
    void SetLipSyncCurrent(bool current) { m_lipSyncCurrent = current; }
    bool HasMouthShapes() const { return !m_shapes.empty(); }
    bool IsLipSyncComplete() const;
    bool GetFrameData(int32_t frame, int32_t& shape, UT_String& text) const;
    void SetMouthShape(int32_t frame, int32_t shape, bool invalidate);
    void SetFrameText(int32_t frame, const UT_String& text);
    void ExtendShapes(bool invalidate);
    const std::vector<int8_t>& GetShapes() const { return m_shapes; }
    const std::vector<std::string>& GetTexts() const { return m_texts; }
    // Takes the other element's lip-sync result and flags whole: the two
    // cover the same frames of the same sound (an element put back).
    void CopyLipSyncFrom(const AS_SoundElement& other);

    bool PlaysOnce() const;
    bool GetSecondFlag() const { return m_secondFlag; }
    void SetSecondFlag(bool flag) { m_secondFlag = flag; }
    // The exposure sheet's text for the sound's cell at the frame.
    UT_String GetCellLabel(int32_t frame, int32_t frameRate) const;
    int32_t GetMemorySize() const;
    // A copy that plays on a new sound object of the same file.
    AS_SoundElement CopyWithNewSound() const;

    // In a project archive (mode 0) saving brings the sound's file into the
    // project's "Sound" folder, and loading finds it there; a file that
    // cannot be brought there fails the save (DB_Exception).
    void Load(DB_Archive& archive);
    void Save(DB_Archive& archive) const;

    // The description's stored form, shared with the sound cells payload.
    static void SaveDescription(DB_Archive& archive, const MMX_SoundDescription& description);
    static void LoadDescription(DB_Archive& archive, MMX_SoundDescription& description);

private:
    int32_t FrameIndex(int32_t frame) const;
    int32_t FrameRange() const { return GetEndFrame() - GetFirstFrame(); }

    int32_t m_soundId = -1;
    int32_t m_frameRate = 24;
    std::vector<int8_t> m_shapes;
    std::vector<std::string> m_texts;
    bool m_lipSyncCurrent = false;
    bool m_secondFlag = false;
};
