// The pieces an Illustrator import reads with: lines, numbers, colours, the
// page scanner and grammar, the import palette and the filter kernels.

#include "Illustrator/IM_CMYK.h"
#include "Illustrator/IM_Decimal.h"
#include "Illustrator/IM_GradientIndex.h"
#include "Illustrator/IM_LineReader.h"
#include "Illustrator/IM_PageActions.h"
#include "Illustrator/IM_PageParser.h"
#include "Illustrator/IM_PageScanner.h"
#include "Import/IM_ColorPalette.h"
#include "Import/IM_Filter.h"

#include "Color/CM_Color.h"
#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Interface/MessagePanel.h"
#include "ScratchFolder.h"
#include "support/IllustratorDecimalComma.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every action the grammar takes, as text.
class IllustratorReadingRecorder : public IM_PageActions
{
public:
    // Logged as "clear". The expected grammar log shows one before the first point of each path.
    void ClearPath() override { log.push_back("clear"); }
    // Anchors log as "A x y" and control points as "c x y". So "1 2 3 4 5 6 c" shows up in the
    // grammar test as "c 1 2", "c 3 4", "A 5 6".
    void AddPoint(double x, double y, bool anchor) override
    {
        std::ostringstream s;
        s << (anchor ? "A " : "c ") << x << " " << y;
        log.push_back(s.str());
    }
    // A control point taken from the current point logs as "current" instead of coordinates. The
    // grammar test's "7 8 9 10 v" gives "c current", "c 7 8", "A 9 10".
    void AddCurrentPoint(bool anchor) override { log.push_back(anchor ? "A current" : "c current"); }
    void FinishPath(bool filled) override { log.push_back(filled ? "finish filled" : "finish"); }
    void SetPenType(int type) override { log.push_back("pen " + std::to_string(type)); }
    // Any nonzero which logs as fill and zero as stroke. The CMYK bytes are printed as ints. The
    // rgb part is added only when the grammar passes a colour, as it does for XA and Xa.
    void SetColor(int which, const IM_CMYK& v, const CM_RGBA* rgba) override
    {
        std::ostringstream s;
        s << (which ? "fill " : "stroke ") << int(v.c) << " " << int(v.m) << " " << int(v.y) << " " << int(v.k);
        if (rgba)
            s << " rgb " << int(rgba->r) << " " << int(rgba->g) << " " << int(rgba->b);
        log.push_back(s.str());
    }
    // std::to_string prints a double with six decimals, which is why the expected entry is "width
    // 2.000000".
    void SetLineWidth(double width) override { log.push_back("width " + std::to_string(width)); }
    void SetInGroup(int inGroup) override { log.push_back("group " + std::to_string(inGroup)); }
    void ApplyGradient(const std::string& text, double x0, double y0, double angle, double length) override
    {
        std::ostringstream s;
        s << "gradient " << text << " " << x0 << " " << y0 << " " << angle << " " << length;
        log.push_back(s.str());
    }
    // Each kind is kept once, in the order first seen. So three raster blocks still leave a single
    // "Raster Objects".
    void AddNotImported(const std::string& kind) override
    {
        if (std::find(skipped.begin(), skipped.end(), kind) == skipped.end())
            skipped.push_back(kind);
    }

    // Every action in call order, as compared whole by the grammar tests.
    std::vector<std::string> log;
    // The distinct kinds reported as not imported.
    std::vector<std::string> skipped;
};

// Runs the scanner alone and renders each token until kIM_End. Floats print by value, kIM_PChar
// tokens print as their text in angle brackets, and any other token prints as "#" and its code.
// Tokens are joined by single spaces.
std::string IllustratorReadingTokens(const std::string& text, std::vector<std::string>* skipped = nullptr)
{
    IllustratorReadingRecorder recorder;
    IM_PageScanner scanner(text, &recorder);
    std::string out;
    // The guard stops after 10000 tokens, so a scanner that never reaches kIM_End fails the
    // comparison instead of hanging the test.
    for (int guard = 0; guard < 10000; ++guard) {
        const IM_PageToken t = scanner.Next();
        if (t.code == kIM_End)
            break;
        if (!out.empty())
            out += " ";
        if (t.code == kIM_Float) {
            std::ostringstream s;
            // Default stream precision is six significant digits, enough for values such as 308.5
            // and -12.25 to print exactly.
            s << t.value;
            out += s.str();
        } else if (t.code == kIM_PChar) {
            out += "<" + t.text + ">";
        } else {
            out += "#" + std::to_string(t.code);
        }
    }
    if (skipped)
        *skipped = recorder.skipped;
    return out;
}

