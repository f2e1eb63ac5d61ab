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

#include "Quartz/GR_LayerRendererCG.h"
#include "View/CGraphicOps.h"
#include "support/CairoCanvasSupport.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <clocale>
#include <sstream>
#include <set>
#include <string>
#include <vector>

namespace {

// Imports Illustrator text built by the tests through IM_IllustratorAi, into frame 3 of column 0
// or into frame 0's existing drawing, and checks the layers, strokes, palette colours, undo steps
// and alerts that result. The fixture routes every message panel request into alerts, installs the
// standard tool factory and acquires the drawing tool manager before any import, and undoes these
// in reverse in TearDown. IllustratorFile wraps a layer body in header, setup, layer and trailer
// lines, and tests vary its line ends, creator line or setup. The last test draws the same file
// with ghostscript through a prolog and the imported drawing with the Cairo back-end, then
// compares the two pictures.
std::string IllustratorText(const char* key)
{
    // Expected alerts are looked up by key, so they match in whatever language the strings are
    // loaded.
    return CString_localizedString(key).str();
}

// Two gradient definitions: Fade has kind 0 and Glow kind 1, which the prolog draws as axial and
// radial shadings. Per the prolog's Bs, the number before a stop's last two values says how its
// colour reads: 1 as CMYK, 0 as grey, 2 as CMYK followed by RGB. Fade's stops read as black at 0
// and cyan at 100.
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
                            const std::string& creator = "%%Creator: Adobe Illustrator(R) 8.0",
                            const std::string& setup = kIllustratorSetup)
{
    // The body sits between the layer's Lb and Ln lines and its LB; the default setup defines Fade
    // and Glow, so any body may fill with them.
    std::string text = "%!PS-Adobe-3.0\n" + creator + "\n%%BoundingBox: 0 0 612 792\n%%EndComments\n"
                       "%%BeginProlog\n%%EndProlog\n%%BeginSetup\n" +
                       setup +
                       "%%EndSetup\n%AI5_BeginLayer\n0 1 0 1 0 0 0 0 -1 -1 -1 Lb\n(Layer 1) Ln\n" + body +
                       "LB\n%AI5_EndLayer--\n%%PageTrailer\n%%Trailer\n%%EOF\n";
    std::string out;
    // Every LF becomes end, so an end of CR LF gives a file with CRLF line ends.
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
    "375 425 m\n390 425 l\n390 435 l\n375 425 l\ns\n"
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

// A document fixture whose imports land in the cell chosen in SetUp, with alerts collected instead
// of shown.
class IllustratorImportTest : public DT_DocumentFixture
{
public:
    void SetUp() override
    {
        DT_DocumentFixture::SetUp();
        // The presenter records each message and answers 1; the previous presenter is kept so
        // TearDown can put it back.
        previous = MessagePanel_SetPresenter([this](const MessagePanelRequest& request) {
            alerts.push_back(request.message);
            return 1;
        });
        DT_SetToolFactory(&factory);
        // Import needs the manager; FailuresLeaveEverythingAsItWas releases it to check the
        // refusal and acquires it again, so TearDown's release stays balanced.
        manager = DT_DrawingToolManager::Acquire();
        // Column 0, frame 3 has no drawing yet.
        AS_GetCurrentCell().SetCell(3, 0);
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse order.
        DT_DrawingToolManager::Release();
        DT_SetToolFactory(nullptr);
        MessagePanel_SetPresenter(previous);
        DT_DocumentFixture::TearDown();
    }

    std::string Write(const std::string& text, const std::string& name = "art.ai")
    {
        // The string WriteFile returns is used as the path handed to Import.
        return folder.WriteFile(name, text);
    }

    // Runs one import as the exposure sheet does; the importer's status.
    int32_t Import(const std::string& path, std::vector<std::string>* notImported = nullptr)
    {
        // The constructor checks its arguments and the file: status 1 lets the import run, 0 means
        // refusal with an alert. A file that reaches Import keeps status 1 even when it imports
        // nothing and only raises alerts, as the failure cases expect.
        IM_IllustratorAi importer(path, set.GetPaletteList(), &History());
        if (importer.GetStatus() == 1)
            importer.Import();
        // Read after Import, so the list covers every object kind the whole file skipped.
        if (notImported)
            *notImported = importer.GetNotImported();
        return importer.GetStatus();
    }

    // Null before an import creates frame 3's drawing, and again after that import is undone.
    GR_VectorDrawingObj* Imported() const { return ink->GetDrawingAt(3) ? DrawingOf(ink, 3) : nullptr; }

    CM_Palette* LastPalette() const
    {
        // GetPaletteList is reached through a non-const set; the newest palette is the one an
        // import appends.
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
    // Colour ids and serial numbers differ between imports, so each stroke is described by line
    // type, width, the gradient markers of its line, left and right colours, and points.
    // Descriptions are sorted within each layer so stroke order cannot change the result.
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
    // Strokes of every layer together.
    size_t n = 0;
    for (size_t i = 0; i < drawing.GetLayerCount(); ++i)
        n += drawing.GetLayer(uint32_t(i))->GetStrokeCount();
    return n;
}

TEST_F(IllustratorImportTest, PathsLandInANewDrawingOneLayerPerPathOrGroup)
{
    // Counted first, so the single palette added by the import can be checked.
    const size_t palettes = set.GetPaletteList()->GetPaletteCount();
    ASSERT_EQ(Import(Write(IllustratorFile(kIllustratorShapes))), 1);
    EXPECT_TRUE(alerts.empty()) << alerts.front();
    GR_VectorDrawingObj* drawing = Imported();
    ASSERT_NE(drawing, nullptr);
    // Ungrouped painted paths: the square, the curve, the triangle and the two
    // gradient boxes; the group's two paths join the curve's layer. The path
    // ended by n leaves nothing.
    EXPECT_EQ(drawing->GetLayerCount(), 5u);
    // Exactly one new palette, which LastPalette then returns.
    ASSERT_EQ(set.GetPaletteList()->GetPaletteCount(), palettes + 1);
    CM_Palette* palette = LastPalette();
    EXPECT_EQ(palette->GetName().str(), "Illustrator");
    // Black, the cyan fill, grey 50 %, the RGB stroke and fill, grey 20 %,
    // the colour of the dropped path, and one colour per gradient use.
    ASSERT_EQ(palette->GetColorCount(), 9u);
    // Colours are named by position, counting from 1.
    for (size_t i = 0; i < palette->GetColorCount(); ++i)
        EXPECT_EQ(palette->GetColorAt(i)->GetName().str(), std::to_string(i + 1));
    // Colours 2, 4 and 5 come from 0 0 1 0 k, the XA stroke (0, 0.5, 1) and the Xa fill (1, 0.5,
    // 0); 0.5 × 255 = 127.5 lands on 127.
    EXPECT_EQ(palette->GetColorAt(1)->GetColor(), CM_RGBA(255, 255, 0, 255));
    EXPECT_EQ(palette->GetColorAt(3)->GetColor(), CM_RGBA(0, 127, 255, 255));
    EXPECT_EQ(palette->GetColorAt(4)->GetColor(), CM_RGBA(255, 127, 0, 255));

    // Widths are w x 4.5; the square's corner lands at ((300 - 308.5) x 4.8, ...).
    std::set<float> widths;
    bool cornerFound = false;
    // The corner (300, 380) gives (-8.5 × 4.8, -14.5 × 4.8) = (-40.8, -69.6), matched within 0.01.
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
    // Every box starts at (0, 0), and its gradient starts at (308.5, 394.5), the page point that
    // lands at the drawing origin, so each axis starts at (0, 0).
    const std::string box = " m\n10 0 l\n10 10 l\n0 10 l\n0 0 l\nBb\n1 (Fade) 308.5 394.5 ";
    // Three uses of the one Fade gradient at angles 0, 90 and -90, each of length 100.
    const std::string body = "0 0 0 1 K\n"
                             "0 0" + box + "0 100 1 0 0 1 0 0 Bg\nF\n"
                             "0 0" + box + "90 100 1 0 0 1 0 0 Bg\nF\n"
                             "0 0" + box + "-90 100 1 0 0 1 0 0 Bg\nF\n";
    ASSERT_EQ(Import(Write(IllustratorFile(body))), 1);
    CM_Palette* palette = LastPalette();
    // Black from K, plus one colour per gradient use even though all three share Fade.
    ASSERT_EQ(palette->GetColorCount(), 4u);
    for (size_t i = 1; i < 4; ++i) {
        const CM_Color* c = palette->GetColorAt(i);
        ASSERT_EQ(c->GetMarkers().size(), 2u);
        EXPECT_EQ(c->GetMarkers()[0].color, CM_RGBA(0, 0, 0, 255));
        EXPECT_EQ(c->GetMarkers()[1].color, CM_RGBA(0, 255, 255, 255));
        // Fade's stop at 100 becomes marker position 1.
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
                // 100 points × 4.8 = 480 drawing units along each angle; ends are rounded because
                // cos 90 and sin 0 are not exactly 0 and 1 in floating point.
                ends.insert({std::lround(g.x1), std::lround(g.y1)});
            }
    EXPECT_EQ(ends, (std::set<std::pair<long, long>>{{480, 0}, {0, 480}, {0, -480}}));
}

TEST_F(IllustratorImportTest, OneUndoTakesStrokesDrawingAndPalette)
{
    const size_t palettes = set.GetPaletteList()->GetPaletteCount();
    ASSERT_EQ(Import(Write(IllustratorFile(kIllustratorShapes))), 1);
    ASSERT_NE(Imported(), nullptr);
    // The new drawing, its strokes and its palette make a single undo step.
    EXPECT_EQ(History().GetUndoCount(), 1u);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(ink->GetDrawingAt(3), nullptr);
    EXPECT_EQ(set.GetPaletteList()->GetPaletteCount(), palettes);

    // Into a drawing that was there: one step as well, and undo gives it back.
    AS_GetCurrentCell().SetCell(0, 0);
    // Frame 0's drawing bytes before the import, so the undo can be checked to restore them
    // exactly.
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
    // A single stroked path, and a group of two stroked paths between *u and *U.
    const std::string path = "0 0 0 1 K\n1 1 m\n2 2 l\nS\n";
    const std::string grouped = "*u\n0 0 0 1 K\n3 3 m\n4 4 l\nS\n5 5 m\n6 6 l\nS\n*U\n";
    // A group joins the layer of the path just before it; with none before, it gets a layer of its
    // own, and a path after it starts a new one, so path, path, group, path gives 3.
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
        // The undo removes the drawing, so the next case imports into an empty frame 3 again.
        ASSERT_TRUE(History().Undo());
    }
}

// CR, LF and CRLF files, and files read under a decimal comma, give the
// same drawing.
TEST_F(IllustratorImportTest, LineEndsAndTheNumericLocaleChangeNothing)
{
    // The first pass's description becomes the reference the later passes must match.
    std::string expected;
    for (int pass = 0; pass < 4; ++pass) {
        const char* ends[] = {"\n", "\r", "\r\n", "\n"};
        std::unique_ptr<IllustratorDecimalComma> comma;
        // Pass 3 repeats LF ends under a decimal-comma locale held by comma, which is destroyed at
        // the end of the pass; with no such locale the test skips.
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
        // The yellow fill from 0 0 1 0 k must come out the same under every line end and locale.
        EXPECT_EQ(colours[1], CM_RGBA(255, 255, 0, 255)) << pass;
        // Undo so each pass imports into an empty frame 3.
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
    // A damaged header is told in the user's terms first: which line of the
    // file could not be read, then the general refusal.
    EXPECT_NE(IllustratorText("IM_ErrorReadIllustratorVersion").find("Creator"), std::string::npos);
    for (const auto& c : cases) {
        alerts.clear();
        const size_t palettes = set.GetPaletteList()->GetPaletteCount();
        // Status 1 is expected in every case; only the alerts and the drawing tell acceptance from
        // refusal.
        ASSERT_EQ(Import(Write(IllustratorFile(body, "\n", c.creator))), 1);
        EXPECT_EQ(alerts, c.alerts) << c.creator;
        // A drawing exists exactly when no alert was raised.
        EXPECT_EQ(Imported() != nullptr, c.alerts.empty()) << c.creator;
        if (c.alerts.empty())
            ASSERT_TRUE(History().Undo());
        EXPECT_EQ(set.GetPaletteList()->GetPaletteCount(), palettes);
        // Whether accepted and undone or refused, the history is left empty.
        EXPECT_TRUE(History().IsUndoEmpty());
    }
}

// Every way an import can fail leaves the drawing, the palette list and the
// history as they were.
TEST_F(IllustratorImportTest, FailuresLeaveEverythingAsItWas)
{
    AS_GetCurrentCell().SetCell(0, 0);
    // Frame 0's drawing bytes before any attempt; every case must leave them unchanged.
    const auto drawing = DT_TestDrawingBytes(*DrawingOf(ink, 0));
    const size_t palettes = set.GetPaletteList()->GetPaletteCount();
    const std::string good = IllustratorFile("0 0 0 1 K\n1 1 m\n2 2 l\nS\n");
    const std::string setupEnd = "%%EndSetup\n";
    // good without its %%EndSetup line.
    const std::string noSetupEnd = [&] {
        std::string t = good;
        t.erase(t.find(setupEnd), setupEnd.size());
        return t;
    }();
    // good cut just before its layer begins, so no layer follows.
    const std::string noLayer = good.substr(0, good.find("%AI5_BeginLayer"));
    // Each case gives a file and the exact alerts it must raise: a missing %%EndSetup or layer, a
    // line operator with an extra operand, a missing trailer, a path with no colour set, a point
    // at 9,000,000 (43.2 million drawing units at 4.8 a point), pens too wide for the drawing
    // range, and an empty file, refused as not Illustrator.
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
        // 1e59 in a float is infinity; 4e6 times 4.5 is wider than the range.
        {"an infinite line width", IllustratorFile("0 0 0 1 K\n1" + std::string(59, '0') + " w\n1 1 m\n2 2 l\nS\n"),
         {CString_localizedString("DT_STROKE_BEYOND_RANGE").str()}},
        {"a line wider than the range", IllustratorFile("0 0 0 1 K\n4000000 w\n1 1 m\n2 2 l\nS\n"),
         {CString_localizedString("DT_STROKE_BEYOND_RANGE").str()}},
        {"empty file", "", {IllustratorText("IM_ErrorNonIllustratorFile"), IllustratorText("IM_ErrorFileHeader")}},
    };
    for (const auto& c : cases) {
        alerts.clear();
        // Status stays 1 in every case; the failure shows only in the alerts, and nothing else
        // changes.
        EXPECT_EQ(Import(Write(c.text)), 1) << c.name;
        EXPECT_EQ(alerts, c.alerts) << c.name;
        EXPECT_EQ(DT_TestDrawingBytes(*DrawingOf(ink, 0)), drawing) << c.name;
        EXPECT_EQ(set.GetPaletteList()->GetPaletteCount(), palettes) << c.name;
        EXPECT_TRUE(History().IsUndoEmpty()) << c.name;
    }

    alerts.clear();
    // A file that does not exist is refused with status 0 and a single alert that names it.
    EXPECT_EQ(Import(folder / "absent.ai"), 0);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("absent.ai"), std::string::npos);
    alerts.clear();
    {
        // An empty path and a null history are invalid parameters: status 0 and one alert each,
        // raised as each importer is built.
        IM_IllustratorAi importer("", set.GetPaletteList(), &History());
        EXPECT_EQ(importer.GetStatus(), 0);
        IM_IllustratorAi noHistory(Write(good), set.GetPaletteList(), nullptr);
        EXPECT_EQ(noHistory.GetStatus(), 0);
    }
    EXPECT_EQ(alerts, std::vector<std::string>(2, IllustratorText("IM_InvalidParameters")));
    alerts.clear();
    // Without the manager the import is refused with status 0; the manager is acquired again so
    // TearDown can release it.
    DT_DrawingToolManager::Release();
    EXPECT_EQ(Import(Write(good)), 0);
    EXPECT_EQ(alerts, std::vector<std::string>{IllustratorText("IM_NotObtainDTM")});
    manager = DT_DrawingToolManager::Acquire();
    // None of the refusals added a palette or an undo step.
    EXPECT_EQ(set.GetPaletteList()->GetPaletteCount(), palettes);
    EXPECT_TRUE(History().IsUndoEmpty());
}

