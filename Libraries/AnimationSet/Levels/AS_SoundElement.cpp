/*
 * Implements one placed sound: the element holds only an id into the sound engine singleton, and
 * every placement query goes through that id to the engine's buffer and its description. The
 * lip-sync vectors are indexed from the sound's first frame, so a change of start time in
 * SetDescription moves them to stay on the same frames of the file. Save writes the name, then the
 * description, then the flags, shapes and texts. Load reads them in that same order, and only
 * after reading everything does it register the sound with the engine.
 */
#include "Levels/AS_SoundElement.h"

#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"
#include "FileUtils/UT_FileUtils.h"
#include "MMX_SoundBuffer.h"
#include "MMX_SoundEngine.h"
#include "Media/MMX_SoundFileSpec.h"

#include <algorithm>
#include <cmath>

namespace {

// The description of an element without a sound.
MMX_SoundDescription SoundElementNoDescription()
{
    // Save starts from this description. When there is no sound, GetName leaves it untouched, so a
    // complete description is still written.
    MMX_SoundDescription description;
    description.repeatCount = 1;
    description.loop = 1;
    return description;
}

// A stored name names a file inside the sound folder, nothing else.
bool SoundElementIsPlainName(const UT_String& name)
{
    // This only checks the text. An empty name also passes, so Load tests for empty before calling
    // it.
    const std::string& text = name.str();
    return text != "." && text != ".." && text.find('/') == std::string::npos;
}

// The project's sound folder; "" for an archive that is not on disk.
UT_String SoundElementFolderOf(const DB_Archive& archive)
{
    // The archive's own directory is the base. An empty directory gives "", and callers take "" to
    // mean "do not touch the folder".
    const UT_String folder = archive.GetFileDirectory();
    return folder.IsEmpty() ? UT_String() : UT_AddTrailingSlash(folder) + "Sound/";
}

} // namespace

MMX_SoundBuffer* AS_SoundElement::GetSound() const
{
    // -1 is the "no sound" id and skips the engine lookup.
    return m_soundId == -1 ? nullptr : MMX_SoundEngine::GetInstance().FindSound(m_soundId);
}

UT_CountedPtr<MMX_SoundFileSpec> AS_SoundElement::GetSoundShared() const
{
    MMX_SoundBuffer* sound = GetSound();
    // This is null both when there is no sound and when the sound's source is not a file spec.
    return UT_CountedPtr<MMX_SoundFileSpec>(sound ? dynamic_cast<MMX_SoundFileSpec*>(sound->GetSource().Get())
                                                  : nullptr);
}

bool AS_SoundElement::GetDescription(MMX_SoundDescription& description) const
{
    MMX_SoundBuffer* sound = GetSound();
    // GetFormat reports success with 0. The description is only meaningful when this returns true.
    return sound && sound->GetFormat(description) == 0;
}

UT_String AS_SoundElement::GetName(MMX_SoundDescription* description) const
{
    MMX_SoundDescription read;
    // The caller's description is written only on success, so a default it passed in survives a
    // missing sound.
    if (!GetDescription(read))
        return UT_String();
    if (description)
        *description = read;
    return GetSound()->GetName();
}

int32_t AS_SoundElement::GetFirstFrame() const
{
    MMX_SoundDescription description;
    // Without a sound, both first and end frame are 0, so FrameRange is 0 and every frame index is
    // out of range.
    return GetDescription(description) ? static_cast<int32_t>(description.firstFrame) : 0;
}

int32_t AS_SoundElement::GetEndFrame() const
{
    MMX_SoundDescription description;
    return GetDescription(description) ? static_cast<int32_t>(description.endFrame) : 0;
}

