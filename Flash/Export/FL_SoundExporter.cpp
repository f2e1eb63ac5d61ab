/*
 * Turns the sounds of sound levels into movie sounds and start records. ExportSoundAt acts only on
 * the first frame of an element. It exports each sound spec into the movie once, caches it, and
 * adds a start record to the frame. An MP3 goes in as loaded when IsSupported allows it. Any other
 * sound, and an MP3 that fails that check, is converted to 16-bit PCM at 11025, 22050 or 44100 Hz
 * and ADPCM-compressed. StartRecord turns the description's times, loops and envelope into 44.1
 * kHz points.
 */
#include "Export/FL_SoundExporter.h"

#include "Export/FL_ExportContext.h"
#include "Export/FL_SizeReporter.h"

#include "Levels/AS_SoundLevel.h"
#include "MMX_SoundConverter.h"
#include "MMX_SoundDescription.h"
#include "MMX_SoundFile.h"
#include "Media/MMX_SoundFileSpec.h"
#include "Movie/flaAdpcm.h"
#include "Movie/flaFrame.h"
#include "Movie/flaMovie.h"
#include "Movie/flaSound.h"
#include "Movie/flaSoundInfo.h"
#include "String/CheckedFormat.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace {

// In and out points and envelope positions count samples at 44.1 kHz.
constexpr double kPointRate = 44100.0;
constexpr int kAdpcmBits = 5;
// A movie's sound data is counted in 32 bits; 16-bit PCM of the converted
// sound must stay well inside that before it is compressed.
constexpr int64_t kMaxConvertedBytes = int64_t(1) << 31;

int FL_RateOfCode(int rateCode)
{
    static constexpr int kRates[4] = {5500, 11025, 22050, 44100};
    // Masking with 3 keeps any code inside the four-entry table.
    return kRates[rateCode & 3];
}

uint32_t FL_PointOf(double seconds)
{
    // Zero, negative and NaN times give 0, and large ones are clamped to the 32-bit maximum; 1.5 s
    // gives 66150.
    if (!(seconds > 0))
        return 0;
    return uint32_t(std::min(seconds * kPointRate, 4294967295.0));
}

bool FL_EndsWithMp3(const std::string& name)
{
    if (name.size() < 4)
        return false;
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return tail == ".MP3";
}

UT_String FL_Warning(const char* key, const UT_String& name)
{
    return UT_String(CheckedFormat(UT_String::Localized(key).str(), {std::string(name.c_str())}).c_str());
}

} // namespace

FL_SoundExporter::FL_SoundExporter(FL_ExportContext* context, flaMovie* movie, FL_SizeReporter* reporter)
    : m_context(context), m_movie(movie), m_reporter(reporter)
{
}

FL_SoundExporter::~FL_SoundExporter() = default;

void FL_SoundExporter::ExportSoundAt(flaFrame* frame, int frameIndex, AS_SoundLevel* level, int reportParent)
{
    int32_t first = 0;
    int32_t last = 0;
    // Returns unless an element starts at this frame, so one element yields one start record
    // however many frames it covers.
    if (!frame || !level || !level->GetElementFrames(frameIndex, first, last) || first != frameIndex)
        return;
    UT_CountedPtr<MMX_SoundFileSpec> sound = level->GetSoundAt(frameIndex);
    MMX_SoundDescription description;
    if (!sound.Get() || !level->GetSoundDescriptionAt(frameIndex, description))
        return;

    flaSound* exported = nullptr;
    const auto cached = m_sounds.find(sound.Get());
    if (cached != m_sounds.end()) {
        exported = cached->second.exported;
    } else {
        bool unsupportedRate = false;
        std::unique_ptr<flaSound> made = ExportSound(*sound, unsupportedRate);
        // A failed sound is not cached: each later element of it tries again and warns again.
        if (!made) {
            if (m_context)
                m_context->AddWarning(FL_Warning("FL_ExportError", sound->GetName()));
            return;
        }
        if (unsupportedRate && m_context)
            m_context->AddWarning(FL_Warning("FL_SampRateUnsupp", sound->GetName()));
        if (m_reporter)
            made->SetReportId(m_reporter->AddItem(sound->GetName(), reportParent));
        exported = made.release();
        m_movie->AddSound(exported);
        // The entry keeps the counted pointer, so the spec used as the key stays referenced.
        m_sounds[sound.Get()] = Entry{sound, exported};
    }
    frame->AddStartSound(StartRecord(description, exported->GetId(), exported->GetRateCode(), level->GetFrameRate()));
}

std::unique_ptr<flaSound> FL_SoundExporter::ExportSound(MMX_SoundFileSpec& sound, bool& unsupportedRate)
{
    unsupportedRate = false;
    if (!FL_EndsWithMp3(sound.GetName().c_str()))
        return ExportAdpcm(sound);
    std::unique_ptr<flaSound> mp3 = ExportMp3(sound);
    if (!mp3 || mp3->IsSupported())
        return mp3;
    // At a rate the movie lacks, the frames would play slow and low: the
    // sound goes in converted, and as it is only when that fails.
    if (std::unique_ptr<flaSound> converted = ExportAdpcm(sound))
        return converted;
    // Reached only when conversion failed, so the MP3 goes in at its own rate with a warning.
    unsupportedRate = true;
    return mp3;
}

std::unique_ptr<flaSound> FL_SoundExporter::ExportMp3(MMX_SoundFileSpec& sound)
{
    const UT_String path = sound.GetSoundPath();
    auto mp3 = std::make_unique<flaSound>(path.c_str());
    if (!mp3->LoadFile())
        return nullptr;
    return mp3;
}