TEST_F(IllustratorImportTest, SkippedObjectsAreNamedOnceAndThePathsBetweenThemImported)
{
    // A raster object with its data lines, placed before, between and after the two paths; the
    // text and swatch lines end the body.
    const std::string raster = "%AI5_BeginRaster\n() 1 0 0 0 0 XI\n%%BeginData: 4\nXXXX\n%AI5_EndRaster\n";
    const std::string body = "0 0 0 1 K\n" + raster + "1 1 m\n2 2 l\nS\n" + raster + "3 3 m\n4 4 l\nS\n" + raster +
                             "0 To\n100 Tz\n-20 Tt\n(Swatch 1) 0 [0 0 0 1] p\n";
    std::vector<std::string> kinds;
    ASSERT_EQ(Import(Write(IllustratorFile(body)), &kinds), 1);
    // Each skipped kind is named once, in the order first met, though the raster appears three
    // times.
    EXPECT_EQ(kinds, (std::vector<std::string>{"Raster Objects", "Text", "Swatch"}));
    ASSERT_NE(Imported(), nullptr);
    // The two paths between the rasters still import, one layer each.
    EXPECT_EQ(Imported()->GetLayerCount(), 2u);
    ASSERT_EQ(alerts.size(), 1u);
    // A single alert lists every skipped kind, one per line after a dash.
    EXPECT_EQ(alerts[0], IllustratorText("IM_ErrorNotImported") + "- Raster Objects\n- Text\n- Swatch\n");
}

