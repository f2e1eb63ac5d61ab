/*
 * Implements a sound level as a vector of sound elements kept sorted by first frame and free of
 * overlaps. Each element owns one sound id in the engine singleton and one use count on its file
 * spec. Every path that adds an element pairs AddUse with a later RemoveUse, whether in
 * RemoveElement, SetElements or ExchangeElements. Cell edits split elements at the edit's edges,
 * shift first and end frames, then merge neighbours that continue the same file. Copy and paste go
 * through a drag data store carrying rebased descriptions, mouth data and, once per path, the
 * file's bytes. Lip-sync detection is a process-wide callback.
 */
#include "Levels/AS_SoundLevel.h"

#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"
#include "FileUtils/UT_FileUtils.h"
#include "MMX_SoundBuffer.h"
#include "MMX_SoundEngine.h"
#include "Media/MMX_SoundFileSpec.h"
#include "Storage/DB_FileOps.h"
#include "Store/DD_DragDataStore.h"

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <set>
#include <unistd.h>

namespace {

// A sound file carried in a payload is read whole; larger ones travel empty.
constexpr std::size_t kSoundLevelMaxCarriedBytes = std::size_t{1} << 30;
// Least bytes of one payload element: two strings, the description, a bool
// and the byte count.
constexpr uint32_t kSoundLevelMinPayloadElement = 4 + 4 + 112 + 1 + 4;
// Least bytes of one stored element: name, description, flag count, the
// shape and text counts.
constexpr uint32_t kSoundLevelMinStoredElement = 4 + 112 + 4 + 4 + 4;

// The frame of a time, for comparing two times that should meet.
int64_t SoundLevelFrameOf(double seconds, double rate) { return static_cast<int64_t>(std::ceil(seconds * rate - 1e-6)); }

bool SoundLevelSameFormat(const MMX_SoundDescription& a, const MMX_SoundDescription& b)
{
    // Times and frames are zeroed on both copies, so only the rest of the description (repeats,
    // loop, entries, tail and the like) has to match.
    MMX_SoundDescription x = a, y = b;
    x.startTime = y.startTime = x.endTime = y.endTime = 0;
    x.firstFrame = y.firstFrame = x.endFrame = y.endFrame = 0;
    return x == y;
}

// The name of a carried file as a plain file name: the last component only.
UT_String SoundLevelBaseName(const UT_String& name)
{
    std::string text = name.str();
    // Both slash kinds count as separators, so a carried name cannot name a subfolder. An empty
    // name, "." or ".." gives "", which makes the caller write nothing.
    const std::size_t slash = text.find_last_of("/\\");
    if (slash != std::string::npos)
        text.erase(0, slash + 1);
    if (text.empty() || text == "." || text == "..")
        return UT_String();
    return UT_String(text);
}

// Writes carried bytes under the base name in a new private folder, never
// over an existing file. The path, or "" when it cannot be written.
UT_String SoundLevelWriteCarried(const UT_String& name, const std::string& bytes)
{
    const UT_String base = SoundLevelBaseName(name);
    if (base.IsEmpty())
        return UT_String();
    const UT_String folder = UT_MakeTempFolder();
    if (folder.IsEmpty())
        return UT_String();
    const UT_String path = UT_AddTrailingSlash(folder) + base;
    // O_EXCL and O_NOFOLLOW make the open fail rather than reuse an existing file or follow a link
    // at that path. The file is readable only by its owner.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return UT_String();
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A failed or zero-length write ends the loop. The length check below then deletes the
        // partial file and returns "".
        if (written <= 0)
            break;
        done += static_cast<std::size_t>(written);
    }
    ::close(fd);
    if (done != bytes.size()) {
        UT_DeleteFile(path);
        return UT_String();
    }
    return path;
}

void SoundLevelRemoveCarried(const UT_String& path)
{
    // The file is deleted first, so that rmdir can remove its now-empty private folder.
    UT_DeleteFile(path);
    ::rmdir(path.GetParentPath().c_str());
}

// There is one detector for all sound levels. With none set, detection calls do nothing.
AS_SoundLevel::LipSyncDetector gSoundLevelLipSyncDetector = nullptr;

} // namespace

AS_SoundLevel::AS_SoundLevel(int32_t levelId, AS_CommonSoundLevel* shared, double frameRate)
    : AS_ClonableLevel(levelId, kAS_SoundKind, shared), m_frameRate(frameRate)
{
}

AS_SoundLevel::~AS_SoundLevel()
{
    // Each element's sound leaves the engine together with the level.
    for (const AS_SoundElement& element : m_elements)
        MMX_SoundEngine::GetInstance().RemoveSound(element.GetSoundId());
}

AS_SoundLevel* AS_CreateSoundLevel(const UT_String& name, int32_t levelId, double frameRate)
{
    // This call creates the engine singleton, if it does not exist yet, before a level can add
    // sounds to it.
    MMX_SoundEngine::GetInstance();
    return new AS_SoundLevel(levelId, new AS_CommonSoundLevel(name), frameRate);
}

uint32_t AS_SoundLevel::Fps() const
{
    // The rate is truncated, so 29.97 gives 29. Zero, negative, huge or NaN rates give 0, and
    // callers must test for 0 before dividing.
    return m_frameRate > 0 && m_frameRate < 1e6 ? static_cast<uint32_t>(m_frameRate) : 0;
}

