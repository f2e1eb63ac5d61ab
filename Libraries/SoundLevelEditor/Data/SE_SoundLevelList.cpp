/*
 * Edits the timing of a sound-element list that import keeps ordered by first frame. Each edit
 * reads one element's sound description into SoundListTiming and clamps the request against the
 * previous element's end, the next element's start, the file's length and kSoundListMaxFrame. It
 * then writes the result back through SoundListStore and returns true only when something changed.
 * Frame edits keep each element at least one frame long and clear of its neighbours; time edits
 * keep the region at least one mixer sample long. Fades are absolute file seconds held on the
 * sound and are refitted after region changes. Functions taking frameCount may raise it when the
 * last element grows.
 */
#include "Data/SE_SoundLevelList.h"

#include "MMX_Mixer.h"
#include "MMX_SoundBuffer.h"
#include "MMX_SoundEngine.h"
#include "Media/MMX_SoundFileSpec.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Frames beyond this are no level's: it keeps every sum of a frame and a
// delta inside 32 bits.
constexpr int64_t kSoundListMaxFrame = int64_t(1) << 30;

// Loops treats a repeatCount of 0 as 1. With start 2, stop 5 and repeatCount 3, LoopedLength is 9
// and LoopedEnd is 11.
struct SoundListTiming {
    AS_SoundElement* element = nullptr;
    MMX_SoundBuffer* sound = nullptr;
    MMX_SoundDescription description;
    double playTime = 0;

    double Start() const { return description.startTime; }
    double Stop() const { return description.endTime; }
    double Loops() const { return std::max<uint32_t>(description.repeatCount, 1); }
    double LoopedEnd() const { return Start() + (Stop() - Start()) * Loops(); }
    double LoopedLength() const { return (Stop() - Start()) * Loops(); }
};

bool SoundListRead(SE_SoundElementList& list, std::size_t index, SoundListTiming& timing)
{
    // Fails for an index past the end, a missing sound or a failing GetFormat. playTime is the
    // whole file's length in seconds, the upper bound for stop times.
    if (index >= list.size())
        return false;
    timing.element = &list[index];
    timing.sound = timing.element->GetSound();
    if (!timing.sound || timing.sound->GetFormat(timing.description) != 0)
        return false;
    timing.playTime = timing.sound->GetFileSeconds();
    return true;
}

// Hands the changed description to the element, its fades staying where
// they are in the file. A sound that refuses it (while it plays) keeps the
// old one.
void SoundListStore(SoundListTiming& timing)
{
    // The fades are read before SetDescription and set back after it, which is what keeps them in
    // place. loop is forced to 1 on every store.
    double fadeIn = -1, fadeOut = -1;
    timing.sound->GetFades(fadeIn, fadeOut);
    timing.description.loop = 1;
    timing.element->SetDescription(timing.description);
    timing.sound->SetFades(fadeIn, fadeOut);
}

// -5 gives 0, and 2^31 gives 2^30.
int64_t SoundListClampFrame(int64_t frame) { return std::clamp<int64_t>(frame, 0, kSoundListMaxFrame); }

void SoundListGrowFrameCount(int32_t& frameCount, int64_t stop)
{
    // Only grows: the count becomes max(current, clamped stop + 10), so 102 with a stop of 120
    // gives 130.
    frameCount = static_cast<int32_t>(std::max<int64_t>(frameCount, SoundListClampFrame(stop) + 10));
}

// Where the element before may end, so that this one may start.
int64_t SoundListFloor(const SE_SoundElementList& list, std::size_t index)
{
    // The first element's floor is 0. Otherwise it is the previous element's end frame, which a
    // start may reach but not pass.
    return index > 0 ? list[index - 1].GetEndFrame() : 0;
}

