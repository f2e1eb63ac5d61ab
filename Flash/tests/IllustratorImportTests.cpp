// Illustrator files of our own imported into a project of the drawing tools'
// tests: what lands in the drawing, the palette and the undo history, and
// what a damaged file leaves behind (nothing).

#include "DrawToolTestSupport.h"

#include "IllustratorImport/IM_IllustratorAi.h"

#include "Color/CM_Color.h"
#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Interface/MessagePanel.h"
#include "Manager/DT_DrawingToolManager.h"
#include "Manager/DT_ToolFactory.h"
#include "ScratchFolder.h"
#include "support/IllustratorDecimalComma.h"
#include "Text/LocalizedText.h"
#include "Tools/DT_StandardToolFactory.h"
#include "Vector/GR_VectorStroke.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <sstream>
#include <set>
#include <string>
#include <vector>

namespace {

std::string IllustratorText(const char* key)
{
    return CString_localizedString(key).str();
}

const char kIllustratorSetup[] = "%AI5_BeginGradient: (Fade)\n"
                                 "(Fade) 0 2 Bd\n"
                                 "[\n"
                                 "0 0 0 1 1 50 0 Bs\n"
                                 "1 0 0 0 1 50 100 Bs\n"
                                 "BD\n"
                                 "%AI5_EndGradient\n"
                                 "%AI5_BeginGradient: (Glow)\n"
                                 "(Glow) 1 2 Bd\n"
                                 "[\n"
                                 "0.25 0 50 0 Bs\n"
                                 "0 0 0 0 0.5 0.25 1 2 50 100 Bs\n"
                                 "BD\n"
                                 "%AI5_EndGradient\n";

// A whole file around the layer's body, every line ended by `end`.
std::string IllustratorFile(const std::string& body, const std::string& end = "\n",
                            const std::string& creator = "%%Creator: Adobe Illustrator(R) 8.0")
{
    std::string text = "%!PS-Adobe-3.0\n" + creator + "\n%%BoundingBox: 0 0 612 792\n%%EndComments\n"
                       "%%BeginProlog\n%%EndProlog\n%%BeginSetup\n" +
                       std::string(kIllustratorSetup) +
                       "%%EndSetup\n%AI5_BeginLayer\n0 1 0 1 0 0 0 0 -1 -1 -1 Lb\n(Layer 1) Ln\n" + body +
                       "LB\n%AI5_EndLayer--\n%%PageTrailer\n%%Trailer\n%%EOF\n";
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += end;
        else
            out += c;
    }
    return out;
}

// The paths of the picture checks: every path operator, paint operator and
// colour operator, widths, a group and both gradients.
const char kIllustratorShapes[] =
    "0 0 0 1 K\n1 w\n0 0 1 0 k\n"
    "300 380 m\n330 380 l\n330 410 L\n300 410 l\n300 380 l\nb\n"
    "0.5 G\n3 w\n"
    "260 350 m\n270 360 280 360 290 350 c\n295 345 300 340 300 340 C\n310 340 310 350 310 360 C\n320 370 330 360 v\n"
    "340 350 345 345 y\nS\n"
    "0 0 0 0 0 0.5 1 XA\n0 0.5 1 0 1 0.5 0 Xa\n2 w\n"
    "*u\n"
    "340 420 m\n370 420 l\n370 440 l\n340 440 l\n340 420 l\nB\n"
    "345 425 m\n360 425 l\n360 435 l\n345 425 l\ns\n"
    "*U\n"
    "0.2 g\n"
    "250 400 m\n280 400 l\n280 430 l\n250 400 l\nf\n"
    "1 1 1 0 k\n"
    "250 450 m\n280 450 l\nn\n"
    "0 0 0 1 K\n0.5 w\n"
    "300 300 m\n340 300 l\n340 330 l\n300 330 l\n300 300 l\n"
    "Bb\n1 (Fade) 300 315 0 40 1 0 0 1 0 0 Bg\nF\n"
    "350 300 m\n390 300 l\n390 330 l\n350 330 l\n350 300 l\n"
    "Bb\n1 (Glow) 370 315 0 20 1 0 0 1 0 0 Bg\nB\n";