// Renders a token code the same way IllustratorReadingTokens does, so expected strings can be
// built from the constants.
std::string T(int code)
{
    return "#" + std::to_string(code);
}

// Each case pairs an input with the token string IllustratorReadingTokens should render and the
// kinds the scanner should report as not imported, in first-report order. An empty token string
// means the scanner produced no tokens for that input.
TEST(IllustratorScanner, TokenStreamsOfTheTrickyCases)
{
    const struct {
        const char* text;
        std::string tokens;
        std::vector<std::string> skipped;
    } cases[] = {
        {"%AI5_BeginLayer\n", T(kIM_BeginLayerTag), {}},
        {"%AI5_BeginLayer\r", T(kIM_BeginLayerTag), {}},
        {"%AI5_BeginLayer \n0 Lb", "0 " + T(kIM_BeginLayer), {}},
        {"%AI5_EndLayer--\n%%PageTrailer\n", T(kIM_EndLayerTag) + " " + T(kIM_PageTrailer), {}},
        {"1 (Gradient 2) 0 0 0 100 1 0 0 1 0 0 Bg\n",
         "<1 (Gradient 2)> 0 0 0 100 1 0 0 1 0 0 " + T(kIM_GradData), {}},
        {"1 (Black & White) 0 0 0 100 1 0 0 1 0 0 Bg\n", "1", {}},
        {"2 BB 0 A 4 M 0 O 0 R 1 D []0 d\n", "", {}},
        {"100 Tz 0 To\n", "", {"Text"}},
        {"00Bc 1 2 3 Bc\n", "", {}},
        {"0 Bc\n", "0 " + T(kIM_Close) + " " + T(kIM_CurveTo_c), {}},
        {"1 2 3 4 5 6 7 8 Bm\n", "1", {}},
        {"0 i 0 J 0 j 1 w 4 M []0 d\n", "0 1 " + T(kIM_LineWidth), {}},
        {"(Layer 1) Ln\n", "", {}},
        {"-12.5 -3 l\n", "-12.5 -3 " + T(kIM_LineTo_l), {}},
        {"-20 Tt\n", "", {"Text"}},
        {"- 5\n", "5", {}},
        {"Lb LB XR *u *U Xa XA\n",
         T(kIM_BeginLayer) + " " + T(kIM_EndLayer) + " " + T(kIM_FillRule) + " " + T(kIM_Group) + " " +
             T(kIM_Ungroup) + " " + T(kIM_FillColorRGB) + " " + T(kIM_ContourColorRGB),
         {}},
        {"m l L c C v V y Y f F h H b B s S n N k K g G w\n",
         T(kIM_MoveTo) + " " + T(kIM_LineTo_l) + " " + T(kIM_LineTo_L) + " " + T(kIM_CurveTo_c) + " " +
             T(kIM_CurveTo_C) + " " + T(kIM_CurveTo_v) + " " + T(kIM_CurveTo_v) + " " + T(kIM_CurveTo_y) + " " +
             T(kIM_CurveTo_y) + " " + T(kIM_ClosePath) + " " + T(kIM_ClosePath) + " " + T(kIM_ClosePath) + " " +
             T(kIM_ClosePath) + " " + T(kIM_Close) + " " + T(kIM_Close) + " " + T(kIM_Close_S) + " " +
             T(kIM_Close_S) + " " + T(kIM_NewPath) + " " + T(kIM_NewPath) + " " + T(kIM_FillColor) + " " +
             T(kIM_ContourColor) + " " + T(kIM_GrayTintFill) + " " + T(kIM_GrayTintStroke) + " " +
             T(kIM_LineWidth),
         {}},
        {"TP XB XH TO\n", "", {}},
        {"(Swatch 1) 0 [0 0 0 1] p\n", "", {"Swatch"}},
        {"%_ anything 1 2 m\n3 l\n", "3 " + T(kIM_LineTo_l), {}},
        {"/Adobe_Brushed_Path 1 2 m\n", "", {}},
        {"/a 1 2 XT 3\n", "3", {}},
        {"/_x 1 2 m\n", "", {}},
        // A raster block ends at its own end: the path between two blocks is read.
        {"%AI5_BeginRaster\nx\n%AI5_EndRaster\n1 2 m\n%AI5_BeginRaster\ny\n%AI5_EndRaster\n",
         "1 2 " + T(kIM_MoveTo), {"Raster Objects"}},
        // A block without an end is a comment line; the rest is read.
        {"%AI5_BeginRaster\n1 2 m\n", "1 2 " + T(kIM_MoveTo), {}},
    };
    // Tokens and skipped kinds are checked separately, each tagged with the input text on failure.
    for (const auto& c : cases) {
        std::vector<std::string> skipped;
        EXPECT_EQ(IllustratorReadingTokens(c.text, &skipped), c.tokens) << c.text;
        EXPECT_EQ(skipped, c.skipped) << c.text;
    }
}

