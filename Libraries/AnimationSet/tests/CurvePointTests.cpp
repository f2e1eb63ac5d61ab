// The samples of a motion path: copied whole, through the point's clone too,
// and never stored.

#include "Foundation/tests/support/ArchiveTestHelpers.h"

#include "Curves/C3DCurvePoint.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Every field is set to a distinctive value, including a word with its top bit set, so a lost or
// sign-changed field shows in the checks.
C3DCurvePoint CurvePointSample()
{
    C3DCurvePoint sample(C3DPoint(1.5, -2.25, 3), 4.75);
    sample.SetIndex(7);
    sample.SetWord1(0xDEADBEEF);
    sample.SetWord2(0x80000001u);
    return sample;
}

TEST(CurvePoint, CloneThroughThePointBaseKeepsEveryField)
{
    const C3DCurvePoint sample = CurvePointSample();
    const C3DPoint& base = sample;
    // Clone is called through the base reference, so the dynamic_cast below checks that the copy
    // is still a C3DCurvePoint.
    std::unique_ptr<C3DPoint> copy(base.Clone());
    auto* clone = dynamic_cast<C3DCurvePoint*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetX(), 1.5f);
    EXPECT_EQ(clone->GetY(), -2.25f);
    EXPECT_EQ(clone->GetZ(), 3.0f);
    EXPECT_EQ(clone->GetTime(), 4.75);
    EXPECT_EQ(clone->GetIndex(), 7);
    EXPECT_EQ(clone->GetWord1(), 0xDEADBEEFu);
    EXPECT_EQ(clone->GetLastWord(), static_cast<int32_t>(0x80000001u));
}

TEST(CurvePoint, WritesAndReadsNothing)
{
    C3DCurvePoint sample = CurvePointSample();
    auto archive = NewMemoryArchive();
    // Save writes nothing to the archive.
    sample.Save(*archive);
    EXPECT_TRUE(WrittenBytes(*archive).empty());
    auto reader = ArchiveOver({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    // Load consumes none of the 12 available bytes, and the fields keep their earlier values.
    sample.Load(*reader);
    EXPECT_EQ(sample.GetX(), 1.5f);
    EXPECT_EQ(sample.GetTime(), 4.75);
    EXPECT_EQ(sample.GetLastWord(), static_cast<int32_t>(0x80000001u));
}

} // namespace