class IllustratorImportTest : public DT_DocumentFixture
{
public:
    void SetUp() override
    {
        DT_DocumentFixture::SetUp();
        previous = MessagePanel_SetPresenter([this](const MessagePanelRequest& request) {
            alerts.push_back(request.message);
            return 1;
        });
        DT_SetToolFactory(&factory);
        manager = DT_DrawingToolManager::Acquire();
        // Column 0, frame 3 has no drawing yet.
        AS_GetCurrentCell().SetCell(3, 0);
    }

    void TearDown() override
    {
        DT_DrawingToolManager::Release();
        DT_SetToolFactory(nullptr);
        MessagePanel_SetPresenter(previous);
        DT_DocumentFixture::TearDown();
    }

    std::string Write(const std::string& text, const std::string& name = "art.ai")
    {
        return folder.WriteFile(name, text);
    }

    // Runs one import as the exposure sheet does; the importer's status.
    int32_t Import(const std::string& path, std::vector<std::string>* notImported = nullptr)
    {
        IM_IllustratorAi importer(path, set.GetPaletteList(), &History());
        if (importer.GetStatus() == 1)
            importer.Import();
        if (notImported)
            *notImported = importer.GetNotImported();
        return importer.GetStatus();
    }

    GR_VectorDrawingObj* Imported() const { return ink->GetDrawingAt(3) ? DrawingOf(ink, 3) : nullptr; }

    CM_Palette* LastPalette() const
    {
        CM_PaletteList* list = const_cast<CAnimationSetObj&>(set).GetPaletteList();
        return list->GetPalette(list->GetPaletteCount() - 1);
    }

    DT_StandardToolFactory factory;
    DT_DrawingToolManager* manager = nullptr;
    MessagePanelPresenter previous;
    std::vector<std::string> alerts;
    ScratchFolder folder;
};

// Layers, strokes, points, pens and the colours they resolve to: what two
// imports of one picture share (colour ids and serials differ).
std::string IllustratorDescribe(const GR_VectorDrawingObj& drawing, const CM_PaletteList& palettes)
{
    std::ostringstream out;
    auto colour = [&](uint64_t id) {
        const CM_Color* c = dynamic_cast<const CM_Color*>(palettes.FindColor(id));
        if (!c)
            return std::string("none");
        std::string text;
        for (const CM_GradientData& m : c->GetMarkers())
            text += std::to_string(std::lround(m.position * 1000.0)) + ":" + std::to_string(m.color.r) + "," + std::to_string(m.color.g) +
                    "," + std::to_string(m.color.b) + ";";
        return text;
    };
    for (size_t i = 0; i < drawing.GetLayerCount(); ++i) {
        std::vector<std::string> strokes;
        for (GR_VectorStroke* stroke : drawing.GetLayer(uint32_t(i))->Strokes()) {
            std::ostringstream s;
            s << int(stroke->data.lineStyle.GetType()) << " " << stroke->data.lineStyle.GetWidth() << " "
              << colour(stroke->data.lineStyle.GetColorId()) << " left "
              << (stroke->data.leftColor.Get() ? colour(stroke->data.leftColor->GetColorId()) : "-") << " right "
              << (stroke->data.rightColor.Get() ? colour(stroke->data.rightColor->GetColorId()) : "-");
            for (const UT_Point2f& p : stroke->GetPath().points)
                s << " " << p.x << "," << p.y;
            strokes.push_back(s.str());
        }
        std::sort(strokes.begin(), strokes.end());
        out << "layer " << i << "\n";
        for (const std::string& s : strokes)
            out << s << "\n";
    }
    return out.str();
}

size_t IllustratorStrokeCount(const GR_VectorDrawingObj& drawing)
{
    size_t n = 0;
    for (size_t i = 0; i < drawing.GetLayerCount(); ++i)
        n += drawing.GetLayer(uint32_t(i))->GetStrokeCount();
    return n;
}