// Moves the fades into the region [start, end] of the looped play: a
// fade-out starting before the start starts on it, one past the end goes; a
// fade-in ending past the end ends on it, one ending on or before the start
// goes; the fade-in ends no later than the fade-out starts.
void SoundListFitFades(MMX_SoundBuffer& sound, double start, double end)
{
    // With start 1, end 4, fade-in 5 and fade-out 0.5: the fade-out becomes max(0.5, 1) = 1, and
    // the fade-in becomes min(5, 4) = 4, then min(4, 1) = 1, then -1 because 1 <= start. SetFades
    // runs only on a change.
    double fadeIn = -1, fadeOut = -1;
    sound.GetFades(fadeIn, fadeOut);
    double in = fadeIn, out = fadeOut;
    if (out >= 0)
        out = out >= end ? -1 : std::max(out, start);
    if (in >= 0) {
        in = std::min(in, end);
        if (out >= 0)
            in = std::min(in, out);
        if (in <= start)
            in = -1;
    }
    if (in != fadeIn || out != fadeOut)
        sound.SetFades(in, out);
}

} // namespace

// One sample at the mixer's rate, the shortest region any time edit allows.
double SE_MinimumRegionSeconds() { return 1.0 / MMX_Mixer::kRate; }

bool SE_MoveStartFrame(SE_SoundElementList& list, std::size_t index, int32_t delta)
{
    SoundListTiming timing;
    if (!SoundListRead(list, index, timing))
        return false;
    // Start 10, stop 15, delta +8: since 15 <= 18, d becomes 4 and the start moves to 14. Delta
    // -20 with the previous element ending at 6: d = max(-20, 6 - 10) = -4 and the start moves to
    // 6.
    const int64_t start = timing.description.firstFrame, stop = timing.description.endFrame;
    int64_t d = delta;
    if (d > 0 && stop <= start + d)
        d = stop - start - 1;
    if (d < 0)
        d = std::max(d, SoundListFloor(list, index) - start);
    const int64_t moved = std::clamp<int64_t>(start + d, 0, std::max<int64_t>(stop - 1, 0));
    if (moved == start)
        return false;
    timing.description.firstFrame = static_cast<uint32_t>(moved);
    SoundListStore(timing);
    return true;
}

bool SE_MoveStopFrame(SE_SoundElementList& list, std::size_t index, int32_t delta, int32_t& frameCount)
{
    SoundListTiming timing;
    if (!SoundListRead(list, index, timing))
        return false;
    const int64_t start = timing.description.firstFrame, stop = timing.description.endFrame;
    int64_t d = delta;
    // Shrinking stops at one frame: start 10, stop 15 and delta -9 give d = -4 and a stop of 11.
    // Growing is capped by the next element's first frame, or, for the last element, by
    // kSoundListMaxFrame, in which case frameCount may rise.
    if (d < 0 && -d >= stop - start)
        d = start - stop + 1;
    if (d > 0) {
        if (index + 1 < list.size())
            d = std::min<int64_t>(d, list[index + 1].GetFirstFrame() - stop);
        else {
            d = std::min(d, kSoundListMaxFrame - stop);
            if (stop + d > frameCount)
                SoundListGrowFrameCount(frameCount, stop + d);
        }
    }
    // The start + 1 floor holds again after clamping, so the element never ends on or before its
    // start.
    const int64_t moved = std::max(SoundListClampFrame(stop + d), start + 1);
    if (moved == stop)
        return false;
    timing.description.endFrame = static_cast<uint32_t>(moved);
    SoundListStore(timing);
    return true;
}

bool SE_MoveStartFrameStopFrame(SE_SoundElementList& list, std::size_t index, int32_t delta, int32_t& frameCount)
{
    SoundListTiming timing;
    if (!SoundListRead(list, index, timing))
        return false;
    const int64_t start = timing.description.firstFrame, stop = timing.description.endFrame;
    int64_t d = delta;
    // The whole element shifts and keeps its length. A negative move is capped by the floor, a
    // positive one by the next start or the frame limit.
    if (d < 0)
        d = std::max(d, SoundListFloor(list, index) - start);
    if (d > 0) {
        if (index + 1 < list.size())
            d = std::min<int64_t>(d, list[index + 1].GetFirstFrame() - stop);
        else {
            d = std::min(d, kSoundListMaxFrame - stop);
            if (stop + d > frameCount)
                SoundListGrowFrameCount(frameCount, stop + d);
        }
    }
    const int64_t newStart = SoundListClampFrame(start + d), newStop = SoundListClampFrame(stop + d);
    // False when nothing moved, or when clamping at 0 or at the limit collapsed the span.
    if ((newStart == start && newStop == stop) || newStop <= newStart)
        return false;
    timing.description.firstFrame = static_cast<uint32_t>(newStart);
    timing.description.endFrame = static_cast<uint32_t>(newStop);
    SoundListStore(timing);
    return true;
}