// The same ten lines joined with LF, CR and CRLF must scan to one identical token string. The
// first pass sets the reference.
TEST(IllustratorScanner, LineEndsOfEveryKindGiveTheSameTokens)
{
    const std::string lines[] = {"%AI5_BeginLayer", "0 1 0 1 0 0 0 0 -1 -1 -1 Lb", "(Layer 1) Ln",
                                 "0.25 0 0 0.5 k", "10 20 m", "30 40 l", "f", "LB", "%AI5_EndLayer--",
                                 "%%PageTrailer"};
    std::string expected;
    for (const char* end : {"\n", "\r", "\r\n"}) {
        std::string text;
        for (const std::string& line : lines)
            text += line + end;
        const std::string tokens = IllustratorReadingTokens(text);
        if (expected.empty())
            expected = tokens;
        EXPECT_EQ(tokens, expected) << int(end[0]);
    }
    // Rules out three passes agreeing on a stream that stops before the page trailer.
    EXPECT_NE(expected.find(T(kIM_PageTrailer)), std::string::npos);
}

// Work counted, not timed: a megabyte of raster starts without an end, and
// of long lines with brackets, minus signs and numbers, is looked at a small
// number of times, not once per start.
TEST(IllustratorScanner, ScanningStaysLinearInTheInput)
{
    // Five inputs of about 1 MiB (1 << 20 = 1048576 bytes): repeated raster begins, one long
    // bracket run closed once, a run of minus signs, "1 " repeated, and a run of slashes.
    const std::string hostile[] = {
        [] {
            std::string s;
            while (s.size() < (1u << 20))
                s += "%AI5_BeginRaster\n";
            return s;
        }(),
        std::string(1u << 20, '(') + ")",
        std::string(1u << 20, '-'),
        [] {
            std::string s;
            while (s.size() < (1u << 20))
                s += "1 ";
            return s;
        }(),
        "/" + std::string(1u << 20, '/'),
    };
    for (const std::string& text : hostile) {
        // No actions object is given, and the scanner is still driven to kIM_End. Only its
        // examined count is checked.
        IM_PageScanner scanner(text, nullptr);
        while (scanner.Next().code != kIM_End) {
        }
        // The bound is 8 examined bytes per input byte, about 8.4 million for the bracket run.
        // Rescanning from every start would far exceed it.
        EXPECT_LE(scanner.GetExamined(), 8u * text.size()) << text.substr(0, 20);
    }
}

// Scanner and parser share one recorder, so skip reports from the scanner and actions from the
// grammar land in the same object. Returns the action log and writes the parse result.
std::vector<std::string> IllustratorReadingParse(const std::string& text, IM_PageParser::Result& result,
                                                 std::vector<std::string>* skipped = nullptr)
{
    IllustratorReadingRecorder recorder;
    IM_PageScanner scanner(text, &recorder);
    IM_PageParser parser(scanner, recorder);
    result = parser.Parse();
    if (skipped)
        *skipped = recorder.skipped;
    return recorder.log;
}

// A layer is the begin tag, Lb with its eleven operands and the Ln name. The tail closes it with
// LB and the end tag. WhatEndsTheParse shows a page is accepted only with this framing and a
// trailer.
const char kIllustratorLayerHead[] = "%AI5_BeginLayer\n0 1 0 1 0 0 0 0 -1 -1 -1 Lb\n(Layer 1) Ln\n";
const char kIllustratorLayerTail[] = "LB\n%AI5_EndLayer--\n";

