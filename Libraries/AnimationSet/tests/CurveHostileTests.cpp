// Damaged and hostile stored forms of value curves and motion paths: each
// ends in a DB_Exception before anything is sized from it, never in a
// crash, a hang or a huge allocation; whatever loads can be evaluated.

#include "TestPaths.h"
#include "support/CurveTestSupport.h"

#include "Curves/C3DInterpolation.h"
#include "Curves/CCatmullCurve.h"
#include "Curves/CDiscretizedCurve.h"
#include "Curves/CSpline.h"
#include "Curves/CVelocityBased.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>

namespace {

// The 16-bit class tags that open each stored object; the byte builders below write one first.
constexpr uint16_t kSplineTag = DB_ClassId<CSpline>::value;
constexpr uint16_t kCatmullTag = DB_ClassId<CCatmullCurve>::value;
constexpr uint16_t kInterpolationTag = DB_ClassId<C3DInterpolation>::value;
constexpr uint16_t kVelocityTag = DB_ClassId<CVelocityBased>::value;

class CurveHostileTests : public ::testing::Test {
protected:
    // Registration lets ReadNewObject map a stored tag to its class.
    void SetUp() override { AnimationSet_RegisterPersistentTypes(); }
    // Reads one object and returns DBMessage's text: "(no exception)" on success, otherwise the
    // exception's text, compared against Expected(code). Any object read is freed at the end of
    // the lambda.
    static std::string Read(const std::vector<uint8_t>& bytes)
    {
        return DBMessage([&] {
            auto archive = ArchiveOver(bytes);
            std::unique_ptr<CPersistentObjBase> object(archive->ReadNewObject());
        });
    }
};

// A stored spline: tag, 32-bit key count, then per key frame i, value 0, mode 0, index i and two
// zeroed handles. Times ascend and indices match positions, so this loads cleanly, as the last
// check of the first test shows.
CurveBytes SplineKeys(uint32_t count)
{
    CurveBytes b;
    b.u16(kSplineTag).u32(count);
    for (uint32_t i = 0; i < count; ++i)
        b.key(static_cast<float>(i), 0.0f, 0, static_cast<int16_t>(i)).handle(0, 0, 0).handle(0, 0, 0);
    return b;
}

// A stored Catmull path: tag, count, then per key a path key at x = i with the given time and
// three zero floats, followed by a byte, two 32-bit zeros and the step count as a double.
CurveBytes CatmullKeys(const std::vector<double>& times, double steps = 40.0)
{
    CurveBytes b;
    b.u16(kCatmullTag).u32(static_cast<uint32_t>(times.size()));
    for (size_t i = 0; i < times.size(); ++i)
        b.pathKey(float(i), 0, 0, static_cast<int16_t>(i), times[i], true, true).f32(0).f32(0).f32(0);
    b.u8(0).u32(0).u32(0).f64(steps);
    return b;
}

TEST_F(CurveHostileTests, CountsBeyondTheBytesAreRefusedBeforeSizing)
{
    // The largest counts are refused as bad data outright, while 1000 fails only when the bytes
    // run out. Either way the read stops before the count sizes anything.
    EXPECT_EQ(Read(CurveBytes().u16(kSplineTag).u32(0x7FFFFFFF).bytes), Expected("DB_UNEXPECTED_DATA"));
    EXPECT_EQ(Read(CurveBytes().u16(kSplineTag).u32(1000).bytes), Expected("DB_UNEXPECTED_EOF"));
    EXPECT_EQ(Read(CurveBytes().u16(kSplineTag).u32(0xFFFFFFFF).bytes), Expected("DB_UNEXPECTED_DATA"));
    // A velocity-based curve that claims two keys but holds only one.
    EXPECT_EQ(Read(CurveBytes().u16(kVelocityTag).u32(2).key(0, 0, 0, 0).bytes), Expected("DB_UNEXPECTED_EOF"));
    EXPECT_EQ(Read(CurveBytes().u16(kCatmullTag).u32(20000).bytes), Expected("DB_UNEXPECTED_EOF"));
    auto truncated = SplineKeys(3).bytes;
    // Dropping the last 5 bytes cuts into the final handle record.
    truncated.resize(truncated.size() - 5);
    EXPECT_EQ(Read(truncated), Expected("DB_UNEXPECTED_EOF"));
    EXPECT_EQ(Read(SplineKeys(3).bytes), "(no exception)");
}

TEST_F(CurveHostileTests, ValueKeysOutOfOrderMisnumberedOrNotNumbersAreRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // In order: descending times, a second index of 7 instead of 1, a NaN time, a time of minus
    // infinity, and a finite but huge time of 3e38.
    const std::vector<std::vector<uint8_t>> bad = {
        CurveBytes().u16(kVelocityTag).u32(2).key(5, 0, 0, 0).key(1, 0, 0, 1).bytes,
        CurveBytes().u16(kVelocityTag).u32(2).key(0, 0, 0, 0).key(1, 0, 0, 7).bytes,
        CurveBytes().u16(kVelocityTag).u32(2).key(0, 0, 0, 0).key(nan, 0, 0, 1).bytes,
        CurveBytes().u16(kVelocityTag).u32(2).key(-inf, 0, 0, 0).key(1, 0, 0, 1).bytes,
        CurveBytes().u16(kVelocityTag).u32(2).key(0, 0, 0, 0).key(3e38f, 0, 0, 1).bytes,
    };
    for (size_t i = 0; i < bad.size(); ++i)
        EXPECT_EQ(Read(bad[i]), Expected("DB_UNEXPECTED_DATA")) << i;
}

TEST_F(CurveHostileTests, PathKeysAndStepCountsAreChecked)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(Read(CatmullKeys({0, 10}).bytes), "(no exception)");
    // Steps of zero, below zero, NaN, 1e9 and 1001 (one past the 1000 used below) are each
    // refused.
    for (double steps : {0.0, -40.0, nan, 1e9, 1001.0})
        EXPECT_EQ(Read(CatmullKeys({0, 10}, steps).bytes), Expected("DB_UNEXPECTED_DATA")) << steps;
    // Descending times, a NaN time, and times of 1e30 and -1e12 beyond the accepted range.
    for (const std::vector<double>& times : std::vector<std::vector<double>>{{10, 0}, {0, nan}, {0, 1e30}, {-1e12, 0}})
        EXPECT_EQ(Read(CatmullKeys(times).bytes), Expected("DB_UNEXPECTED_DATA")) << times[1];
    // Thousands of keys at the largest step count would ask for gigabytes.
    std::vector<double> many(5000);
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = static_cast<double>(i);
    // The same 5000 keys load at 40 steps but not at 1000, so the limit depends on keys and steps
    // together.
    EXPECT_EQ(Read(CatmullKeys(many, 1000.0).bytes), Expected("DB_UNEXPECTED_DATA"));
    EXPECT_EQ(Read(CatmullKeys(many, 40.0).bytes), "(no exception)");
    // A path whose second key is numbered 5 rather than 1.
    const auto misnumbered = CurveBytes()
                                 .u16(kInterpolationTag).u32(2)
                                 .pathKey(0, 0, 0, 0, 0.0, false, true)
                                 .pathKey(0, 0, 0, 5, 1.0, false, true)
                                 .u8(0).u32(0).u32(0)
                                 .bytes;
    EXPECT_EQ(Read(misnumbered), Expected("DB_UNEXPECTED_DATA"));
}