// A stroke indexes its points in 16 bits: a longer path is cut at anchors
// into strokes of one layer that cover it whole.
// Thousands of gradient definitions without their end lines, each used once:
// reading them all examines the file a bounded number of times. With a stop
// count beyond what a definition holds, a search that ran on through the
// following definitions would read the rest of the file for every gradient.
TEST_F(IllustratorImportTest, GradientsWithoutEndLinesAreReadInTimeLinearInTheFile)
{
    // Every definition lacks %AI5_EndGradient and holds eight stops.
    struct Case {
        const char* stopCount;
        size_t colors; // in the palette: the solid fill and one per gradient read
    };
    const size_t kGradients = 5000;
    // With 1000 declared stops no gradient reaches the palette, only the black fill; with 2, each
    // of the 5000 is read and used once, giving 5001 colours.
    for (const Case& c : {Case{"1000", 1}, Case{"2", 1 + kGradients}}) {
        std::string setup;
        std::string body = "0 0 0 1 k\n";
        for (size_t i = 0; i < kGradients; ++i) {
            const std::string name = "(G" + std::to_string(i) + ")";
            setup += "%AI5_BeginGradient: " + name + "\n" + name + " 0 " + c.stopCount + " Bd\n[\n";
            for (int s = 0; s < 8; ++s)
                setup += s % 2 ? "0 0 0 1 1 50 100 Bs\n" : "1 0 0 0 1 50 0 Bs\n";
            setup += "BD\n";
            // Each gradient fills one triangle, so every definition is used once.
            body += "0 0 m\n10 0 l\n10 10 l\n0 0 l\nBb\n1 " + name + " 308.5 394.5 0 100 1 0 0 1 0 0 Bg\nF\n";
        }
        const std::string text = IllustratorFile(body, "\n", "%%Creator: Adobe Illustrator(R) 8.0", setup);
        // Over a megabyte, so rescanning the rest of the file for each of 5000 gradients would
        // examine billions of characters, far beyond the bound.
        ASSERT_GT(text.size(), 1000000u);
        uint64_t examined = 0;
        {
            IM_IllustratorAi importer(Write(text), set.GetPaletteList(), &History());
            ASSERT_EQ(importer.GetStatus(), 1);
            importer.Import();
            EXPECT_TRUE(importer.HasImported()) << c.stopCount;
            // Read inside the block, while the importer still exists.
            examined = importer.GetGradientCharactersExamined();
        }
        EXPECT_GT(examined, 0u);
        // At most three characters examined for each character of the file.
        EXPECT_LE(examined, 3 * uint64_t(text.size())) << c.stopCount;
        ASSERT_NE(LastPalette(), nullptr);
        EXPECT_EQ(LastPalette()->GetColorCount(), c.colors) << c.stopCount;
        ASSERT_TRUE(History().Undo());
    }
}