TEST_F(IllustratorImportTest, PathsLandInANewDrawingOneLayerPerPathOrGroup)
{
    const size_t palettes = set.GetPaletteList()->GetPaletteCount();
    ASSERT_EQ(Import(Write(IllustratorFile(kIllustratorShapes))), 1);
    EXPECT_TRUE(alerts.empty()) << alerts.front();
    GR_VectorDrawingObj* drawing = Imported();
    ASSERT_NE(drawing, nullptr);
    // Ungrouped painted paths: the square, the curve, the triangle and the two
    // gradient boxes; the group's two paths join the curve's layer. The path
    // ended by n leaves nothing.
    EXPECT_EQ(drawing->GetLayerCount(), 5u);
    ASSERT_EQ(set.GetPaletteList()->GetPaletteCount(), palettes + 1);
    CM_Palette* palette = LastPalette();
    EXPECT_EQ(palette->GetName().str(), "Illustrator");
    // Black, the cyan fill, grey 50 %, the RGB stroke and fill, grey 20 %,
    // the colour of the dropped path, and one colour per gradient use.
    ASSERT_EQ(palette->GetColorCount(), 9u);
    for (size_t i = 0; i < palette->GetColorCount(); ++i)
        EXPECT_EQ(palette->GetColorAt(i)->GetName().str(), std::to_string(i + 1));
    EXPECT_EQ(palette->GetColorAt(1)->GetColor(), CM_RGBA(255, 255, 0, 255));
    EXPECT_EQ(palette->GetColorAt(3)->GetColor(), CM_RGBA(0, 127, 255, 255));
    EXPECT_EQ(palette->GetColorAt(4)->GetColor(), CM_RGBA(255, 127, 0, 255));

    // Widths are w x 4.5; the square's corner lands at ((300 - 308.5) x 4.8, ...).
    std::set<float> widths;
    bool cornerFound = false;
    for (size_t i = 0; i < drawing->GetLayerCount(); ++i)
        for (GR_VectorStroke* stroke : drawing->GetLayer(uint32_t(i))->Strokes()) {
            widths.insert(stroke->data.lineStyle.GetWidth());
            for (const UT_Point2f& p : stroke->GetPath().points)
                cornerFound |= std::abs(p.x - float(-8.5 * 4.8)) < 0.01f && std::abs(p.y - float(-14.5 * 4.8)) < 0.01f;
        }
    EXPECT_TRUE(cornerFound);
    EXPECT_TRUE(widths.count(4.5f));
    EXPECT_TRUE(widths.count(13.5f));
    EXPECT_TRUE(widths.count(9.0f));
}

TEST_F(IllustratorImportTest, GradientsMakeOneColourPerUseOnTheirAxis)
{
    const std::string box = " m\n10 0 l\n10 10 l\n0 10 l\n0 0 l\nBb\n1 (Fade) 308.5 394.5 ";
    const std::string body = "0 0 0 1 K\n"
                             "0 0" + box + "0 100 1 0 0 1 0 0 Bg\nF\n"
                             "0 0" + box + "90 100 1 0 0 1 0 0 Bg\nF\n"
                             "0 0" + box + "-90 100 1 0 0 1 0 0 Bg\nF\n";
    ASSERT_EQ(Import(Write(IllustratorFile(body))), 1);
    CM_Palette* palette = LastPalette();
    ASSERT_EQ(palette->GetColorCount(), 4u);
    for (size_t i = 1; i < 4; ++i) {
        const CM_Color* c = palette->GetColorAt(i);
        ASSERT_EQ(c->GetMarkers().size(), 2u);
        EXPECT_EQ(c->GetMarkers()[0].color, CM_RGBA(0, 0, 0, 255));
        EXPECT_EQ(c->GetMarkers()[1].color, CM_RGBA(0, 255, 255, 255));
        EXPECT_EQ(c->GetMarkers()[1].position, 1.0);
    }
    // The fills carry the axes: (0, 0) to (480, 0), (0, 480), (0, -480).
    std::set<std::pair<long, long>> ends;
    GR_VectorDrawingObj* drawing = Imported();
    ASSERT_NE(drawing, nullptr);
    for (size_t i = 0; i < drawing->GetLayerCount(); ++i)
        for (GR_VectorStroke* stroke : drawing->GetLayer(uint32_t(i))->Strokes())
            if (stroke->data.leftColor.Get()) {
                const GR_GradientGeometry& g = stroke->data.leftColor->GetGradientGeometry();
                EXPECT_NEAR(g.x0, 0.0, 1e-9);
                EXPECT_NEAR(g.y0, 0.0, 1e-9);
                ends.insert({std::lround(g.x1), std::lround(g.y1)});
            }
    EXPECT_EQ(ends, (std::set<std::pair<long, long>>{{480, 0}, {0, 480}, {0, -480}}));
}

