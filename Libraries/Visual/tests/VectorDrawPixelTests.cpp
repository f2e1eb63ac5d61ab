// A vector drawing seen the way the camera view sees an element: the view
// state carries the camera's matrices, the canvas's model-view places the
// drawing on its peg, and Mesa draws the frame off screen. Every stroke must
// show wherever it lies in the picture, not only near the drawing's centre.

#include "Color/CM_Color.h"
#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"
#include "OpenGL/VS_CanvasGL.h"
#include "Stroke/GR_LineStyle.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "Vector/GR_VectorStroke.h"
#include "View/CGraphicOps.h"

#include "support/VectorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int32_t kVectorDrawPixelsSize = 160;
constexpr double kVectorDrawPixelsPi = 3.14159265358979323846;
// The camera stands this far in front of the drawing's plane; what it shows
// of that plane reaches this far from the axis on every side.
constexpr double kVectorDrawPixelsDistance = 1500.0;
constexpr double kVectorDrawPixelsHalfView = 400.0;

struct VectorDrawPixelsCase {
    const char* name;
    bool perspective;
    // The peg: drawing units to scene units, a turn in degrees and a shift
    // in scene units.
    double scale;
    double degrees;
    double shiftX;
    double shiftY;
};

void PrintTo(const VectorDrawPixelsCase& c, std::ostream* os) { *os << c.name; }

// A stroke in scene fractions of the half view, before the peg.
struct VectorDrawPixelsBar {
    double x0, y0, x1, y1;
};

// One bar through the centre and one in each of two opposite corners, each
// in a layer of its own as the pencil makes them.
const VectorDrawPixelsBar kVectorDrawPixelsBars[] = {
    {-0.2, -0.1, 0.2, 0.1}, {-0.8, -0.7, -0.55, -0.7}, {0.55, 0.7, 0.8, 0.7}};

class VectorDrawPixels : public ::testing::TestWithParam<VectorDrawPixelsCase> {
protected:
    void SetUp() override
    {
        attached = canvas.AttachToBitmap(kVectorDrawPixelsSize, kVectorDrawPixelsSize, 32);
        auto* red = new CM_Color("red", CM_Color::kSolid, -1, 0);
        red->AddMarker(CM_GradientData(0.0, CM_RGBA(255, 0, 0, 255)));
        palettes.AddPalette("P", "A")->AddColor(red);
        ink = uint64_t(red->GetId());
        const uint8_t white[4] = {255, 255, 255, 255};
        canvas.SetBackgroundColor(white);
        canvas.SetBlending(0);
        canvas.SetAntialiasing(0);
        // The scene views' set-up: pixels of the view, matrices of the camera.
        ops.SetFixedScale(0);
        ops.SetPaletteList(&palettes);
        ops.SetViewRect(RECT{0, 0, kVectorDrawPixelsSize, kVectorDrawPixelsSize});
        ops.SetCanvas(&canvas);
    }

    void LookThroughCamera(bool perspective)
    {
        const double d = kVectorDrawPixelsDistance, h = kVectorDrawPixelsHalfView;
        UT_Matrix4 look;
        look.SetLookAt(UT_Vector3(0.0, 0.0, d), UT_Vector3(0.0, 0.0, d - 1.0), UT_Vector3(0.0, 1.0, 0.0), 0.0);
        UT_Matrix4 projection;
        const double near = 1.0, far = 4500.0;
        if (perspective)
            projection.SetFrustum(-h * near / d, h * near / d, h * near / d, -h * near / d, near, far);
        else
            projection.SetOrthographic(-h, h, h, -h, near, far);
        ops.SetModelViewMatrix(look);
        ops.SetProjectionMatrix(projection);
        ops.UpdateMatrices();
    }

    static UT_Matrix4 Peg(const VectorDrawPixelsCase& c)
    {
        UT_Matrix4 turn;
        turn.SetRotationZ(c.degrees * kVectorDrawPixelsPi / 180.0);
        return UT_Matrix4::Scaling(UT_Vector3(c.scale, c.scale, 1.0)) * turn *
               UT_Matrix4::Translation(UT_Vector3(c.shiftX, c.shiftY, 0.0));
    }

    // The bars in drawing units, so that the peg brings them to their place
    // in the scene (up to its turn and shift).
    void BuildDrawing(double scale)
    {
        const double k = kVectorDrawPixelsHalfView / scale;
        for (const VectorDrawPixelsBar& bar : kVectorDrawPixelsBars) {
            GR_VectorStroke* stroke = MakeLine(bar.x0 * k, bar.y0 * k, bar.x1 * k, bar.y1 * k);
            stroke->data.lineStyle = GR_LineStyle(GR_LineStyle::kColorAndWidth, ink, 0.03 * k);
            auto* layer = new GR_Layer;
            layer->AddStroke(stroke);
            drawing.InsertLayer(layer, uint32_t(drawing.GetLayerCount()));
        }
    }