TEST_F(IllustratorImportTest, APathOfMorePointsThanAStrokeHoldsIsCutAtAnchors)
{
    std::string body = "0 0 0 1 K\n0 0 m\n";
    const int segments = 40000; // 120,001 points
    // Segment i ends at x = ceil(i / 2), alternately at y 1 and 0, with both controls on the same
    // x: segments 1 and 2 end at x = 1, segments 3 and 4 at x = 2, up to x = 20,000. Each c adds
    // three points.
    for (int i = 1; i <= segments; ++i) {
        const int x = i % 2 ? i / 2 + 1 : i / 2;
        body += std::to_string(x) + " 0.5 " + std::to_string(x) + " 0.6 " + std::to_string(x) + " " +
                (i % 2 ? "1" : "0") + " c\n";
    }
    body += "S\n";
    ASSERT_EQ(Import(Write(IllustratorFile(body))), 1);
    ASSERT_NE(Imported(), nullptr);
    // The pieces of one path stay in a single layer.
    EXPECT_EQ(Imported()->GetLayerCount(), 1u);
    size_t points = 0;
    for (GR_VectorStroke* stroke : Imported()->GetLayer(0)->Strokes()) {
        // Each piece fits the 16-bit point index.
        EXPECT_LE(stroke->GetPath().PointCount(), 65535);
        points += size_t(stroke->GetPath().PointCount());
    }
    // At least one point per anchor survives the cutting.
    EXPECT_GE(points, size_t(segments) + 1);
    EXPECT_GE(IllustratorStrokeCount(*Imported()), 2u);
    // The pieces reach from the path's start to its end.
    float lowest = 1e30f, highest = -1e30f;
    for (GR_VectorStroke* stroke : Imported()->GetLayer(0)->Strokes())
        for (const UT_Point2f& p : stroke->GetPath().points) {
            lowest = std::min(lowest, p.x);
            highest = std::max(highest, p.x);
        }
    // Start x 0 and last anchor x 20,000, less 308.5, times 4.8: -1480.8 and 94,519.2.
    EXPECT_FLOAT_EQ(lowest, float(-308.5 * 4.8));
    EXPECT_FLOAT_EQ(highest, float((segments / 2 - 308.5) * 4.8));
}

