// Damaged stored forms of pegs, their shared motion and cameras: each ends
// in success or a DB_Exception, never in a crash, and whatever loads can be
// evaluated. Built and run under the sanitizers as well.

#include "TestPaths.h"
#include "support/LevelTestSupport.h"

#include "Camera/AS_CameraLevelObj.h"
#include "Curves/CFunctionBase.h"
#include "Pegs/AS_PegLevelObj.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

class ScenePlanningHostileTests : public ::testing::Test {
protected:
    void SetUp() override { RegisterFixtures(); }
};

// Writes a peg with a set rotation curve and repetition, followed by a clone made from it, so the
// bytes hold two objects.
Bytes PegBytes()
{
    std::unique_ptr<AS_PegLevelObj> peg(AS_PegLevelObj::Create("Peg", 2001, 12));
    peg->GetSharedData()->GetRotationCurve()->SetAllValues(20.0);
    peg->SetRepeat(1);
    peg->SetRepeatValue(3.0);
    std::unique_ptr<AS_PegLevelObj> clone(dynamic_cast<AS_PegLevelObj*>(peg->Clone(2002, false)));
    auto archive = NewArchive();
    archive->WriteObject(peg.get());
    archive->WriteObject(clone.get());
    return WrittenBytes(*archive);
}

// Writes one camera on its own.
Bytes CameraBytes()
{
    std::unique_ptr<AS_CameraLevelObj> camera(AS_CameraLevelObj::Create("Cam", 2001, 10, 0, 0));
    camera->SetFixedFieldOfView(0);
    auto archive = NewArchive();
    archive->WriteObject(camera.get());
    return WrittenBytes(*archive);
}

// Reads up to two objects and uses every peg and camera among them.
void ReadAndUse(const Bytes& bytes)
{
    auto archive = ArchiveOver(bytes);
    std::vector<std::unique_ptr<CPersistentObjBase>> objects;
    // Stops at two objects or when the bytes run out, so a cut that falls after the first object
    // still yields that object.
    while (objects.size() < 2 && archive->GetRemaining() > 0)
        objects.emplace_back(archive->ReadNewObject());
    for (const auto& object : objects) {
        if (auto* peg = dynamic_cast<AS_PegLevelObj*>(object.get())) {
            (void)peg->GetExposedSpan();
            (void)peg->GetLastExposedFrame();
            // Frames before the start, between frames and far past the end drive evaluation on
            // whatever loaded.
            for (double frame : {-3.0, 0.0, 7.5, 100.0}) {
                (void)peg->GetMatrixAt(frame);
                (void)peg->GetInverseMatrixWithoutScaleAt(frame);
            }
            UT_Box3 box;
            peg->GetPathBox(UT_Matrix4::Identity(), box);
        }
        if (auto* camera = dynamic_cast<AS_CameraLevelObj*>(object.get())) {
            (void)camera->GetLastExposedFrame();
            for (double frame : {-3.0, 0.0, 7.5, 100.0})
                EXPECT_GE(camera->GetFieldOfViewAt(frame), 10.0);
        }
    }
}

TEST_F(ScenePlanningHostileTests, TruncatedFormsThrow)
{
    for (const Bytes& bytes : {PegBytes(), CameraBytes()}) {
        // The intact bytes load and evaluate without exception, so any failure in the loop comes
        // from the cut.
        EXPECT_EQ(DBMessage([&] { ReadAndUse(bytes); }), "(no exception)");
        // Every shorter prefix is tried; it may end in an EOF or data error, or load cleanly when
        // the cut falls just after a complete object.
        for (size_t length = 0; length < bytes.size(); ++length) {
            const Bytes cut(bytes.begin(), bytes.begin() + length);
            const std::string message = DBMessage([&] { ReadAndUse(cut); });
            EXPECT_TRUE(message == Expected("DB_UNEXPECTED_EOF") || message == Expected("DB_UNEXPECTED_DATA") ||
                        message == "(no exception)")
                << length << ": " << message;
        }
    }
}

TEST_F(ScenePlanningHostileTests, GarbledFormsNeverCrash)
{
    // A fixed seed makes the garbled inputs repeatable.
    std::mt19937 random(20261214);
    for (const Bytes& bytes : {PegBytes(), CameraBytes()}) {
        for (int round = 0; round < 400; ++round) {
            Bytes garbled = bytes;
            // One to four bytes are replaced in each round.
            const int flips = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < flips; ++i)
                garbled[random() % garbled.size()] = static_cast<uint8_t>(random());
            // A result marked "(other exception)" fails the round; a DB_Exception or a clean load
            // passes.
            EXPECT_EQ(DBMessage([&] { ReadAndUse(garbled); }).find("(other exception)"), std::string::npos);
        }
    }
}

