/*
 * Unit tests for the recognition engine beneath the driver. They cover the front end, which turns
 * samples into frames of eight cepstra and an energy, and the difference step that widens those
 * frames to 27 values. They also cover log-domain and matrix helpers, the built-in model store and
 * its models, the grammar network, the error path for broken resources, and the decoder. TestStore
 * lays replacement resources over the built-in ones, and the broken-resource test uses it to check
 * that a failed LipSyncRecogniser::Create leaves no recogniser behind, while the next recognition
 * builds one from the built-in data.
 */
#include "Engine/LS_Decoder.h"
#include "Engine/LS_EngineSupport.h"
#include "Engine/LS_ModelSet.h"
#include "Engine/LS_Network.h"
#include "Engine/LS_Parameterise.h"
#include "Engine/LS_ShapeModel.h"
#include "LipSyncModelStore.h"
#include "LipSyncRecogniser.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstring>
#include <map>
#include <string>

namespace {

LS_ParameterBuffer Parameterise(const std::vector<int16_t>& samples)
{
    LS_ParameterBuffer buffer;
    ParameteriseChunk(samples.data(), static_cast<int32_t>(samples.size() * 2), buffer);
    return buffer;
}

TEST(LipSyncFrontEnd, SilenceHasFullEnergyAndNoCepstra)
{
    // Frames are 200 samples hopping by 80, so 1,000 samples give (1000 - 200) / 80 + 1 = 11
    // frames.
    const LS_ParameterBuffer buffer = Parameterise(std::vector<int16_t>(1000, 0));
    ASSERT_EQ(buffer.frameCount, 11);
    ASSERT_EQ(buffer.kind, kLS_MfccE);
    for (int32_t t = 0; t < buffer.frameCount; ++t) {
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(buffer.Frame(t)[i], 0.0f) << "frame " << t << " cepstrum " << i;
        EXPECT_EQ(buffer.Frame(t)[8], 1.0f) << "frame " << t;
    }
}

TEST(LipSyncFrontEnd, FrameCountsAndTheLoudestFrame)
{
    std::vector<int16_t> tone(65536);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<int16_t>(3000 * std::sin(0.3 * i) * (i % 8000) / 8000.0);
    const LS_ParameterBuffer whole = Parameterise(tone);
    // 65,536 samples give (65536 - 200) / 80 + 1 = 817 frames.
    EXPECT_EQ(whole.frameCount, 817);
    float loudest = -1e9f;
    for (int32_t t = 0; t < whole.frameCount; ++t)
        loudest = std::max(loudest, whole.Frame(t)[8]);
    // Energy is scaled so the loudest frame reads exactly 1.0, as the silent buffer's frames do.
    EXPECT_EQ(loudest, 1.0f);
    // 440 samples give 4 frames, the count every shorter chunk below is padded to.
    tone.resize(440);
    EXPECT_EQ(Parameterise(tone).frameCount, 4);
}

// A chunk at the very end of readable memory: any read past its samples
// faults.
class GuardedSamples {
public:
    explicit GuardedSamples(std::size_t count)
    {
        m_page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        const std::size_t bytes = (count * 2 + m_page - 1) / m_page * m_page;
        m_size = bytes + m_page;
        m_base = static_cast<uint8_t*>(mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        mprotect(m_base + bytes, m_page, PROT_NONE);
        m_samples = reinterpret_cast<int16_t*>(m_base + bytes - count * 2);
        for (std::size_t i = 0; i < count; ++i)
            m_samples[i] = static_cast<int16_t>((i * 7919) % 2001 - 1000);
    }
    ~GuardedSamples() { munmap(m_base, m_size); }
    const int16_t* Data() const { return m_samples; }

private:
    std::size_t m_page = 0;
    std::size_t m_size = 0;
    uint8_t* m_base = nullptr;
    int16_t* m_samples = nullptr;
};

TEST(LipSyncFrontEnd, ShortChunksArePaddedAndNeverReadPast)
{
    for (const int32_t count : {0, 1, 100, 121, 150, 199, 439}) {
        GuardedSamples samples(static_cast<std::size_t>(count));
        LS_ParameterBuffer buffer;
        // A zero count passes a null pointer, since no sample may be read at all.
        ParameteriseChunk(count ? samples.Data() : nullptr, count * 2, buffer);
        EXPECT_EQ(buffer.frameCount, 4) << count << " samples";
        SpOpen(buffer);
        // 27 is the nine values together with their first and second differences.
        EXPECT_EQ(buffer.VectorSize(), 27) << count << " samples";
        for (float v : buffer.data)
            EXPECT_TRUE(std::isfinite(v)) << count << " samples";
    }
}

TEST(LipSyncParameters, DifferencesOfFourFramesAreForwardThenBackward)
{
    LS_ParameterBuffer buffer;
    // 100,000 is a 10 ms frame period in 100 ns units.
    SpCreate(100000, 36, kLS_MfccE, buffer);
    // Value i of frame t is x[t] x (i + 1), so each coefficient's differences are those of x
    // scaled by i + 1.
    const float x[4] = {1.0f, 4.0f, 9.0f, 25.0f};
    for (int32_t t = 0; t < 4; ++t) {
        float frame[9];
        for (int i = 0; i < 9; ++i)
            frame[i] = x[t] * static_cast<float>(i + 1);
        PutSample(buffer, t, frame);
    }
    SpOpen(buffer);
    ASSERT_EQ(buffer.kind, kLS_MfccEDA);
    ASSERT_EQ(buffer.VectorSize(), 27);
    // Frames 0 and 1 forward, frames 2 and 3 backward.
    const float expected[4] = {x[1] - x[0], x[2] - x[1], x[2] - x[1], x[3] - x[2]};
    for (int32_t t = 0; t < 4; ++t)
        for (int i = 0; i < 9; ++i) {
            EXPECT_FLOAT_EQ(buffer.Frame(t)[i], x[t] * (i + 1));
            EXPECT_FLOAT_EQ(buffer.Frame(t)[9 + i], expected[t] * (i + 1)) << "frame " << t;
        }
    // Second differences of the first: forward, forward, backward, backward.
    const float d2[4] = {expected[1] - expected[0], expected[2] - expected[1], expected[2] - expected[1],
                         expected[3] - expected[2]};
    // From 3, 5, 5, 16 this gives 2, 0, 0, 11; only the first coefficient's second difference,
    // value 18, is checked.
    for (int32_t t = 0; t < 4; ++t)
        EXPECT_FLOAT_EQ(buffer.Frame(t)[18], d2[t]) << "frame " << t;
    // Already prepared: left as it is.
    const std::vector<float> before = buffer.data;
    SpOpen(buffer);
    EXPECT_EQ(buffer.data, before);
}

TEST(LipSyncParameters, KindNames)
{
    // Names and codes must map each way; ANON_E_D and ANON share code 9, and an unknown qualifier
    // throws code 18.
    const std::map<std::string, int16_t> kinds = {
        {"MFCC_E_D_A", 838}, {"MFCC_E", 70}, {"LPDELCEP", 259}, {"ANON_E_D", 9}, {"ANON", 9}, {"FBANK_N_D", 391}};
    for (const auto& [name, kind] : kinds)
        EXPECT_EQ(Str2SampKind(name), kind) << name;
    EXPECT_EQ(SampKind2Str(838), "MFCC_E_D_A");
    EXPECT_EQ(SampKind2Str(70), "MFCC_E");
    try {
        Str2SampKind("MFCC_Q");
        ADD_FAILURE() << "no error";
    } catch (const LipSyncEngineError& e) {
        EXPECT_EQ(e.Code(), 18);
    }
}

TEST(LipSyncEngineSupport, LogarithmicSums)
{
    struct Case {
        double x, y, sum;
    };
    // LAdd is log(e^x + e^y). Equal arguments add log 2, and a gap of 30 already drops the smaller
    // term exactly, as the case expecting 0 itself shows.
    const Case cases[] = {{-1e10, -50, -50}, {0, -30, 0}, {0, 0, std::log(2.0)}, {-1e10, -1e10, -1e10 + std::log(2.0)},
                          {-1, -2, -1 + std::log(1 + std::exp(-1.0))}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(LAdd(c.x, c.y), c.sum) << c.x << ", " << c.y;
    // LSub is log(e^x - e^y), and it throws code 9 when y is the larger.
    EXPECT_DOUBLE_EQ(LSub(std::log(3.0), std::log(1.0)), std::log(2.0));
    EXPECT_EQ(LSub(0, -30), 0.0);
    try {
        LSub(-2, -1);
        ADD_FAILURE() << "no error";
    } catch (const LipSyncEngineError& e) {
        EXPECT_EQ(e.Code(), 9);
    }
    // StripContext keeps what lies between the first '-' and the last '+', and returns a name with
    // neither unchanged.
    EXPECT_EQ(StripContext("a-bc+d"), "bc");
    EXPECT_EQ(StripContext("x-y-z+w+v"), "y-z+w");
    EXPECT_EQ(StripContext("plain"), "plain");
}

TEST(LipSyncEngineSupport, LogDeterminantAndInverse)
{
    // LS_Matrix indexes from 1, hence i + 1 and j + 1.
    LS_Matrix m(3, 3);
    const float values[3][3] = {{4, 1, 0.5f}, {1, 3, 0.2f}, {0.5f, 0.2f, 2}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m(i + 1, j + 1) = values[i][j];
    // Expanding along the first row: 4 x 5.96 - 1.9 + 0.5 x (-1.3) = 23.84 - 1.9 - 0.65 = 21.29.
    const double det = 4 * (3 * 2 - 0.04) - 1 * (2 - 0.1) + 0.5 * (0.2 - 1.5);
    EXPECT_NEAR(LogDetSymMatrix(m), std::log(det), 1e-6);
    LS_Matrix inverse;
    InvertSymMatrix(m, inverse);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            double sum = 0;
            for (int k = 1; k <= 3; ++k)
                sum += m(i, k) * inverse(k, j);
            EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-6);
        }
    LS_Matrix singular(2, 2);
    singular(1, 1) = 1;
    try {
        LogDetSymMatrix(singular);
        ADD_FAILURE() << "no error";
    } catch (const LipSyncEngineError& e) {
        EXPECT_EQ(e.Code(), 9);
    }
}

std::vector<float> Floats(const uint8_t* bytes, uint32_t length)
{
    std::vector<float> values;
    for (uint32_t i = 0; i + 4 <= length; i += 4) {
        const uint32_t bits = (uint32_t(bytes[i]) << 24) | (uint32_t(bytes[i + 1]) << 16)
                              | (uint32_t(bytes[i + 2]) << 8) | bytes[i + 3];
        float v;
        std::memcpy(&v, &bits, 4);
        values.push_back(v);
    }
    return values;
}

TEST(LipSyncModelStore, ResourcesAndTheirSizes)
{
    const LipSyncModelStore store;
    // Every model resource has the same size. Lookups are case-sensitive, and an unknown or empty
    // name returns null without touching length.
    const std::map<std::string, uint32_t> sizes = {{"reclist", 17}, {"bigram", 444}, {"network", 48}, {"A", 15292},
        {"B", 15292}, {"C", 15292}, {"D", 15292}, {"E", 15292}, {"F", 15292}, {"G", 15292}, {"X", 15292}};
    for (const auto& [name, size] : sizes) {
        uint32_t length = 0;
        EXPECT_NE(store.Find(name.c_str(), length), nullptr) << name;
        EXPECT_EQ(length, size) << name;
    }
    for (const char* name : {"a", "Y", "", "AB", "Reclist"}) {
        uint32_t length = 7;
        EXPECT_EQ(store.Find(name, length), nullptr) << name;
        EXPECT_EQ(length, 7u) << name;
    }
    uint32_t length = 0;
    const uint8_t* bytes = store.Find("A", length);
    const std::vector<float> a = Floats(bytes, length);
    ASSERT_GE(a.size(), 32u);
    const std::vector<float> head = {0, 4, 5, 5, 4, 8, 8, 8, 3, 6, 27, 12, 7, 500, 14, 2, 3, 7, 7, 7, 7, 18, 4, 1, 1,
                                     1, 1, 17, 1, 16, 1, 0.2002456f};
    EXPECT_EQ(std::vector<float>(a.begin(), a.begin() + 32), head);
    bytes = store.Find("bigram", length);
    const std::vector<float> bigram = Floats(bytes, length);
    // 444 bytes give 111 floats: a leading value, then rows of 11, so row 7 (X, after A to G)
    // starts at 1 + 7 x 11 = 78.
    ASSERT_EQ(bigram.size(), 111u);
    EXPECT_EQ(bigram[0], 10.0f);
    EXPECT_EQ(bigram[1 + 7 * 11], 88.0f);                      // the X row
    EXPECT_EQ(bigram[1 + 7 * 11 + 10], 0.384615391f);          // X to EXIT
}

TEST(LipSyncModelStore, TheModelsPassTheChecksWithTheirTransitions)
{
    const LipSyncModelStore store;
    const float self[8][3] = {{0.6480f, 0.6036f, 0.5860f}, {0.6034f, 0.7565f, 0.5113f}, {0.5815f, 0.7859f, 0.6464f},
                              {0.6903f, 0.8375f, 0.7065f}, {0.7287f, 0.8576f, 0.7772f}, {0.6494f, 0.8008f, 0.7512f},
                              {0.5718f, 0.7462f, 0.5776f}, {0.7948f, 0.8872f, 0.6798f}};
    const char* const names[] = {"A", "B", "C", "D", "E", "F", "G", "X"};
    for (int k = 0; k < 8; ++k) {
        // Transitions are kept as logs. Entry from state 1 to 2 is log 1 = 0, and each of states 2
        // to 4 either stays with its listed probability or moves on with the rest.
        std::unique_ptr<LS_HMMDef> def = HOpen(names[k], store);
        ASSERT_TRUE(def) << names[k];
        EXPECT_EQ(def->numStates, 5);
        EXPECT_EQ(def->vecSize, 27);
        EXPECT_EQ(def->covKind, kLS_FullC);
        EXPECT_EQ(def->parmKind, kLS_MfccEDA);
        EXPECT_FLOAT_EQ(def->transP(1, 2), 0.0f);
        for (int j = 2; j <= 4; ++j) {
            EXPECT_NEAR(def->transP(j, j), std::log(self[k][j - 2]), 1e-6) << names[k] << " state " << j;
            EXPECT_NEAR(def->transP(j, j + 1), std::log(1 - self[k][j - 2]), 1e-5) << names[k] << " state " << j;
            for (int s = 1; s <= 4; ++s)
                for (int m = 1; m <= 7; ++m)
                    EXPECT_GT(def->states[j]->streams[s].mixes[m].weight, 1e-5f);
        }
    }
}

// The built-in store with some resources replaced.
class TestStore : public LipSyncModelStore {
public:
    std::map<std::string, std::vector<uint8_t>> replaced;
    // Names in replaced shadow the built-in resource, while Copy always reads the built-in bytes,
    // so a case can start from the real resource and alter it.
    const uint8_t* Find(const char* name, uint32_t& length) const override
    {
        const auto found = replaced.find(name);
        if (found == replaced.end())
            return LipSyncModelStore::Find(name, length);
        length = static_cast<uint32_t>(found->second.size());
        return found->second.data();
    }
    std::vector<uint8_t> Copy(const char* name) const
    {
        uint32_t length = 0;
        const uint8_t* bytes = LipSyncModelStore::Find(name, length);
        return std::vector<uint8_t>(bytes, bytes + length);
    }
};

void PutAt(std::vector<uint8_t>& bytes, std::size_t index, float value)
{
    std::vector<uint8_t> coded;
    LS_PutCodedFloat(coded, value);
    std::copy(coded.begin(), coded.end(), bytes.begin() + static_cast<std::ptrdiff_t>(4 * index));
}

TEST(LipSyncNetwork, TheBuiltInGrammarGivesTenNodes)
{
    LS_NameTable names;
    // Building uses the current name table, so a private table is installed for the build and the
    // previous one is restored after it.
    LS_NameTable* previous = SetCurrentNameTable(&names);
    LS_Network net;
    BuildGrammarNetwork(net, "network", LipSyncModelStore());
    SetCurrentNameTable(previous);
    // Ten nodes: entry, exit and one for each of A to G and X. Each model node may be followed by
    // any model or by EXIT.
    ASSERT_EQ(net.nodes.size(), 10u);
    std::string entry;
    for (LS_Node* n : net.entry->succ)
        entry += n->label->name;
    std::sort(entry.begin(), entry.end());
    EXPECT_EQ(entry, "ABCDEFGX");
    for (const auto& node : net.nodes) {
        ASSERT_TRUE(node->label) << "a glue node remains";
        if (node.get() == net.entry || node.get() == net.exit)
            continue;
        std::vector<std::string> next;
        for (LS_Node* n : node->succ)
            next.push_back(n->label->name);
        std::sort(next.begin(), next.end());
        EXPECT_EQ(next, (std::vector<std::string> {"A", "B", "C", "D", "E", "EXIT", "F", "G", "X"}))
            << node->label->name;
    }
}

struct BrokenCase {
    const char* what;
    std::function<void(TestStore&)> breakIt;
    int code;
    const char* message;
};

// Every engine error raises its code and message; the program, and the next
// recognition with the built-in data, go on.
TEST(LipSyncEngineErrors, BrokenResourcesRaiseTheirCodeAndMessage)
{
    const BrokenCase cases[] = {
        {"bigram row of A adding up to 0.98",
         [](TestStore& s) {
             std::vector<uint8_t> b = s.Copy("bigram");
             // Element 2 of row A is lowered by 0.02 from 0.300000012, so the row sums to 0.98.
             PutAt(b, 1 + 0 * 11 + 2, 0.300000012f - 0.02f);
             s.replaced["bigram"] = b;
         },
         350, "ReadBigram: Row A of bigram bigram adds up to 0.98"},
        {"bigram one row short",
         [](TestStore& s) {
             std::vector<uint8_t> b = s.Copy("bigram");
             // 44 bytes are 11 floats, one whole row.
             b.resize(b.size() - 44);
             s.replaced["bigram"] = b;
         },
         350, "ReadBigram: More columns than rows in bigram bigram"},
        {"transition row 2 adding up to 0.98",
         [](TestStore& s) {
             std::vector<uint8_t> b = s.Copy("C");
             const std::vector<float> v = Floats(b.data(), static_cast<uint32_t>(b.size()));
             // The 5 x 5 transition matrix is taken to sit just before the last two floats; offset
             // 5 + 1 within it is row 2, column 2.
             const std::size_t transP = v.size() - 2 - 25;
             PutAt(b, transP + 5 + 1, v[transP + 5 + 1] - 0.02f);
             s.replaced["C"] = b;
         },
         10, "GetTransMat: Bad Trans Mat Sum in Row 2"},
        {"code 27",
         [](TestStore& s) {
             std::vector<uint8_t> b = s.Copy("D");
             // Float 11 is read as the sample kind, and 27 is a kind the engine does not know.
             PutAt(b, 11, 27.0f);
             s.replaced["D"] = b;
         },
         1, "Str2SampKind: Unknown Sample Kind ???"},
        {"no end code",
         [](TestStore& s) {
             std::vector<uint8_t> b = s.Copy("X");
             b.resize(b.size() - 4);
             s.replaced["X"] = b;
         },
         10, "Garbage at end of macro file"},
        {"a count past the data",
         [](TestStore& s) {
             std::vector<uint8_t> b = s.Copy("E");
             PutAt(b, 14 + 13 + 2 + 3 + 1, 1e9f); // the first mean's size
             s.replaced["E"] = b;
         },
         10, "Float Expected"},
        {"variable used before its definition",
         [](TestStore& s) {
             const std::string g = "(<$vsm>)\n$vsm = A | B;\n";
             s.replaced["network"] = std::vector<uint8_t>(g.begin(), g.end() + 1);
         },
         23, "PVariable: Variable vsm is undefined"},
        {"missing model",
         [](TestStore& s) { s.replaced["reclist"] = {'A', '\n', 'Q', '\n', 0}; },
         3, "HOpen: Cannot open HMM def Q"},
    };
    // Destroy first, so that each Create really builds from the broken store.
    LipSyncRecogniser::Destroy();
    for (const BrokenCase& c : cases) {
        TestStore store;
        c.breakIt(store);
        try {
            LipSyncRecogniser::Create(store);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const LipSyncEngineError& e) {
            EXPECT_EQ(e.Code(), c.code) << c.what;
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
        EXPECT_EQ(LipSyncRecogniser::Get(), nullptr) << c.what << ": a half-built recogniser is kept";
    }
    // The next recognition starts afresh with the built-in data.
    std::vector<LipSyncSegment> segments;
    const std::vector<int16_t> silence(8000, 0);
    // 8,000 silent samples (16,000 bytes) give 98 frames, and the segments must cover all of them:
    // 98 x 100,000.
    EXPECT_EQ(LipSync_Recognise(silence.data(), 16000, segments, nullptr), 0);
    EXPECT_NE(LipSyncRecogniser::Get(), nullptr);
    uint32_t total = 0;
    for (const LipSyncSegment& s : segments)
        total += s.duration;
    EXPECT_EQ(total, 98u * 100000u);
}

TEST(LipSyncDecoder, SegmentsCoverTheChunkAndTwoFramesGiveNone)
{
    std::vector<int16_t> samples(24000);
    // Blocks of 2,000 samples alternate between silence and a tone, starting with silence.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>((i / 2000) % 2 ? 4000 * std::sin(0.05 * i * (1 + i % 3)) : 0);
    std::vector<LipSyncSegment> segments;
    ASSERT_EQ(LipSync_Recognise(samples.data(), 48000, segments, nullptr), 0);
    uint64_t total = 0;
    for (const LipSyncSegment& s : segments) {
        total += s.duration;
        EXPECT_TRUE(std::strchr("ABCDEFGX", static_cast<char>(s.label))) << s.label;
    }
    // Segments cover every frame: 24,000 samples give 298 frames.
    EXPECT_EQ(total, uint64_t(LS_FrameCount(24000)) * 100000u);

    // Two frames cannot pass a model's three states: a warning, no segment.
    LS_Recogniser& r = *LipSyncRecogniser::Get();
    LS_ParameterBuffer buffer;
    SpCreate(100000, 36, kLS_MfccE, buffer);
    const float frame[9] = {};
    PutSample(buffer, 0, frame);
    PutSample(buffer, 1, frame);
    segments.assign(1, LipSyncSegment());
    segments.clear();
    // The decode still returns 0; the failure shows only as an empty list and the warning text.
    EXPECT_EQ(DecodeParameters(r, buffer, segments, nullptr), 0);
    EXPECT_TRUE(segments.empty());
    EXPECT_EQ(EngineLastWarning(), "No tokens survived to end of input for nil");
}

} // namespace