UT_String AS_SoundLevel::GetSoundFolder() const
{
    const UT_String folder = GetFolderPath();
    return folder.IsEmpty() ? UT_String() : UT_AddTrailingSlash(folder) + "Sound/";
}

std::size_t AS_SoundLevel::IndexOf(const AS_SoundElement& element) const
{
    // This is valid only for a reference into m_elements, and only until the vector changes.
    return static_cast<std::size_t>(&element - m_elements.data());
}

void AS_SoundLevel::Load(DB_Archive& archive)
{
    AS_ClonableLevel::Load(archive);
    // The current sounds are dropped before reading. A failed load therefore leaves the level
    // empty.
    for (const AS_SoundElement& element : m_elements)
        MMX_SoundEngine::GetInstance().RemoveSound(element.GetSoundId());
    m_elements.clear();
    int32_t count = 0;
    archive >> count;
    // Each stored element takes at least 128 bytes, so a count larger than the data is rejected
    // before anything is reserved.
    archive.CheckCount(count, kSoundLevelMinStoredElement);
    std::vector<AS_SoundElement> read;
    read.reserve(static_cast<std::size_t>(count));
    try {
        for (int32_t i = 0; i < count; ++i) {
            // The element must have the level's rate before Load, because Load registers its sound
            // with that rate.
            read.emplace_back(static_cast<int32_t>(Fps()));
            read.back().Load(archive);
        }
    } catch (...) {
        // On any throw, the sounds already registered by the read elements are removed from the
        // engine before the exception continues.
        for (const AS_SoundElement& element : read)
            MMX_SoundEngine::GetInstance().RemoveSound(element.GetSoundId());
        throw;
    }
    // Elements are sorted by first frame. stable_sort keeps the stored order among equal starts,
    // so the overlap test below drops the later one.
    std::stable_sort(read.begin(), read.end(), [](const AS_SoundElement& a, const AS_SoundElement& b) {
        return a.GetFirstFrame() < b.GetFirstFrame();
    });
    m_lostSoundsOnLoad = false;
    for (AS_SoundElement& element : read) {
        UT_CountedPtr<MMX_SoundFileSpec> spec = element.GetSoundShared();
        // Overlapping elements are damaged data: the later one goes.
        const bool overlaps = !m_elements.empty() && element.GetFirstFrame() < m_elements.back().GetEndFrame();
        // An element whose file is not a file spec, or which starts before the last kept element
        // ends, loses its sound. The loss is reported through m_lostSoundsOnLoad.
        if (!spec.Get() || overlaps) {
            MMX_SoundEngine::GetInstance().RemoveSound(element.GetSoundId());
            m_lostSoundsOnLoad = true;
            continue;
        }
        // This is the one use each kept element holds, released by RemoveElement or SetElements.
        spec->AddUse();
        m_elements.push_back(std::move(element));
    }
}

void AS_SoundLevel::Save(DB_Archive& archive) const
{
    AS_ClonableLevel::Save(archive);
    archive << static_cast<int32_t>(m_elements.size());
    for (const AS_SoundElement& element : m_elements)
        element.Save(archive);
}

// Only marked elements count here. The result is false when either frame a or frame b lies inside
// a marked element's [first, end).
bool AS_SoundLevel::IsFreeAt(int32_t a, int32_t b) const
{
    for (const AS_SoundElement& element : m_elements) {
        MMX_SoundDescription description;
        if (!element.GetDescription(description) || !description.IsMarked())
            continue;
        for (int32_t frame : {a, b})
            if (frame >= element.GetFirstFrame() && frame < element.GetEndFrame())
                return false;
    }
    return true;
}

bool AS_SoundLevel::IsRangeEmpty(int32_t first, int32_t last) const
{
    // last is inclusive and end is exclusive. For an element on frames 10–19 (end 20), the range
    // 19..25 is not empty but 20..25 is.
    for (const AS_SoundElement& element : m_elements)
        if (element.GetFirstFrame() <= last && element.GetEndFrame() > first)
            return false;
    return true;
}

int32_t AS_SoundLevel::GetFirstExposedFrame() const
{
    return m_elements.empty() ? 0 : m_elements.front().GetFirstFrame();
}

int32_t AS_SoundLevel::GetLastExposedFrame() const
{
    // This relies on the sort and the absence of overlaps: the last element also ends last. The
    // result is 0 for an empty level.
    return m_elements.empty() ? 0 : m_elements.back().GetEndFrame() - 1;
}

AS_SoundElement* AS_SoundLevel::FindElementAt(int32_t frame)
{
    // A linear scan over half-open [first, end). Since elements do not overlap, at most one
    // element matches.
    for (AS_SoundElement& element : m_elements)
        if (frame >= element.GetFirstFrame() && frame < element.GetEndFrame())
            return &element;
    return nullptr;
}

bool AS_SoundLevel::GetElementFrames(int32_t frame, int32_t& first, int32_t& last)
{
    AS_SoundElement* element = FindElementAt(frame);
    if (!element)
        return false;
    first = element->GetFirstFrame();
    // The returned last frame is inclusive.
    last = element->GetEndFrame() - 1;
    return true;
}

int32_t AS_SoundLevel::GetElementStartAt(int32_t frame)
{
    AS_SoundElement* element = FindElementAt(frame);
    return element ? element->GetFirstFrame() : -1;
}

UT_CountedPtr<MMX_SoundFileSpec> AS_SoundLevel::GetSoundAt(int32_t frame)
{
    AS_SoundElement* element = FindElementAt(frame);
    return element ? element->GetSoundShared() : UT_CountedPtr<MMX_SoundFileSpec>();
}

