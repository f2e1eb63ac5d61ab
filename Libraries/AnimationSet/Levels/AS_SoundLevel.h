#pragma once

#include "Levels/AS_ClonableBase.h"
#include "Levels/AS_ClonableLevel.h"
#include "Levels/AS_SoundElement.h"
#include "Shared/AS_CommonLevel.h"

#include <cstdint>
#include <vector>

class DD_DragDataStore;
class MMX_SoundBuffer;
class MMX_SoundFileSpec;

// A sound column of a scene: sound elements sorted by first frame, none
// overlapping, each placing (a part of) one sound file on a run of frames.
// The placement lives in the element's sound object of the sound engine.
class AS_SoundLevel : public AS_ClonableLevel<AS_CommonSoundLevel, AS_ClonableBase> {
public:
    AS_SoundLevel() : AS_SoundLevel(-1, nullptr, 24) {}
    AS_SoundLevel(int32_t levelId, AS_CommonSoundLevel* shared, double frameRate);
    ~AS_SoundLevel() override;

    // Elements whose sound cannot be opened are dropped (LostSoundsOnLoad).
    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;

    void SetSaved(int32_t) override {}
    int32_t GetExposedSpan() const override { return GetLastExposedFrame() - GetFirstExposedFrame() + 1; }
    bool IsFreeAt(int32_t a, int32_t b) const override;
    bool IsRangeEmpty(int32_t first, int32_t last) const override;
    int32_t CanEmptyCells(int32_t first, int32_t last) const override { return IsRangeEmpty(first, last) ? 0 : 1; }
    int32_t GetFirstExposedFrame() const override;
    int32_t GetLastExposedFrame() const override;
    UT_String GetFileExtension() const override { return UT_String(); }
    UT_String GetSubfolderName() const override { return UT_String("Sound"); }
    void SaveDragData(DD_DragDataStore& store) const override;
    void LoadDragDataWithHeader(DD_DragDataStore& store) override;
    DD_DragDataStore* CreateDragData() const override;
    bool PasteCells(int32_t frame, int32_t count, CPersistentObjBase* payload, bool keepNames, int32_t pasteMode,
                    DD_SharedCellsBank* names) override;
    CPersistentObjBase* CopyCells(int32_t frame, int32_t count) override;
    void InsertCells(int32_t frame, bool insert, int32_t count, bool newDrawings) override;
    void DeleteCells(int32_t frame, int32_t count) override { DeleteCells(frame, count, false); }
    // With `keepGap` the frames after the range stay where they are.
    void DeleteCells(int32_t frame, int32_t count, bool keepGap);
    AS_ClonableBase* Clone(int32_t newLevelId, bool withCells) override;

    // A level read from a level payload, at the project's frame rate; id -1
    // keeps the payload's.
    static AS_SoundLevel* CreateFromDragData(DD_DragDataStore& store, int32_t levelId, double frameRate);

    const std::vector<AS_SoundElement>& GetElements() const { return m_elements; }
    // Replaces the elements (the sound-level editor's undo): the current
    // sounds lose their use and leave the engine, the new ones gain a use.
    void SetElements(std::vector<AS_SoundElement> elements);
    // Puts the elements in and hands back the ones they replace, with their
    // sounds still in the engine: an undo step keeps those instead of
    // copying them.
    std::vector<AS_SoundElement> ExchangeElements(std::vector<AS_SoundElement> elements);
    AS_SoundElement* FindElementAt(int32_t frame);
    bool IsFrameFree(int32_t frame) { return !FindElementAt(frame); }
    bool GetElementFrames(int32_t frame, int32_t& first, int32_t& last);
    int32_t GetElementStartAt(int32_t frame);
    // The element's sound file, a null reference where no element is.
    UT_CountedPtr<MMX_SoundFileSpec> GetSoundAt(int32_t frame);
    // The element's sound object, null where no element is.
    MMX_SoundBuffer* GetSoundObjectAt(int32_t frame);
    UT_String GetSoundName(int32_t frame);
    bool GetSoundDescriptionAt(int32_t frame, MMX_SoundDescription& description);
    bool SetSoundDescriptionAt(int32_t frame, const MMX_SoundDescription& description);
    UT_String GetCellLabel(int32_t frame);
    // Puts the fades of the element at `frame` into `description` (read from
    // that element), the fade-in ending at the start of `fadeInFrame`, the
    // fade-out starting at `fadeOutFrame`; a frame below 0 keeps that fade
    // as the element has it. False where no element is, or while it plays.
    bool SetFadePoints(int32_t frame, MMX_SoundDescription& description, int32_t fadeInFrame,
                       int32_t fadeOutFrame);
    // True when elements were dropped by the last Load because their sound
    // could not be opened: the project then counts as modified.
    bool LostSoundsOnLoad() const { return m_lostSoundsOnLoad; }

