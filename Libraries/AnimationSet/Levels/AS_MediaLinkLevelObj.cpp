/*
 * A media-link level keeps a vector of runs, each showing media from frame first up to but not
 * including end, starting at the media's frame offset. Edits keep the vector ordered by first:
 * InsertRun places new runs and LoadRuns sorts what it reads. Cell inserts, deletes and pastes
 * split, shift and trim runs, then MergeRuns joins pieces that continue each other. The media
 * manager, when set, lets equal media be held once and is purged after runs are dropped. Archives
 * carry the runs and placement after the clonable base part; drag payloads carry a header, the
 * note and the placement.
 */
#include "Levels/AS_MediaLinkLevelObj.h"

#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"
#include "Geometry/UT_Box3.h"
#include "MMX_PlaybackRecord.h"
#include "Project/AS_MediaManager.h"
#include "Store/DD_DragDataStore.h"

#include <algorithm>
#include <memory>

namespace {

// Least bytes of a stored run: three words and the shared-object flag.
constexpr uint32_t kMediaLinkMinStoredRun = 12 + 2;
// Least bytes of a payload run: a media object's root and path count, and
// the three words.
constexpr uint32_t kMediaLinkMinPayloadRun = 1 + 4 + 12;

} // namespace

AS_MediaLinkLevelObj::AS_MediaLinkLevelObj(int32_t levelId, AS_CommonSoundLevel* shared)
    : Base(levelId, kAS_MediaLinkKind, shared)
{
}

AS_MediaLinkLevelObj::~AS_MediaLinkLevelObj()
{
    // The runs go first, dropping their holds on the media before the manager purges.
    m_runs.clear();
    ReleaseUnusedMedia();
}

AS_MediaLinkLevelObj* AS_CreateMediaLinkLevel(const UT_String& name, int32_t levelId)
{
    return new AS_MediaLinkLevelObj(levelId, new AS_CommonSoundLevel(name));
}

void AS_MediaLinkLevelObj::ReleaseUnusedMedia()
{
    if (m_mediaManager)
        m_mediaManager->Purge();
}

// Count, then each run's first, end and offset and its media as a shared object of the archive, so
// runs over one media read back sharing it; the placement record closes the block.
void AS_MediaLinkLevelObj::SaveRuns(DB_Archive& archive) const
{
    archive << static_cast<int32_t>(m_runs.size());
    for (const DD_MediaLinkSegment& run : m_runs) {
        archive << run.first << run.end << run.offset;
        // A missing media is written as a reference to nothing.
        if (run.media)
            archive.WriteSharedObject(run.media.Get());
        else
            archive << int16_t(0) << int32_t(0);
    }
    WriteElementRecord(archive);
}

void AS_MediaLinkLevelObj::LoadRuns(DB_Archive& archive)
{
    int32_t count = 0;
    archive >> count;
    // The count is checked against the least size of a stored run before a vector of that many
    // runs is allocated.
    archive.CheckCount(count, kMediaLinkMinStoredRun);
    // Runs are read into a local vector and replace m_runs only at the end, so a read that throws
    // leaves the level's runs as they were.
    std::vector<DD_MediaLinkSegment> runs(static_cast<std::size_t>(count));
    for (DD_MediaLinkSegment& run : runs) {
        archive >> run.first >> run.end >> run.offset;
        // An empty run, with end equal to first, is accepted; only a reversed one is refused.
        if (run.end < run.first)
            archive.ThrowUnexpectedData();
        int16_t fresh = 0;
        archive >> fresh;
        if (fresh != 0) {
            std::unique_ptr<CPersistentObjBase> object(archive.ReadNewObject());
            auto* media = dynamic_cast<AS_MediaObj*>(object.get());
            if (!media)
                archive.ThrowUnexpectedData();
            // The release comes after the type check, so a refused object is still freed by the
            // unique_ptr; registering it lets later references by number find it.
            object.release();
            run.media = UT_SharePtr<AS_MediaObj>(media);
            archive.RegisterObject(media);
        } else if (CPersistentObjBase* object = archive.ReadObjectRef()) {
            // Only a media object that someone already holds can be shared.
            auto* media = dynamic_cast<AS_MediaObj*>(object);
            if (!media || media->GetShareCount() < 1)
                archive.ThrowUnexpectedData();
            run.media = UT_SharePtr<AS_MediaObj>(media);
        }
    }
    ReadElementRecord(archive);
    // GetFirstExposedFrame and GetLastExposedFrame read the two ends of the vector, so it is
    // ordered by first; the stable sort keeps file order among equal firsts.
    std::stable_sort(runs.begin(), runs.end(),
                     [](const DD_MediaLinkSegment& a, const DD_MediaLinkSegment& b) { return a.first < b.first; });
    m_runs = std::move(runs);
}