MMX_SoundBuffer* AS_SoundLevel::GetSoundObjectAt(int32_t frame)
{
    AS_SoundElement* element = FindElementAt(frame);
    return element ? element->GetSound() : nullptr;
}

UT_String AS_SoundLevel::GetSoundName(int32_t frame)
{
    AS_SoundElement* element = FindElementAt(frame);
    return element ? element->GetName() : UT_String();
}

bool AS_SoundLevel::GetSoundDescriptionAt(int32_t frame, MMX_SoundDescription& description)
{
    AS_SoundElement* element = FindElementAt(frame);
    return element && element->GetDescription(description);
}

bool AS_SoundLevel::SetSoundDescriptionAt(int32_t frame, const MMX_SoundDescription& description)
{
    AS_SoundElement* element = FindElementAt(frame);
    return element && element->SetDescription(description);
}

UT_String AS_SoundLevel::GetCellLabel(int32_t frame)
{
    AS_SoundElement* element = FindElementAt(frame);
    return element ? element->GetCellLabel(frame, static_cast<int32_t>(Fps())) : UT_String();
}

bool AS_SoundLevel::SetFadePoints(int32_t frame, MMX_SoundDescription& description, int32_t fadeInFrame,
                                  int32_t fadeOutFrame)
{
    AS_SoundElement* element = FindElementAt(frame);
    MMX_SoundBuffer* sound = element ? element->GetSound() : nullptr;
    if (!sound || !(m_frameRate > 0))
        return false;
    double fadeIn = -1, fadeOut = -1;
    sound->GetFades(fadeIn, fadeOut);
    const int32_t first = element->GetFirstFrame();
    // Frame offsets are converted to times from the element's first frame, using the caller's
    // start time. For example, at 24 fps with first frame 10 and start 1.0, fade frame 22 gives
    // 1.5 s.
    auto timeOf = [&](int32_t at) { return description.startTime + (int64_t(at) - first) / m_frameRate; };
    // A negative frame keeps the fade the sound already has.
    if (fadeInFrame >= 0)
        fadeIn = timeOf(fadeInFrame);
    if (fadeOutFrame >= 0)
        fadeOut = timeOf(fadeOutFrame);
    return sound->SetFades(fadeIn, fadeOut, &description) == 0;
}

AS_SoundElement* AS_SoundLevel::Insert(AS_SoundElement element)
{
    // The element goes in before the first later start, so it lands after equal starts and the
    // sort holds. The returned pointer is invalidated by the next insertion or removal.
    auto at = std::find_if(m_elements.begin(), m_elements.end(), [&element](const AS_SoundElement& other) {
        return other.GetFirstFrame() > element.GetFirstFrame();
    });
    return &*m_elements.insert(at, std::move(element));
}

int32_t AS_SoundLevel::ImportSound(const UT_String& path, int32_t frame)
{
    // A negative frame, or one already covered by an element, imports nothing.
    if (frame < 0 || FindElementAt(frame))
        return 0;
    UT_CountedPtr<MMX_SoundFileSpec> spec = MMX_SoundFileSpec::GetSpecForFile(path, GetSoundFolder());
    if (!spec.Get())
        return 0;
    MMX_SoundEngine& engine = MMX_SoundEngine::GetInstance();
    // The sound is registered without a description, so its own format supplies the length before
    // it is moved.
    const int32_t id = engine.AddSound(UT_CountedPtr<MMX_SoundSource>(spec.Get()), m_frameRate, nullptr, 0);
    MMX_SoundBuffer* sound = engine.FindSound(id);
    if (!sound)
        return 0;
    MMX_SoundDescription description;
    sound->GetFormat(description);
    // Only the length in frames is kept. The sound is placed to start at the given frame.
    const uint32_t length = description.endFrame - description.firstFrame;
    description.firstFrame = static_cast<uint32_t>(frame);
    description.endFrame = description.firstFrame + length;
    // Because elements are sorted, the first later element starting within the new span is the
    // nearest one, and it clips the end. For example, with length 48 at frame 10 and the next
    // element at 40, the end becomes 40 and 30 is returned.
    for (const AS_SoundElement& other : m_elements)
        if (other.GetFirstFrame() > frame && static_cast<uint32_t>(other.GetFirstFrame()) <= description.endFrame) {
            description.endFrame = static_cast<uint32_t>(other.GetFirstFrame());
            break;
        }
    description.SetFrameRate(Fps());
    sound->SetFormat(description);
    spec->AddUse();
    AS_SoundElement* element = Insert(AS_SoundElement(id, static_cast<int32_t>(Fps())));
    return element->GetEndFrame() - element->GetFirstFrame();
}

AS_SoundElement* AS_SoundLevel::ImportSoundWithDescription(const UT_String& path,
                                                           const MMX_SoundDescription& description)
{
    // The frames must fit int32 for the element's accessors. Only the first frame is tested for an
    // existing element.
    if (description.firstFrame > INT32_MAX || description.endFrame > INT32_MAX ||
        FindElementAt(static_cast<int32_t>(description.firstFrame)))
        return nullptr;
    UT_CountedPtr<MMX_SoundFileSpec> spec = MMX_SoundFileSpec::GetSpecForFile(path, GetSoundFolder());
    if (!spec.Get())
        return nullptr;
    const int32_t id = MMX_SoundEngine::GetInstance().AddSound(UT_CountedPtr<MMX_SoundSource>(spec.Get()),
                                                               m_frameRate, &description, 0);
    // A negative id means the engine refused the sound, and no use is taken.
    if (id < 0)
        return nullptr;
    spec->AddUse();
    return Insert(AS_SoundElement(id, static_cast<int32_t>(Fps())));
}