    // The length in frames of the new element, 0 when nothing was imported.
    int32_t ImportSound(const UT_String& path, int32_t frame);
    AS_SoundElement* ImportSoundWithDescription(const UT_String& path, const MMX_SoundDescription& description);
    double GetFrameRate() const { return m_frameRate; }
    void SetFrameRate(int32_t fps);
    void ShiftElement(AS_SoundElement& element, int32_t delta);
    void ShiftElements(int32_t from, int32_t to, int32_t delta);
    void TrimElementAt(int32_t inFrame, int32_t outFrame, double baseTime);
    void ReleaseSounds();
    // Plays the element at `frame` from that frame through `lastFrame`, or
    // to the element's end when `lastFrame` is below 0.
    void PlayElementAt(int32_t frame, int32_t lastFrame);
    // Raises the `columns` bytes of `out` to the waveform's peaks over the
    // frames [firstFrame, lastFrame], each frame taking an equal share of the
    // columns; frames without a sound stay as they are. The caller clears it.
    void GetWaveformPeaks(int32_t firstFrame, int32_t lastFrame, int32_t columns, uint8_t* out);
    void SplitElementAt(AS_SoundElement& element, int32_t frame);
    void MergeAdjacentElements();
    void DeleteRange(int32_t frame, int32_t count);
    void RemoveElement(AS_SoundElement& element);
    void RemoveElementAt(int32_t frame);
    void GetSoundIds(std::vector<int32_t>& ids) const;
    bool GetFrameTimeRange(int32_t frame, int32_t& soundId, double& start, double& end, double& clippedEnd);

    // Lip-sync of the element at a frame. The detector (element, 0, 0, frame
    // rate) stores the mouth shapes of the element's sound in it; the
    // lip-sync library installs it, and without one nothing is detected.
    using LipSyncDetector = void (*)(AS_SoundElement& element, int32_t, int32_t, double frameRate);
    static LipSyncDetector SetLipSyncDetector(LipSyncDetector detector);
    static LipSyncDetector GetLipSyncDetector();
    // 2 no element, 1 lip-sync off, 0 on.
    int32_t GetLipSyncState(int32_t frame);
    bool IsLipSyncOnAt(int32_t frame);
    void SetLipSyncOn(int32_t frame, bool on);
    bool HasMouthDataAt(int32_t frame);
    bool IsLipSyncComplete() const;
    void DetectLipSyncAt(int32_t frame);
    void DetectMissingLipSync();
    int32_t GetMouthValueAt(int32_t frame);
    UT_String GetMouthShapeAt(int32_t frame);
    void SetMouthShapeAt(int32_t frame, int32_t value);
    void SetMouthNameAt(int32_t frame, const UT_String& name);

private:
    // The project's sound folder, "" before the scene gives the level its
    // project folder.
    UT_String GetSoundFolder() const;
    std::size_t IndexOf(const AS_SoundElement& element) const;
    AS_SoundElement* Insert(AS_SoundElement element);
    uint32_t Fps() const;

    std::vector<AS_SoundElement> m_elements;
    double m_frameRate = 24;
    bool m_lostSoundsOnLoad = false;
};

// A new level on new shared data of that name.
AS_SoundLevel* AS_CreateSoundLevel(const UT_String& name, int32_t levelId, double frameRate);
