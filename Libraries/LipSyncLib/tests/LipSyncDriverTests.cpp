/*
 * Exercises the lip-sync driver end to end. Segment lists are turned into per-frame shape values
 * and moved to window centres. Sounds written to wave files are analysed through the sound engine
 * under a test progress panel, and scripted sample readers feed chunks that succeed, fail, are
 * cancelled or re-enter the driver. AlertRecorder and SoundFixture hold global state (the message
 * presenter, an engine sound and a temporary file) for their lifetime and undo it on destruction.
 * The accuracy tests read fixture files and require agreement with reference shapes above fixed
 * floors.
 */
#include "Engine/LS_EngineSupport.h"
#include "Engine/LS_Parameterise.h"
#include "LipSyncAlgorithm.h"
#include "LipSyncModelStore.h"
#include "LipSyncShapeRuns.h"

#include "Interface/MessagePanel.h"
#include "Levels/AS_SoundElement.h"
#include "MMX_SoundBuffer.h"
#include "MMX_SoundEngine.h"
#include "MMX_SoundFile.h"
#include "TestPaths.h"
#include "TestProgressPanel.h"
#include "WaveTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>

namespace {

TEST(LipSyncFrames, SegmentsBecomeOneValuePerFrame)
{
    struct Case {
        std::vector<LipSyncSegment> segments;
        float fps;
        std::vector<uint32_t> values;
    };
    // Durations are in 100 ns units (100,000 is 10 ms), and shapes A to G become values 1 to 7,
    // with X becoming 8. Each segment's expected frames start at floor(start x fps). In the first
    // case A starts at 0.2 s, 0.2 x 24 = 4.8, so frame 4; the second X starts at 0.35 s, 8.4, so
    // frame 8; and 0.45 s in all gives 10 frames. In the second case C starts at 5.0 and D at 5.1,
    // both frame 5, so only D shows.
    const Case cases[] = {
        {{{'X', 2000000}, {'A', 1500000}, {'X', 1000000}}, 24.0f, {8, 8, 8, 8, 1, 1, 1, 1, 8, 8}},
        // Shorter than a frame and sharing its start frame with the next: gone.
        {{{'B', 5000000}, {'C', 100000}, {'D', 4900000}}, 10.0f, {2, 2, 2, 2, 2, 4, 4, 4, 4, 4}},
        {{{'G', 10000000}}, 30.0f, std::vector<uint32_t>(30, 7)},
        {{}, 24.0f, {}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> values;
        LipSync_ConvertToFrames(c.segments, c.fps, values);
        EXPECT_EQ(values, c.values);
    }
}

// Boundaries move half a window later; the chunk keeps its length, its end
// coming off however many segments it takes.
TEST(LipSyncFrames, SegmentsStartAtTheirFirstWindowsCentre)
{
    using Pairs = std::vector<std::pair<uint32_t, uint32_t>>;
    struct Case {
        std::vector<LipSyncSegment> segments;
        Pairs placed;
    };
    // 125,000 units is 12.5 ms, half a 25 ms window. The first segment grows by it while the total
    // stays put, so in the third case B reaches 425,000, the whole chunk, and C and D drop out. A
    // single segment already spans the chunk and is left as it is.
    const Case cases[] = {
        {{{'X', 2000000}, {'A', 1500000}, {'X', 1000000}}, {{'X', 2125000}, {'A', 1500000}, {'X', 875000}}},
        {{{'B', 1000000}, {'C', 100000}}, {{'B', 1100000}}},
        {{{'B', 300000}, {'C', 100000}, {'D', 25000}}, {{'B', 425000}}},
        {{{'G', 300000}}, {{'G', 300000}}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        std::vector<LipSyncSegment> segments = c.segments;
        LipSync_PlaceAtWindowCentres(segments);
        Pairs placed;
        for (const LipSyncSegment& s : segments)
            placed.emplace_back(s.label, s.duration);
        EXPECT_EQ(placed, c.placed);
    }
}

// Alerts shown while alive.
class AlertRecorder {
public:
    AlertRecorder()
    {
        // The presenter answers 1 to every request. The previous presenter is kept for the
        // destructor to put back, so recorders must be destroyed in reverse order of creation.
        m_previous = MessagePanel_SetPresenter([this](const MessagePanelRequest& r) {
            messages.push_back(r.message);
            return 1;
        });
    }
    ~AlertRecorder() { MessagePanel_SetPresenter(m_previous); }
    std::vector<std::string> messages;

private:
    MessagePanelPresenter m_previous;
};

// A sound element over 8 kHz mono samples written to a wave file, with
// frames to spare so that no value is cut off.
class SoundFixture {
public:
    SoundFixture(const std::vector<int16_t>& samples, int32_t fps) : m_fps(fps)
    {
        m_path = FxWriteWave(samples, 8000, 1);
        MMX_SoundEngine& engine = MMX_SoundEngine::GetInstance();
        m_id = engine.AddSound(UT_CountedPtr<MMX_SoundSource>(new FxPathSource(m_path)), fps, nullptr, 0);
        MMX_SoundBuffer* sound = engine.FindSound(m_id);
        MMX_SoundDescription d;
        sound->GetFormat(d);
        // Frames start at 10 and end at twice the sound's frames plus 20, leaving room on both
        // sides. For example, 16,000 samples at 24 fps give 2 x 24 x 16000 / 8000 + 20 = 116
        // frames, so endFrame is 126.
        d.firstFrame = 10;
        d.endFrame = 10 + static_cast<uint32_t>(2 * fps * samples.size() / 8000 + 20);
        sound->SetFormat(d);
        element = AS_SoundElement(m_id, fps);
    }
    ~SoundFixture()
    {
        MMX_SoundEngine::GetInstance().RemoveSound(m_id);
        UT_DeleteFile(m_path);
    }
    // The values set (non-zero shapes from the first frame).
    std::vector<int8_t> Values() const
    {
        std::vector<int8_t> v;
        // Zero marks a frame with no shape, so dropping zeros keeps only the frames the
        // computation set.
        for (int8_t s : element.GetShapes())
            if (s != 0)
                v.push_back(s);
        return v;
    }
    // Writes shape 3 over frames 10 to 39 and text at frame 12. The shapes and texts start at
    // firstFrame, which is why ExpectPrefilled wants 30 threes and the text at index 2.
    void Prefill()
    {
        element.ResetLipSync(true);
        for (int32_t f = 10; f < 40; ++f)
            element.SetMouthShape(f, 3, false);
        element.SetFrameText(12, UT_String("oh"));
    }
    void ExpectPrefilled(const char* what) const
    {
        EXPECT_TRUE(element.IsLipSyncCurrent()) << what;
        EXPECT_EQ(element.GetShapes(), std::vector<int8_t>(30, 3)) << what;
        ASSERT_GE(element.GetTexts().size(), 3u) << what;
        EXPECT_EQ(element.GetTexts()[2], "oh") << what;
    }

    AS_SoundElement element;

private:
    int32_t m_fps;
    int32_t m_id = 0;
    UT_String m_path;
};

// Speech as espeak-ng says it, at 8 kHz; empty without the program.
std::vector<int16_t> Speak(const std::string& text)
{
    // Returns empty when espeak-ng is not on the path or fails, letting callers skip. The wave
    // goes to a fresh temporary folder and is read back through ReadAll at 8 kHz mono.
    if (std::system("command -v espeak-ng > /dev/null 2>&1") != 0)
        return {};
    const UT_String folder = UT_AddTrailingSlash(UT_MakeTempFolder());
    const std::string wav = folder.str() + "speech.wav";
    const std::string command = "espeak-ng -v en-us -s 170 -w '" + wav + "' \"" + text + "\"";
    if (std::system(command.c_str()) != 0)
        return {};
    std::vector<int16_t> samples;
    std::unique_ptr<MMX_SoundFile> file = MMX_SoundFile::Open(UT_String(wav.c_str()));
    if (!file || !file->ReadAll(8000, 1, samples))
        samples.clear();
    UT_DeleteFile(UT_String(wav.c_str()));
    return samples;
}

// The index of the first sample louder than 200 in magnitude, or 0 if none is.
int32_t Onset(const std::vector<int16_t>& speech)
{
    for (std::size_t i = 0; i < speech.size(); ++i)
        if (std::abs(speech[i]) > 200)
            return static_cast<int32_t>(i);
    return 0;
}

// 60 seconds: faint hiss with sentences at known places across the chunks,
// the last starting after the seventh chunk boundary (7 x 8.17 s).
struct Recording {
    std::vector<int16_t> samples;
    std::vector<double> onsets; // seconds
};

const Recording& SixtySeconds()
{
    // Built once and shared by every later call. It stays empty when Speak gives nothing, which
    // the test treats as a skip.
    static const Recording recording = [] {
        Recording r;
        const std::vector<int16_t> speech = Speak("My mother bought a map of the big blue bay.");
        if (speech.empty())
            return r;
        r.samples.assign(60 * 8000, 0);
        uint32_t seed = 1;
        for (int16_t& s : r.samples) {
            // Hiss spread over -20 to 20, from a fixed generator.
            seed = seed * 1103515245u + 12345u;
            s = static_cast<int16_t>(static_cast<int32_t>((seed >> 16) % 41) - 20);
        }
        const double starts[] = {1.0, 9.0, 17.5, 26.0, 33.0, 41.5, 49.0, 57.6};
        for (double start : starts) {
            const std::size_t at = static_cast<std::size_t>(start * 8000);
            // The sentence is added on top of the hiss and cut wherever it would pass the
            // sixty-second end.
            for (std::size_t i = 0; i < speech.size() && at + i < r.samples.size(); ++i)
                r.samples[at + i] = static_cast<int16_t>(r.samples[at + i] + speech[i]);
        }
        for (double start : starts)
            r.onsets.push_back(start + Onset(speech) / 8000.0);
        return r;
    }();
    return recording;
}

class LipSyncDriverTest : public testing::Test {
protected:
    void TearDown() override { TestProgressPanel_reset(); }
};

TEST_F(LipSyncDriverTest, SixtySecondsOfSpeechAtTwoFrameRates)
{
    const Recording& recording = SixtySeconds();
    if (recording.samples.empty())
        GTEST_SKIP() << "espeak-ng is not installed";
    // Each rate builds its own fixture and resets the progress panels at the end of its pass, so
    // back() below is that pass's panel.
    for (const int32_t fps : {24, 30}) {
        SoundFixture sound(recording.samples, fps);
        LipSync_ComputeForSoundLevel(&sound.element, fps);
        const std::vector<int8_t> values = sound.Values();
        // One value per frame of the sixty seconds, give or take one frame.
        EXPECT_NEAR(static_cast<double>(values.size()), 60.0 * fps, 1.0) << fps << " fps";
        EXPECT_TRUE(sound.element.IsLipSyncCurrent());
        // Every sentence's first sound is found in its own frame or the
        // next, however many chunks came before it: an analysis frame's
        // time is its window's centre.
        for (const double onset : recording.onsets) {
            // The search starts 0.3 s before the onset, so a value set slightly early still
            // counts; the first value other than X (8) marks the sentence.
            const int32_t from = static_cast<int32_t>((onset - 0.3) * fps);
            int32_t found = -1;
            for (int32_t i = from; i < static_cast<int32_t>(values.size()); ++i)
                if (values[static_cast<std::size_t>(i)] != 8) {
                    found = i;
                    break;
                }
            EXPECT_NEAR(found, onset * fps, 1.0) << fps << " fps, sentence at " << onset << " s";
        }
        ASSERT_FALSE(TestProgressPanel_all().empty());
        const TestProgressPanel* panel = TestProgressPanel_all().back();
        EXPECT_EQ(panel->title.substr(0, 8), "Lip-Sync");
        // Sixty seconds are 480,000 samples, which take eight chunks of 65,536, in line with the 8
        // in the expected bound.
        EXPECT_EQ(panel->upper, 8 * 100);
        EXPECT_TRUE(panel->destroyed);
        TestProgressPanel_reset();
    }
}

TEST_F(LipSyncDriverTest, CancelInTheSecondChunkLeavesTheElement)
{
    // 100,000 samples, more than one 65,536-sample chunk, with the tone's frequency stepping every
    // 4,000 samples.
    std::vector<int16_t> samples(100000);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(2000 * std::sin(0.01 * i * (1 + (i / 4000) % 5)));
    SoundFixture sound(samples, 24);
    sound.Prefill();
    // The panel's first pump, the first chunk's 817 frames, then 10 more.
    TestProgressPanel_scriptPress(1 + 817 + 10, kProgressCancel);
    AlertRecorder alerts;
    LipSync_ComputeForSoundLevel(&sound.element, 24);
    // A cancelled run must leave the prefilled shapes and text and raise no alert. It must also
    // stop on the very pump that cancelled.
    sound.ExpectPrefilled("cancel");
    EXPECT_TRUE(alerts.messages.empty());
    ASSERT_EQ(TestProgressPanel_all().size(), 1u);
    EXPECT_TRUE(TestProgressPanel_all()[0]->destroyed);
    EXPECT_EQ(TestProgressPanel_all()[0]->pumps, 1 + 817 + 10);
}

// Delivers noise, or fails, chunk by chunk as told.
class ScriptedReader : public LipSyncSampleReader {
public:
    // Each Read call runs the next scripted function in turn, and once they are used up Read
    // fails. The requested time range is ignored.
    std::vector<std::function<Status(int16_t*, int32_t&)>> chunks;
    std::size_t reads = 0;
    Status Read(double, double, int16_t* out, int32_t& count) override
    {
        if (reads >= chunks.size())
            return kFailed;
        return chunks[reads++](out, count);
    }
};

// Fills the first count samples (the caller's capacity) with noise in -8,000 to 8,000, from a seed
// reset on each call. It then reports n samples and the given status, so n need not match what was
// filled.
LipSyncSampleReader::Status Noise(int16_t* out, int32_t& count, int32_t n, LipSyncSampleReader::Status status)
{
    uint32_t seed = 7;
    for (int32_t i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        out[i] = static_cast<int16_t>(static_cast<int32_t>((seed >> 16) % 16001) - 8000);
    }
    count = n;
    return status;
}

TEST_F(LipSyncDriverTest, FailuresLeaveTheElementAndAreReported)
{
    using Status = LipSyncSampleReader::Status;
    SoundFixture sound(std::vector<int16_t>(16000, 0), 24);
    struct Case {
        const char* what;
        double start, end;
        std::vector<std::function<Status(int16_t*, int32_t&)>> chunks;
    };
    const Case cases[] = {
        {"reader failing mid-sound", 0, 20,
         {[](int16_t* o, int32_t& c) { return Noise(o, c, 65536, LipSyncSampleReader::kMore); },
          [](int16_t*, int32_t&) { return LipSyncSampleReader::kFailed; }}},
        {"reader failing before converting", 0, 20,
         {[](int16_t* o, int32_t& c) { return Noise(o, c, 65536, LipSyncSampleReader::kMore); },
          [](int16_t*, int32_t&) { return LipSyncSampleReader::kFailed; /* count left at 65,536 */ }}},
        {"start after the end", 5, 3, {}},
    };
    for (const Case& c : cases) {
        // One fixture serves all cases; prefilling at the start of each case restores the element,
        // so every case is judged against the same state.
        sound.Prefill();
        AlertRecorder alerts;
        ScriptedReader reader;
        reader.chunks = c.chunks;
        EXPECT_EQ(LipSync_ComputeWithReader(sound.element, 24, c.start, c.end, reader), kLipSyncFailed) << c.what;
        sound.ExpectPrefilled(c.what);
        ASSERT_EQ(alerts.messages.size(), 1u) << c.what;
        EXPECT_NE(alerts.messages[0].find("could not be detected"), std::string::npos) << alerts.messages[0];
    }
}

class BrokenModelStore : public LipSyncModelStore {
public:
    // Cutting the last four bytes off E's resource leaves it without its end code, which the
    // engine reports as garbage at the end of the file.
    const uint8_t* Find(const char* name, uint32_t& length) const override
    {
        const uint8_t* bytes = LipSyncModelStore::Find(name, length);
        if (bytes && std::string(name) == "E")
            length -= 4; // no end code
        return bytes;
    }
};

TEST_F(LipSyncDriverTest, ABrokenModelIsReportedAndTheNextRunWorks)
{
    std::vector<int16_t> samples(20000);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(3000 * std::sin(0.02 * i));
    SoundFixture sound(samples, 24);
    sound.Prefill();
    // Destroying the shared recogniser first makes the next run build it from the broken store.
    LipSyncRecogniser::Destroy();
    const BrokenModelStore broken;
    const LipSyncModelStore* previous = LipSync_SetModelStore(&broken);
    {
        AlertRecorder alerts;
        LipSync_ComputeForSoundLevel(&sound.element, 24);
        sound.ExpectPrefilled("broken model");
        ASSERT_EQ(alerts.messages.size(), 1u);
        EXPECT_NE(alerts.messages[0].find("Garbage at end of macro file"), std::string::npos) << alerts.messages[0];
        // A failed build must leave no recogniser, so the run after the store is restored builds
        // afresh from the built-in data.
        EXPECT_EQ(LipSyncRecogniser::Get(), nullptr);
    }
    LipSync_SetModelStore(previous);
    // 20,000 samples give 248 analysis frames of 10 ms, i.e. 2.48 s, and 2.48 x 24 = 59.52, so 59
    // values.
    LipSync_ComputeForSoundLevel(&sound.element, 24);
    // 2.5 s; the last analysis frame ends 15 ms before the sound.
    EXPECT_EQ(sound.Values().size(), 59u);
}

TEST_F(LipSyncDriverTest, ASecondRunWhileOneRunsIsRefused)
{
    SoundFixture first(std::vector<int16_t>(8000, 0), 24);
    SoundFixture second(std::vector<int16_t>(8000, 0), 24);
    second.Prefill();
    LipSyncOutcome inner = kLipSyncDone;
    ScriptedReader reader;
    // The first Read re-enters the driver for the second element, once through the reader entry
    // and once through the sound-level entry. Both must be refused while the outer run is active,
    // and the outer run must still finish.
    reader.chunks = {[&](int16_t* o, int32_t& c) {
        // What the panel's event pumping could start.
        ScriptedReader other;
        inner = LipSync_ComputeWithReader(second.element, 24, 0, 1, other);
        LipSync_ComputeForSoundLevel(&second.element, 24);
        return Noise(o, c, 8000, LipSyncSampleReader::kEnd);
    }};
    EXPECT_EQ(LipSync_ComputeWithReader(first.element, 24, 0, 1, reader), kLipSyncDone);
    EXPECT_EQ(inner, kLipSyncBusy);
    second.ExpectPrefilled("second run");
    EXPECT_EQ(first.Values().size(), 23u); // 98 frames of 10 ms
}

TEST_F(LipSyncDriverTest, ShortLastChunksUseOnlyTheirSamples)
{
    // At 100 fps one value is one 10 ms analysis frame. The first chunk gives 817 frames, and the
    // next hop after them starts at 817 x 80 = 65,360 samples, so the end time asks for last
    // samples beyond that.
    for (const int32_t last : {0, 100, 150, 439}) {
        SoundFixture sound(std::vector<int16_t>(80000, 0), 100);
        ScriptedReader reader;
        // A loud first chunk, then a short quiet one: nothing of the first
        // chunk's samples may be heard again in the second.
        reader.chunks = {[](int16_t* o, int32_t& c) { return Noise(o, c, 65536, LipSyncSampleReader::kMore); },
                         [last](int16_t* o, int32_t& c) {
                             for (int32_t i = 0; i < last; ++i)
                                 o[i] = 0;
                             c = last;
                             return LipSyncSampleReader::kEnd;
                         }};
        const double end = (65360.0 + last) / 8000.0;
        ASSERT_EQ(LipSync_ComputeWithReader(sound.element, 100, 0, end, reader), kLipSyncDone) << last;
        const std::vector<int8_t> values = sound.Values();
        ASSERT_NEAR(static_cast<double>(values.size()), 817.0 + LS_FrameCount(last), 1.0) << last;
        // The short chunk alone gives what it gave after the loud one.
        const std::vector<int16_t> alone(static_cast<std::size_t>(last) + 1, 0);
        std::vector<LipSyncSegment> segments;
        ASSERT_EQ(LipSync_Recognise(alone.data(), last * 2, segments, nullptr), 0);
        std::vector<uint32_t> expected;
        LipSync_ConvertToFrames(segments, 100.0f, expected);
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(LS_FrameCount(last)));
        for (std::size_t i = 0; i < expected.size() && 817 + i < values.size(); ++i)
            EXPECT_EQ(values[817 + i], static_cast<int8_t>(expected[i])) << last << " samples, frame " << i;
    }
}

TEST_F(LipSyncDriverTest, AnUnknownSoundEmptiesTheElementWithoutAPanel)
{
    // 987654 is an id never added to the engine. The run must clear the element and its current
    // flag and open no panel, and a null element must also return without a panel.
    AS_SoundElement element(987654, 24);
    element.SetLipSyncCurrent(true);
    LipSync_ComputeForSoundLevel(&element, 24);
    LipSync_ComputeForSoundLevel(nullptr, 24);
    EXPECT_FALSE(element.IsLipSyncCurrent());
    EXPECT_TRUE(element.GetShapes().empty());
    EXPECT_TRUE(TestProgressPanel_all().empty());
}

// Speech the models never heard, with the shape of every frame at 24 fps,
// and the share of frames the committed models must keep agreeing on.
struct HeldOutSpeech {
    const char* file;
    double threshold;
};

// Each threshold sits a few points below the agreement its comment records: 131 / 181 is about
// 0.72 against 0.69, and 44 / 71 about 0.62 against 0.58.
const HeldOutSpeech kHeldOutSpeech[] = {
    // espeak-ng voices and sentences outside the training: the models agree
    // on 131 of 181 frames (72 %); the commonest shape alone would on about
    // 42 %, rest-when-quiet-else-B on 60 %.
    {"lipsync-heldout.bin", 0.69},
    // A sentence of festival's kal voice, timed by festival: 44 of 71 frames
    // (62 %); another synthesiser's voice and phone timing altogether.
    {"lipsync-festival-kal.bin", 0.58},
};

TEST(LipSyncAccuracy, HeldOutSpeechAgreesWithItsShapes)
{
    for (const HeldOutSpeech& speech : kHeldOutSpeech) {
        SCOPED_TRACE(speech.file);
        // The fixture holds two native-order 32-bit counts, then that many 16-bit samples and
        // 32-bit reference values. It has at most 65,536 samples, a single chunk.
        std::ifstream in(TestDataDir() + "/" + speech.file, std::ios::binary);
        ASSERT_TRUE(in) << "fixture missing";
        uint32_t counts[2] = {};
        in.read(reinterpret_cast<char*>(counts), sizeof(counts));
        ASSERT_LE(counts[0], 65536u);
        ASSERT_LE(counts[1], 65536u);
        std::vector<int16_t> samples(counts[0]);
        std::vector<uint32_t> reference(counts[1]);
        in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
        in.read(reinterpret_cast<char*>(reference.data()), static_cast<std::streamsize>(reference.size() * 4));
        ASSERT_TRUE(in);
        std::vector<LipSyncSegment> segments;
        ASSERT_EQ(LipSync_Recognise(samples.data(), static_cast<int32_t>(samples.size() * 2), segments, nullptr), 0);
        // The same steps the driver takes: recognise, move to window centres, convert at 24 fps,
        // then compare frame by frame over the reference's length.
        LipSync_PlaceAtWindowCentres(segments);
        std::vector<uint32_t> values;
        LipSync_ConvertToFrames(segments, 24.0f, values);
        ASSERT_GE(values.size(), reference.size());
        std::size_t agree = 0;
        for (std::size_t i = 0; i < reference.size(); ++i)
            agree += values[i] == reference[i];
        const double accuracy = static_cast<double>(agree) / static_cast<double>(reference.size());
        EXPECT_GE(accuracy, speech.threshold) << agree << " of " << reference.size() << " frames";
    }
}

// A few seconds of recorded speech (two sentences of a LibriVox reader and
// one of another speaker, from pocketsphinx-testdata; see
// lipsync-recorded.LICENSE) with only its transcript's shape runs, as
// espeak-ng says the words: no phone times exist for it. The committed
// models keep 50 % of its 50 runs (1 - edit distance / expected runs); the
// models before them, trained from espeak-ng's voices alone and without the
// channel normalisation, kept 44 %.
TEST(LipSyncAccuracy, RecordedSpeechFollowsItsTranscriptsShapes)
{
    const double kFloor = 0.46;
    // The same layout as the held-out fixtures, except that the second count is the byte length of
    // the expected run string.
    std::ifstream in(TestDataDir() + "/lipsync-recorded.bin", std::ios::binary);
    ASSERT_TRUE(in) << "fixture missing";
    uint32_t counts[2] = {};
    in.read(reinterpret_cast<char*>(counts), sizeof(counts));
    ASSERT_LE(counts[0], 65536u);
    ASSERT_LE(counts[1], 4096u);
    std::vector<int16_t> samples(counts[0]);
    std::string expected(counts[1], ' ');
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    in.read(expected.data(), static_cast<std::streamsize>(expected.size()));
    ASSERT_TRUE(in);
    ASSERT_FALSE(expected.empty());
    std::vector<LipSyncSegment> segments;
    ASSERT_EQ(LipSync_Recognise(samples.data(), static_cast<int32_t>(samples.size() * 2), segments, nullptr), 0);
    LipSync_PlaceAtWindowCentres(segments);
    std::vector<uint32_t> values;
    LipSync_ConvertToFrames(segments, 24.0f, values);
    const std::string heard = LipSync_ShapeRuns(LipSync_ShapesOfValues(values));
    // Agreement is 1 - edit distance / expected length; with 50 expected runs and a distance of 25
    // it would be 0.5.
    const double agreement =
        1.0 - static_cast<double>(LipSync_RunDistance(expected, heard)) / static_cast<double>(expected.size());
    EXPECT_GE(agreement, kFloor) << "expected " << expected << ", heard " << heard;
}

} // namespace