// Base part first, then the runs; Save and the WithoutShared pair keep the same order.
void AS_MediaLinkLevelObj::Load(DB_Archive& archive)
{
    Base::Load(archive);
    LoadRuns(archive);
}

void AS_MediaLinkLevelObj::Save(DB_Archive& archive) const
{
    Base::Save(archive);
    SaveRuns(archive);
}

void AS_MediaLinkLevelObj::LoadWithoutShared(DB_Archive& archive)
{
    Base::LoadWithoutShared(archive);
    LoadRuns(archive);
}

void AS_MediaLinkLevelObj::SaveWithoutShared(DB_Archive& archive) const
{
    Base::SaveWithoutShared(archive);
    SaveRuns(archive);
}

// Gaps count: runs [10,20) and [30,35) give frames 10 to 34, a span of 25.
int32_t AS_MediaLinkLevelObj::GetExposedSpan() const
{
    return m_runs.empty() ? 0 : GetLastExposedFrame() - GetFirstExposedFrame() + 1;
}

// The range first..last is inclusive and a run's end exclusive: with a run [10,20), 20..25 is
// empty. Runs without media never count, and widening to int64 keeps a negative frame from being
// compared as unsigned.
bool AS_MediaLinkLevelObj::IsRangeEmpty(int32_t first, int32_t last) const
{
    for (const DD_MediaLinkSegment& run : m_runs)
        if (run.media && int64_t(last) >= run.first && int64_t(first) < run.end)
            return false;
    return true;
}

int32_t AS_MediaLinkLevelObj::GetFirstExposedFrame() const
{
    return m_runs.empty() ? 0 : static_cast<int32_t>(m_runs.front().first);
}

int32_t AS_MediaLinkLevelObj::GetLastExposedFrame() const
{
    return m_runs.empty() ? 0 : static_cast<int32_t>(m_runs.back().end) - 1;
}

// Tries frame, frame+1 and so on for count frames and returns a run holding the earliest of them;
// null when none does or count is not positive.
DD_MediaLinkSegment* AS_MediaLinkLevelObj::FindRunAt(int32_t frame, int32_t count)
{
    for (int32_t k = 0; k < count; ++k)
        for (DD_MediaLinkSegment& run : m_runs)
            if (run.Contains(int64_t(frame) + k))
                return &run;
    return nullptr;
}

// The run goes before the first one that starts later, so it lands after runs with an equal first
// and the order holds.
void AS_MediaLinkLevelObj::InsertRun(DD_MediaLinkSegment run)
{
    auto at = std::find_if(m_runs.begin(), m_runs.end(),
                           [&run](const DD_MediaLinkSegment& other) { return other.first > run.first; });
    m_runs.insert(at, std::move(run));
}

int32_t AS_MediaLinkLevelObj::LinkMedia(const UT_String& path, int32_t firstFrame, int32_t endFrame)
{
    return LinkMediaObject(new AS_MediaObj(path), firstFrame, endFrame);
}