void AS_SoundLevel::SetFrameRate(int32_t fps)
{
    m_frameRate = fps;
    for (AS_SoundElement& element : m_elements) {
        element.SetFrameRate(fps);
        MMX_SoundDescription description;
        if (element.GetDescription(description)) {
            // This goes through SetDescription, so an element with mouth shapes is marked as not
            // current. A negative rate is stored as 0.
            description.SetFrameRate(static_cast<uint32_t>(std::max(fps, 0)));
            element.SetDescription(description);
        }
    }
}

void AS_SoundLevel::ShiftElement(AS_SoundElement& element, int32_t delta)
{
    MMX_SoundDescription description;
    if (!element.GetDescription(description))
        return;
    // The signed delta is added as unsigned and wraps modulo 2^32. For example, first frame 10
    // with delta -3 becomes 7. The start time stays the same, so the mouth data does not move.
    description.firstFrame += static_cast<uint32_t>(delta);
    description.endFrame += static_cast<uint32_t>(delta);
    element.SetDescription(description);
}

void AS_SoundLevel::ShiftElements(int32_t from, int32_t to, int32_t delta)
{
    auto inRange = [from, to](const AS_SoundElement& element) {
        return element.GetFirstFrame() >= from && element.GetFirstFrame() <= to;
    };
    // Later moves run from the back and earlier moves from the front. With this order no
    // intermediate step has two elements overlapping. Elements are not re-sorted afterwards.
    if (delta >= 1) {
        for (auto it = m_elements.rbegin(); it != m_elements.rend(); ++it)
            if (inRange(*it))
                ShiftElement(*it, delta);
    } else {
        for (AS_SoundElement& element : m_elements)
            if (inRange(element))
                ShiftElement(element, delta);
    }
}

void AS_SoundLevel::TrimElementAt(int32_t inFrame, int32_t outFrame, double baseTime)
{
    // The integer rate is used. A rate that truncates to 0 does nothing.
    const double fps = Fps();
    if (fps <= 0)
        return;
    AS_SoundElement* element = inFrame >= 0 ? FindElementAt(inFrame) : nullptr;
    if (element && element->GetSound()) {
        MMX_SoundBuffer* sound = element->GetSound();
        sound->Stop();
        double in = -1, out = -1;
        sound->GetInOutPoints(in, out);
        // The in point is the end of inFrame in file time. For example, at 24 fps with first frame
        // 10, inFrame 15 and base 0, it is 0.25 s. If this reaches the out point, the out point
        // moves one frame past it.
        const double newIn = (inFrame - element->GetFirstFrame() + 1) / fps + baseTime;
        if (newIn >= out && out > 0) {
            out = newIn + 1 / fps;
            if (out <= 0)
                out = -1;
        }
        sound->SetPlayRange(newIn, out);
    }
    element = outFrame > -1 ? FindElementAt(outFrame) : nullptr;
    if (element && element->GetSound()) {
        MMX_SoundBuffer* sound = element->GetSound();
        sound->Stop();
        double in = -1, out = -1;
        sound->GetInOutPoints(in, out);
        // The out point is the start of outFrame. If the in point would be at or past it, the in
        // point moves one frame earlier, or is cleared (-1) when that time is not positive.
        const double newOut = (outFrame - element->GetFirstFrame()) / fps + baseTime;
        if (newOut <= in && in > 0) {
            in = newOut - 1 / fps;
            if (in <= 0)
                in = -1;
        }
        sound->SetPlayRange(in, newOut);
    }
}

void AS_SoundLevel::ReleaseSounds()
{
    // Sounds are only stopped. Elements and their ids stay.
    for (AS_SoundElement& element : m_elements)
        if (MMX_SoundBuffer* sound = element.GetSound())
            sound->Stop();
}

void AS_SoundLevel::PlayElementAt(int32_t frame, int32_t lastFrame)
{
    AS_SoundElement* element = FindElementAt(frame);
    MMX_SoundBuffer* sound = element ? element->GetSound() : nullptr;
    if (!sound || !(m_frameRate > 0))
        return;
    // The offset is measured into the element. For example, at 24 fps with first frame 10, playing
    // frames 22–33 starts at 0.5 s for 0.5 s. A negative lastFrame passes a duration of 0, and a
    // lastFrame before frame plays nothing.
    const double from = (frame - element->GetFirstFrame()) / m_frameRate;
    const double duration = lastFrame < 0 ? 0 : (int64_t(lastFrame) - frame + 1) / m_frameRate;
    if (lastFrame >= 0 && duration <= 0)
        return;
    sound->Play(from, duration);
}