bool SE_SetStartTime(SE_SoundElementList& list, std::size_t index, double startTime)
{
    SoundListTiming timing;
    if (!SoundListRead(list, index, timing))
        return false;
    // Negative values and NaN become 0. The upper bound is Stop minus one sample: with a stop of
    // 3.0, a request of 5.0 gives 3.0 - 1/kRate.
    double t = startTime > 0 ? startTime : 0; // NaN too
    t = std::max(0.0, std::min(t, timing.Stop() - SE_MinimumRegionSeconds()));
    if (t == timing.Start())
        return false;
    timing.description.startTime = t;
    SoundListStore(timing);
    // The fades are refitted into the new looped region, using the unchanged loop count.
    SoundListFitFades(*timing.sound, t, t + (timing.Stop() - t) * timing.Loops());
    return true;
}

bool SE_SetStopTime(SE_SoundElementList& list, std::size_t index, double stopTime)
{
    SoundListTiming timing;
    if (!SoundListRead(list, index, timing))
        return false;
    // NaN keeps the current stop, which then returns false as unchanged unless the lower bound
    // raises it. A request beyond the file is cut to playTime.
    double t = std::isnan(stopTime) ? timing.Stop() : std::min(stopTime, timing.playTime);
    t = std::max(t, timing.Start() + SE_MinimumRegionSeconds());
    // t exceeds playTime only when start + one sample does; that edit is refused.
    if (t > timing.playTime || t == timing.Stop())
        return false;
    timing.description.endTime = t;
    SoundListStore(timing);
    SoundListFitFades(*timing.sound, timing.Start(), timing.Start() + (t - timing.Start()) * timing.Loops());
    return true;
}

bool SE_SetStartTimeStopTime(SE_SoundElementList& list, std::size_t index, double startTime, double stopTime)
{
    SoundListTiming timing;
    // Non-finite times are refused. A negative start shifts the window right: (-1, 2) becomes (0,
    // 3). With playTime 4, a window past the end shifts left: (3, 6) becomes (1, 4). A window
    // longer than the file stops at 0 and is shortened.
    if (!SoundListRead(list, index, timing) || !std::isfinite(startTime) || !std::isfinite(stopTime))
        return false;
    double t1 = startTime, t2 = stopTime;
    if (t1 < 0) {
        t2 -= t1;
        t1 = 0;
    }
    if (t2 > timing.playTime) {
        t1 = std::max(0.0, timing.playTime - (t2 - t1));
        t2 = timing.playTime;
    }
    if ((t1 == timing.Start() && t2 == timing.Stop()) || t2 - t1 < SE_MinimumRegionSeconds())
        return false;
    timing.description.startTime = t1;
    timing.description.endTime = t2;
    SoundListStore(timing);
    SoundListFitFades(*timing.sound, t1, t1 + (t2 - t1) * timing.Loops());
    return true;
}

bool SE_SetFadeInTime(SE_SoundElementList& list, std::size_t index, double fadeInTime)
{
    SoundListTiming timing;
    if (!SoundListRead(list, index, timing))
        return false;
    double fadeIn = -1, fadeOut = -1;
    timing.sound->GetFades(fadeIn, fadeOut);
    double in = -1;
    // The request is relative to the start and stored absolute: start 2 and 1.5 give 3.5. It is
    // capped by the looped length and by the fade-out. Zero, negative and NaN requests remove the
    // fade-in (-1).
    if (fadeInTime > 0) {
        in = timing.Start() + std::min(fadeInTime, timing.LoopedLength());
        if (fadeOut >= 0 && fadeOut < in)
            in = fadeOut;
        if (in <= timing.Start())
            in = -1;
    }
    if (in == fadeIn)
        return false;
    timing.sound->SetFades(in, fadeOut);
    return true;
}