// The start frame and length of a camera give its last exposed frame.
TEST_F(ScenePlanningHostileTests, CameraSpanThatCannotBeCountedIsRefused)
{
    // Each pair is a span that cannot be counted: a negative length, a negative start, and a start
    // whose last frame would pass INT32_MAX.
    for (auto [start, length] : {std::pair{0, -1}, std::pair{-5, 10}, std::pair{INT32_MAX, 1}}) {
        auto writer = NewArchive();
        std::unique_ptr<AS_CameraLevelObj> camera(AS_CameraLevelObj::Create("Cam", 2001, 10, 0, 0));
        camera->WriteCameraRecord(*writer);
        Bytes bytes = WrittenBytes(*writer);
        // The record's last 8 bytes are replaced by the chosen start and length, written as two
        // 32-bit values.
        bytes.resize(bytes.size() - 8);
        ByteWriter tail;
        tail.u32(static_cast<uint32_t>(start)).u32(static_cast<uint32_t>(length));
        bytes.insert(bytes.end(), tail.bytes.begin(), tail.bytes.end());
        auto reader = ArchiveOver(bytes);
        EXPECT_EQ(DBMessage([&] { camera->ReadCameraRecord(*reader); }), Expected("DB_UNEXPECTED_DATA"))
            << start << " " << length;
    }
}

// A stored peg length below 2 would give repetition a period of no frames.
TEST_F(ScenePlanningHostileTests, ShortStoredPegLengths)
{
    for (int32_t length : {1, 0, -1}) {
        AS_CommonPegLevel shared(10);
        auto writer = NewArchive();
        shared.Save(*writer);
        Bytes bytes = WrittenBytes(*writer);
        // The length follows the name (4 + 4 bytes), clone index and count.
        const size_t at = 4 + shared.GetName().str().size() + 8;
        // Overwrites the stored length in place with the test value, in host byte order.
        std::memcpy(&bytes[at], &length, 4);
        AS_CommonPegLevel loaded;
        auto reader = ArchiveOver(bytes);
        const std::string message = DBMessage([&] { loaded.Load(*reader); });
        // Negative lengths are refused, while 0 and 1 load and are raised to 2.
        if (length < 0) {
            EXPECT_EQ(message, Expected("DB_UNEXPECTED_DATA"));
        } else {
            EXPECT_EQ(message, "(no exception)");
            EXPECT_EQ(loaded.GetLength(), 2);
        }
    }
}

// Stored repetition values of any size give a span within the frame range.
TEST_F(ScenePlanningHostileTests, HugeRepetitionValues)
{
    // A long peg with repetition on; each mode is paired with extreme values and NaN.
    std::unique_ptr<AS_PegLevelObj> peg(AS_PegLevelObj::Create("Peg", 2001, 62964));
    peg->SetRepeat(1);
    for (double value : {1e300, -1e300, -9e15, 9e15, std::nan("")}) {
        for (int32_t mode : {0, 1, 2}) {
            peg->SetRepeatMode(mode);
            peg->SetRepeatValue(value);
            const int32_t span = peg->GetExposedSpan();
            // The span must be a saturated INT32 limit or lie well inside the range, so a value
            // such as 1e300 cannot overflow it.
            EXPECT_TRUE(span == INT32_MAX || span == INT32_MIN || std::abs(span) < (1 << 30)) << value;
            (void)peg->GetMatrixAt(1e12);
        }
    }
}

// The fuzzer's seeds for pegs and cameras load.
TEST_F(ScenePlanningHostileTests, FuzzSeedsLoad)
{
    const std::filesystem::path folder =
        std::filesystem::path(TestSourceDir()) / "Libraries/AnimationSet/fuzz/corpus/LevelArchiveFuzzer";
    for (const char* name : {"peg", "camera"}) {
        std::ifstream in(folder / name, std::ios::binary);
        ASSERT_TRUE(in) << name;
        // The whole seed file is read as bytes.
        const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_FALSE(bytes.empty());
        // The first byte chooses the version and mode: 2 is a transfer archive of today.
        EXPECT_EQ(bytes[0], 2);
        // The leading mode byte is dropped before the archive bytes are read.
        EXPECT_EQ(DBMessage([&] { ReadAndUse(Bytes(bytes.begin() + 1, bytes.end())); }), "(no exception)") << name;
    }
}

} // namespace