void AS_SoundLevel::GetWaveformPeaks(int32_t firstFrame, int32_t lastFrame, int32_t columns, uint8_t* out)
{
    if (!out || columns <= 0 || lastFrame < firstFrame)
        return;
    // Frame k covers columns [k·columns/frames, (k+1)·columns/frames). For example, with 4 frames
    // and 10 columns the spans are 0–2, 2–5, 5–7 and 7–10. out must hold columns bytes, and int64
    // keeps the products from overflowing.
    const int64_t frames = int64_t(lastFrame) - firstFrame + 1;
    for (int64_t k = 0; k < frames; ++k) {
        const auto column = static_cast<int32_t>(k * columns / frames);
        const auto nextColumn = static_cast<int32_t>((k + 1) * columns / frames);
        int32_t soundId = -1;
        double start = 0, end = 0, clippedEnd = 0;
        // A frame that gets no column (more frames than columns), or one outside every element,
        // leaves its bytes unchanged.
        if (nextColumn <= column ||
            !GetFrameTimeRange(static_cast<int32_t>(firstFrame + k), soundId, start, end, clippedEnd))
            continue;
        if (MMX_SoundBuffer* sound = MMX_SoundEngine::GetInstance().FindSound(soundId))
            sound->GetWavePeaks(start, clippedEnd, nextColumn - column, out + column);
    }
}

void AS_SoundLevel::SplitElementAt(AS_SoundElement& element, int32_t frame)
{
    const int32_t first = element.GetFirstFrame();
    // Splitting happens only strictly inside the element. A split at its first frame, or at or
    // past its end, does nothing.
    if (frame <= first || frame >= element.GetEndFrame() || Fps() == 0)
        return;
    MMX_SoundDescription description;
    if (!element.GetDescription(description))
        return;
    element.GetSound()->Stop();
    AS_SoundElement copy = element.CopyWithNewSound();
    if (!copy.GetSound())
        return;
    // The new copy holds its own use of the same file.
    if (UT_CountedPtr<MMX_SoundFileSpec> spec = copy.GetSoundShared(); spec.Get())
        spec->AddUse();
    // The cut is the file time at the split frame. For example, at 24 fps with first frame 10 and
    // start 0, a split at frame 22 cuts at 0.5 s.
    const double cut = description.startTime + static_cast<double>(frame - first) / Fps();
    MMX_SoundDescription head = description, tail = description;
    head.endFrame = static_cast<uint32_t>(frame);
    head.endTime = cut;
    tail.firstFrame = static_cast<uint32_t>(frame);
    tail.startTime = cut;
    element.SetDescription(head);
    // The tail's later start makes SetDescription drop its leading mouth entries, so the copied
    // lip-sync stays aligned with the frames. The head keeps its entries from its first frame.
    copy.SetDescription(tail);
    // The index is taken before the insert, because the insert invalidates both the element
    // reference and the pointer arithmetic in IndexOf.
    const std::size_t index = IndexOf(element);
    m_elements.insert(m_elements.begin() + static_cast<std::ptrdiff_t>(index) + 1, std::move(copy));
}

void AS_SoundLevel::MergeAdjacentElements()
{
    for (std::size_t i = 0; i + 1 < m_elements.size();) {
        AS_SoundElement& a = m_elements[i];
        AS_SoundElement& b = m_elements[i + 1];
        MMX_SoundDescription da, db;
        // Neighbours join only when they touch in frames, name the same file, have the same
        // format, and meet at the same file frame (the end time of one and the start time of the
        // next map to one frame). A split whose middle was deleted therefore does not rejoin.
        const bool joins = a.GetDescription(da) && b.GetDescription(db) && da.endFrame == db.firstFrame &&
                           a.GetName() == b.GetName() && SoundLevelSameFormat(da, db) &&
                           SoundLevelFrameOf(da.endTime, m_frameRate) == SoundLevelFrameOf(db.startTime, m_frameRate);
        if (!joins) {
            ++i;
            continue;
        }
        a.GetSound()->Stop();
        b.GetSound()->Stop();
        da.endFrame = db.endFrame;
        da.endTime = db.endTime;
        a.SetDescription(da);
        // The later element's mouth data is written onto the joined element at the later element's
        // frames, without invalidating it.
        for (std::size_t k = 0; k < b.GetShapes().size(); ++k) {
            const int32_t frame = static_cast<int32_t>(db.firstFrame + k);
            a.SetMouthShape(frame, b.GetShapes()[k], false);
            if (k < b.GetTexts().size())
                a.SetFrameText(frame, UT_String(b.GetTexts()[k]));
        }
        // i does not advance, so the grown element is tried against its new neighbour too.
        RemoveElement(b);
    }
}

void AS_SoundLevel::DeleteRange(int32_t frame, int32_t count)
{
    if (count <= 0)
        return;
    // Splitting at both edges leaves only whole elements inside the range. For example, an element
    // on 10..58 with a delete of 20 and count 10 becomes 10..20, 20..30 and 30..58, and 20..30 is
    // removed.
    if (AS_SoundElement* element = FindElementAt(frame))
        SplitElementAt(*element, frame);
    if (AS_SoundElement* element = FindElementAt(frame + count))
        SplitElementAt(*element, frame + count);
    for (std::size_t i = 0; i < m_elements.size();) {
        const int32_t first = m_elements[i].GetFirstFrame();
        // Only elements starting inside the range go. The gap stays, and DeleteCells closes it.
        if (first >= frame && first < frame + count)
            RemoveElement(m_elements[i]);
        else
            ++i;
    }
}

void AS_SoundLevel::RemoveElement(AS_SoundElement& element)
{
    if (MMX_SoundBuffer* sound = element.GetSound())
        sound->Stop();
    // Each removal releases the file use, the engine sound and the vector slot. After this the
    // reference is invalid.
    if (UT_CountedPtr<MMX_SoundFileSpec> spec = element.GetSoundShared(); spec.Get())
        spec->RemoveUse();
    MMX_SoundEngine::GetInstance().RemoveSound(element.GetSoundId());
    m_elements.erase(m_elements.begin() + static_cast<std::ptrdiff_t>(IndexOf(element)));
}