TEST(IllustratorGrammar, ActionsOfEveryRule)
{
    // Covers each colour operator, the gray tints, width, fill rule, grouping, every curve form, a
    // gradient and each way a path ends.
    const std::string body = "0 0 0 1 K\n0.5 0 0 0 k\n1 0 0 0 0 1 0 XA\n0 0 0 0 1 1 0 Xa\n0.25 g\n0.75 G\n2 w\n"
                             "0 XR\n*u\n308.5 394.5 m\n318.5 394.5 l\n1 2 L\n1 2 3 4 5 6 c\n1 2 3 4 5 6 C\n"
                             "7 8 9 10 v\n11 12 13 14 y\nBb\n1 (G 2) 0 0 90 100 1 0 0 1 0 0 Bg\nb\n0 BB\n*U\n1 1 m\n2 2 l\nS\n"
                             "3 3 m\nf\n4 4 m\nn\nF\nn\n";
    // Starts at kSyntaxError, so acceptance is proven only if Parse sets kAccepted.
    IM_PageParser::Result result = IM_PageParser::kSyntaxError;
    const auto log = IllustratorReadingParse(kIllustratorLayerHead + body + kIllustratorLayerTail +
                                                 "%%PageTrailer\n",
                                             result);
    EXPECT_EQ(result, IM_PageParser::kAccepted);
    // Fractions become bytes by truncation. 0.5 k gives 127, and 0.25 g gives K = 0.75 × 255 =
    // 191. The y curve repeats its end point as the second control. b and S log pen 4, f logs pen
    // 0, and n and F after the last point add nothing.
    const std::vector<std::string> expected = {
        "stroke 0 0 0 255", "fill 127 0 0 0", "stroke 255 0 0 0 rgb 0 255 0", "fill 0 0 0 0 rgb 255 255 0",
        "fill 0 0 0 191", "stroke 0 0 0 63", "width 2.000000", "group 1", "clear", "A 308.5 394.5",
        "A 318.5 394.5", "A 1 2", "c 1 2", "c 3 4", "A 5 6", "c 1 2", "c 3 4", "A 5 6", "c current", "c 7 8",
        "A 9 10", "c 11 12", "c 13 14", "A 13 14", "gradient 1 (G 2) 0 0 90 100", "pen 4", "finish filled",
        "group 0", "clear", "A 1 1", "A 2 2", "pen 4", "finish", "clear", "A 3 3", "pen 0", "finish filled",
        "clear", "A 4 4"};
    EXPECT_EQ(log, expected);
}

// Empty text is accepted. A lone trailer is rejected, and so is a layer with no trailer. k and l
// with a wrong operand count are rejected. A layer without its Ln name is rejected. A Bg whose
// name holds "&" is rejected, since the scanner stops after its leading 1.
TEST(IllustratorGrammar, WhatEndsTheParse)
{
    const std::string layer = std::string(kIllustratorLayerHead) + "0 0 0 1 k\n1 1 m\n2 2 l\nf\n" +
                              kIllustratorLayerTail;
    const struct {
        std::string text;
        IM_PageParser::Result result;
    } cases[] = {
        {layer + "%%PageTrailer\n", IM_PageParser::kAccepted},
        {"", IM_PageParser::kAccepted},
        {"%%PageTrailer\n", IM_PageParser::kSyntaxError},
        {layer, IM_PageParser::kSyntaxError},
        {layer + layer + "%%PageTrailer\n", IM_PageParser::kAccepted},
        {std::string(kIllustratorLayerHead) + "1 2 3 k\n" + kIllustratorLayerTail + "%%PageTrailer\n",
         IM_PageParser::kSyntaxError},
        {std::string(kIllustratorLayerHead) + "1 1 m\n2 2 3 l\nf\n" + kIllustratorLayerTail + "%%PageTrailer\n",
         IM_PageParser::kSyntaxError},
        {"%AI5_BeginLayer \n0 1 0 1 0 0 0 0 -1 -1 -1 Lb\nLB\n%AI5_EndLayer--\n%%PageTrailer\n",
         IM_PageParser::kSyntaxError},
        {std::string(kIllustratorLayerHead) + "0 0 0 1 k\n1 (Black & White) 0 0 0 100 1 0 0 1 0 0 Bg\n" +
             kIllustratorLayerTail + "%%PageTrailer\n",
         IM_PageParser::kSyntaxError},
    };
    for (const auto& c : cases) {
        IM_PageParser::Result result = IM_PageParser::kAccepted;
        IllustratorReadingParse(c.text, result);
        EXPECT_EQ(result, c.result) << c.text;
    }
}