bool SE_SetFadeOutTime(SE_SoundElementList& list, std::size_t index, double fadeOutTime)
{
    SoundListTiming timing;
    if (!SoundListRead(list, index, timing))
        return false;
    double fadeIn = -1, fadeOut = -1;
    timing.sound->GetFades(fadeIn, fadeOut);
    double out = -1;
    // The request is relative to the start; requests at or past the looped length, and NaN, remove
    // the fade-out. With start 2, stop 5 and one loop, 1 gives 3. It is kept no earlier than the
    // fade-in and is removed when it reaches LoopedEnd.
    if (fadeOutTime < timing.LoopedLength()) {
        out = timing.Start() + std::max(fadeOutTime, 0.0);
        if (fadeIn >= 0 && fadeIn > out)
            out = fadeIn;
        if (out >= timing.LoopedEnd())
            out = -1;
    }
    if (out == fadeOut)
        return false;
    timing.sound->SetFades(fadeIn, out);
    return true;
}

bool SE_SetLooping(SE_SoundElementList& list, std::size_t index, int32_t loop, int32_t fps, int32_t& frameCount)
{
    SoundListTiming timing;
    if (!SoundListRead(list, index, timing))
        return false;
    const double length = timing.Stop() - timing.Start();
    if (!(length > 0))
        return false;
    // The region is never shorter than a sample, so the limit is finite.
    const double limit = std::clamp(std::trunc((kSE_MaxLoopedSeconds - timing.playTime) / length), 1.0,
                                    double(std::numeric_limits<int32_t>::max()));
    const uint32_t count = static_cast<uint32_t>(std::clamp(double(loop), 1.0, limit));
    double fadeIn = -1, fadeOut = -1;
    // The fades are captured relative to the start before the count changes, and are re-applied at
    // the end so they keep their offsets. A missing fade-in (-1) is removed again; a missing
    // fade-out is sent as float max, which falls in the remove branch.
    SE_GetRelativeFades(list, index, fadeIn, fadeOut);
    if (count == timing.description.repeatCount)
        return false;
    timing.description.repeatCount = count;
    timing.element->SetDescription(timing.description);
    // Reads the description again so that later steps use what the sound actually accepted.
    timing.sound->GetFormat(timing.description);
    // With 0.5 s, 3 loops and 24 fps, ceil gives 36 frames and the stop becomes start + 37.
    const double frames = std::ceil(length * timing.Loops() * double(std::max(fps, 0)));
    const int64_t start = timing.description.firstFrame;
    int64_t stop = start + static_cast<int64_t>(std::min(frames, double(kSoundListMaxFrame))) + 1;
    // Only lengthens: the stop is capped at the next element's start, never falls below the
    // current end, and raises frameCount.
    if (stop > int64_t(timing.description.endFrame)) {
        if (index + 1 < list.size())
            stop = std::min<int64_t>(stop, list[index + 1].GetFirstFrame());
        stop = std::max<int64_t>(SoundListClampFrame(stop), timing.description.endFrame);
        SoundListGrowFrameCount(frameCount, stop);
        timing.description.endFrame = static_cast<uint32_t>(stop);
        timing.element->SetDescription(timing.description);
    }
    // The fade-out ends with the last pass: its end moves with the count.
    double in = -1, out = -1;
    timing.sound->GetFades(in, out);
    timing.sound->SetFades(in, out);
    SE_SetFadeInTime(list, index, fadeIn);
    SE_SetFadeOutTime(list, index, fadeOut == -1.0 ? double(std::numeric_limits<float>::max()) : fadeOut);
    return true;
}