void AS_SoundLevel::RemoveElementAt(int32_t frame)
{
    if (AS_SoundElement* element = FindElementAt(frame))
        RemoveElement(*element);
}

void AS_SoundLevel::SetElements(std::vector<AS_SoundElement> elements)
{
    // A sound that the new list names again stays: a snapshot of plain
    // copies would otherwise come back without its sounds.
    std::set<int32_t> kept;
    for (const AS_SoundElement& element : elements)
        kept.insert(element.GetSoundId());
    // Every old element gives back its use, and every new one takes one. Only ids absent from the
    // new list leave the engine.
    for (AS_SoundElement& element : m_elements) {
        if (UT_CountedPtr<MMX_SoundFileSpec> spec = element.GetSoundShared(); spec.Get())
            spec->RemoveUse();
        if (!kept.count(element.GetSoundId()))
            MMX_SoundEngine::GetInstance().RemoveSound(element.GetSoundId());
    }
    m_elements = std::move(elements);
    for (AS_SoundElement& element : m_elements)
        if (UT_CountedPtr<MMX_SoundFileSpec> spec = element.GetSoundShared(); spec.Get())
            spec->AddUse();
}

std::vector<AS_SoundElement> AS_SoundLevel::ExchangeElements(std::vector<AS_SoundElement> elements)
{
    // No sound leaves the engine here. The caller receives the old list together with the
    // ownership of its ids.
    for (AS_SoundElement& element : m_elements)
        if (UT_CountedPtr<MMX_SoundFileSpec> spec = element.GetSoundShared(); spec.Get())
            spec->RemoveUse();
    std::swap(m_elements, elements);
    for (AS_SoundElement& element : m_elements)
        if (UT_CountedPtr<MMX_SoundFileSpec> spec = element.GetSoundShared(); spec.Get())
            spec->AddUse();
    return elements;
}

void AS_SoundLevel::GetSoundIds(std::vector<int32_t>& ids) const
{
    ids.clear();
    for (const AS_SoundElement& element : m_elements)
        ids.push_back(element.GetSoundId());
}

bool AS_SoundLevel::GetFrameTimeRange(int32_t frame, int32_t& soundId, double& start, double& end,
                                      double& clippedEnd)
{
    AS_SoundElement* element = FindElementAt(frame);
    MMX_SoundDescription description;
    if (!element || !element->GetDescription(description) || !(m_frameRate > 0))
        return false;
    soundId = element->GetSoundId();
    // For example, at 24 fps with first frame 10 and start 1.0, frame 16 spans 1.25 to 1.2917 s.
    // clippedEnd stops at the description's end time.
    start = description.startTime + (frame - element->GetFirstFrame()) / m_frameRate;
    end = start + 1 / m_frameRate;
    clippedEnd = std::min(end, description.endTime);
    return true;
}

void AS_SoundLevel::InsertCells(int32_t frame, bool, int32_t count, bool)
{
    // The part from the inserted frame on becomes its own element, so that it moves while the head
    // stays.
    if (AS_SoundElement* element = FindElementAt(frame))
        SplitElementAt(*element, frame);
    ShiftElements(frame, GetLastExposedFrame(), count);
}

void AS_SoundLevel::DeleteCells(int32_t frame, int32_t count, bool keepGap)
{
    DeleteRange(frame, count);
    if (!keepGap) {
        // Unless the gap is kept, later elements move back by count, and neighbours that now
        // continue each other are merged.
        ShiftElements(frame, GetLastExposedFrame(), -count);
        MergeAdjacentElements();
    }
}

AS_ClonableBase* AS_SoundLevel::Clone(int32_t newLevelId, bool withCells)
{
    // The clone shares the common data. With cells, each element plays on a duplicate sound, and a
    // copy without a file spec is left out.
    auto* clone = new AS_SoundLevel(newLevelId, GetCommon(), m_frameRate);
    CopyNoteAndFolderTo(*clone);
    if (withCells) {
        for (const AS_SoundElement& element : m_elements) {
            AS_SoundElement copy = element.CopyWithNewSound();
            if (UT_CountedPtr<MMX_SoundFileSpec> spec = copy.GetSoundShared(); spec.Get()) {
                spec->AddUse();
                clone->m_elements.push_back(std::move(copy));
            }
        }
    }
    return clone;
}

void AS_SoundLevel::SaveDragData(DD_DragDataStore& store) const
{
    DB_Archive& archive = store.GetArchive();
    AS_WriteLevelId(archive, GetLevelId());
    // The header is the level id, name, display name and rate. The two readers below must consume
    // it in this order.
    archive << GetName() << GetDisplayName() << m_frameRate;
    AS_DopeSheetLevelObj::SaveDragData(store);
}

void AS_SoundLevel::LoadDragDataWithHeader(DD_DragDataStore& store)
{
    DB_Archive& archive = store.GetArchive();
    int32_t id = 0;
    UT_String name, displayName;
    double rate = 0;
    AS_ReadLevelId(archive, id);
    // The header is read and discarded only so that the base data that follows is read from the
    // right position.
    archive >> name >> displayName >> rate;
    LoadDragData(store);
}

