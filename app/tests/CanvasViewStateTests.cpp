// The view state a canvas window keeps across mode switches.
#include "CanvasViews/CanvasViewState.h"

#include <gtest/gtest.h>

namespace {

// Checks that CanvasViewState comes back unchanged from a trip through a plist value, and how
// FromPlist reads values that are not a full state.
TEST(CanvasViewStateTest, RoundTripKeepsEveryValueExactly)
{
    CanvasViewState state;
    state.centreHorizontal = -1234.0f;
    state.centreVertical = 567.0f;
    state.zoom = 0.1f; // a float zoom as the engine answers it, widened exactly
    state.rotation = 33.3f;
    state.zoomStep = -7;
    // ToPlist's result is a temporary, so the pointer handed to FromPlist is valid only until the
    // end of this statement.
    const auto back = CanvasViewState::FromPlist(&static_cast<const PlistValue&>(state.ToPlist()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->centreHorizontal, state.centreHorizontal);
    EXPECT_EQ(back->centreVertical, state.centreVertical);
    EXPECT_EQ(back->zoom, state.zoom);
    EXPECT_EQ(back->rotation, state.rotation);
    EXPECT_EQ(back->zoomStep, state.zoomStep);
}

TEST(CanvasViewStateTest, MissingEntriesReadAsTheirDefaultsAndNonDictionariesAsNothing)
{
    EXPECT_FALSE(CanvasViewState::FromPlist(nullptr));
    const PlistValue text("canvas");
    EXPECT_FALSE(CanvasViewState::FromPlist(&text));

    const PlistValue empty {PlistValue::Dictionary {}};
    const auto state = CanvasViewState::FromPlist(&empty);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->centreHorizontal, 0.0f);
    EXPECT_EQ(state->centreVertical, 0.0f);
    EXPECT_EQ(state->rotation, 0.0);
    // zoom and zoomStep read as empty when their entries are missing, while the centre and the
    // rotation read as zero.
    EXPECT_FALSE(state->zoom);
    EXPECT_FALSE(state->zoomStep);
}

} // namespace
