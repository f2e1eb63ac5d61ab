/*
 * Wraps a borrowed SE_SoundElementList so the sound-level editor's views can read and edit it.
 * Each per-index read goes Element, then Sound, then either GetFormat or a freshly opened sound
 * file, and falls back to 0, false or empty at any missing step. Each edit goes to an SE_ list
 * function and posts its code only when that function reports a change. The model keeps the frame
 * count, which stop, loop and import edits may raise through a reference, along with the zoom, the
 * selection and a per-index cache of waveform bytes for drawWave. Erase and import adjust the
 * cache and the selection before they post, so observers see state that is already consistent.
 */
#include "Data/SE_SoundLevelDlgData.h"

#include "Data/SE_LipSync.h"
#include "MMX_SoundBuffer.h"
#include "MMX_SoundEngine.h"
#include "MMX_SoundFile.h"
#include "Notifications/NSNotificationCenterRef.h"

#include <algorithm>
#include <memory>

namespace {

// Clamps into [0, 1]: 1.5 gives 1.0, 0.3 stays 0.3 and -2 gives 0.0. NaN fails both comparisons
// and also gives 0.0.
float SoundLevelDataLimitZoom(float factor)
{
    if (factor >= 1.0f)
        return 1.0f;
    return factor > 0.0f ? factor : 0.0f; // NaN too
}

} // namespace

// Returns 0 when the name differs, when there is no "code" key, or when the value is not an
// integer (AsInteger gives null). Otherwise the 64-bit value is truncated to 32 bits.
int32_t SE_SoundLevelDlgData::NotificationCode(const NSNotification& notification)
{
    if (notification.name != kNotificationName)
        return 0;
    auto found = notification.userInfo.find("code");
    const int64_t* code = found == notification.userInfo.end() ? nullptr : found->second.AsInteger();
    return code ? static_cast<int32_t>(*code) : 0;
}

// Stores nbOfFrames + 2, so 100 becomes 102. The stop, loop and import edits may later raise this
// count, because they receive it by reference.
SE_SoundLevelDlgData::SE_SoundLevelDlgData(SE_SoundElementList* bufferList, int32_t nbOfFrames, int32_t fps,
                                           uint32_t soundColor)
    : m_bufferList(bufferList), m_nbOfFrames(nbOfFrames + 2), m_fps(fps), m_soundColor(soundColor)
{
}

void SE_SoundLevelDlgData::resetList()
{
    // Dropping the pointer makes every getter read 0 or empty and every edit return without
    // posting. The cache is cleared as well because its keys name elements of the old list.
    // Nothing is posted.
    m_bufferList = nullptr;
    m_waveData.clear();
}

int32_t SE_SoundLevelDlgData::getNbOfBuffer() const
{
    return m_bufferList ? static_cast<int32_t>(m_bufferList->size()) : 0;
}

void SE_SoundLevelDlgData::setZoomFactor1(float factor)
{
    // Posts only when the clamped value differs. Setting 1.2 while already at 1.0 is silent.
    factor = SoundLevelDataLimitZoom(factor);
    if (factor == m_zoomFactor1)
        return;
    m_zoomFactor1 = factor;
    postNotify(kZoom1Changed);
}

void SE_SoundLevelDlgData::setZoomFactor2(float factor)
{
    factor = SoundLevelDataLimitZoom(factor);
    if (factor == m_zoomFactor2)
        return;
    m_zoomFactor2 = factor;
    postNotify(kZoom2Changed);
}

void SE_SoundLevelDlgData::setSelection(int32_t index)
{
    // With 3 elements, 5 becomes -1. Because unchanged values return early, deselecting when
    // nothing is selected posts nothing.
    if (index < 0 || index >= getNbOfBuffer())
        index = -1;
    if (index == m_selection)
        return;
    m_selection = index;
    postNotify(kSelectionChanged);
}

const AS_SoundElement* SE_SoundLevelDlgData::Element(uint32_t index) const
{
    // This is the base of every per-index read. It gives null without a list or past the end; a
    // negative int passed in converts to a large uint32_t and lands here as null too.
    return m_bufferList && index < m_bufferList->size() ? &(*m_bufferList)[index] : nullptr;
}

MMX_SoundBuffer* SE_SoundLevelDlgData::Sound(uint32_t index) const
{
    const AS_SoundElement* element = Element(index);
    return element ? element->GetSound() : nullptr;
}

