// Sound levels exported as a movie: each distinct sound one event sound that
// outside decoders play as its source (ADPCM, or MP3 frames at a rate the
// format has), started in the first frame of each element with its points,
// loops and envelope.

#include "support/AdpcmOutsideDecoder.h"
#include "support/FlashExportTestProject.h"
#include "support/FlashOutsideTools.h"

#include "Composition/AS_SPCompositionOrder.h"
#include "Export/FL_ExportContext.h"
#include "Export/FL_FlashExport.h"
#include "Export/FL_SoundExporter.h"
#include "MovieImport/FL_FlashImport.h"
#include "Interface/MessagePanel.h"
#include "Levels/AS_SoundLevel.h"
#include "MMX_SoundDescription.h"
#include "Media/MMX_SoundFileSpec.h"
#include "Movie/flaSoundInfo.h"
#include "Scene/CDopeSheetObj.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "testing/TestProgressPanel.h"
#include "Graphics_RegisterPersistentTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Splits the tool's output at newlines, one entry per line, with the newline characters dropped.
std::vector<std::string> SoundExportLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Returns the value of " key=" up to the next space or the end of the line, so " id=3 rate=2" with
// key "rate" gives "2". The start skips the space and the '=', hence key.size() + 2. A key that is
// not on the line gives an empty string, which the tests compare against for fields that should be
// absent.
std::string SoundExportField(const std::string& line, const std::string& key)
{
    const size_t at = line.find(" " + key + "=");
    if (at == std::string::npos)
        return "";
    const size_t start = at + key.size() + 2;
    return line.substr(start, line.find(' ', start) - start);
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
std::vector<uint8_t> SoundExportFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Has ffmpeg resample the source to the given rate and channel count as raw 16-bit little-endian
// samples, then builds each sample low byte first. The raw file's name carries the rate, so
// conversions of one source to different rates do not overwrite each other; an odd trailing byte
// is dropped by the halving.
std::vector<int16_t> SoundExportPcm(const std::string& path, int rate, int channels)
{
    const std::string raw = path + "." + std::to_string(rate) + ".raw";
    FlashRunTool("ffmpeg -v error -y -i '" + path + "' -ar " + std::to_string(rate) + " -ac " +
                 std::to_string(channels) + " -f s16le '" + raw + "'");
    const std::vector<uint8_t> bytes = SoundExportFile(raw);
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return samples;
}

// Signal-to-noise ratio in decibels over the shorter of the two lengths: signal energy over the
// energy of the sample-by-sample difference. Noise is floored at 1, so identical signals do not
// divide by zero; a signal 100 times its noise gives 20 dB.
double SoundExportSnrDb(const std::vector<int16_t>& reference, const std::vector<int16_t>& decoded)
{
    double signal = 0, noise = 0;
    const size_t n = std::min(reference.size(), decoded.size());
    for (size_t i = 0; i < n; ++i) {
        signal += double(reference[i]) * reference[i];
        noise += (double(reference[i]) - decoded[i]) * (double(reference[i]) - decoded[i]);
    }
    return 10 * std::log10(signal / std::max(noise, 1.0));
}

// Frames a second for every sound level and export context here, and the width of one frame, 1/12
// s, that the duration checks allow.
constexpr int kSoundExportFps = 12;

class SoundExportTest : public ::testing::Test {
protected:
    // The presenter records each message and answers 1, so no message waits on a user; the
    // presenter it replaces is put back in TearDown. The scenes the project starts with are
    // hidden, so only the scenes a test adds are exported.
    void SetUp() override
    {
        Graphics_RegisterPersistentTypes();
        TestProgressPanel_reset();
        previous = MessagePanel_SetPresenter([this](const MessagePanelRequest& r) {
            alerts.push_back(r.message);
            return 1;
        });
        folder = FlashTestFolder("SoundExport");
        path = folder + "/sounds.swf";
        for (CDopeSheetObj* scene : project.scenes)
            scene->SetVisible(0);
    }
    void TearDown() override
    {
        MessagePanel_SetPresenter(previous);
        TestProgressPanel_reset();
    }

    // A sine of the duration made by ffmpeg; false when ffmpeg cannot.
    bool MakeSound(const std::string& name, const std::string& options, double seconds, double hz = 440)
    {
        // A 48 kHz sine halved in volume, which the options then convert to the rate, channels and
        // codec the file needs; the file is written into the test folder, and exit status 0 counts
        // as made.
        const FlashToolRun run = FlashRunTool(
            "ffmpeg -v error -y -f lavfi -i 'sine=frequency=" + std::to_string(hz) + ":sample_rate=48000:duration=" +
            std::to_string(seconds) + "' -filter_complex '[0]volume=0.5' " + options + " '" + folder + "/" + name +
            "'");
        return run.status == 0;
    }

    AS_SoundLevel* AddSoundLevel(CDopeSheetObj* scene, const char* name)
    {
        // Made at the test's frame rate, so element frames and sound times convert at 12 frames a
        // second.
        AS_SoundLevel* level = AS_CreateSoundLevel(UT_String(name), scene->NewLevelId(), kSoundExportFps);
        scene->AddLevel(level);
        return level;
    }

    int Export()
    {
        // Exports the whole animation set to the movie's path; the tests take a return of 1 as
        // success.
        FL_ExportSource source;
        source.animationSet = &project.set;
        return FL_FlashExport_ExportFlashmovie(source, UT_String(path.c_str()), 90, true, nullptr);
    }

    // The tool's lines of the movie, with the frame each stands in.
    struct Tag {
        int frame;
        std::string line;
    };
    // The tool also writes each sound's body into the dump folder, where the tests read it as
    // sound<id>.bin. Each line is given the count of ShowFrame lines before it, so tags before the
    // first ShowFrame are in frame 0 and a ShowFrame line belongs to the frame it ends.
    std::vector<Tag> ReadTags(const std::string& dump)
    {
        std::filesystem::create_directories(dump);
        const FlashToolRun run =
            FlashRunTool(FlashToolPath("swf_raw_tags.py") + " --dump-dir '" + dump + "' '" + path + "'");
        EXPECT_EQ(run.status, 0) << run.output;
        std::vector<Tag> tags;
        int frame = 0;
        for (const std::string& line : SoundExportLines(run.output)) {
            tags.push_back({frame, line});
            frame += line.rfind("ShowFrame", 0) == 0;
        }
        return tags;
    }

    FlashExportTestProject project;
    MessagePanelPresenter previous;
    std::vector<std::string> alerts;
    std::string folder;
    std::string path;
};

TEST_F(SoundExportTest, EachSoundIsOneEventSoundThatOutsideDecodersPlayAsItsSource)
{
    // Four sources that cover stereo and mono, rates of 8, 22.05, 44.1 and 48 kHz, and both PCM
    // and MP3; if any of them cannot be made, the test is skipped.
    if (!MakeSound("tone.wav", "-ar 22050 -ac 2 -c:a pcm_s16le", 1.0) ||
        !MakeSound("tone.aiff", "-ar 8000 -ac 1 -c:a pcm_s16be", 1.5, 300) ||
        !MakeSound("tone48.mp3", "-ar 48000 -ac 1 -c:a libmp3lame -b:a 96k -write_xing 0", 1.25, 660) ||
        !MakeSound("tone44.mp3", "-ar 44100 -ac 2 -c:a libmp3lame -b:a 128k -write_xing 0", 0.8, 550))
        GTEST_SKIP() << "ffmpeg with an MP3 encoder is needed";
    CDopeSheetObj* scene = project.AddScene("Sounds", 48);
    // The pictures make the scene's 48 frames: sounds have no length of
    // their own.
    AS_VectorGraphicLevelObj* pictures = project.AddLevel(scene, "Pictures");
    // Frame 0 is given a drawing and the later frames get none, while the scene is still exposed
    // across all 48 frames.
    for (int f = 0; f < 48; ++f)
        project.Expose(pictures, "p", f, f == 0 ? new GR_VectorDrawingObj : nullptr);
    AS_SoundLevel* voice = AddSoundLevel(scene, "Voice");
    // One sound in two elements: cells inserted into its element split it.
    ASSERT_GT(voice->ImportSound(UT_String((folder + "/tone.wav").c_str()), 0), 0);
    // The 1 s tone covers 12 frames; 24 cells inserted at frame 6 leave frames 0 to 5 in one
    // element and move the rest to start at 30, which is where the second start is expected.
    voice->InsertCells(6, true, 24, false);
    ASSERT_EQ(voice->GetElements().size(), 2u);
    AS_SoundLevel* bell = AddSoundLevel(scene, "Bell");
    ASSERT_GT(bell->ImportSound(UT_String((folder + "/tone.aiff").c_str()), 5), 0);
    MMX_SoundDescription description;
    ASSERT_TRUE(bell->GetSoundDescriptionAt(5, description));
    // Play from 0.25 s to 1.0 s, repeated twice, with two envelope points. The point positions
    // count samples at 11025 Hz: 5512 for half a second and 11025 for one second. The first point
    // exports as left 32767, right 0, and the second as the reverse.
    description.startTime = 0.25;
    description.endTime = 1.0;
    description.repeatCount = 2;
    description.extra = 2;
    description.entries[0] = {uint32_t(0.5 * 11025), 1, 0};
    description.entries[1] = {uint32_t(1.0 * 11025), 0, 1};
    ASSERT_TRUE(bell->SetSoundDescriptionAt(5, description));
    AS_SoundLevel* music = AddSoundLevel(scene, "Music");
    ASSERT_GT(music->ImportSound(UT_String((folder + "/tone48.mp3").c_str()), 0), 0);
    AS_SoundLevel* song = AddSoundLevel(scene, "Song");
    ASSERT_GT(song->ImportSound(UT_String((folder + "/tone44.mp3").c_str()), 10), 0);

    ASSERT_EQ(Export(), 1);
    EXPECT_TRUE(alerts.empty()) << (alerts.empty() ? "" : alerts[0]);
    const std::string dump = folder + "/media";
    const std::vector<Tag> tags = ReadTags(dump);

    std::map<std::string, std::string> soundById;
    std::map<std::string, std::vector<int>> startsById;
    std::map<std::string, std::string> startLineById;
    // Definitions and starts are keyed by sound id; startLineById keeps only the last start line
    // of an id, so for the split sound it is the start in frame 30.
    for (const Tag& tag : tags) {
        if (tag.line.rfind("DefineSound", 0) == 0)
            soundById[SoundExportField(tag.line, "id")] = tag.line;
        if (tag.line.rfind("StartSound", 0) == 0) {
            startsById[SoundExportField(tag.line, "id")].push_back(tag.frame);
            startLineById[SoundExportField(tag.line, "id")] = tag.line;
        }
    }
    ASSERT_EQ(soundById.size(), 4u);
    // A sound's definition comes before its first start.
    std::map<std::string, std::string> byKind;
    // Each definition is keyed by its SWF sound codes, format/rate/type: format 1 is ADPCM and 2
    // is MP3, rate 1, 2 and 3 are 11, 22 and 44 kHz, and type 0 is mono and 1 is stereo. The 8 kHz
    // AIFF is expected at 11 kHz, and the 48 kHz MP3 as ADPCM at 44 kHz, while the 44.1 kHz MP3
    // stays MP3.
    for (const auto& [id, line] : soundById)
        byKind[SoundExportField(line, "format") + "/" + SoundExportField(line, "rate") + "/" +
               SoundExportField(line, "type")] = id;
    const std::string wav = byKind["1/2/1"];
    const std::string aiff = byKind["1/1/0"];
    const std::string mp3At48k = byKind["1/3/0"];
    const std::string mp3 = byKind["2/3/1"];
    // An empty id means no definition had the expected codes; the first definition is printed to
    // show what came out instead.
    ASSERT_FALSE(wav.empty() || aiff.empty() || mp3At48k.empty() || mp3.empty())
        << soundById.begin()->second;

    // Started only in the first frame of each element.
    EXPECT_EQ(startsById[wav], (std::vector<int>{0, 30}));
    EXPECT_EQ(startsById[aiff], (std::vector<int>{5}));
    EXPECT_EQ(startsById[mp3At48k], (std::vector<int>{0}));
    EXPECT_EQ(startsById[mp3], (std::vector<int>{10}));

    // Points at 44.1 kHz: in at 0.25 s, out where the stop time says (the
    // sound loops), the envelope's two points from the start time.
    EXPECT_EQ(SoundExportField(startLineById[aiff], "in"), std::to_string(uint32_t(0.25 * 44100)));
    // The out point is the 1.0 s end time at 44.1 kHz, and the loop count is the description's
    // repeat count.
    EXPECT_EQ(SoundExportField(startLineById[aiff], "out"), "44100");
    EXPECT_EQ(SoundExportField(startLineById[aiff], "loops"), "2");
    // Converts an envelope point from 11025 Hz samples to a 44.1 kHz offset from the 0.25 s start
    // time; the second point, at 1.0 s, becomes 0.75 × 44100 = 33075.
    const auto pos44 = [](uint32_t sample) { return std::to_string(uint32_t((sample / 11025.0 - 0.25) * 44100)); };
    EXPECT_EQ(SoundExportField(startLineById[aiff], "envelope"),
              pos44(description.entries[0].value) + ":32767:0," + pos44(description.entries[1].value) + ":0:32767");
    // The second part of the split sound plays from half a second in.
    EXPECT_EQ(SoundExportField(startLineById[wav], "in"), "22050");
    // Half a second is 6 frames at 12 frames a second, and 0.5 × 44100 = 22050. With no repeat,
    // the start line carries no loops field, so the lookup is empty.
    EXPECT_EQ(SoundExportField(startLineById[wav], "loops"), "");

    // ADPCM: ffmpeg decodes each to its stated count, close to the source at
    // the movie's rate.
    struct Adpcm {
        std::string id, source;
        int rate, channels;
        double seconds;
    };
    // The three sounds expected as ADPCM, with the rate and channels each is expected at: the WAV
    // as it is, the AIFF raised to 11025 Hz, and the 48 kHz MP3 lowered to 44100 Hz.
    for (const Adpcm& a : {Adpcm{wav, "tone.wav", 22050, 2, 1.0}, Adpcm{aiff, "tone.aiff", 11025, 1, 1.5},
                           Adpcm{mp3At48k, "tone48.mp3", 44100, 1, 1.25}}) {
        SCOPED_TRACE(a.source);
        // The sample count the definition states, counted per channel at the exported rate.
        const uint32_t stated = uint32_t(std::stoul(SoundExportField(soundById[a.id], "samples")));
        // The same duration within one movie frame.
        EXPECT_NEAR(double(stated) / a.rate, a.seconds, 1.0 / kSoundExportFps);
        std::vector<int16_t> decoded;
        // Maps the rate back to its SWF rate code for the decoder.
        const int rateCode = a.rate == 11025 ? 1 : a.rate == 22050 ? 2 : 3;
        // The decoder returns an empty string on success and fills the decoded samples.
        ASSERT_EQ(AdpcmDecodeWithFfmpeg(SoundExportFile(dump + "/sound" + a.id + ".bin"), a.channels, rateCode,
                                        stated, decoded),
                  "");
        // The decoded length, per channel, must be the stated count or one more.
        EXPECT_GE(decoded.size() / a.channels, stated);
        EXPECT_LE(decoded.size() / a.channels, stated + 1);
        // The source is resampled to the same rate and channels, and the decoding must stay within
        // 20 dB SNR of it, that is, noise energy under a hundredth of the signal's.
        const std::vector<int16_t> source = SoundExportPcm(folder + "/" + a.source, a.rate, a.channels);
        EXPECT_GT(SoundExportSnrDb(source, decoded), 20.0);
    }

    // MP3 frames as they are: ffmpeg finds as many samples as stated.
    const std::string frames = dump + "/sound" + mp3 + ".bin";
    // ffmpeg decodes the dumped MP3 frames to mono 16-bit samples on standard output and wc counts
    // the bytes; half the byte count is the sample count.
    const FlashToolRun decoded = FlashRunTool("ffmpeg -v error -f mp3 -i '" + frames + "' -f s16le -ac 1 - | wc -c");
    EXPECT_EQ(std::stoul(decoded.output) / 2, std::stoul(SoundExportField(soundById[mp3], "samples")));

    // Imported back: one element per start, each as long as its source
    // plays in the movie, within a frame; no file of the import is left.
    CDopeSheetObj* back = project.AddScene("Back", 48);
    // The exported movie is imported into a new scene, so the sound starts come back as
    // sound-level elements.
    FL_FlashImport import(UT_String(path.c_str()), UT_String("sounds.swf"), back, project.set.GetPaletteList());
    ASSERT_TRUE(import.CanExecute());
    import.Execute();
    // Groups element lengths by first frame and sorts each group, so the two elements starting in
    // frame 0 can be checked in a fixed order.
    std::map<int, std::vector<int>> lengthsAt;
    for (int i = 0; i < back->GetLevelCount(); ++i)
        if (auto* level = dynamic_cast<AS_SoundLevel*>(back->GetLevelAtEntry(i)))
            for (const AS_SoundElement& element : level->GetElements())
                lengthsAt[element.GetFirstFrame()].push_back(element.GetEndFrame() - element.GetFirstFrame());
    for (auto& [frame, lengths] : lengthsAt)
        std::sort(lengths.begin(), lengths.end());
    // One group per start frame: 0, 5, 10 and 30. The group at 5, the AIFF, is checked only for
    // its count.
    ASSERT_EQ(lengthsAt.size(), 4u);
    ASSERT_EQ(lengthsAt[0].size(), 2u);
    EXPECT_NEAR(lengthsAt[0][0], 6, 1);    // the first half second of the split sound
    EXPECT_NEAR(lengthsAt[0][1], 15, 1);   // 1.25 s at 48 kHz, converted
    ASSERT_EQ(lengthsAt[10].size(), 1u);
    EXPECT_NEAR(lengthsAt[10][0], 10, 1);  // 0.8 s of MP3 frames
    ASSERT_EQ(lengthsAt[30].size(), 1u);
    EXPECT_NEAR(lengthsAt[30][0], 6, 1);   // the second half second
    ASSERT_EQ(lengthsAt[5].size(), 1u);
}

TEST_F(SoundExportTest, ASoundThatCannotBeReadIsLeftOutWithOneWarning)
{
    // Half a second of 11025 Hz mono, which a 9-cell insertion at frame 3 then splits into two
    // elements.
    if (!MakeSound("good.wav", "-ar 11025 -ac 1 -c:a pcm_s16le", 0.5))
        GTEST_SKIP() << "ffmpeg is needed";
    CDopeSheetObj* scene = project.AddScene("Broken", 24);
    AS_SoundLevel* level = AddSoundLevel(scene, "Voice");
    ASSERT_GT(level->ImportSound(UT_String((folder + "/good.wav").c_str()), 0), 0);
    level->InsertCells(3, true, 9, false);
    // The file goes bad after the import.
    const std::string sound = level->GetSoundAt(0)->GetSoundPath().str();
    std::ofstream(sound, std::ios::binary | std::ios::trunc) << "not a sound any more";
    // Warnings raised while importing are dropped, so only the export's warnings are counted.
    alerts.clear();
    // The export still succeeds, with the sound left out: no DefineSound or StartSound tag is
    // written.
    ASSERT_EQ(Export(), 1);
    const std::vector<Tag> tags = ReadTags(folder + "/media");
    for (const Tag& tag : tags) {
        EXPECT_NE(tag.line.rfind("DefineSound", 0), 0u) << tag.line;
        EXPECT_NE(tag.line.rfind("StartSound", 0), 0u) << tag.line;
    }
    // Once in the export's warnings, for both elements.
    size_t warned = 0;
    // Counts every occurrence across all messages; moving at one past a match finds the next one
    // in the same message.
    for (const std::string& alert : alerts) {
        size_t at = 0;
        while ((at = alert.find("could not be exported", at)) != std::string::npos) {
            ++warned;
            ++at;
        }
    }
    EXPECT_EQ(warned, 1u);
}

TEST(SoundExportStartRecord, PointsLoopsAndEnvelopeOfTheDescription)
{
    // A description's times, frames, repeat count and envelope point count, with the in point,
    // looping, out point and envelope count the start record is expected to have.
    struct Case {
        const char* name;
        double start, stop;
        uint32_t first, end, repeat;
        int count;
        bool in, loops;
        uint32_t out;
        int points;
    };
    // The out point is the play length at 44.1 kHz: frames 10 to 22 are 12 frames, 1 s at 12
    // frames a second, so 44100, and a stop at 0.5 s gives 22050. A count of 200 envelope points
    // is cut to 8.
    const std::vector<Case> cases = {
        {"whole", 0, 0, 10, 22, 1, 0, false, false, 44100, 0},
        {"stopped early", 0, 0.5, 10, 22, 1, 0, false, false, 22050, 0},
        {"looped to its stop", 0.5, 0.75, 10, 22, 3, 0, true, true, uint32_t(0.75 * 44100), 0},
        {"eight points", 0, 0, 0, 12, 1, 8, false, false, 44100, 8},
        {"more than eight", 0, 0, 0, 12, 1, 200, false, false, 44100, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MMX_SoundDescription d;
        d.startTime = c.start;
        d.endTime = c.stop;
        d.firstFrame = c.first;
        d.endFrame = c.end;
        d.repeatCount = c.repeat;
        d.extra = uint8_t(c.count);
        // Eight points 1000 samples apart, alternating between left and right.
        for (int i = 0; i < 8; ++i)
            d.entries[i] = {uint32_t(i * 1000), uint16_t(i & 1), 1};
        d.SetFrameRate(12);
        // The id given, 7, must come back as the record's sound id.
        const flaSoundInfo info = FL_SoundExporter::StartRecord(d, 7, 1, 24);
        EXPECT_EQ(info.GetSoundId(), 7);
        EXPECT_EQ(info.HasInPoint(), c.in);
        EXPECT_EQ(info.GetLoopCount() != 0, c.loops);
        EXPECT_EQ(info.GetOutPoint(), c.out);
        EXPECT_EQ(info.GetEnvelopeCount(), c.points);
    }
    // A point before the start time plays from the start.
    MMX_SoundDescription d;
    // Start time 1.0 s: the point at sample 0, before the start, is moved to 0, and the one at 2 s
    // becomes (2 − 1) × 44100 = 44100.
    d.startTime = 1.0;
    d.endFrame = 12;
    d.extra = 2;
    d.entries[0] = {0, 1, 1};
    d.entries[1] = {uint32_t(2 * 11025), 0, 0};
    const flaSoundInfo info = FL_SoundExporter::StartRecord(d, 1, 1, 12);
    ASSERT_EQ(info.GetEnvelopeCount(), 2);
    EXPECT_EQ(info.GetEnvelopePoint(0).pos44, 0u);
    EXPECT_EQ(info.GetEnvelopePoint(0).left, 32767);
    EXPECT_EQ(info.GetEnvelopePoint(1).pos44, 44100u);
    EXPECT_EQ(info.GetEnvelopePoint(1).right, 0);
}

} // namespace

// A sound element hidden in scene planning is left out of a movie exported
// there, as the scene's pictures are; the exposure sheet's export takes
// every sound level.
TEST_F(SoundExportTest, SoundsHiddenInScenePlanningAreLeftOutOfItsExport)
{
    // Two half-second tones at different pitches, one kept visible in scene planning and one
    // hidden there.
    if (!MakeSound("low.wav", "-ar 11025 -ac 1 -c:a pcm_s16le", 0.5, 220) ||
        !MakeSound("high.wav", "-ar 11025 -ac 1 -c:a pcm_s16le", 0.5, 880))
        GTEST_SKIP() << "ffmpeg is needed";
    CDopeSheetObj* scene = project.AddScene("Planned", 6);
    AS_SoundLevel* shown = AddSoundLevel(scene, "Shown");
    AS_SoundLevel* hidden = AddSoundLevel(scene, "Hidden");
    ASSERT_GT(shown->ImportSound(UT_String((folder + "/low.wav").c_str()), 0), 0);
    ASSERT_GT(hidden->ImportSound(UT_String((folder + "/high.wav").c_str()), 0), 0);
    // Node flag 4 in the scene-planning order is set to 1 for the shown level and 0 for the hidden
    // one; a scene-planning export should define 1 sound and an exposure-sheet export 2.
    AS_SPCompositionOrder* planning = scene->GetSPCompositionOrder();
    planning->SetNodeFlag4(planning->FindNode(shown->GetLevelId()), 1);
    planning->SetNodeFlag4(planning->FindNode(hidden->GetLevelId()), 0);
    struct Case {
        bool scenePlanning;
        int sounds;
    };
    for (const Case c : {Case{true, 1}, Case{false, 2}}) {
        SCOPED_TRACE(c.scenePlanning ? "scene planning" : "exposure sheet");
        FL_ExportContext context(c.scenePlanning, kSoundExportFps, 500, 375, 80, project.set.GetPaletteList(),
                                 nullptr);
        context.ExportScene(scene, nullptr, UT_Matrix4::Identity());
        std::string error;
        ASSERT_TRUE(context.WriteMovie(UT_String(path.c_str()), error)) << error;
        // Counts the DefineSound tags, one for each sound the context exported.
        int defined = 0;
        for (const Tag& tag : ReadTags(folder + "/media"))
            defined += tag.line.rfind("DefineSound", 0) == 0;
        EXPECT_EQ(defined, c.sounds);
    }
    // The scene's own order keeps the element hidden.
    EXPECT_EQ(planning->GetNodeFlag4(planning->FindNode(hidden->GetLevelId())), 0);
}

// A sound level has no length of its own: four frames of pictures with a
// sound of 3.6 s make a movie of four frames, whose sound starts in the
// first.
TEST_F(SoundExportTest, ASoundLongerThanThePicturesAddsNoFrames)
{
    // Long enough to run well past the four frames of pictures.
    if (!MakeSound("long.wav", "-ar 11025 -ac 1 -c:a pcm_s16le", 3.6))
        GTEST_SKIP() << "ffmpeg is needed";
    CDopeSheetObj* scene = project.AddScene("Music", 4);
    AS_VectorGraphicLevelObj* pictures = project.AddLevel(scene, "Pictures");
    for (int f = 0; f < 4; ++f)
        project.Expose(pictures, "p" + std::to_string(f), f, new GR_VectorDrawingObj);
    AS_SoundLevel* level = AddSoundLevel(scene, "Music");
    // 3.6 s at 12 frames a second covers about 43 frames, hence more than 40.
    ASSERT_GT(level->ImportSound(UT_String((folder + "/long.wav").c_str()), 0), 40);
    for (const bool scenePlanning : {true, false}) {
        SCOPED_TRACE(scenePlanning ? "scene planning" : "exposure sheet");
        FL_ExportContext context(scenePlanning, kSoundExportFps, 500, 375, 80, project.set.GetPaletteList(),
                                 nullptr);
        context.ExportScene(scene, nullptr, UT_Matrix4::Identity());
        std::string error;
        ASSERT_TRUE(context.WriteMovie(UT_String(path.c_str()), error)) << error;
        // The movie's frames are counted by ShowFrame tags, and starts are counted only in frame
        // 0.
        int frames = 0, started = 0;
        for (const Tag& tag : ReadTags(folder + "/media")) {
            frames += tag.line.rfind("ShowFrame", 0) == 0;
            started += tag.line.rfind("StartSound", 0) == 0 && tag.frame == 0;
        }
        EXPECT_EQ(frames, 4);
        EXPECT_EQ(started, 1);
    }
}