TEST_F(IllustratorImportTest, OneUndoTakesStrokesDrawingAndPalette)
{
    const size_t palettes = set.GetPaletteList()->GetPaletteCount();
    ASSERT_EQ(Import(Write(IllustratorFile(kIllustratorShapes))), 1);
    ASSERT_NE(Imported(), nullptr);
    EXPECT_EQ(History().GetUndoCount(), 1u);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(ink->GetDrawingAt(3), nullptr);
    EXPECT_EQ(set.GetPaletteList()->GetPaletteCount(), palettes);

    // Into a drawing that was there: one step as well, and undo gives it back.
    AS_GetCurrentCell().SetCell(0, 0);
    const auto before = DT_TestDrawingBytes(*DrawingOf(ink, 0));
    const size_t undo = History().GetUndoCount();
    ASSERT_EQ(Import(Write(IllustratorFile(kIllustratorShapes))), 1);
    EXPECT_EQ(History().GetUndoCount(), undo + 1);
    EXPECT_NE(DT_TestDrawingBytes(*DrawingOf(ink, 0)), before);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(DT_TestDrawingBytes(*DrawingOf(ink, 0)), before);
    EXPECT_EQ(set.GetPaletteList()->GetPaletteCount(), palettes);
}

TEST_F(IllustratorImportTest, GroupsShareTheLayerOfThePathBeforeThem)
{
    const std::string path = "0 0 0 1 K\n1 1 m\n2 2 l\nS\n";
    const std::string grouped = "*u\n0 0 0 1 K\n3 3 m\n4 4 l\nS\n5 5 m\n6 6 l\nS\n*U\n";
    const struct {
        std::string body;
        size_t layers;
    } cases[] = {
        {path + grouped, 1},
        {grouped, 1},
        {grouped + path, 2},
        {path + path + grouped + path, 3},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Import(Write(IllustratorFile(c.body))), 1);
        ASSERT_NE(Imported(), nullptr);
        EXPECT_EQ(Imported()->GetLayerCount(), c.layers) << c.body;
        ASSERT_TRUE(History().Undo());
    }
}

// CR, LF and CRLF files, and files read under a decimal comma, give the
// same drawing.
TEST_F(IllustratorImportTest, LineEndsAndTheNumericLocaleChangeNothing)
{
    std::string expected;
    for (int pass = 0; pass < 4; ++pass) {
        const char* ends[] = {"\n", "\r", "\r\n", "\n"};
        std::unique_ptr<IllustratorDecimalComma> comma;
        if (pass == 3) {
            comma = std::make_unique<IllustratorDecimalComma>();
            if (!comma->active)
                GTEST_SKIP() << "no locale with a decimal comma";
        }
        ASSERT_EQ(Import(Write(IllustratorFile(kIllustratorShapes, ends[pass]))), 1) << pass;
        ASSERT_NE(Imported(), nullptr);
        const std::string bytes = IllustratorDescribe(*Imported(), *set.GetPaletteList());
        std::vector<CM_RGBA> colours;
        for (size_t i = 0; i < LastPalette()->GetColorCount(); ++i)
            colours.push_back(LastPalette()->GetColorAt(i)->GetColor());
        if (expected.empty())
            expected = bytes;
        else
            EXPECT_EQ(bytes, expected) << pass;
        EXPECT_EQ(colours[1], CM_RGBA(255, 255, 0, 255)) << pass;
        ASSERT_TRUE(History().Undo());
    }
}