bool SE_SoundLevelDlgData::ReadDescription(uint32_t index, MMX_SoundDescription& description) const
{
    MMX_SoundBuffer* sound = Sound(index);
    // True only when there is a sound and GetFormat returns 0. Each getter below then reads one
    // field, or returns 0 on false.
    return sound && sound->GetFormat(description) == 0;
}

int32_t SE_SoundLevelDlgData::getStartFrame(uint32_t index) const
{
    MMX_SoundDescription d;
    return ReadDescription(index, d) ? static_cast<int32_t>(d.firstFrame) : 0;
}

int32_t SE_SoundLevelDlgData::getStopFrame(uint32_t index) const
{
    MMX_SoundDescription d;
    return ReadDescription(index, d) ? static_cast<int32_t>(d.endFrame) : 0;
}

float SE_SoundLevelDlgData::getStartTime(uint32_t index) const
{
    MMX_SoundDescription d;
    return ReadDescription(index, d) ? static_cast<float>(d.startTime) : 0.0f;
}

float SE_SoundLevelDlgData::getStopTime(uint32_t index) const
{
    MMX_SoundDescription d;
    return ReadDescription(index, d) ? static_cast<float>(d.endTime) : 0.0f;
}

int32_t SE_SoundLevelDlgData::getLooping(uint32_t index) const
{
    MMX_SoundDescription d;
    return ReadDescription(index, d) ? static_cast<int32_t>(d.repeatCount) : 0;
}

void SE_SoundLevelDlgData::getFadeInFadeOutTime(uint32_t index, float* fadeIn, float* fadeOut) const
{
    double in = -1, out = -1;
    // On failure the outputs are left as the caller set them, so callers should preset them. A
    // null pointer skips that value.
    if (!m_bufferList || !SE_GetRelativeFades(*m_bufferList, index, in, out))
        return;
    if (fadeIn)
        *fadeIn = static_cast<float>(in);
    if (fadeOut)
        *fadeOut = static_cast<float>(out);
}

int32_t SE_SoundLevelDlgData::getVolume(uint32_t index, int32_t*) const
{
    MMX_SoundBuffer* sound = Sound(index);
    return sound ? sound->GetVolume() : 0;
}

float SE_SoundLevelDlgData::getPlayTime(uint32_t index) const
{
    MMX_SoundBuffer* sound = Sound(index);
    return sound ? static_cast<float>(sound->GetFileSeconds()) : 0.0f;
}

float SE_SoundLevelDlgData::getFrequency(uint32_t index) const
{
    MMX_SoundBuffer* sound = Sound(index);
    // Each of these three getters opens the sound's file again just to read one field; the
    // unique_ptr closes it on return. A file that cannot be opened reads as 0.
    std::unique_ptr<MMX_SoundFile> file = sound ? MMX_SoundFile::Open(sound->GetFilePath()) : nullptr;
    return file ? static_cast<float>(file->GetSampleRate()) : 0.0f;
}

int32_t SE_SoundLevelDlgData::getNbOfChannels(uint32_t index) const
{
    MMX_SoundBuffer* sound = Sound(index);
    std::unique_ptr<MMX_SoundFile> file = sound ? MMX_SoundFile::Open(sound->GetFilePath()) : nullptr;
    return file ? file->GetChannelCount() : 0;
}

int32_t SE_SoundLevelDlgData::getBitSampling(uint32_t index) const
{
    MMX_SoundBuffer* sound = Sound(index);
    std::unique_ptr<MMX_SoundFile> file = sound ? MMX_SoundFile::Open(sound->GetFilePath()) : nullptr;
    return file ? file->GetBitsPerSample() : 0;
}

std::string SE_SoundLevelDlgData::getFileName(uint32_t index) const
{
    MMX_SoundBuffer* sound = Sound(index);
    return sound ? sound->GetFilePath().str() : std::string();
}

MMX_SoundBuffer* SE_SoundLevelDlgData::getSoundBuffer(uint32_t index) const { return Sound(index); }

bool SE_SoundLevelDlgData::insertIsOK(int32_t frame) const
{
    // False without a list. Otherwise the frame must be non-negative and lie inside no element's
    // [first, end) span.
    return m_bufferList && SE_InsertIsOK(*m_bufferList, frame);
}

bool SE_SoundLevelDlgData::lipSyncExist(int32_t frame) const
{
    const AS_SoundElement* element = m_bufferList && frame >= 0 ? SE_ElementAtFrame(*m_bufferList, frame) : nullptr;
    return element && element->HasMouthShapes();
}

