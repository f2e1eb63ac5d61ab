/*
 * Tests the gradient editor's engine object against a view that records each call as text. The
 * fixture lays out a strip and band for a given view width, with the strip width 12 less than the
 * view's, and loads linear gradients whose markers get red shades 40, 80, 120 and so on. Clicks in
 * the band select or add markers, drags move, reorder or pull them out below the band, and
 * mouse-up ends the drag. A strip with no positive width refuses edits.
 */
#include "Gradient/CUI_GradientViewBridge.h"
#include "Gradient/CUI_GradientViewImp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps one line of text per view call, in order, for exact comparison.
struct RecordingGradientView : CUI_GradientViewBridge {
    std::vector<std::string> calls;
    void DrawOneMarker(int x, uint32_t packed, bool selected) override
    {
        calls.push_back("marker " + std::to_string(x) + " " + std::to_string(packed) + (selected ? " selected" : ""));
    }
    void ChangeSelection() override { calls.push_back("selection"); }
    void Redisplay() override { calls.push_back("redisplay"); }
    void NotifyGradChange() override { calls.push_back("change"); }
};

// The editor of a view w pixels wide and 30 high, laid out as the view
// lays it out: the strip the upper 20 pixels inset by 6, the band the lower
// 10 (coordinates growing upwards).
class GradientEditor : public ::testing::Test {
protected:
    GradientEditor() : imp(&view) { Layout(212); }

    void Layout(int width)
    {
        const int stripWidth = width - 12;
        // A width of 212 gives a 200-pixel strip from x 6 to 206, so x maps to position (x - 6) /
        // 200.
        imp.SetRects({6, 30, 6 + stripWidth, 10}, {0, 10, 12, 0}, stripWidth, 6);
    }
    void Load(std::initializer_list<double> positions)
    {
        CM_Color color("c", CM_Color::kLinear, -1, 0);
        uint8_t shade = 0;
        for (double t : positions)
            color.AddMarker(CM_GradientData(t, CM_RGBA(shade += 40, 0, 0, 255)));
        imp.SetGradient(&color);
    }
    std::vector<double> Positions() const
    {
        std::vector<double> out;
        for (const auto& m : imp.GetMarkers())
            out.push_back(m.position);
        return out;
    }
    // A click in the band below the strip at x pixels of the view.
    void Click(int x) { imp.MarkerMouseDown(x, 5); }

    RecordingGradientView view;
    CUI_GradientViewImp imp;
};

} // namespace

TEST_F(GradientEditor, ASolidColourLoadsAsALinearGradientWithItsFirstMarkerSelected)
{
    CM_Color solid("s", CM_Color::kSolid, -1, 0);
    solid.AddMarker(CM_GradientData(0.0, CM_RGBA(9, 8, 7, 100)));
    // A solid colour loads as a linear gradient.
    EXPECT_EQ(imp.SetGradient(&solid), CM_Color::kLinear);
    EXPECT_STREQ(imp.GetName().c_str(), "Gradient editor data");
    EXPECT_EQ(imp.GetMarkerColor(), CM_RGBA(9, 8, 7, 100));
    EXPECT_EQ(imp.GetSelectedMarkerId(), imp.GetMarkers().front().id);
}

TEST_F(GradientEditor, MarkersMapToPixelsAndDrawOpaque)
{
    Load({0.0, 0.5, 1.0});
    imp.DrawMarkers();
    // trunc(199 x t) + 6; the colour packed with alpha 255.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"marker 6 4278190120 selected", "marker 105 4278190160",
                                                    "marker 205 4278190200"}));
}

TEST_F(GradientEditor, ClicksAddMarkersUpToEight)
{
    Load({0.0, 1.0});
    const int clicks[] = {30, 50, 70, 90, 110, 130, 150};
    for (int x : clicks)
        Click(x);
    // Once there are eight markers, a further click adds nothing.
    ASSERT_EQ(imp.GetMarkers().size(), 8u);
    // Markers stay sorted by position, so index 1 is the click at x 30, at (30 - 6) / 200 = 0.12.
    EXPECT_DOUBLE_EQ(Positions()[1], (30 - 6) / 200.0);
    Click(170);
    EXPECT_EQ(imp.GetMarkers().size(), 8u);
    // Outside the strip or above the band adds nothing.
    Load({0.0, 1.0});
    Click(6);
    Click(206);
    // y 10 is above the band's clicks, so nothing is added.
    imp.MarkerMouseDown(100, 10);
    EXPECT_EQ(imp.GetMarkers().size(), 2u);
    Click(100);
    EXPECT_EQ(imp.GetMarkers().size(), 3u);
    // (100 - 6) / 200 = 0.47, and the new marker becomes the selected one.
    EXPECT_EQ(imp.GetMarker(imp.GetSelectedMarkerId()).position, 0.47);
}