// Returns the frames linked, or 0 for a negative or occupied first frame, a media without length,
// or a run clipped to nothing.
int32_t AS_MediaLinkLevelObj::LinkMediaObject(AS_MediaObj* made, int32_t firstFrame, int32_t endFrame)
{
    UT_SharePtr<AS_MediaObj> media(made);
    if (firstFrame < 0 || FindRunAt(firstFrame, 1))
        return 0;
    if (m_mediaManager) {
        // An equal media the manager already knows replaces the new one; only a media the manager
        // lacked is added to it.
        if (UT_SharePtr<AS_MediaObj> known = m_mediaManager->Find(*made))
            media = known;
    }
    const int32_t length = media->GetLength();
    if (length <= 0)
        return 0;
    if (m_mediaManager && media.Get() == made)
        m_mediaManager->Add(made);
    DD_MediaLinkSegment run;
    run.first = static_cast<uint32_t>(firstFrame);
    run.end = endFrame == -1 ? run.first + static_cast<uint32_t>(length) : static_cast<uint32_t>(endFrame);
    run.media = media;
    // The runs are ordered, so the first one starting at or after the new run bounds its end.
    // Example: first 10, length 48 and endFrame -1 give end 58; a run starting at 40 cuts it to
    // 40, and 30 is returned.
    for (const DD_MediaLinkSegment& next : m_runs)
        if (next.first >= run.first) {
            run.end = std::min(run.end, next.first);
            break;
        }
    // An endFrame at or before firstFrame, or a run starting right at firstFrame, leaves no
    // frames.
    if (run.end <= run.first)
        return 0;
    InsertRun(run);
    return static_cast<int32_t>(run.end - run.first);
}

// A run strictly holding the frame is split there, the second piece's offset advanced by the
// frames before the split; then every run starting at or after the frame, that piece included,
// moves later by count. Example: [10,20) with 5 frames inserted at 14 becomes [10,14) and [19,25)
// with offset 4.
void AS_MediaLinkLevelObj::ShiftRunsFrom(int32_t frame, int32_t count)
{
    const uint32_t at = static_cast<uint32_t>(frame);
    for (std::size_t i = 0; i < m_runs.size(); ++i) {
        DD_MediaLinkSegment& run = m_runs[i];
        if (run.first < at && at < run.end) {
            DD_MediaLinkSegment second = run;
            second.first = at;
            second.offset = run.offset + (at - run.first);
            run.end = at;
            m_runs.insert(m_runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, second);
            break;
        }
    }
    for (DD_MediaLinkSegment& run : m_runs)
        if (run.first >= at) {
            run.first += static_cast<uint32_t>(count);
            run.end += static_cast<uint32_t>(count);
        }
}

void AS_MediaLinkLevelObj::MoveRunsTo(int32_t frame)
{
    // Unsigned addition wraps, so moving earlier works too: from a first frame of 30 to 10, delta
    // is 2^32 - 20 and each addition takes 20 off.
    const uint32_t delta = static_cast<uint32_t>(frame - GetFirstExposedFrame());
    for (DD_MediaLinkSegment& run : m_runs) {
        run.first += delta;
        run.end += delta;
    }
}

// The base truncates the frame, then all runs move so the first starts there: 12.7 puts it at 12.
void AS_MediaLinkLevelObj::SetStartFrame(double frame)
{
    AS_BaseLevelElement::SetStartFrame(frame);
    MoveRunsTo(AS_BaseLevelElement::GetStartFrame());
}

