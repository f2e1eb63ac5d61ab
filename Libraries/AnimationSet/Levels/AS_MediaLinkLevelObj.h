#pragma once

#include "Levels/AS_BaseLevelElement.h"
#include "Levels/AS_ClonableLevel.h"
#include "Levels/DD_MediaLinkSegment.h"
#include "Shared/AS_CommonLevel.h"

#include <cstdint>
#include <vector>

class AS_MediaManager;
struct UT_Box3;
struct MMX_PlaybackRecord;
class DD_DragDataStore;

// A scene element that shows frames of media linked into the project: runs
// sorted by first frame, each showing consecutive frames of one media
// object of the project's media manager.
class AS_MediaLinkLevelObj : public AS_ClonableLevel<AS_CommonSoundLevel, AS_BaseLevelElement> {
public:
    using Base = AS_ClonableLevel<AS_CommonSoundLevel, AS_BaseLevelElement>;

    AS_MediaLinkLevelObj() : AS_MediaLinkLevelObj(-1, nullptr) {}
    AS_MediaLinkLevelObj(int32_t levelId, AS_CommonSoundLevel* shared);
    ~AS_MediaLinkLevelObj() override;

    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;
    void LoadWithoutShared(DB_Archive& archive) override;
    void SaveWithoutShared(DB_Archive& archive) const override;

    int32_t GetExposedSpan() const override;
    bool IsRangeEmpty(int32_t first, int32_t last) const override;
    int32_t CanEmptyCells(int32_t first, int32_t last) const override { return IsRangeEmpty(first, last) ? 0 : 1; }
    int32_t GetFirstExposedFrame() const override;
    int32_t GetLastExposedFrame() const override;
    int32_t GetLength() const override { return GetLastExposedFrame(); }
    UT_String GetFileExtension() const override { return UT_String("med"); }
    UT_String GetSubfolderName() const override { return UT_String("Sound"); }
    void LoadDragData(DD_DragDataStore& store) override;
    void SaveDragData(DD_DragDataStore& store) const override;
    void LoadDragDataWithHeader(DD_DragDataStore& store) override;
    DD_DragDataStore* CreateDragData() const override;
    bool PasteCells(int32_t frame, int32_t count, CPersistentObjBase* payload, bool keepNames, int32_t pasteMode,
                    DD_SharedCellsBank* names) override;
    CPersistentObjBase* CopyCells(int32_t frame, int32_t count) override;
    void InsertCells(int32_t frame, bool insert, int32_t count, bool newDrawings) override;
    void DeleteCells(int32_t frame, int32_t count) override { DeleteCells(frame, count, false); }
    void DeleteCells(int32_t frame, int32_t count, bool keepGap);
    AS_ClonableBase* Clone(int32_t newLevelId, bool withCells) override;
    void SetStartFrame(double frame) override;
    // The bounds of the media frame shown there, truncated toward zero;
    // empty where no run with media is.
    RECT GetBoundsAt(int32_t frame) override;
    // The box of the media frame shown there, in the level's own
    // coordinates; empty where no run with media is.
    void GetMediaBoundsAt(int32_t frame, UT_Box3& box) const;
    // The media frame the run at the frame maps it to; nothing between runs.
    void DrawFrame(CGraphicOps& ops, int32_t frame) override;
    // Where each sound of each run's media plays on this level.
    void CollectSounds(std::vector<MMX_PlaybackRecord>& records) const;
    // The scene's rate, passed on to the media of every run.
    void SetFrameRate(int32_t framesPerSecond);

    static AS_MediaLinkLevelObj* CreateFromDragData(DD_DragDataStore& store, int32_t levelId);

    void SetMediaManager(AS_MediaManager* manager) { m_mediaManager = manager; }
    const std::vector<DD_MediaLinkSegment>& GetRuns() const { return m_runs; }
    DD_MediaLinkSegment* FindRunAt(int32_t frame, int32_t count);
    // Links the media at the path from the first frame on; an end frame of
    // -1 shows the whole media. The run's length, 0 when nothing was linked.
    int32_t LinkMedia(const UT_String& path, int32_t firstFrame, int32_t endFrame);
    // Links an object made by the caller (shared with the manager).
    int32_t LinkMediaObject(AS_MediaObj* media, int32_t firstFrame, int32_t endFrame);
    void ShiftRunsFrom(int32_t frame, int32_t count);
    void MoveRunsTo(int32_t frame);
    void MergeRuns();
    bool ResetRuns(int32_t frame, int32_t count);
    // Puts back runs kept earlier (undo of a media reset).
    void SetRuns(const std::vector<DD_MediaLinkSegment>& runs) { m_runs = runs; }
    bool GetRunLabelAt(int32_t frame, UT_String& label);
    UT_String GetCellInfoAt(int32_t frame);
    void CopyRunsTo(AS_MediaLinkLevelObj& clone) const;

private:
    void SaveRuns(DB_Archive& archive) const;
    void LoadRuns(DB_Archive& archive);
    void InsertRun(DD_MediaLinkSegment run);
    void ReleaseUnusedMedia();

    std::vector<DD_MediaLinkSegment> m_runs;
    AS_MediaManager* m_mediaManager = nullptr;
};

AS_MediaLinkLevelObj* AS_CreateMediaLinkLevel(const UT_String& name, int32_t levelId);