TEST_F(GradientEditor, AMarkerDraggedBelowAndBackComesBackUnderANewIdWithItsColour)
{
    Load({0.0, 0.5, 1.0});
    // x 105 is the middle marker's pixel, so the click selects it instead of adding one.
    Click(105);
    const CM_GradientData middle = imp.GetMarker(imp.GetSelectedMarkerId());
    ASSERT_EQ(middle.position, 0.5);
    // A drag below the band takes the marker out of the list while the drag lasts.
    imp.MarkerMouseDragged(105, -3);
    EXPECT_EQ(imp.GetMarkers().size(), 2u);
    EXPECT_TRUE(imp.IsDraggedOut());
    // Back in the band at x 156, it returns at (156 - 6) / 200 = 0.75 under a new id and keeps its
    // colour.
    imp.MarkerMouseDragged(156, 4);
    ASSERT_EQ(imp.GetMarkers().size(), 3u);
    const CM_GradientData back = imp.GetMarker(imp.GetSelectedMarkerId());
    EXPECT_NE(back.id, middle.id);
    EXPECT_EQ(back.color, middle.color);
    EXPECT_DOUBLE_EQ(back.position, 150 / 200.0);
    imp.MarkerMouseUp();

    // Dropped below: the removal stands, and two markers stay.
    Click(156);
    imp.MarkerMouseDragged(156, -3);
    imp.MarkerMouseUp();
    EXPECT_EQ(imp.GetMarkers().size(), 2u);
    imp.MarkerMouseDragged(6, -3);
    EXPECT_EQ(imp.GetMarkers().size(), 2u);
}

TEST_F(GradientEditor, DraggingPastANeighbourReordersAndKeepsTheSelection)
{
    Load({0.0, 0.25, 0.75, 1.0});
    // The marker at 0.25 sits at trunc(199 x 0.25) + 6 = 55.
    Click(55);
    const int32_t dragged = imp.GetSelectedMarkerId();
    const CM_RGBA colour = imp.GetMarker(dragged).color;
    // x 186 is position 0.9, past the marker at 0.75, so the dragged one moves to index 2 and
    // keeps its id and colour.
    imp.MarkerMouseDragged(186, 4);
    EXPECT_EQ(imp.GetSelectedMarkerId(), dragged);
    EXPECT_EQ(imp.GetMarkers()[2].id, dragged);
    EXPECT_EQ(imp.GetMarkers()[2].color, colour);
    // Past the strip's ends the marker stops at 0 and 1.
    imp.MarkerMouseDragged(500, 4);
    EXPECT_DOUBLE_EQ(imp.GetMarker(dragged).position, 1.0);
    imp.MarkerMouseDragged(-40, 4);
    EXPECT_DOUBLE_EQ(imp.GetMarker(dragged).position, 0.0);
    EXPECT_EQ(imp.GetMarkers().size(), 4u);
}

TEST_F(GradientEditor, AStripWithoutWidthRefusesEdits)
{
    // These widths give strip widths of 0, -4 and -12; no click or drag changes the markers.
    for (int width : {12, 8, 0}) {
        SCOPED_TRACE(width);
        Load({0.0, 1.0});
        Layout(width);
        imp.MarkerMouseDown(6, 5);
        imp.MarkerMouseDown(7, 5);
        imp.MarkerMouseDragged(7, 5);
        imp.MarkerMouseDragged(7, -5);
        EXPECT_EQ(Positions(), (std::vector<double>{0.0, 1.0}));
    }
    // A strip one pixel wide: x 7 is one full strip width from the start, so the dragged marker
    // ends at position 1.
    Layout(13);
    Click(6 + 0);
    imp.MarkerMouseDragged(7, 4);
    EXPECT_EQ(imp.GetMarker(imp.GetSelectedMarkerId()).position, 1.0);
}