// After a merge i stays put, so one run can take in several that follow it.
void AS_MediaLinkLevelObj::MergeRuns()
{
    for (std::size_t i = 0; i + 1 < m_runs.size();) {
        DD_MediaLinkSegment& a = m_runs[i];
        const DD_MediaLinkSegment& b = m_runs[i + 1];
        if (a.IsContinuedBy(b)) {
            a.MergeWith(b);
            m_runs.erase(m_runs.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        } else {
            ++i;
        }
    }
}

// Each run touching frame..frame+count, one starting right at frame+count included, shows its
// media from the start again: offset 0, end at first plus the media length, cut at the next run. A
// run without media ends up empty. Example: [10,15) with offset 3, length 48 and a next run at 40
// becomes [10,40). True when any run was reset.
bool AS_MediaLinkLevelObj::ResetRuns(int32_t frame, int32_t count)
{
    bool changed = false;
    for (std::size_t i = 0; i < m_runs.size(); ++i) {
        DD_MediaLinkSegment& run = m_runs[i];
        if (!(int64_t(run.end) > frame && int64_t(run.first) <= int64_t(frame) + count))
            continue;
        uint32_t end = run.first + static_cast<uint32_t>(run.media ? std::max(run.media->GetLength(), 0) : 0);
        if (i + 1 < m_runs.size())
            end = std::min(end, m_runs[i + 1].first);
        run.offset = 0;
        run.end = end;
        changed = true;
    }
    return changed;
}

// A run's first frame shows its name; later frames show the one-based media frame: first 10,
// offset 4 and frame 12 give "| 7".
bool AS_MediaLinkLevelObj::GetRunLabelAt(int32_t frame, UT_String& label)
{
    label.Empty();
    DD_MediaLinkSegment* run = FindRunAt(frame, 1);
    if (!run)
        return false;
    if (static_cast<uint32_t>(frame) == run->first)
        label = run->GetDisplayName();
    else
        label = UT_String::Formatted("| %d", static_cast<int>(run->offset + (frame - run->first) + 1));
    return true;
}

// Frames are shown one-based: a run [10,20) with offset 0 reads as frames 11 to 20, 10 long, from
// media frame 1.
UT_String AS_MediaLinkLevelObj::GetCellInfoAt(int32_t frame)
{
    DD_MediaLinkSegment* run = FindRunAt(frame, 1);
    if (!run)
        return UT_String();
    const UT_String location =
        run->media ? run->media->GetAbsolutePath() : UT_String::Localized("IDS_UNKNOWN_LOCATION");
    const UT_String length = run->media && run->media->IsLoaded()
                                 ? UT_String::Formatted("%i", static_cast<int>(run->media->GetLength()))
                                 : UT_String::Localized("IDS_MEDIA_NOT_LOADED_LEN");
    return UT_String::LocalizedFormatted("IDS_MEDIA_INFO", run->GetDisplayName().c_str(), location.c_str(),
                                         static_cast<int>(run->first + 1), static_cast<int>(run->end),
                                         static_cast<int>(run->end - run->first), static_cast<int>(run->offset + 1),
                                         length.c_str());
}

// Always shifts, splitting a run at the frame, whatever the two flags say.
void AS_MediaLinkLevelObj::InsertCells(int32_t frame, bool, int32_t count, bool) { ShiftRunsFrom(frame, count); }

// Cuts frames frame..frame+count-1 from every run and, unless keepGap, pulls later frames back by
// count. A run across the whole window is split, and its rest, inserted next, goes through the
// later branches on the next pass: [10,30) with 5 frames cut at 15 becomes [10,15) and [15,25)
// with offset 10.
void AS_MediaLinkLevelObj::DeleteCells(int32_t frame, int32_t count, bool keepGap)
{
    if (frame < 0 || count <= 0)
        return;
    const uint32_t from = static_cast<uint32_t>(frame);
    const uint32_t to = from + static_cast<uint32_t>(count);
    bool released = false;
    for (std::size_t i = 0; i < m_runs.size();) {
        DD_MediaLinkSegment& run = m_runs[i];
        if (run.first < from) {
            if (run.end > to) {
                DD_MediaLinkSegment rest = run;
                rest.first = to;
                rest.offset = run.offset + (to - run.first);
                run.end = from;
                m_runs.insert(m_runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, rest);
            } else if (run.end > from) {
                run.end = from;
            }
            ++i;
            continue;
        }
        // Only a run wholly inside the window is dropped, and only that calls for a purge.
        if (run.end <= to) {
            m_runs.erase(m_runs.begin() + static_cast<std::ptrdiff_t>(i));
            released = true;
            continue;
        }
        // A run starting inside the window loses its head; its offset advances by the frames cut.
        if (run.first < to) {
            run.offset += to - run.first;
            run.first = to;
        }
        if (!keepGap) {
            run.first -= static_cast<uint32_t>(count);
            run.end -= static_cast<uint32_t>(count);
        }
        ++i;
    }
    if (released)
        ReleaseUnusedMedia();
    MergeRuns();
}

// The clone is one more holder of the same shared data and takes the note and folder; runs and
// media manager come along only with cells.
AS_ClonableBase* AS_MediaLinkLevelObj::Clone(int32_t newLevelId, bool withCells)
{
    auto* clone = new AS_MediaLinkLevelObj(newLevelId, GetCommon());
    CopyNoteAndFolderTo(*clone);
    if (withCells)
        CopyRunsTo(*clone);
    return clone;
}

void AS_MediaLinkLevelObj::CopyRunsTo(AS_MediaLinkLevelObj& clone) const
{
    clone.m_runs = m_runs;
    clone.m_mediaManager = m_mediaManager;
}

void AS_MediaLinkLevelObj::DrawFrame(CGraphicOps& ops, int32_t frame)
{
    if (DD_MediaLinkSegment* run = FindRunAt(frame, 1))
        run->DrawFrame(ops, frame);
}

// The media box, truncated to integers; all zero when the frame shows nothing.
RECT AS_MediaLinkLevelObj::GetBoundsAt(int32_t frame)
{
    RECT bounds;
    SetRectEmpty(&bounds);
    UT_Box3 box;
    GetMediaBoundsAt(frame, box);
    if (box.isEmpty)
        return bounds;
    bounds.left = static_cast<int32_t>(box.min.x);
    bounds.top = static_cast<int32_t>(box.min.y);
    bounds.right = static_cast<int32_t>(box.max.x);
    bounds.bottom = static_cast<int32_t>(box.max.y);
    return bounds;
}

void AS_MediaLinkLevelObj::GetMediaBoundsAt(int32_t frame, UT_Box3& box) const
{
    box.SetEmpty();
    // The first run holding the frame; MapFrame turns the scene frame into the media's own frame.
    const auto run = std::find_if(m_runs.begin(), m_runs.end(),
                                  [frame](const DD_MediaLinkSegment& r) { return r.Contains(frame); });
    if (run == m_runs.end() || !run->media || frame < 0)
        return;
    run->media->GetFrameBox(static_cast<int32_t>(run->MapFrame(frame)), box);
}

// One record per sound id of each run's media, with that run's offset, first and end.
void AS_MediaLinkLevelObj::CollectSounds(std::vector<MMX_PlaybackRecord>& records) const
{
    for (const DD_MediaLinkSegment& run : m_runs) {
        if (!run.media)
            continue;
        std::vector<int32_t> ids;
        run.media->CollectSoundIds(ids);
        for (int32_t id : ids)
            records.emplace_back(id, run.offset, run.first, run.end);
    }
}

void AS_MediaLinkLevelObj::SetFrameRate(int32_t framesPerSecond)
{
    for (DD_MediaLinkSegment& run : m_runs)
        if (run.media)
            run.media->SetFrameRate(framesPerSecond);
}

// Note, then placement, in the order SaveDragData writes them after its header, which this does
// not read.
void AS_MediaLinkLevelObj::LoadDragData(DD_DragDataStore& store)
{
    AS_DopeSheetLevelObj::LoadDragData(store);
    AS_BaseLevelElement::LoadDragData(store);
}

void AS_MediaLinkLevelObj::SaveDragData(DD_DragDataStore& store) const
{
    DB_Archive& archive = store.GetArchive();
    AS_WriteLevelId(archive, GetLevelId());
    archive << GetName() << GetDisplayName();
    AS_DopeSheetLevelObj::SaveDragData(store);
    AS_BaseLevelElement::SaveDragData(store);
}

void AS_MediaLinkLevelObj::LoadDragDataWithHeader(DD_DragDataStore& store)
{
    DB_Archive& archive = store.GetArchive();
    int32_t id = 0;
    UT_String name, displayName;
    AS_ReadLevelId(archive, id);
    // The header is read only to get past it; this level keeps its own id and name.
    archive >> name >> displayName;
    LoadDragData(store);
}

DD_DragDataStore* AS_MediaLinkLevelObj::CreateDragData() const
{
    auto* store = new DD_DragDataStore();
    SaveDragData(*store);
    return store;
}

AS_MediaLinkLevelObj* AS_MediaLinkLevelObj::CreateFromDragData(DD_DragDataStore& store, int32_t levelId)
{
    DB_Archive& archive = store.GetArchive();
    int32_t id = 0;
    UT_String name, displayName;
    AS_ReadLevelId(archive, id);
    archive >> name >> displayName;
    // A levelId of -1 keeps the payload's id; the display name is dropped, and the unique_ptr
    // frees the level if loading throws.
    std::unique_ptr<AS_MediaLinkLevelObj> level(AS_CreateMediaLinkLevel(name, levelId == -1 ? id : levelId));
    level->LoadDragData(store);
    return level.release();
}

CPersistentObjBase* AS_MediaLinkLevelObj::CopyCells(int32_t frame, int32_t count)
{
    auto store = std::make_unique<DD_DragDataStore>();
    DB_Archive& archive = store->GetArchive();
    // The window starts at frame and spans count frames, negatives taken as 0.
    const auto windowStart = static_cast<uint32_t>(std::max(frame, 0));
    const auto windowCount = static_cast<uint32_t>(std::max(count, 0));
    // A run that ends where the window starts is carried too, empty.
    std::vector<const DD_MediaLinkSegment*> touched;
    for (const DD_MediaLinkSegment& run : m_runs)
        if (run.media && (run.Overlaps(windowStart, windowCount) || run.end == windowStart))
            touched.push_back(&run);
    archive << static_cast<uint32_t>(touched.size());
    for (const DD_MediaLinkSegment* run : touched) {
        // The whole media is written, not a shared reference, followed by the run relative to the
        // window start.
        run->media->Save(archive);
        run->SaveRelative(archive, windowStart, windowCount);
    }
    return store.release();
}

bool AS_MediaLinkLevelObj::PasteCells(int32_t frame, int32_t count, CPersistentObjBase* payload, bool,
                                      int32_t pasteMode, DD_SharedCellsBank*)
{
    auto* store = dynamic_cast<DD_DragDataStore*>(payload);
    if (!store || frame < 0)
        return false;
    // Reading starts over from the beginning of the payload.
    store->Rewind();
    DB_Archive& archive = store->GetArchive();
    // Mode 2 overwrites and moves nothing; every other mode first makes room by shifting runs from
    // frame by count.
    if (pasteMode != 2)
        ShiftRunsFrom(frame, count);
    uint32_t runs = 0;
    archive >> runs;
    archive.CheckCount(runs, kMediaLinkMinPayloadRun);
    for (uint32_t i = 0; i < runs; ++i) {
        // Each media is read fresh, then replaced by an equal one the manager knows or added to
        // it.
        UT_SharePtr<AS_MediaObj> media(new AS_MediaObj());
        media->Load(archive);
        if (m_mediaManager) {
            if (UT_SharePtr<AS_MediaObj> known = m_mediaManager->Find(*media))
                media = known;
            else
                m_mediaManager->Add(media.Get());
        }
        DD_MediaLinkSegment run;
        run.LoadRelative(media, static_cast<uint32_t>(frame), archive);
        InsertRun(run);
    }
    MergeRuns();
    // True whenever the payload was a store, even with no runs in it.
    return true;
}