bool SE_EraseElement(SE_SoundElementList& list, std::size_t index)
{
    if (index >= list.size())
        return false;
    // The engine drops the sound first, while the element that holds its id still exists.
    MMX_SoundEngine::GetInstance().RemoveSound(list[index].GetSoundId());
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

bool SE_InsertIsOK(const SE_SoundElementList& list, int32_t frame)
{
    // Negative frames are refused, as is any frame inside an element's [first, end). An element's
    // end frame itself is free.
    if (frame < 0)
        return false;
    for (const AS_SoundElement& element : list)
        if (element.GetFirstFrame() <= frame && frame < element.GetEndFrame())
            return false;
    return true;
}

int32_t SE_ImportSound(SE_SoundElementList& list, int32_t frame, const UT_String& path, int32_t fps,
                       int32_t& frameCount)
{
    // Refuses an occupied or negative frame, an empty path and a frame at the limit. A failed spec
    // lookup or AddSound also returns -1, leaving the list unchanged.
    if (!SE_InsertIsOK(list, frame) || path.IsEmpty() || int64_t(frame) >= kSoundListMaxFrame)
        return -1;
    UT_CountedPtr<MMX_SoundFileSpec> spec = MMX_SoundFileSpec::GetSpecForFile(path, UT_String());
    if (!spec.Get())
        return -1;
    MMX_SoundEngine& engine = MMX_SoundEngine::GetInstance();
    const int32_t id = engine.AddSound(UT_CountedPtr<MMX_SoundSource>(spec.Get()), double(fps), nullptr, 0);
    MMX_SoundBuffer* sound = id == -1 ? nullptr : engine.FindSound(id);
    if (!sound)
        return -1;
    MMX_SoundDescription description;
    sound->GetFormat(description);
    // The stop is the frame plus the sound's own end frame, cut to the next element's start and
    // kept at least frame + 1. Frame 20, end frame 48 and a next start of 50 give 50.
    int64_t stop = SoundListClampFrame(int64_t(description.endFrame) + frame);
    std::size_t successor = 0;
    // The first element starting after the frame is the insertion point, which keeps the list
    // ordered; it is also the returned index.
    while (successor < list.size() && list[successor].GetFirstFrame() <= frame)
        ++successor;
    if (successor < list.size())
        stop = std::min<int64_t>(stop, list[successor].GetFirstFrame());
    description.firstFrame = static_cast<uint32_t>(frame);
    description.endFrame = static_cast<uint32_t>(std::max<int64_t>(stop, int64_t(frame) + 1));
    description.loop = 1;
    sound->SetFormat(description);
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(successor), AS_SoundElement(id, fps));
    // frameCount becomes at least the new end frame + 1.
    frameCount = static_cast<int32_t>(std::max<int64_t>(frameCount, int64_t(description.endFrame) + 1));
    return static_cast<int32_t>(successor);
}

AS_SoundElement* SE_ElementAtFrame(SE_SoundElementList& list, int32_t frame)
{
    // Returns the first element whose [first, end) holds the frame, or null.
    for (AS_SoundElement& element : list)
        if (element.GetFirstFrame() <= frame && frame < element.GetEndFrame())
            return &element;
    return nullptr;
}

bool SE_GetRelativeFades(const SE_SoundElementList& list, std::size_t index, double& fadeIn, double& fadeOut)
{
    if (index >= list.size())
        return false;
    MMX_SoundBuffer* sound = list[index].GetSound();
    MMX_SoundDescription description;
    if (!sound || sound->GetFormat(description) != 0)
        return false;
    double in = -1, out = -1;
    sound->GetFades(in, out);
    // Converts the absolute fade positions to offsets from the start time, floored at 0, or -1
    // when there is no fade. Start 2 and a fade-in at 3.5 give 1.5.
    fadeIn = in < 0 ? -1.0 : std::max(0.0, in - description.startTime);
    fadeOut = out < 0 ? -1.0 : std::max(0.0, out - description.startTime);
    return true;
}