bool SE_SoundLevelDlgData::getLipSyncInfo(int32_t frame, std::string* annotation, int32_t* val) const
{
    // The text is cleared first, so a false return leaves it empty. `val` is written only on
    // success.
    if (annotation)
        annotation->clear();
    const AS_SoundElement* element = m_bufferList && frame >= 0 ? SE_ElementAtFrame(*m_bufferList, frame) : nullptr;
    int32_t shape = 0;
    UT_String text;
    if (!element || !element->GetFrameData(frame, shape, text))
        return false;
    if (val)
        *val = shape;
    if (annotation)
        *annotation = text.str();
    return true;
}

void SE_SoundLevelDlgData::Posted(bool changed, int32_t code)
{
    // The SE_ edit functions return true only when they changed the element, so edits that change
    // nothing post nothing.
    if (changed)
        postNotify(code);
}

void SE_SoundLevelDlgData::moveStartFrame(uint32_t index, int32_t delta)
{
    Posted(m_bufferList && SE_MoveStartFrame(*m_bufferList, index, delta), kFramesChanged);
}

void SE_SoundLevelDlgData::moveStopFrame(uint32_t index, int32_t delta)
{
    // m_nbOfFrames is passed by reference: stretching the last element past it raises it, and
    // kFramesChanged is the only notice of that.
    Posted(m_bufferList && SE_MoveStopFrame(*m_bufferList, index, delta, m_nbOfFrames), kFramesChanged);
}

void SE_SoundLevelDlgData::moveStartFrameStopFrame(uint32_t index, int32_t delta)
{
    Posted(m_bufferList && SE_MoveStartFrameStopFrame(*m_bufferList, index, delta, m_nbOfFrames), kFramesChanged);
}

void SE_SoundLevelDlgData::setStartTime(uint32_t index, float startTime)
{
    Posted(m_bufferList && SE_SetStartTime(*m_bufferList, index, startTime), kRegionChanged);
}

void SE_SoundLevelDlgData::setStopTime(uint32_t index, float stopTime)
{
    Posted(m_bufferList && SE_SetStopTime(*m_bufferList, index, stopTime), kRegionChanged);
}

void SE_SoundLevelDlgData::setStartTimeStopTime(uint32_t index, float startTime, float stopTime)
{
    Posted(m_bufferList && SE_SetStartTimeStopTime(*m_bufferList, index, startTime, stopTime), kRegionChanged);
}

void SE_SoundLevelDlgData::setFadeInTime(uint32_t index, float fadeInTime)
{
    Posted(m_bufferList && SE_SetFadeInTime(*m_bufferList, index, fadeInTime), kFadeChanged);
}

void SE_SoundLevelDlgData::setFadeOutTime(uint32_t index, float fadeOutTime)
{
    Posted(m_bufferList && SE_SetFadeOutTime(*m_bufferList, index, fadeOutTime), kFadeChanged);
}

void SE_SoundLevelDlgData::setLooping(uint32_t index, int32_t loop)
{
    // May also raise m_nbOfFrames and rewrite the fades, yet it posts only kLoopingChanged.
    Posted(m_bufferList && SE_SetLooping(*m_bufferList, index, loop, m_fps, m_nbOfFrames), kLoopingChanged);
}

void SE_SoundLevelDlgData::setVolume(uint32_t, int32_t percent)
{
    if (!m_bufferList)
        return;
    // Masking keeps the low byte, so 300 becomes 44. Nothing is posted.
    for (const AS_SoundElement& element : *m_bufferList)
        if (MMX_SoundBuffer* sound = element.GetSound())
            sound->SetVolume(static_cast<uint8_t>(percent & 0xff));
}

void SE_SoundLevelDlgData::enableSoundBuffer()
{
    if (!m_bufferList)
        return;
    // Enables every element's sound; nothing is posted.
    for (const AS_SoundElement& element : *m_bufferList)
        if (MMX_SoundBuffer* sound = element.GetSound())
            sound->SetEnabled(true);
}

void SE_SoundLevelDlgData::eraseSoundBuffer(uint32_t index)
{
    if (!m_bufferList || !SE_EraseElement(*m_bufferList, index))
        return;
    // The keys from the erased index on name other elements now.
    m_waveData.erase(m_waveData.lower_bound(index), m_waveData.end());
    // Erasing index 1 moves a selection of 3 to 2, clears a selection of 1 to -1, and leaves a
    // selection of 0 alone.
    const int32_t erased = static_cast<int32_t>(index);
    if (m_selection == erased)
        m_selection = -1;
    else if (m_selection > erased)
        --m_selection;
    postNotify(kElementsChanged);
}