TEST_F(IllustratorImportTest, HeadersOfVersionsFiveToEightOnly)
{
    const std::string body = "0 0 0 1 K\n1 1 m\n2 2 l\nS\n";
    const struct {
        std::string creator;
        std::vector<std::string> alerts;
    } cases[] = {
        {"%%Creator: Adobe Illustrator(R) 8.0", {}},
        {"%%Creator: Adobe Illustrator(R) 5.0", {}},
        {"%%Creator: Adobe Illustrator(R) 8.01",
         {IllustratorText("IM_ErrorReadIllustratorVersion2"), IllustratorText("IM_ErrorFileHeader")}},
        {"%%Creator: Adobe Illustrator(R) 4.9",
         {IllustratorText("IM_ErrorReadIllustratorVersion2"), IllustratorText("IM_ErrorFileHeader")}},
        {"%%Creator: Adobe Illustrator",
         {IllustratorText("IM_ErrorReadIllustratorVersion"), IllustratorText("IM_ErrorFileHeader")}},
        {"%%Creator: Adobe Illustrator 8.0 build 12",
         {IllustratorText("IM_ErrorReadIllustratorVersion"), IllustratorText("IM_ErrorFileHeader")}},
        {"%%BeginData: 5\n%%Creator: Adobe Illustrator(R) 8.0",
         {IllustratorText("IM_ErrorNonIllustratorFile"), IllustratorText("IM_ErrorFileHeader")}},
    };
    for (const auto& c : cases) {
        alerts.clear();
        const size_t palettes = set.GetPaletteList()->GetPaletteCount();
        ASSERT_EQ(Import(Write(IllustratorFile(body, "\n", c.creator))), 1);
        EXPECT_EQ(alerts, c.alerts) << c.creator;
        EXPECT_EQ(Imported() != nullptr, c.alerts.empty()) << c.creator;
        if (c.alerts.empty())
            ASSERT_TRUE(History().Undo());
        EXPECT_EQ(set.GetPaletteList()->GetPaletteCount(), palettes);
        EXPECT_TRUE(History().IsUndoEmpty());
    }
}

// Every way an import can fail leaves the drawing, the palette list and the
// history as they were.
TEST_F(IllustratorImportTest, FailuresLeaveEverythingAsItWas)
{
    AS_GetCurrentCell().SetCell(0, 0);
    const auto drawing = DT_TestDrawingBytes(*DrawingOf(ink, 0));
    const size_t palettes = set.GetPaletteList()->GetPaletteCount();
    const std::string good = IllustratorFile("0 0 0 1 K\n1 1 m\n2 2 l\nS\n");
    const std::string setupEnd = "%%EndSetup\n";
    const std::string noSetupEnd = [&] {
        std::string t = good;
        t.erase(t.find(setupEnd), setupEnd.size());
        return t;
    }();
    const std::string noLayer = good.substr(0, good.find("%AI5_BeginLayer"));
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> alerts;
    } cases[] = {
        {"no setup end", noSetupEnd, {IllustratorText("IM_ErrorFindTokenEndSetup")}},
        {"no layer", noLayer, {IllustratorText("IM_ErrorFindTokenBeginLayer")}},
        {"grammar", IllustratorFile("0 0 0 1 K\n1 1 m\n2 2 3 l\nS\n"), {IllustratorText("IM_ErrorImportIllustrator")}},
        {"no trailer", good.substr(0, good.find("%%PageTrailer")), {IllustratorText("IM_ErrorImportIllustrator")}},
        {"no colour", IllustratorFile("1 1 m\n2 2 l\nS\n"),
         {IllustratorText("IM_ErrorNotImported") + "- " + IllustratorText("IM_CouldNotImportAnyObjects") + "\n"}},
        {"beyond the drawing range", IllustratorFile("0 0 0 1 K\n1 1 m\n9000000 2 l\nS\n"),
         {CString_localizedString("DT_STROKE_BEYOND_RANGE").str()}},
        {"empty file", "", {IllustratorText("IM_ErrorNonIllustratorFile"), IllustratorText("IM_ErrorFileHeader")}},
    };
    for (const auto& c : cases) {
        alerts.clear();
        EXPECT_EQ(Import(Write(c.text)), 1) << c.name;
        EXPECT_EQ(alerts, c.alerts) << c.name;
        EXPECT_EQ(DT_TestDrawingBytes(*DrawingOf(ink, 0)), drawing) << c.name;
        EXPECT_EQ(set.GetPaletteList()->GetPaletteCount(), palettes) << c.name;
        EXPECT_TRUE(History().IsUndoEmpty()) << c.name;
    }

    alerts.clear();
    EXPECT_EQ(Import(folder / "absent.ai"), 0);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("absent.ai"), std::string::npos);
    alerts.clear();
    {
        IM_IllustratorAi importer("", set.GetPaletteList(), &History());
        EXPECT_EQ(importer.GetStatus(), 0);
        IM_IllustratorAi noHistory(Write(good), set.GetPaletteList(), nullptr);
        EXPECT_EQ(noHistory.GetStatus(), 0);
    }
    EXPECT_EQ(alerts, std::vector<std::string>(2, IllustratorText("IM_InvalidParameters")));
    alerts.clear();
    DT_DrawingToolManager::Release();
    EXPECT_EQ(Import(Write(good)), 0);
    EXPECT_EQ(alerts, std::vector<std::string>{IllustratorText("IM_NotObtainDTM")});
    manager = DT_DrawingToolManager::Acquire();
    EXPECT_EQ(set.GetPaletteList()->GetPaletteCount(), palettes);
    EXPECT_TRUE(History().IsUndoEmpty());
}