bool AS_SoundElement::SetDescription(const MMX_SoundDescription& description)
{
    MMX_SoundBuffer* sound = GetSound();
    if (!sound)
        return false;
    MMX_SoundDescription current;
    sound->GetFormat(current);
    // A moved start makes the lip-sync result stale even when there are no shapes to move.
    if (description.startTime != current.startTime)
        m_lipSyncCurrent = false;
    if (sound->SetFormat(description) != 0)
        return false;
    if (m_shapes.empty())
        return true;
    // The shift is measured in frames of the file. For example, at 24 fps a start moved from 2.0
    // to 1.5 gives moved = 0.5 and ceil(12 - 1e-9) = 12, so 12 blank shapes and texts are put in
    // front. The epsilon keeps an exact 12.000…1 from becoming 13, and the count is capped at one
    // million.
    const double moved = current.startTime - description.startTime;
    if (moved != 0) {
        const double frames = std::ceil(std::fabs(moved) * m_frameRate - 1e-9);
        const std::size_t n = static_cast<std::size_t>(std::min(frames, 1e6));
        if (moved > 0) {
            m_shapes.insert(m_shapes.begin(), n, 0);
            m_texts.insert(m_texts.begin(), n, std::string());
        } else {
            // A later start drops leading entries. The count is clamped to each vector's size,
            // since texts may be shorter than shapes.
            m_shapes.erase(m_shapes.begin(), m_shapes.begin() + std::min(n, m_shapes.size()));
            m_texts.erase(m_texts.begin(), m_texts.begin() + std::min(n, m_texts.size()));
        }
    }
    // Any accepted description marks existing mouth data as not current, even one with an
    // unchanged start.
    m_lipSyncCurrent = false;
    return true;
}

void AS_SoundElement::ResetLipSync(bool current)
{
    m_lipSyncCurrent = current;
    m_shapes.clear();
    m_texts.clear();
}

void AS_SoundElement::CopyLipSyncFrom(const AS_SoundElement& other)
{
    m_shapes = other.m_shapes;
    m_texts = other.m_texts;
    m_lipSyncCurrent = other.m_lipSyncCurrent;
    // The second flag travels with the lip-sync data, not with the sound.
    m_secondFlag = other.m_secondFlag;
}

bool AS_SoundElement::IsLipSyncComplete() const
{
    // The result is complete only when it is still current and has one shape for each frame of the
    // sound's range.
    return m_lipSyncCurrent && static_cast<int64_t>(m_shapes.size()) >= FrameRange();
}

int32_t AS_SoundElement::FrameIndex(int32_t frame) const { return frame - GetFirstFrame(); }

bool AS_SoundElement::GetFrameData(int32_t frame, int32_t& shape, UT_String& text) const
{
    // Text is cleared first, so a failed lookup, or a frame with a shape but no text, yields "".
    // The shape is left unchanged on failure.
    text.Empty();
    const int32_t index = FrameIndex(frame);
    if (index < 0 || index >= static_cast<int32_t>(m_shapes.size()))
        return false;
    shape = m_shapes[index];
    if (index < static_cast<int32_t>(m_texts.size()))
        text = UT_String(m_texts[index]);
    return true;
}

void AS_SoundElement::SetMouthShape(int32_t frame, int32_t shape, bool invalidate)
{
    const int32_t index = FrameIndex(frame);
    // Frames outside [first, end) are ignored. The vector grows with zeros up to the frame, and
    // only the low byte is kept, so a shape of 300 is stored as 44.
    if (index < 0 || index >= FrameRange())
        return;
    if (index >= static_cast<int32_t>(m_shapes.size()))
        m_shapes.resize(index + 1, 0);
    m_shapes[index] = static_cast<int8_t>(shape & 0xff);
    if (invalidate)
        m_lipSyncCurrent = false;
}

void AS_SoundElement::SetFrameText(int32_t frame, const UT_String& text)
{
    const int32_t index = FrameIndex(frame);
    if (index < 0 || index >= FrameRange())
        return;
    if (index >= static_cast<int32_t>(m_texts.size()))
        m_texts.resize(index + 1);
    m_texts[index] = text.str();
}

void AS_SoundElement::ExtendShapes(bool invalidate)
{
    const int32_t range = FrameRange();
    // This grows the shapes to range + 1 entries. For example, with first frame 10 and end 20 the
    // vector gets 11 entries. A longer vector is never shrunk.
    if (range >= 0 && static_cast<int32_t>(m_shapes.size()) <= range)
        m_shapes.resize(range + 1, 0);
    if (invalidate)
        m_lipSyncCurrent = false;
}