// The picture checks: the same file drawn by ghostscript through a prolog of
// ours, which gives the page operators the meaning the import gives them
// (fills by the paint operator, which closes the path; pens 4.5 drawing
// units per point on either side; colours converted as the import converts
// them), against the imported drawing drawn by the Cairo back-end. Both without antialiasing,
// over the page from (240, 290) to (400, 460) at two pixels per point.
constexpr int kIllustratorPictureW = 320;
constexpr int kIllustratorPictureH = 340;

const char kIllustratorProlog[] = R"PS(%!PS
/max { 2 copy lt { exch } if pop } def
/min { 2 copy gt { exch } if pop } def
gsave 0 0 0 setrgbcolor -10 -10 1000 1000 rectfill grestore
2 2 scale -240 -290 translate
1 setlinejoin 1 setlinecap
/byte { 255 mul cvi 0 max 255 min } def
/cmyk2rgb { byte 255 exch sub /kk exch def byte /yy exch def byte /mm exch def byte /cc exch def
  kk cc sub 0 max 255 div kk mm sub 0 max 255 div kk yy sub 0 max 255 div } def
/fr 0 def /fg 0 def /fb 0 def /sr 0 def /sg 0 def /sb 0 def
/lw 2 4.8 div def /gmode false def
/k { cmyk2rgb /fb exch def /fg exch def /fr exch def /gmode false def } def
/K { cmyk2rgb /sb exch def /sg exch def /sr exch def } def
/g { 1 exch sub 0 0 0 4 -1 roll k } def
/G { 1 exch sub 0 0 0 4 -1 roll K } def
/Xa { byte 255 div /fb exch def byte 255 div /fg exch def byte 255 div /fr exch def pop pop pop pop /gmode false def } def
/XA { byte 255 div /sb exch def byte 255 div /sg exch def byte 255 div /sr exch def pop pop pop pop } def
/w { 9 mul 4.8 div /lw exch def } def
/m { newpath moveto } def /l { lineto } def /L { lineto } def /c { curveto } def /C { curveto } def
/v { currentpoint 6 2 roll curveto } def /V { v } def
/y { 2 copy curveto } def /Y { y } def
/gradients 20 dict def
/Bd { pop /gkind exch def /gname exch def } def
/Bs { pop pop /style exch def
  style 0 eq { 1 exch sub 0 0 0 4 -1 roll cmyk2rgb } if
  style 1 eq { cmyk2rgb } if
  style 2 eq { byte 255 div /b2 exch def byte 255 div /g2 exch def byte 255 div /r2 exch def pop pop pop pop r2 g2 b2 } if
  3 array astore } def