void SE_SoundLevelDlgData::importSoundBuffer(int32_t frame)
{
    if (!insertIsOK(frame))
        return;
    UT_String path;
    // The chosen path is passed on unchecked; an empty one is rejected by SE_ImportSound and
    // nothing changes.
    MMX_SoundEngine::GetInstance().ChooseSoundFile(path);
    importSoundFile(frame, path);
}

void SE_SoundLevelDlgData::importSoundFile(int32_t frame, const UT_String& path)
{
    if (!m_bufferList)
        return;
    // Returns the insertion index, or -1. The whole cache is cleared because every index from the
    // insertion point on now names another element.
    const int32_t inserted = SE_ImportSound(*m_bufferList, frame, path, m_fps, m_nbOfFrames);
    if (inserted < 0)
        return;
    m_waveData.clear();
    FollowInsertion(inserted);
    postNotify(kElementsChanged);
}

void SE_SoundLevelDlgData::FollowInsertion(int32_t inserted)
{
    // Inserting at 1 with selection 1 moves the selection to 2; a selection of 0 or -1 stays.
    if (m_selection >= inserted)
        ++m_selection;
}

void SE_SoundLevelDlgData::setLipSyncInfo(int32_t frame, int32_t val)
{
    // Neither setLipSyncInfo overload nor computeLipSync posts a notification.
    if (AS_SoundElement* element = m_bufferList && frame >= 0 ? SE_ElementAtFrame(*m_bufferList, frame) : nullptr)
        element->SetMouthShape(frame, val, true);
}

void SE_SoundLevelDlgData::setLipSyncInfo(int32_t frame, const std::string& annotation)
{
    if (AS_SoundElement* element = m_bufferList && frame >= 0 ? SE_ElementAtFrame(*m_bufferList, frame) : nullptr)
        element->SetFrameText(frame, UT_String(annotation));
}

void SE_SoundLevelDlgData::computeLipSync(uint32_t index)
{
    if (m_bufferList && index < m_bufferList->size())
        LipSync_ComputeForSoundLevel((*m_bufferList)[index], double(m_fps));
}

const SE_SoundLevelDlgData::CachedOverview* SE_SoundLevelDlgData::Overview(uint32_t index)
{
    // Only successes are cached. A sound with no samples is refreshed and queried again on every
    // call. Entries last until an erase, an import or resetList.
    if (auto found = m_waveData.find(index); found != m_waveData.end())
        return &found->second;
    MMX_SoundBuffer* sound = Sound(index);
    if (!sound)
        return nullptr;
    // Refresh runs before GetWaveformSamples; the returned bytes are copied into the map entry for
    // this index.
    sound->Refresh();
    int32_t channels = 0;
    const std::vector<int8_t>& bytes = sound->GetWaveformSamples(channels);
    if (bytes.empty() || channels <= 0)
        return nullptr;
    CachedOverview& cached = m_waveData[index];
    cached.bytes = bytes;
    cached.twoChannels = channels > 1;
    return &cached;
}

bool SE_SoundLevelDlgData::drawWave(uint32_t index, float pixPerSec, int32_t width, int32_t height, float startTime,
                                    float stopTime, uint32_t color, std::vector<uint8_t>& rgba)
{
    // Cleared first so that a false return leaves it empty. The bitmap is scaled by the whole
    // file's play time, and m_pen is shared with bmLineToPoint.
    rgba.clear();
    const CachedOverview* overview = Overview(index);
    if (!overview)
        return false;
    const SE_WaveOverview wave{overview->bytes.data(), overview->bytes.size(), overview->twoChannels};
    return SE_DrawWaveBitmap(wave, getPlayTime(index), pixPerSec, width, height, startTime, stopTime, color, rgba,
                             m_pen);
}

void SE_SoundLevelDlgData::bmLineToPoint(uint32_t* bitmap, int32_t width, int32_t height, int32_t x, int32_t y,
                                         uint32_t color)
{
    SE_BmLineToPoint(bitmap, width, height, x, y, color, m_pen);
}

void SE_SoundLevelDlgData::postNotify(int32_t code)
{
    NSNotificationCenterRef::defaultCenter().postNotificationName(kNotificationName, this,
                                                                  {{"code", PlistValue(code)}});
}