bool AS_SoundElement::PlaysOnce() const
{
    MMX_SoundDescription description;
    GetDescription(description);
    // Without a sound, the description keeps its default-constructed values.
    return description.repeatCount < 2 || description.loop == 0;
}

UT_String AS_SoundElement::GetCellLabel(int32_t frame, int32_t frameRate) const
{
    MMX_SoundDescription description;
    if (!GetDescription(description) || frameRate <= 0)
        return UT_String();
    // At the element's first frame the label is the file name, prefixed with the count when it
    // repeats (for example "3x name").
    const int32_t d = frame - static_cast<int32_t>(description.firstFrame);
    if (d == 0) {
        const UT_String name = GetSound()->GetName();
        if (description.repeatCount > 1)
            return UT_String::Formatted("%dx %s", static_cast<int>(description.repeatCount), name.c_str());
        return name;
    }
    // t is the file time shown at that frame. For example, at 24 fps with first frame 10 and start
    // 0.5, frame 14 gives t = 4/24 + 0.5 and n = 16, so the label is "| 16" when no in or out
    // point is set.
    const double t = static_cast<double>(d) / frameRate + description.startTime;
    uint32_t repetition = 1;
    // Past the end of a looping description, the frame number is left blank unless the repeat
    // count is 1.
    if (description.loop != 0 && t > description.endTime)
        repetition = description.repeatCount;
    const int n = static_cast<int>(std::floor(t * frameRate + 1e-9));
    const UT_String number = repetition == 1 ? UT_String::Formatted("%d", n) : UT_String();
    double in = -1, out = -1;
    GetSound()->GetInOutPoints(in, out);
    // An in or out point of -1 means it is unset. The label gets "<" before the in point, ">" from
    // the out point on, and "|" in between.
    if (in != -1 && t < in)
        return UT_String("< ") + number;
    if (out != -1 && t >= out)
        return UT_String("> ") + number;
    return UT_String("| ") + number;
}

int32_t AS_SoundElement::GetMemorySize() const
{
    // This is an estimate: one byte per shape, 4 for the count, and 4 + length + 1 per text, plus
    // the buffer's own size. It is clamped to INT32_MAX.
    int64_t size = static_cast<int64_t>(m_shapes.size()) + 4;
    for (const std::string& text : m_texts)
        size += 4 + static_cast<int64_t>(text.size()) + 1;
    if (MMX_SoundBuffer* sound = GetSound())
        size += sound->GetMemorySize();
    return static_cast<int32_t>(std::min<int64_t>(size, INT32_MAX));
}

AS_SoundElement AS_SoundElement::CopyWithNewSound() const
{
    AS_SoundElement copy(*this);
    // The copy keeps all lip-sync data but gets its own duplicate sound object. A copy of an
    // element without a sound has no sound either.
    copy.m_soundId = m_soundId == -1 ? -1 : MMX_SoundEngine::GetInstance().DuplicateSound(m_soundId);
    return copy;
}

void AS_SoundElement::SaveDescription(DB_Archive& archive, const MMX_SoundDescription& description)
{
    archive << description.startTime << description.endTime << description.firstFrame << description.endFrame
            << description.repeatCount;
    // loop is stored as one byte followed by two zero padding bytes. LoadDescription must read the
    // fields in exactly this order, and the sound cells payload relies on the same layout.
    archive << static_cast<char>(description.loop) << char(0) << char(0) << description.extra;
    for (const MMX_SoundDescription::Entry& entry : description.entries)
        archive << entry.value << entry.first << entry.second;
    for (uint32_t word : description.tail)
        archive << word;
}