/BD { counttomark array astore exch pop /gnew exch def gradients gname [ gkind gnew ] put } def
/Bb { } def
/Bg { 6 { pop } repeat /glen exch def /gang exch def /gy0 exch def /gx0 exch def /gname exch def pop /gmode true def } def
/gshade { gradients gname get aload pop /gstops exch def /gtype exch def
  /gx1 gx0 gang cos glen mul add def /gy1 gy0 gang sin glen mul add def
  << /ShadingType gtype 0 eq { 2 } { 3 } ifelse /ColorSpace /DeviceRGB
     /Coords gtype 0 eq { [ gx0 gy0 gx1 gy1 ] } { [ gx0 gy0 0 gx0 gy0 glen ] } ifelse
     /Extend [ true true ]
     /Function << /FunctionType 2 /Domain [ 0 1 ] /C0 gstops 0 get /C1 gstops gstops length 1 sub get /N 1 >> >>
  shfill } def
/dofill { gsave gmode { clip gshade } { fr fg fb setrgbcolor fill } ifelse grestore } def
/dostroke { gsave sr sg sb setrgbcolor lw setlinewidth stroke grestore } def
/f { closepath dofill newpath } def /F { f } def /h { f } def /H { f } def
/b { closepath dofill dostroke newpath } def /B { b } def
/s { dostroke newpath } def /S { s } def
/n { newpath } def /N { n } def
/Lb { 11 { pop } repeat } def /Ln { pop } def /LB { } def /XR { pop } def
/*u { } def /*U { } def
)PS";

using IllustratorPicture = std::vector<uint8_t>; // rgb rows, top first

// Ghostscript's drawing of the file under our prolog; empty without gs.
IllustratorPicture IllustratorGhostscript(const std::string& stem, const std::string& file)
{
    // Prolog, file and showpage go into stem.ps; gs draws at 72 dpi with GraphicsAlphaBits=1, so
    // no antialiasing and the prolog's scale alone gives two pixels per point, into a raw PPM of
    // exactly the picture size.
    const std::string in = stem + ".ps";
    const std::string out = stem + ".ppm";
    {
        std::ofstream ps(in, std::ios::binary);
        ps << kIllustratorProlog << file << "\nshowpage\n";
    }
    const std::string command = "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=ppmraw -r72 -dGraphicsAlphaBits=1 -g" +
                                std::to_string(kIllustratorPictureW) + "x" + std::to_string(kIllustratorPictureH) +
                                " -sOutputFile='" + out + "' '" + in + "' >/dev/null 2>&1";
    // Any failure, gs missing included, returns an empty picture, which the test takes as a reason
    // to skip.
    if (std::system(command.c_str()) != 0)
        return {};
    std::ifstream ppm(out, std::ios::binary);
    // "P6", width, height and depth, with comment lines between them.
    std::string fields[4];
    for (std::string& field : fields) {
        while (ppm >> std::ws && ppm.peek() == '#') {
            std::string comment;
            std::getline(ppm, comment);
        }
        ppm >> field;
    }
    // A single whitespace byte separates the depth from the pixel data.
    ppm.get();
    const std::string magic = fields[0];
    const int w = std::atoi(fields[1].c_str()), h = std::atoi(fields[2].c_str()), depth = std::atoi(fields[3].c_str());
    // Anything but an 8-bit P6 of the expected size counts as no picture.
    if (magic != "P6" || w != kIllustratorPictureW || h != kIllustratorPictureH || depth != 255)
        return {};
    IllustratorPicture picture(size_t(w) * size_t(h) * 3);
    ppm.read(reinterpret_cast<char*>(picture.data()), std::streamsize(picture.size()));
    // A short read also returns an empty picture.
    return ppm ? picture : IllustratorPicture();
}

// The drawing as the Cairo back-end draws it, layers bottom first.
IllustratorPicture IllustratorCairo(const GR_VectorDrawingObj& drawing, CM_PaletteList* palettes)
{
    auto canvas = CairoSupport_MakeCanvas(kIllustratorPictureW, kIllustratorPictureH);
    CGraphicOps ops;
    ops.SetPaletteList(palettes);
    ops.SetCanvas(canvas.get());
    UT_Matrix4 model = UT_Matrix4::Identity();
    // 2 / 4.8 pixels per drawing unit turns the import's 4.8 units per point back into two pixels
    // per point; y is negated because the drawing's y grows upward and pixel rows grow downward.
    const float scale = float(2.0 / 4.8);
    model(0, 0) = scale;
    model(1, 1) = -scale;
    // The drawing origin, page point (308.5, 394.5), lands at pixel ((308.5 - 240) × 2, 340 -
    // (394.5 - 290) × 2) = (137, 131).
    model(3, 0) = float((308.5 - 240.0) * 2.0);
    model(3, 1) = float(kIllustratorPictureH - (394.5 - 290.0) * 2.0);
    ops.SetProjectionMatrix(CairoSupport_PixelProjection(kIllustratorPictureW, kIllustratorPictureH));
    ops.SetModelViewMatrix(model);
    IllustratorPicture picture;
    // If the canvas cannot begin drawing, the picture comes back empty and fails the test's size
    // check.
    if (!canvas->BeginDrawing(nullptr, 1))
        return picture;
    for (size_t i = 0; i < drawing.GetLayerCount(); ++i)
        canvas->GetLayerRenderer(ops)->DrawLayer(drawing.GetLayer(uint32_t(i)));
    canvas->EndDrawing(0);
    ops.SetCanvas(nullptr);
    // Only red, green and blue are kept, in the same top-first row order as the ghostscript
    // picture.
    picture.resize(size_t(kIllustratorPictureW) * kIllustratorPictureH * 3);
    for (int y = 0; y < kIllustratorPictureH; ++y)
        for (int x = 0; x < kIllustratorPictureW; ++x) {
            const CairoSupport_Rgba p = CairoSupport_Pixel(*canvas, x, y);
            uint8_t* q = &picture[(size_t(y) * kIllustratorPictureW + size_t(x)) * 3];
            q[0] = p.r;
            q[1] = p.g;
            q[2] = p.b;
        }
    return picture;
}

void IllustratorSavePng(const IllustratorPicture& picture, const std::string& path)
{
    // Each RGB24 pixel is written as one word holding red, green and blue from the high byte down.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kIllustratorPictureW, kIllustratorPictureH);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < kIllustratorPictureH; ++y)
        for (int x = 0; x < kIllustratorPictureW; ++x) {
            const uint8_t* p = &picture[(size_t(y) * kIllustratorPictureW + size_t(x)) * 3];
            uint32_t* q = reinterpret_cast<uint32_t*>(data + y * stride) + x;
            *q = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        }
    cairo_surface_mark_dirty(surface);
    cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
}

int IllustratorChannelGap(const uint8_t* a, const uint8_t* b)
{
    // The largest of the three channel gaps.
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

struct IllustratorComparison {
    double strayShare = 0.0; // pixels with no close colour within two pixels in the other picture
    double meanError = 0.0;  // mean channel difference over the whole picture
};

IllustratorComparison IllustratorCompare(const IllustratorPicture& a, const IllustratorPicture& b,
                                         IllustratorPicture& difference)
{
    IllustratorComparison result;
    difference.assign(a.size(), 0);
    size_t stray = 0;
    double sum = 0.0;
    const int w = kIllustratorPictureW, h = kIllustratorPictureH;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t at = (size_t(y) * w + size_t(x)) * 3;
            for (int c = 0; c < 3; ++c) {
                // difference keeps the absolute gap per channel; meanError averages it over all w
                // × h × 3 values.
                difference[at + c] = uint8_t(std::abs(a[at + c] - b[at + c]));
                sum += difference[at + c];
            }
            // Edges are drawn by two rasterisers: a pixel counts only when
            // no neighbour of the other picture has its colour.
            auto near = [&](const IllustratorPicture& from, const IllustratorPicture& to) {
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                            continue;
                        if (IllustratorChannelGap(&from[at], &to[(size_t(ny) * w + size_t(nx)) * 3]) <= 24)
                            return true;
                    }
                return false;
            };
            // Stray when either picture's pixel has no pixel of the other within a 5 × 5 window,
            // clipped at the borders, whose largest channel gap is at most 24.
            if (!near(a, b) || !near(b, a))
                ++stray;
        }
    result.strayShare = double(stray) / double(w * h);
    result.meanError = sum / double(a.size());
    return result;
}

TEST_F(IllustratorImportTest, TheDrawingLooksAsGhostscriptDrawsTheFile)
{
    // Fade runs 140 points across the lower box; Glow spreads 60 points from the upper box's
    // centre.
    const std::string gradients = "0 0 0 1 K\n0.5 w\n"
                                  "250 300 m\n390 300 l\n390 370 l\n250 370 l\n250 300 l\n"
                                  "Bb\n1 (Fade) 250 335 0 140 1 0 0 1 0 0 Bg\nF\n"
                                  "250 380 m\n390 380 l\n390 450 l\n250 450 l\n250 380 l\n"
                                  "Bb\n1 (Glow) 320 415 0 60 1 0 0 1 0 0 Bg\nF\n";
    // A square closed by its own last point and filled with f, a square left open for f to close,
    // and a triangle painted with b, which fills and then strokes with the black pen; 0 1 1 0 k
    // and 1 0 1 0 k give red and green.
    const std::string fills = "0 0 0 1 K\n0 0 1 0 k\n"
                              "260 300 m\n260 360 l\n320 360 l\n320 300 l\n260 300 l\nf\n"
                              "0 1 1 0 k\n330 300 m\n390 300 l\n390 360 l\n330 360 l\nf\n"
                              "1 0 1 0 k\n260 380 m\n260 440 l\n300 410 l\nb\n";
    // Measured: no stray pixel, mean differences 1.7 (the round caps and
    // joins of the two rasterisers) and 0.25 (gradient steps).
    const struct {
        const char* name;
        std::string body;
        const char* end;
        double strayShare; // of the picture
        double meanError;  // per channel, 0..255
    } cases[] = {
        {"shapes", kIllustratorShapes, "\n", 0.002, 3.0},
        {"shapes-cr", kIllustratorShapes, "\r", 0.002, 3.0},
        {"shapes-crlf", kIllustratorShapes, "\r\n", 0.002, 3.0},
        {"gradients", gradients, "\n", 0.002, 1.0},
        // Fills close their paths, and a path drawn clockwise is filled inside.
        {"fills", fills, "\n", 0.002, 3.0},
    };
    // Pictures are kept under the test temporary folder, saved whether or not the checks pass.
    const std::string saved = ::testing::TempDir();
    for (const auto& c : cases) {
        const std::string file = IllustratorFile(c.body, c.end);
        const std::string stem = saved + "illustrator-" + c.name;
        const IllustratorPicture expected = IllustratorGhostscript(stem, file);
        // The first case without ghostscript skips the whole test.
        if (expected.empty())
            GTEST_SKIP() << "ghostscript is not installed (scripts/setup installs it)";
        ASSERT_EQ(Import(Write(file)), 1) << c.name;
        ASSERT_NE(Imported(), nullptr) << c.name;
        const IllustratorPicture drawn = IllustratorCairo(*Imported(), set.GetPaletteList());
        ASSERT_EQ(drawn.size(), expected.size());
        IllustratorPicture difference;
        const IllustratorComparison compared = IllustratorCompare(drawn, expected, difference);
        IllustratorSavePng(expected, stem + "-ghostscript.png");
        IllustratorSavePng(drawn, stem + "-cairo.png");
        IllustratorSavePng(difference, stem + "-difference.png");
        // The measured stray share and mean error go into the test's recorded properties for each
        // case.
        RecordProperty(std::string(c.name) + "_stray", std::to_string(compared.strayShare));
        RecordProperty(std::string(c.name) + "_mean", std::to_string(compared.meanError));
        EXPECT_LE(compared.strayShare, c.strayShare) << c.name << ", pictures in " << stem << "-*.png";
        EXPECT_LE(compared.meanError, c.meanError) << c.name << ", pictures in " << stem << "-*.png";
        // Undo so the next case imports into an empty frame 3.
        ASSERT_TRUE(History().Undo());
    }
}

} // namespace