DD_DragDataStore* AS_SoundLevel::CreateDragData() const
{
    auto* store = new DD_DragDataStore();
    SaveDragData(*store);
    return store;
}

AS_SoundLevel* AS_SoundLevel::CreateFromDragData(DD_DragDataStore& store, int32_t levelId, double frameRate)
{
    DB_Archive& archive = store.GetArchive();
    int32_t id = 0;
    UT_String name, displayName;
    double rate = 0;
    AS_ReadLevelId(archive, id);
    archive >> name >> displayName >> rate;
    // The stored id is used when levelId is -1. The unique_ptr frees the level if LoadDragData
    // throws.
    std::unique_ptr<AS_SoundLevel> level(AS_CreateSoundLevel(name, levelId == -1 ? id : levelId, frameRate));
    level->LoadDragData(store);
    return level.release();
}

CPersistentObjBase* AS_SoundLevel::CopyCells(int32_t frame, int32_t count)
{
    auto store = std::make_unique<DD_DragDataStore>();
    DB_Archive& archive = store->GetArchive();
    std::vector<const AS_SoundElement*> carried;
    for (const AS_SoundElement& element : m_elements) {
        MMX_SoundDescription description;
        // Carried elements are the unmarked ones that overlap [frame, frame + count).
        if (element.GetFirstFrame() < frame + count && element.GetEndFrame() > frame &&
            element.GetDescription(description) && !description.IsMarked())
            carried.push_back(&element);
    }
    archive << static_cast<uint32_t>(carried.size());
    std::set<std::string> pathsCarried;
    // A rate of 0 is replaced by 1 to avoid dividing by zero when rebasing.
    const double fps = Fps() > 0 ? Fps() : 1;
    for (const AS_SoundElement* element : carried) {
        MMX_SoundDescription description;
        element->GetDescription(description);
        const int32_t first = element->GetFirstFrame();
        const int32_t end = element->GetEndFrame();
        // The description is rebased to the copied range. For example, at 24 fps, copying from
        // frame 20 with count 10 out of an element on 10..58 with start 0 gives start 10/24,
        // frames 0..10 and end time 20/24.
        if (first < frame) {
            description.startTime += (frame - first) / fps;
            description.firstFrame = 0;
        } else {
            description.firstFrame = static_cast<uint32_t>(first - frame);
        }
        if (end > frame + count) {
            description.endFrame = static_cast<uint32_t>(count);
            description.endTime = description.startTime + count / fps;
        } else {
            description.endFrame = static_cast<uint32_t>(end - frame);
        }
        UT_CountedPtr<MMX_SoundFileSpec> spec = element->GetSoundShared();
        const UT_String path = spec.Get() ? spec->GetSoundPath() : UT_String();
        archive << element->GetName() << path;
        AS_SoundElement::SaveDescription(archive, description);
        const bool hasMouth = element->HasMouthShapes();
        archive << hasMouth;
        if (hasMouth) {
            archive << element->IsLipSyncCurrent() << element->GetSecondFlag();
            // One shape and text pair is written per overlapped frame. This equals endFrame −
            // firstFrame, which is the count PasteCells reads.
            for (int32_t f = std::max(first, frame); f < std::min(end, frame + count); ++f) {
                int32_t shape = 0;
                UT_String text;
                element->GetFrameData(f, shape, text);
                archive << shape << text;
            }
        }
        std::optional<std::string> bytes;
        // Bytes go with the first element of each path only. Later elements of the same file carry
        // size 0.
        if (pathsCarried.insert(path.str()).second)
            bytes = DB_GetFileOps().ReadFile(path.str(), kSoundLevelMaxCarriedBytes);
        const uint32_t size = bytes ? static_cast<uint32_t>(bytes->size()) : 0;
        archive << size;
        if (size)
            archive.WriteBytes(bytes->data(), size);
    }
    return store.release();
}