TEST_F(IllustratorImportTest, SkippedObjectsAreNamedOnceAndThePathsBetweenThemImported)
{
    const std::string raster = "%AI5_BeginRaster\n() 1 0 0 0 0 XI\n%%BeginData: 4\nXXXX\n%AI5_EndRaster\n";
    const std::string body = "0 0 0 1 K\n" + raster + "1 1 m\n2 2 l\nS\n" + raster + "3 3 m\n4 4 l\nS\n" + raster +
                             "0 To\n100 Tz\n-20 Tt\n(Swatch 1) 0 [0 0 0 1] p\n";
    std::vector<std::string> kinds;
    ASSERT_EQ(Import(Write(IllustratorFile(body)), &kinds), 1);
    EXPECT_EQ(kinds, (std::vector<std::string>{"Raster Objects", "Text", "Swatch"}));
    ASSERT_NE(Imported(), nullptr);
    EXPECT_EQ(Imported()->GetLayerCount(), 2u);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], IllustratorText("IM_ErrorNotImported") + "- Raster Objects\n- Text\n- Swatch\n");
}

// A stroke indexes its points in 16 bits: a longer path is cut at anchors
// into strokes of one layer that cover it whole.
TEST_F(IllustratorImportTest, APathOfMorePointsThanAStrokeHoldsIsCutAtAnchors)
{
    std::string body = "0 0 0 1 K\n0 0 m\n";
    const int segments = 40000; // 120,001 points
    for (int i = 1; i <= segments; ++i) {
        const int x = i % 2 ? i / 2 + 1 : i / 2;
        body += std::to_string(x) + " 0.5 " + std::to_string(x) + " 0.6 " + std::to_string(x) + " " +
                (i % 2 ? "1" : "0") + " c\n";
    }
    body += "S\n";
    ASSERT_EQ(Import(Write(IllustratorFile(body))), 1);
    ASSERT_NE(Imported(), nullptr);
    EXPECT_EQ(Imported()->GetLayerCount(), 1u);
    size_t points = 0;
    for (GR_VectorStroke* stroke : Imported()->GetLayer(0)->Strokes()) {
        EXPECT_LE(stroke->GetPath().PointCount(), 65535);
        points += size_t(stroke->GetPath().PointCount());
    }
    EXPECT_GE(points, size_t(segments) + 1);
    EXPECT_GE(IllustratorStrokeCount(*Imported()), 2u);
    // The pieces reach from the path's start to its end.
    float lowest = 1e30f, highest = -1e30f;
    for (GR_VectorStroke* stroke : Imported()->GetLayer(0)->Strokes())
        for (const UT_Point2f& p : stroke->GetPath().points) {
            lowest = std::min(lowest, p.x);
            highest = std::max(highest, p.x);
        }
    EXPECT_FLOAT_EQ(lowest, float(-308.5 * 4.8));
    EXPECT_FLOAT_EQ(highest, float((segments / 2 - 308.5) * 4.8));
}

} // namespace