// A stored path over the longest span that loads: its per-frame cache stays
// within that span.
TEST_F(CurveHostileTests, TheLongestAcceptedPathStillEvaluates)
{
    // A span of 1048576 frames at one step.
    auto archive = ArchiveOver(CatmullKeys({0, 1048576.0}, 1.0).bytes);
    auto path = std::unique_ptr<CCatmullCurve>(dynamic_cast<CCatmullCurve*>(archive->ReadNewObject()));
    ASSERT_TRUE(path);
    CSpline velocity(0, 0.0, 1048576, 100.0);
    path->SetVelocity(&velocity);
    // A frame before the start gives the start position, x = 0.
    EXPECT_EQ(path->GetPositionAt(-1).GetX(), 0.0f);
    // At most one cached position per frame, plus the end frame.
    EXPECT_LE(path->GetFramePositionCount(), 1048577u);
}

// The fuzzer starts from well-formed curves and paths.
TEST_F(CurveHostileTests, FuzzSeedsAreValidStoredCurves)
{
    const std::filesystem::path folder =
        std::filesystem::path(TestSourceDir()) / "Libraries/AnimationSet/fuzz/corpus/CurveArchiveFuzzer";
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(DBMessage([&] {
                      auto archive = ArchiveOver(bytes);
                      // A seed file may hold several objects; each is read in turn until the
                      // archive is exhausted.
                      while (archive->GetRemaining() > 0)
                          std::unique_ptr<CPersistentObjBase>(archive->ReadNewObject());
                  }),
                  "(no exception)")
            << entry.path();
        ++seen;
    }
    // The corpus must hold at least four seeds.
    EXPECT_GE(seen, 4);
}