// Every layer nests the layer rule once more: thousands of layers are read
// whole, and a page without its trailer is an error however deep it goes.
TEST(IllustratorGrammar, AnyNumberOfLayersIsReadWhole)
{
    // 20000 copies of a one-path layer. Each copy nests the layer rule once more.
    const std::string layer = std::string(kIllustratorLayerHead) + "0 0 0 1 k\n1 1 m\n2 2 l\nf\n" +
                              kIllustratorLayerTail;
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += layer;
    IM_PageParser::Result result = IM_PageParser::kAccepted;
    auto log = IllustratorReadingParse(text, result);
    // Even at this depth, the missing trailer is reported as a syntax error.
    EXPECT_EQ(result, IM_PageParser::kSyntaxError);
    log = IllustratorReadingParse(text + "%%PageTrailer\n", result);
    EXPECT_EQ(result, IM_PageParser::kAccepted);
    // One filled path per layer gives exactly 20000 "finish filled" entries.
    EXPECT_EQ(std::count(log.begin(), log.end(), "finish filled"), 20000);
}

TEST(IllustratorGrammar, PathsBetweenTwoRasterBlocksAreRead)
{
    // A raster block holding an XI image operator and a four-byte data section. Three copies
    // surround the two paths.
    const std::string raster = "%AI5_BeginRaster\n() 1 0 0 0 0 XI\n%%BeginData: 4\nXXXX\n%AI5_EndRaster\n";
    const std::string text = std::string(kIllustratorLayerHead) + raster + "0 0 0 1 k\n1 1 m\n2 2 l\nf\n" + raster +
                             "3 3 m\n4 4 l\nf\n" + raster + kIllustratorLayerTail + "%%PageTrailer\n";
    IM_PageParser::Result result = IM_PageParser::kSyntaxError;
    std::vector<std::string> skipped;
    const auto log = IllustratorReadingParse(text, result, &skipped);
    EXPECT_EQ(result, IM_PageParser::kAccepted);
    // Both paths between the blocks reach the recorder.
    EXPECT_EQ(std::count(log.begin(), log.end(), "finish filled"), 2);
    ASSERT_FALSE(skipped.empty());
    // The raster is reported once, as the first skipped kind.
    EXPECT_EQ(skipped[0], "Raster Objects");
}