void AS_SoundElement::LoadDescription(DB_Archive& archive, MMX_SoundDescription& description)
{
    char loop = 0, reserved = 0;
    archive >> description.startTime >> description.endTime >> description.firstFrame >> description.endFrame >>
        description.repeatCount;
    // The two padding bytes are read and dropped.
    archive >> loop >> reserved >> reserved >> description.extra;
    description.loop = static_cast<int8_t>(loop);
    for (MMX_SoundDescription::Entry& entry : description.entries)
        archive >> entry.value >> entry.first >> entry.second;
    for (uint32_t& word : description.tail)
        archive >> word;
}

void AS_SoundElement::Save(DB_Archive& archive) const
{
    MMX_SoundDescription description = SoundElementNoDescription();
    const UT_String name = GetName(&description);
    archive << name;
    SaveDescription(archive, description);
    // Only a project archive (mode 0) copies the file into the Sound folder. Other archives, or a
    // source that is not a file spec, skip the sync.
    if (archive.GetMode() == 0) {
        UT_CountedPtr<MMX_SoundFileSpec> spec = GetSoundShared();
        // A sound that never reached the project folder would be lost on
        // the next open; the save must fail and roll back instead.
        const UT_String folder = SoundElementFolderOf(archive);
        if (spec.Get() && !folder.IsEmpty() && spec->SyncToFolder(folder) != 0)
            throw DB_Exception();
    }
    // This writes a flag count of 2 and then the two flags. Load accepts any checked count and
    // uses only the first two.
    archive << int32_t(2) << int32_t(m_lipSyncCurrent ? 1 : 0) << int32_t(m_secondFlag ? 1 : 0);
    archive << static_cast<int32_t>(m_shapes.size());
    for (int8_t shape : m_shapes)
        archive << static_cast<char>(shape);
    archive << static_cast<int32_t>(m_texts.size());
    for (const std::string& text : m_texts)
        archive << text;
}

void AS_SoundElement::Load(DB_Archive& archive)
{
    // The earlier id is forgotten, not removed from the engine. If a throw happens below, the
    // element is left without a sound.
    m_soundId = -1;
    UT_String name;
    MMX_SoundDescription description;
    archive >> name;
    // Rejecting the name here stops a stored name from pointing outside the Sound folder.
    if (!name.IsEmpty() && !SoundElementIsPlainName(name))
        archive.ThrowUnexpectedData();
    LoadDescription(archive, description);

    int32_t flagCount = 0;
    archive >> flagCount;
    // CheckCount is given the least bytes of one item (here 4 per flag) before the vector is sized
    // from the stored count.
    archive.CheckCount(flagCount, 4);
    std::vector<int32_t> flags(static_cast<std::size_t>(flagCount));
    for (int32_t& flag : flags)
        archive >> flag;
    m_lipSyncCurrent = flagCount > 0 && flags[0] != 0;
    // A stream with a single flag keeps the current second flag.
    m_secondFlag = flagCount > 1 ? flags[1] != 0 : m_secondFlag;

    int32_t shapeCount = 0;
    archive >> shapeCount;
    archive.CheckCount(shapeCount, 1);
    m_shapes.assign(static_cast<std::size_t>(shapeCount), 0);
    for (int8_t& shape : m_shapes) {
        char value = 0;
        archive >> value;
        shape = static_cast<int8_t>(value);
    }
    int32_t textCount = 0;
    archive >> textCount;
    archive.CheckCount(textCount, 4);
    m_texts.assign(static_cast<std::size_t>(textCount), std::string());
    for (std::string& text : m_texts)
        archive >> text;

    // The sound opens once the whole element was read, so that damaged data
    // leaves no sound object behind.
    if (name.IsEmpty())
        return;
    // In a project archive the spec is pointed at the project's Sound folder before the engine
    // opens it. The sound is registered with the element's own frame rate and the loaded
    // description.
    UT_CountedPtr<MMX_SoundFileSpec> spec = MMX_SoundFileSpec::GetSpecByName(name);
    if (archive.GetMode() == 0 && !SoundElementFolderOf(archive).IsEmpty())
        spec->SetFolder(SoundElementFolderOf(archive));
    m_soundId = MMX_SoundEngine::GetInstance().AddSound(UT_CountedPtr<MMX_SoundSource>(spec.Get()), m_frameRate,
                                                         &description, 0);
}