    // Rows bottom first, as OpenGL reads them: 1 where the red ink shows.
    std::vector<std::vector<int>> InkMap()
    {
        VS_PixelRecord record;
        canvas.ReadPixels(record);
        std::vector<std::vector<int>> map(size_t(kVectorDrawPixelsSize),
                                          std::vector<int>(size_t(kVectorDrawPixelsSize), 0));
        if (!record.pixels)
            return map;
        for (int32_t y = 0; y < record.height; ++y) {
            const uint8_t* p = record.pixels + size_t(y) * size_t(record.bytesPerRow);
            for (int32_t x = 0; x < record.width; ++x, p += 3)
                map[size_t(y)][size_t(x)] = p[0] > 200 && p[1] < 80 && p[2] < 80 ? 1 : 0;
        }
        canvas.FreePixels(record);
        return map;
    }

    // The picture's centre square and its four corner squares, each a
    // quarter of the side: 0 centre, then 1 + (right ? 1 : 0) + (top ? 2 : 0)
    // for the corners; -1 between them.
    static int Region(double x, double y)
    {
        const double q = kVectorDrawPixelsSize / 4.0, c = kVectorDrawPixelsSize / 2.0;
        if (std::fabs(x - c) < q && std::fabs(y - c) < q)
            return 0;
        if (std::fabs(x - c) > q && std::fabs(y - c) > q)
            return 1 + (x > c ? 1 : 0) + (y > c ? 2 : 0);
        return -1;
    }

    VS_CanvasGL canvas;
    bool attached = false;
    CM_PaletteList palettes;
    uint64_t ink = 0;
    CGraphicOps ops;
    GR_VectorDrawingObj drawing;
};

} // namespace

TEST_P(VectorDrawPixels, EveryStrokeShowsWhereverItLies)
{
    if (!attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    const VectorDrawPixelsCase& c = GetParam();
    BuildDrawing(c.scale);
    LookThroughCamera(c.perspective);
    ASSERT_TRUE(canvas.BeginDrawing(nullptr, 1));
    canvas.SetModelViewMatrix(Peg(c));
    UT_Matrix4 device;
    canvas.GetDeviceMatrix(device);
    drawing.Draw(ops);
    canvas.EndDrawing(1);

    // Where each bar's middle lands, by the canvas's own mapping.
    std::vector<int> expected(5, 0);
    for (const VectorDrawPixelsBar& bar : kVectorDrawPixelsBars) {
        const double k = kVectorDrawPixelsHalfView / c.scale;
        const UT_Vector3 at =
            device.TransformPoint(UT_Vector3((bar.x0 + bar.x1) / 2 * k, (bar.y0 + bar.y1) / 2 * k, 0.0));
        const int region = Region(at.x, at.y);
        ASSERT_GE(region, 0) << "the bar at " << bar.x0 << ", " << bar.y0 << " lies between the regions";
        expected[size_t(region)] = 1;
    }
    ASSERT_EQ(expected, (std::vector<int>{1, 1, 0, 0, 1})) << "a bar in the centre and in two opposite corners";

    std::vector<int> counts(5, 0);
    const std::vector<std::vector<int>> map = InkMap();
    for (int32_t y = 0; y < kVectorDrawPixelsSize; ++y)
        for (int32_t x = 0; x < kVectorDrawPixelsSize; ++x) {
            const int region = Region(x + 0.5, y + 0.5);
            if (region >= 0)
                counts[size_t(region)] += map[size_t(y)][size_t(x)];
        }
    const char* names[] = {"centre", "bottom left", "bottom right", "top left", "top right"};
    for (size_t i = 0; i < counts.size(); ++i) {
        if (expected[i])
            EXPECT_GT(counts[i], 20) << names[i];
        else
            EXPECT_EQ(counts[i], 0) << names[i];
    }
}

INSTANTIATE_TEST_SUITE_P(
    CameraAndPeg, VectorDrawPixels,
    ::testing::Values(VectorDrawPixelsCase{"FlatCameraNoPeg", false, 1.0, 0.0, 0.0, 0.0},
                      VectorDrawPixelsCase{"FlatCameraTurnedShrunkShiftedPeg", false, 0.25, 8.0, 20.0, -10.0},
                      VectorDrawPixelsCase{"PerspectiveCameraNoPeg", true, 1.0, 0.0, 0.0, 0.0},
                      VectorDrawPixelsCase{"PerspectiveCameraTurnedShrunkShiftedPeg", true, 0.25, 8.0, 20.0, -10.0}),
    [](const ::testing::TestParamInfo<VectorDrawPixelsCase>& info) { return std::string(info.param.name); });