// K of 255 gives black whatever the other inks. Otherwise each channel is 255 minus its ink plus
// K, floored at zero. For example, C 100 with K 128 gives red 255 − 228 = 27.
TEST(IllustratorColours, CmykToRgbAndFractionsClamped)
{
    const struct {
        IM_CMYK cmyk;
        CM_RGBA rgb;
    } cases[] = {
        {IM_CMYK(0, 0, 0, 0), CM_RGBA(255, 255, 255, 255)},
        {IM_CMYK(255, 0, 0, 0), CM_RGBA(0, 255, 255, 255)},
        {IM_CMYK(100, 50, 0, 128), CM_RGBA(27, 77, 127, 255)},
        {IM_CMYK(3, 200, 9, 255), CM_RGBA(0, 0, 0, 255)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.cmyk.ToRGB(), c.rgb);
    // Fractions scale by 255 and truncate, so 0.5 gives 127. Values above 1 clamp to 255 (1.004 ×
    // 255 = 256.02) and values below 0 clamp to 0.
    const struct {
        double fraction;
        int byte;
    } fractions[] = {{0.0, 0}, {0.5, 127}, {1.0, 255}, {1.004, 255}, {2.5, 255}, {-0.2, 0}, {-1.0, 0}};
    for (const auto& f : fractions)
        EXPECT_EQ(IM_FractionToByte(f.fraction), f.byte) << f.fraction;
}

// Files write numbers with a decimal point whatever the reader's locale.
TEST(IllustratorNumbers, ReadAlikeUnderADecimalComma)
{
    // The first pass uses the current locale and the second uses a decimal-comma locale.
    // GTEST_SKIP ends the test after the first pass if no such locale exists.
    for (int pass = 0; pass < 2; ++pass) {
        std::unique_ptr<IllustratorDecimalComma> locale;
        if (pass == 1) {
            locale = std::make_unique<IllustratorDecimalComma>();
            if (!locale->active)
                GTEST_SKIP() << "no locale with a decimal comma is installed";
        }
        float v = 0.0f;
        // Asks for one number. The creator line yields 8.0, while the line with a trailing "build
        // 12" is rejected.
        EXPECT_TRUE(IM_LineReader::ReadNumbers("%%Creator: Adobe Illustrator(R) 8.0", 1, &v));
        EXPECT_EQ(v, 8.0f);
        EXPECT_FALSE(IM_LineReader::ReadNumbers("Adobe Illustrator 8.0 build 12", 1, &v));
        EXPECT_EQ(IllustratorReadingTokens("0.5 -12.25\n"), "0.5 -12.25");
        double d = 0.0;
        // Given the five characters of "0.75x", it reads up to the 'x' and returns 4 consumed.
        EXPECT_EQ(IM_ReadDecimal("0.75x", "0.75x" + 5, d), 4u);
        EXPECT_EQ(d, 0.75);
    }
}

TEST(IllustratorLineReader, FindsLinesAndPositionsWhateverTheLineEnds)
{
    // Each pass writes the same lines with a different line ending into the scratch folder.
    ScratchFolder folder;
    for (const char* end : {"\n", "\r", "\r\n"}) {
        const std::string e = end;
        const std::string text = "%!PS" + e + "%%Creator: x 8.0" + e + "%%BeginData: 3" + e + "%%EndSetup" + e +
                                 "%AI5_BeginLayer" + e + "tail";
        const std::string path = folder.WriteFile("lines", text);
        IM_LineReader reader(path);
        ASSERT_TRUE(reader.IsOk());
        int64_t position = 0;
        std::string line;
        ASSERT_TRUE(reader.FindTextAndPosition("%%Creator:", line, 0, position));
        EXPECT_EQ(line, "%%Creator: x 8.0");
        // The position returned is just past the found line and its ending. With CRLF that is 4 +
        // 2 + 16 + 2 = 24.
        EXPECT_EQ(position, int64_t(4 + e.size() + 16 + e.size()));
        ASSERT_TRUE(reader.FindPosition("%AI5_BeginLayer", position, position));
        // Searching from that position, the layer tag's line ends four bytes before the end of the
        // text, where "tail" starts.
        EXPECT_EQ(position, int64_t(text.size() - 4));
        // The last line is found without any line ending after it.
        EXPECT_TRUE(reader.FindText("tail", line, position));
        EXPECT_FALSE(reader.FindText("absent", line, 0));
        // A failed search leaves the line empty.
        EXPECT_TRUE(line.empty());
        // With the stop text set, a search that reaches the BeginData line fails. EndSetup lies
        // past it, while Creator lies before it.
        reader.SetStopText("%%BeginData:");
        reader.SetStopping(true);
        EXPECT_FALSE(reader.FindLine("%%EndSetup", 0));
        EXPECT_TRUE(reader.FindLine("%%Creator:", 0));
    }
}

// A definition's lines end at its end line, at the next definition's begin
// line or at the end of the setup, whichever comes first; the first
// definition of a name is the one read, and only once.
TEST(IllustratorGradientIndex, ADefinitionEndsAtItsEndLineTheNextDefinitionOrTheSetupEnd)
{
    ScratchFolder folder;
    for (const char* end : {"\n", "\r", "\r\n"}) {
        const std::string e = end;
        const std::string text = "%!PS" + e + "%AI5_BeginGradient: (A)" + e + "(A) 0 3 Bd" + e + "1 Bs" + e +
                                 "%AI5_BeginGradient: (B b)" + e + "(B b) 0 1 Bd" + e + "2 Bs" + e +
                                 "%AI5_EndGradient" + e + "9 Bs" + e + "%AI5_BeginGradient: (A)" + e +
                                 "(A) 0 1 Bd" + e + "7 Bs" + e + "%AI5_BeginGradient: (C)" + e + "(C) 0 1 Bd" + e +
                                 "%%EndSetup" + e + "3 Bs" + e + "%AI5_BeginGradient: (D)" + e + "(D) 0 1 Bd" + e;
        // Read indexes the file. Take claims a definition by its exact name, and FindNext then
        // searches only that definition's lines.
        IM_GradientIndex index;
        ASSERT_TRUE(index.Read(folder.WriteFile("gradients", text)));
        std::string line;
        ASSERT_TRUE(index.Take("(A)"));
        ASSERT_TRUE(index.FindNext("(A)", line));
        EXPECT_EQ(line, "(A) 0 3 Bd");
        ASSERT_TRUE(index.FindNext("Bs", line));
        // The first (A) ends at the (B b) begin line, so it holds only "1 Bs".
        EXPECT_EQ(line, "1 Bs");
        EXPECT_FALSE(index.FindNext("Bs", line));
        EXPECT_TRUE(line.empty());
        // A name is taken once. The later duplicate (A) is never offered.
        EXPECT_FALSE(index.Take("(A)"));

        ASSERT_TRUE(index.Take("(B b)"));
        ASSERT_TRUE(index.FindNext("(B b)", line));
        ASSERT_TRUE(index.FindNext("Bs", line));
        EXPECT_EQ(line, "2 Bs");
        // The end line closes (B b), so the "9 Bs" after it is not part of it.
        EXPECT_FALSE(index.FindNext("Bs", line));

        ASSERT_TRUE(index.Take("(C)"));
        ASSERT_TRUE(index.FindNext("(C)", line));
        EXPECT_FALSE(index.FindNext("Bs", line));
        // (C) ends at the setup end, so "3 Bs" is outside it. (D) comes after the setup and is not
        // indexed at all.
        EXPECT_FALSE(index.Take("(D)"));
        // Names match whole, so a prefix such as "(B" finds nothing.
        EXPECT_FALSE(index.Take("(B"));
        // The index examines at most twice the text size.
        EXPECT_LE(index.GetExamined(), 2 * text.size());
    }
    std::vector<std::string> alerts;
    // Captures alerts instead of showing them. The previous presenter is restored before the count
    // is checked.
    const auto previous = MessagePanel_SetPresenter([&alerts](const MessagePanelRequest& request) {
        alerts.push_back(request.message);
        return 1;
    });
    IM_GradientIndex missing;
    EXPECT_FALSE(missing.Read(folder / "absent.ai"));
    EXPECT_FALSE(missing.Take("(A)"));
    MessagePanel_SetPresenter(previous);
    // The missing file raises exactly one alert.
    EXPECT_EQ(alerts.size(), 1u);
}

TEST(IllustratorPalette, NamesNumbersAndCommit)
{
    // Registers the graphics persistent types before any palette is built.
    Graphics_RegisterPersistentTypes();
    // A taken name gets the smallest free number from 2 up. "Illustrator" beside "Illustrator 2"
    // becomes "Illustrator 3". "Illustrator 5" and "Photo 2004" become "… 2", and a free name
    // stays as asked.
    const struct {
        std::vector<const char*> present;
        const char* asked;
        const char* given;
    } names[] = {
        {{"Illustrator", "Illustrator 2"}, "Illustrator", "Illustrator 3"},
        {{"Illustrator", "Illustrator 2"}, "Illustrator 2", "Illustrator 3"},
        {{"Illustrator 5"}, "Illustrator 5", "Illustrator 2"},
        {{"Photo 2004"}, "Photo 2004", "Photo 2"},
        {{"Photo"}, "Photo", "Photo 2"},
        {{}, "Illustrator", "Illustrator"},
    };
    for (const auto& n : names) {
        CM_PaletteList list;
        UT_UndoRedoManager history;
        for (const char* name : n.present)
            list.AddPalette(name, "Default");
        const size_t before = list.GetPaletteCount();
        IM_ColorPalette palette(n.asked, &list, &history);
        // Constructing the import palette adds nothing to the list.
        EXPECT_EQ(list.GetPaletteCount(), before);
        // Nothing to commit: nothing recorded, nothing added.
        EXPECT_FALSE(palette.Commit());
        EXPECT_EQ(history.GetUndoCount(), 0u);
        ASSERT_TRUE(palette.AddColor(IM_CMYK(0, 0, 0, 255)));
        // One colour makes Commit add one palette and record one undo step. Undoing it restores
        // the count.
        ASSERT_TRUE(palette.Commit());
        ASSERT_EQ(list.GetPaletteCount(), before + 1);
        EXPECT_EQ(list.GetPalette(before)->GetName().str(), n.given) << n.asked;
        EXPECT_EQ(history.GetUndoCount(), 1u);
        ASSERT_TRUE(history.Undo());
        EXPECT_EQ(list.GetPaletteCount(), before);
    }

    CM_PaletteList list;
    UT_UndoRedoManager history;
    const size_t before = list.GetPaletteCount();
    IM_ColorPalette palette("Illustrator", &list, &history);
    const IM_CMYK red(0, 255, 255, 0);
    // A colour not yet added is neither present nor returned.
    EXPECT_FALSE(palette.HasColor(red));
    EXPECT_EQ(palette.GetColor(red).Get(), nullptr);
    ASSERT_TRUE(palette.AddColor(red));
    auto gradient = std::make_unique<IM_GradientDefinition>();
    gradient->type = IM_GradientDefinition::kRadial;
    // The stops are given with 1.0 first. The stored gradient entry still has its first marker at
    // 0.0.
    gradient->stops = {CM_GradientData(1.0, CM_RGBA(0, 0, 0, 255)), CM_GradientData(0.0, CM_RGBA(9, 9, 9, 255))};
    palette.SetGradient("(G)", std::move(gradient));
    GR_ColorRef made;
    GR_GradientGeometry axis;
    axis.x1 = 480.0;
    // Only a gradient set under that exact name can be made; "(H)" fails.
    ASSERT_TRUE(palette.MakeGradientColor(axis, "(G)", made));
    EXPECT_FALSE(palette.MakeGradientColor(axis, "(H)", made));
    const CM_RGBA blue(0, 0, 255, 255);
    // When an RGB value is supplied, it is stored instead of the CMYK conversion.
    ASSERT_TRUE(palette.AddColor(IM_CMYK(255, 255, 0, 0), &blue));
    CM_Palette* p = palette.GetPalette();
    ASSERT_EQ(p->GetColorCount(), 3u);
    // Colours are named 1, 2, 3 in the order added: red, the gradient, then blue.
    EXPECT_EQ(p->GetColorAt(0)->GetName().str(), "1");
    EXPECT_EQ(p->GetColorAt(1)->GetName().str(), "2");
    EXPECT_EQ(p->GetColorAt(2)->GetName().str(), "3");
    EXPECT_EQ(p->GetColorAt(1)->GetMarkers().front().position, 0.0);
    EXPECT_EQ(p->GetColorAt(2)->GetColor(), blue);
    // CMYK 0 255 255 0 converts to pure red.
    EXPECT_EQ(p->GetColorAt(0)->GetColor(), CM_RGBA(255, 0, 0, 255));
    // The made colour refers to the palette's gradient entry by id and keeps the axis it was
    // given.
    EXPECT_EQ(made->GetColorId(), uint64_t(p->GetColorAt(1)->GetId()));
    EXPECT_EQ(made->GetGradientGeometry().x1, 480.0);
    palette.RemovePalette();
    // After RemovePalette the list count is back at its starting value.
    EXPECT_EQ(list.GetPaletteCount(), before);
}

TEST(IllustratorFilters, TheFourKernelsByIdAndNoOther)
{
    IM_Filter filters;
    // One ninth is not exact in float, hence the tolerance on the sums.
    const float ninth = 1.0f / 9.0f;
    const struct {
        int32_t id;
        float values[9];
    } kernels[] = {
        {4, {ninth, ninth, ninth, ninth, ninth, ninth, ninth, ninth, ninth}},
        {2, {0, 0.2f, 0, 0.2f, 0.2f, 0.2f, 0, 0.2f, 0}},
        {32, {0, -1, 0, -1, 5, -1, 0, -1, 0}},
        {128, {ninth, -(ninth * 8), ninth, -(ninth * 8), ninth * 37, -(ninth * 8), ninth, -(ninth * 8), ninth}},
    };
    for (const auto& k : kernels) {
        const IM_FilterContainer* found = filters.Find(k.id);
        ASSERT_NE(found, nullptr) << k.id;
        EXPECT_EQ(found->GetId(), k.id);
        ASSERT_EQ(found->GetWidth(), 3);
        ASSERT_EQ(found->GetHeight(), 3);
        float sum = 0.0f;
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(found->GetValues()[i], k.values[i]) << k.id << " " << i;
            sum += found->GetValues()[i];
        }
        EXPECT_NEAR(sum, 1.0f, 1e-5f) << k.id;
    }
    // Ids without a kernel give null.
    for (int32_t id : {0, 1, 8, 64})
        EXPECT_EQ(filters.Find(id), nullptr) << id;
    // For a 2^20 × 2^20 request, the container holds no values and reports id 1 instead of the 7
    // it was given.
    const IM_FilterContainer tooLarge(7, 1 << 20, 1 << 20);
    EXPECT_EQ(tooLarge.GetId(), 1);
    EXPECT_EQ(tooLarge.GetValues(), nullptr);
}

} // namespace