std::unique_ptr<flaSound> FL_SoundExporter::ExportAdpcm(MMX_SoundFileSpec& sound)
{
    int error = 0;
    std::unique_ptr<MMX_SoundFile> file = MMX_SoundFile::Create(sound, error, MMX_SoundFile::kFormatOnly);
    if (!file)
        return nullptr;
    const int32_t sourceRate = file->GetSampleRate();
    // The smallest of the three rates at or above the source, else 44100: 8000 Hz gives code 1
    // (11025), 16000 gives 2 (22050) and 48000 gives 3. Code 0 is never chosen.
    const int rateCode = sourceRate <= 11025 ? 1 : sourceRate <= 22050 ? 2 : 3;
    // A six-channel source asks the converter for 2 channels, a zero-channel one for 1.
    const int32_t channels = std::clamp(file->GetChannelCount(), 1, 2);
    std::unique_ptr<MMX_SoundConverter> converter =
        MMX_SoundConverter::Create(*file, FL_RateOfCode(rateCode), channels);
    if (!converter)
        return nullptr;
    const int64_t expected = converter->GetFrameCount();
    // Example: a stereo sound of 44100 frames needs 44100 × 2 × 2 = 176400 bytes of PCM.
    if (expected <= 0 || expected * channels * 2 > kMaxConvertedBytes)
        return nullptr;

    // Only frames the converter gave go in: a conversion that cannot begin
    // is a failure, and a short one ends the sound where it ended.
    std::vector<int16_t> pcm(size_t(expected) * size_t(channels), 0);
    if (converter->BeginConversion() != 0)
        return nullptr;
    int64_t read = 0;
    while (read < expected) {
        int32_t bytesOut = 0;
        int32_t framesOut = 0;
        uint32_t flags = 0;
        // Room is the rest of the buffer in bytes; a request is capped at INT32_MAX rounded down
        // to a multiple of 4, a whole number of stereo 16-bit frames.
        const int64_t room = (expected - read) * channels * 2;
        if (converter->Read(pcm.data() + read * channels, int32_t(std::min<int64_t>(room, INT32_MAX & ~3)), bytesOut,
                            framesOut, flags) != 0 ||
            framesOut <= 0)
            break;
        // framesOut is clamped to what is left, so read never passes expected.
        read += std::min<int64_t>(framesOut, expected - read);
        if (!(flags & MMX_SoundConverter::kMoreData))
            break;
    }
    int32_t endFrames = 0;
    int32_t endBytes = 0;
    // Ended once begun, whether the loop finished, failed or stopped short.
    converter->EndConversion(nullptr, endFrames, endBytes);
    // Nothing read is a failure; a short read sets the sample count and compresses only the frames
    // read.
    if (read <= 0)
        return nullptr;

    auto adpcm = std::make_unique<flaSound>(sound.GetSoundPath().c_str());
    adpcm->SetFormat(flaSound::kAdpcm);
    adpcm->SetChannels(uint16_t(channels));
    adpcm->SetRateCode(rateCode);
    adpcm->SetSampleBits(16);
    adpcm->SetSampleCount(uint32_t(read));
    // The buffer is sized by CompressedSize for the frames read; the length Compress returns is
    // what is stored.
    std::vector<uint8_t> coded(flaAdpcm::CompressedSize(uint64_t(read), channels == 2, kAdpcmBits));
    flaAdpcm coder;
    coder.Init(channels == 2, kAdpcmBits);
    const size_t length = coder.Compress(pcm.data(), coded.data(), uint32_t(read));
    adpcm->SetData(coded.data(), uint32_t(length));
    return adpcm;
}

flaSoundInfo FL_SoundExporter::StartRecord(const MMX_SoundDescription& description, int soundId, int rateCode,
                                           double frameRate)
{
    flaSoundInfo info;
    info.SetSoundId(soundId);
    const double t0 = description.startTime;
    if (t0 != 0)
        info.SetInPoint(FL_PointOf(t0));
    // The description's own frame rate wins; the level's is used when it is not positive.
    const double fps = description.GetFrameRate() > 0 ? double(description.GetFrameRate()) : frameRate;
    const double frames = double(description.endFrame) - double(description.firstFrame);
    // Example: start 0.5 s and frames 0 to 48 at 24 fps end at 2.5 s; with endTime 2.0 and
    // repeatCount 1 the out point is 2.0 s, 88200 points.
    double end = t0 + (fps > 0 ? frames / fps : 0.0);
    const double t1 = description.endTime;
    // A single play ends at the earlier of the two; any other repeat count ends at endTime.
    if (t1 > 0)
        end = description.repeatCount == 1 ? std::min(end, t1) : t1;
    info.SetOutPoint(FL_PointOf(end));
    if (description.repeatCount > 1)
        info.SetLoopCount(uint16_t(std::min<uint32_t>(description.repeatCount, 65535)));
    // The count is the number of points in use; a point before the start
    // plays from the start.
    const int count = std::min<int>(description.extra, flaSoundInfo::kMaxEnvelopePoints);
    if (count > 0) {
        flaSoundInfo::EnvelopePoint points[flaSoundInfo::kMaxEnvelopePoints];
        const double rate = FL_RateOfCode(rateCode);
        for (int i = 0; i < count; ++i) {
            const MMX_SoundDescription::Entry& entry = description.entries[i];
            // Example: value 33075 at code 2 (22050 Hz) is 1.5 s; less a 0.5 s start that is 1 s,
            // 44100 points.
            points[i].pos44 = FL_PointOf(entry.value / rate - t0);
            // Each side is full or silent by its flag.
            points[i].left = entry.first ? 32767 : 0;
            points[i].right = entry.second ? 32767 : 0;
        }
        info.SetEnvelope(points, count);
    }
    return info;
}