// Flipped bytes of valid stored curves and paths either load or throw; what
// loads is evaluated, sampled, inverted and rescaled without harm.
TEST_F(CurveHostileTests, MutatedCurvesLoadOrThrow)
{
    // One object of each of the four stored kinds is built and written to a memory archive, and
    // these bytes serve as the seeds.
    CSpline spline(0, 0.0, 24, 100.0);
    spline.AddPoint(7.0, 30.0);
    CVelocityBased velocityBased;
    velocityBased.BuildFromFunction(spline);
    CSpline velocity(0, 0.0, 24, 100.0);
    CCatmullCurve catmull(0, C3DPoint(0, 0, 0), 24, C3DPoint(50, 10, 0), &velocity);
    int16_t index = -1;
    catmull.AddPoint(C3DPoint(20, 30, 5), 10.0, index, false);
    C3DInterpolation interpolation(0, C3DPoint(), 24, C3DPoint(1, 2, 3), nullptr);
    std::vector<std::vector<uint8_t>> seeds;
    for (const CPersistentObjBase* object : std::initializer_list<const CPersistentObjBase*>{
             &spline, &velocityBased, &catmull, &interpolation}) {
        auto archive = NewMemoryArchive();
        archive->WriteObject(object);
        seeds.push_back(WrittenBytes(*archive));
    }
    // A fixed seed makes the 3000 rounds repeat exactly from run to run.
    std::mt19937 random(22);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes = seeds[static_cast<size_t>(round) % seeds.size()];
        // Each round overwrites one to four random bytes, and one round in five also truncates the
        // copy to a random shorter length, possibly zero.
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < flips; ++i)
            bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        if (random() % 5 == 0)
            bytes.resize(random() % bytes.size());
        try {
            auto archive = ArchiveOver(bytes);
            std::unique_ptr<CPersistentObjBase> object(archive->ReadNewObject());
            if (auto* curve = dynamic_cast<CFunctionBase*>(object.get())) {
                // A loaded velocity-based curve is given a shape before it is evaluated.
                if (auto* shaped = dynamic_cast<CVelocityBased*>(curve))
                    shaped->SetShape(velocity.Clone(1));
                // Frames before, at, inside and beyond the seeds' 24-frame span.
                for (double f : {-1.0, 0.0, 3.5, 12.0, 30.0})
                    (void)curve->Evaluate(f);
                CDiscretizedCurve polyline;
                (void)curve->FindFrameForValue(50.0, polyline, 2.0);
                // Changing the length and adding a key exercise edits on whatever loaded.
                curve->SetLength(7);
                curve->AddPoint(3.0, 1.0);
            }
            if (auto* path = dynamic_cast<C3DFunction*>(object.get())) {
                // A loaded Catmull path is given a velocity curve before any position is asked
                // for.
                if (auto* smooth = dynamic_cast<CCatmullCurve*>(path))
                    smooth->SetVelocity(&velocity);
                for (double f : {-1.0, 0.0, 3.5, 12.0, 30.0})
                    (void)path->GetPositionAt(f);
                (void)path->GetFramePosition(5);
                path->SetLength(13);
                (void)path->GetPositionAt(6.0);
            }
        } catch (const DB_Exception&) {
        }
    }
}

} // namespace