bool AS_SoundLevel::PasteCells(int32_t frame, int32_t count, CPersistentObjBase* payload, bool, int32_t pasteMode,
                               DD_SharedCellsBank*)
{
    auto* store = dynamic_cast<DD_DragDataStore*>(payload);
    if (!store || frame < 0)
        return false;
    // Rewinding lets the same payload be pasted more than once.
    store->Rewind();
    DB_Archive& archive = store->GetArchive();
    if (AS_SoundElement* element = FindElementAt(frame))
        SplitElementAt(*element, frame);
    // Paste mode 1 opens room by moving later elements back by count. Other modes paste over the
    // existing frames.
    if (pasteMode == 1)
        ShiftElements(frame, GetLastExposedFrame(), count);
    uint32_t elements = 0;
    archive >> elements;
    archive.CheckCount(elements, kSoundLevelMinPayloadElement);
    bool pasted = false;
    for (uint32_t i = 0; i < elements; ++i) {
        UT_String name, path;
        MMX_SoundDescription description;
        archive >> name >> path;
        AS_SoundElement::LoadDescription(archive, description);
        // The end must not precede the first frame, and both must stay within int32 once shifted
        // by frame.
        if (description.endFrame < description.firstFrame || description.endFrame > INT32_MAX - uint32_t(frame))
            archive.ThrowUnexpectedData();
        bool hasMouth = false, complete = false, flag = false;
        std::vector<std::pair<int32_t, std::string>> mouth;
        archive >> hasMouth;
        if (hasMouth) {
            archive >> complete >> flag;
            const uint32_t frames = description.endFrame - description.firstFrame;
            // Each mouth frame takes at least 8 bytes in the payload.
            archive.CheckCount(frames, 8);
            mouth.resize(frames);
            for (auto& [shape, text] : mouth)
                archive >> shape >> text;
        }
        uint32_t size = 0;
        archive >> size;
        archive.CheckCount(size, 1);
        std::string bytes(size, '\0');
        if (size)
            archive.ReadBytes(bytes.data(), size);

        UT_String importPath = path;
        UT_String written;
        // A file name already in use is imported by name. Otherwise the carried bytes are written
        // to a private file, or, failing that, the stored path is used.
        if (MMX_SoundFileSpec::IsNameInUse(name))
            importPath = name;
        else if (size)
            importPath = written = SoundLevelWriteCarried(name, bytes);
        description.firstFrame += static_cast<uint32_t>(frame);
        description.endFrame += static_cast<uint32_t>(frame);
        AS_SoundElement* element =
            importPath.IsEmpty() ? nullptr : ImportSoundWithDescription(importPath, description);
        // The private copy is removed right after the import attempt, whether or not it succeeded.
        if (!written.IsEmpty())
            SoundLevelRemoveCarried(written);
        // A failed import, such as a first frame already covered, skips only this element.
        if (!element)
            continue;
        pasted = true;
        // The mouth data is restored with its carried flag. The per-frame writes do not invalidate
        // it, and frames outside the element's range are ignored.
        element->ResetLipSync(complete);
        element->SetSecondFlag(flag);
        for (std::size_t k = 0; k < mouth.size(); ++k) {
            element->SetMouthShape(static_cast<int32_t>(description.firstFrame + k), mouth[k].first, false);
            element->SetFrameText(static_cast<int32_t>(description.firstFrame + k), UT_String(mouth[k].second));
        }
    }
    // Pieces that continue each other are joined, including ones on either side of the split made
    // at the paste frame.
    MergeAdjacentElements();
    return pasted;
}

AS_SoundLevel::LipSyncDetector AS_SoundLevel::SetLipSyncDetector(LipSyncDetector detector)
{
    // The previous detector is returned so that the caller can put it back.
    LipSyncDetector previous = gSoundLevelLipSyncDetector;
    gSoundLevelLipSyncDetector = detector;
    return previous;
}

AS_SoundLevel::LipSyncDetector AS_SoundLevel::GetLipSyncDetector() { return gSoundLevelLipSyncDetector; }

int32_t AS_SoundLevel::GetLipSyncState(int32_t frame)
{
    AS_SoundElement* element = FindElementAt(frame);
    // 2 means no element at the frame, 0 means lip-sync is on (second flag set), and 1 means it is
    // off.
    if (!element)
        return 2;
    return element->GetSecondFlag() ? 0 : 1;
}

bool AS_SoundLevel::IsLipSyncOnAt(int32_t frame) { return GetLipSyncState(frame) == 0; }

void AS_SoundLevel::SetLipSyncOn(int32_t frame, bool on)
{
    AS_SoundElement* element = FindElementAt(frame);
    if (!element)
        return;
    const bool wasOn = element->GetSecondFlag();
    element->SetSecondFlag(on);
    // Switching lip-sync on for an element without shapes runs detection right away.
    if (on && !wasOn && !element->HasMouthShapes())
        DetectLipSyncAt(frame);
}

bool AS_SoundLevel::HasMouthDataAt(int32_t frame)
{
    AS_SoundElement* element = FindElementAt(frame);
    return element && element->IsLipSyncComplete();
}

bool AS_SoundLevel::IsLipSyncComplete() const
{
    // Only elements with lip-sync on count, so an empty level is complete.
    for (const AS_SoundElement& element : m_elements)
        if (element.GetSecondFlag() && !element.IsLipSyncComplete())
            return false;
    return true;
}

void AS_SoundLevel::DetectLipSyncAt(int32_t frame)
{
    AS_SoundElement* element = FindElementAt(frame);
    if (element && gSoundLevelLipSyncDetector)
        gSoundLevelLipSyncDetector(*element, 0, 0, m_frameRate);
}

void AS_SoundLevel::DetectMissingLipSync()
{
    if (!gSoundLevelLipSyncDetector)
        return;
    for (AS_SoundElement& element : m_elements)
        if (element.GetSecondFlag() && !element.IsLipSyncComplete())
            gSoundLevelLipSyncDetector(element, 0, 0, m_frameRate);
}

int32_t AS_SoundLevel::GetMouthValueAt(int32_t frame)
{
    AS_SoundElement* element = FindElementAt(frame);
    int32_t shape = 0;
    UT_String text;
    // This is 0 where there is no element or no shape for the frame.
    return element && element->GetFrameData(frame, shape, text) ? shape : 0;
}

UT_String AS_SoundLevel::GetMouthShapeAt(int32_t frame)
{
    AS_SoundElement* element = FindElementAt(frame);
    int32_t shape = 0;
    UT_String text;
    if (element)
        element->GetFrameData(frame, shape, text);
    // The per-frame text is returned, or "" where there is none.
    return text;
}

void AS_SoundLevel::SetMouthShapeAt(int32_t frame, int32_t value)
{
    if (AS_SoundElement* element = FindElementAt(frame))
        element->SetMouthShape(frame, value, true);
}

void AS_SoundLevel::SetMouthNameAt(int32_t frame, const UT_String& name)
{
    if (AS_SoundElement* element = FindElementAt(frame))
        element->SetFrameText(frame, name);
}
