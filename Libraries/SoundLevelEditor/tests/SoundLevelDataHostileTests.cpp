// Random edit sequences on the sound-level editor's model, as a user's drags
// and typed values reach it: indices outside the list among them.
#include "support/SoundLevelDataTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using SoundLevelDataHostileTest = SoundLevelDataFixture;

// Random edits of a three-element list keep the list's invariants, keep the
// selection on its element and never read or write outside the list.
TEST_F(SoundLevelDataHostileTest, RandomEditSequencesKeepTheInvariants)
{
    // A fixed seed replays the same sequences on every run, so the sequence number reported by
    // SCOPED_TRACE finds a failing case again.
    std::mt19937 random(76);
    const UT_String importFile = File(3.0);
    auto uniform = [&random](int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(random);
    };
    auto real = [&random](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    for (int sequence = 0; sequence < 10000; ++sequence) {
        SCOPED_TRACE(sequence);
        // The list is rebuilt every 50 sequences and whenever erasures leave fewer than two
        // elements. The second element gets fades at 1 and 2 s so the fade checks have something
        // to hold.
        if (sequence % 50 == 0 || list.size() < 2) {
            Make({{0, 12, 0, 1, 1, 2.0}, {20, 44, 0.5, 2.5, 1, 4.0}, {50, 60, 1, 1.5, 1, 1.5}}, 70);
            SetFades(1, 1.0, 2.0);
        }
        data->setSelection(uniform(-1, int32_t(list.size()) - 1));
        for (int step = 0; step < 8; ++step) {
            const int32_t selection = data->getSelection();
            // The selected element is tracked by its sound id, since an erase or an import before
            // it shifts its index.
            const int32_t selectedId = selection >= 0 ? list.at(selection).GetSoundId() : -1;
            // Drawn from -1 to size, -1 wraps to 0xffffffff as a uint32_t and size is one past the
            // end, so both extremes fall outside the list.
            const uint32_t index = uint32_t(uniform(-1, int32_t(list.size())));
            bool erased = false;
            switch (uniform(0, 11)) {
            case 0: data->moveStartFrame(index, uniform(-30, 30)); break;
            case 1: data->moveStopFrame(index, uniform(-30, 30)); break;
            case 2: data->moveStartFrameStopFrame(index, uniform(-30, 30)); break;
            case 3: data->setStartTime(index, float(real(-2, 12))); break;
            case 4: data->setStopTime(index, float(real(-2, 12))); break;
            case 5: {
                const double a = real(-3, 12);
                data->setStartTimeStopTime(index, float(a), float(a + real(-1, 5)));
                break;
            }
            case 6: data->setFadeInTime(index, float(real(-1, 20))); break;
            case 7: data->setFadeOutTime(index, float(real(-1, 20))); break;
            case 8: data->setLooping(index, uniform(-2, 5000)); break;
            case 9:
                // Erasing only in every fourth sequence, and importing only in every eighth, keeps
                // most sequences editing a list of steady length.
                if (sequence % 4 == 0) {
                    // Only an erase of the selected element, when that element exists, must clear
                    // the selection.
                    erased = index < list.size() && int32_t(index) == selection;
                    data->eraseSoundBuffer(index);
                }
                break;
            case 10:
                if (sequence % 8 == 0)
                    data->importSoundFile(uniform(-5, 120), importFile);
                break;
            // The continue skips the checks below, because the selection was changed on purpose
            // and selectedId no longer describes it.
            default: data->setSelection(int32_t(index)); continue;
            }
            // The selection stays on its element.
            if (erased || selection < 0)
                ASSERT_EQ(data->getSelection(), -1);
            else {
                ASSERT_GE(data->getSelection(), 0);
                ASSERT_LT(data->getSelection(), data->getNbOfBuffer());
                ASSERT_EQ(list[data->getSelection()].GetSoundId(), selectedId);
            }
            // previousStop starts at 0, so each element must begin at or after the previous stop,
            // and the first element at or after frame 0.
            int32_t previousStop = 0;
            for (uint32_t i = 0; i < list.size(); ++i) {
                MMX_SoundDescription d;
                ASSERT_TRUE(list[i].GetDescription(d));
                ASSERT_GE(int32_t(d.firstFrame), previousStop) << i;
                ASSERT_LT(d.firstFrame, d.endFrame) << i;
                ASSERT_LE(int32_t(d.endFrame), data->getNbOfFrames()) << i;
                previousStop = int32_t(d.endFrame);
                const double playTime = list[i].GetSound()->GetFileSeconds();
                ASSERT_GE(d.startTime, 0) << i;
                // The region keeps at least one sample, with 0.1% slack for float rounding.
                ASSERT_GE(d.endTime - d.startTime, kDataTestSample * 0.999) << i;
                ASSERT_LE(d.endTime, playTime) << i;
                ASSERT_GE(d.repeatCount, 1u);
                // The looped play lasts the region times its repeat count: [2, 6] twice ends at 2
                // + 4 × 2 = 10.
                const double end = d.startTime + (d.endTime - d.startTime) * d.repeatCount;
                ASSERT_LE(end, 24000.0 + 1e-6);
                // Fades gives absolute times, with a negative value for an absent fade. Two
                // samples of slack absorb rounding.
                const auto [in, out] = Fades(i);
                const double tolerance = 2 * kDataTestSample;
                if (in >= 0) {
                    ASSERT_GT(in, d.startTime - tolerance) << i;
                    ASSERT_LE(in, end + tolerance) << i;
                }
                if (out >= 0) {
                    ASSERT_GE(out, d.startTime - tolerance) << i;
                    ASSERT_LT(out, end + tolerance) << i;
                    // With both fades present, the fade-in ends no later than the fade-out starts.
                    if (in >= 0)
                        ASSERT_LE(in, out + tolerance) << i;
                }
            }
        }
    }
}

} // namespace
