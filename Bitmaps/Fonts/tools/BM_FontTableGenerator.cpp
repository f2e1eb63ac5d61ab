// Build-time generator of the program's three vector fonts, written as C++
// tables of glyph records: a stroke font on a 6 x 10 grid (from Liberation
// Mono), an outline font and a filled font in thousandths of an em (from
// Liberation Serif, whose advances are the Times metrics the fonts keep: space
// 250, widest 944). Outlines come from FreeType; curves are flattened, more
// coarsely for a glyph whose commands would not fit its fixed-size record.
//
// Usage: BM_FontTableGenerator <mono.ttf> <serif.ttf> <output.cpp>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kMaxCommands = 255; // the 256th is the end of glyph

struct GenPoint
{
    double x, y;
};
using GenContour = std::vector<GenPoint>;

struct GenCommand
{
    int op, x, y;
};

struct GenGlyph
{
    int code;
    std::vector<GenCommand> commands;
};

// Flattening into contours in font units.
struct GenFlattener
{
    std::vector<GenContour> contours;
    // End point of the previous segment, which the curve callbacks use as the curve's start.
    GenPoint last{0, 0};
    double tolerance = 1.0;

    void Line(GenPoint p)
    {
        contours.back().push_back(p);
        last = p;
    }
    // Returns ceil(sqrt(bend / tolerance)), clamped to 1..64. A bend of 100 gives 10 segments at
    // tolerance 1 and 5 at tolerance 4; a bend of 10000 is capped at 64.
    int Steps(double length) const { return std::clamp(static_cast<int>(std::ceil(std::sqrt(length / tolerance))), 1, 64); }
};

// Each move_to opens a new contour. Line appends to the last contour, so it depends on a move_to
// coming first. Returning 0 lets decomposition go on.
int GenMoveTo(const FT_Vector* to, void* user)
{
    auto* f = static_cast<GenFlattener*>(user);
    f->contours.emplace_back();
    f->Line({double(to->x), double(to->y)});
    return 0;
}

int GenLineTo(const FT_Vector* to, void* user)
{
    static_cast<GenFlattener*>(user)->Line({double(to->x), double(to->y)});
    return 0;
}

int GenConicTo(const FT_Vector* c, const FT_Vector* to, void* user)
{
    auto* f = static_cast<GenFlattener*>(user);
    const GenPoint p0 = f->last, p1{double(c->x), double(c->y)}, p2{double(to->x), double(to->y)};
    // bend is the length of the control polygon's second difference, which is proportional to how
    // far the curve strays from its chord. Points are taken at t = k/n starting from k 1, since p0
    // is already in the contour.
    const double bend = std::hypot(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y);
    const int n = f->Steps(bend);
    for (int k = 1; k <= n; ++k) {
        const double t = double(k) / n, u = 1 - t;
        f->Line({u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x, u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y});
    }
    return 0;
}

int GenCubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
{
    auto* f = static_cast<GenFlattener*>(user);
    const GenPoint p0 = f->last, p1{double(c1->x), double(c1->y)}, p2{double(c2->x), double(c2->y)},
                   p3{double(to->x), double(to->y)};
    const double bend = std::max(std::hypot(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y),
                                 std::hypot(p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y));
    const int n = f->Steps(bend);
    for (int k = 1; k <= n; ++k) {
        const double t = double(k) / n, u = 1 - t;
        f->Line({u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
                 u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y});
    }
    return 0;
}

// The glyph's contours in font units at the given flatness; false when the
// font has no glyph for the character.
bool GenOutline(FT_Face face, unsigned long unicode, double tolerance, std::vector<GenContour>& out, double& advance)
{
    // FT_LOAD_NO_SCALE keeps both the points and the advance in font units. Glyph index 0 means
    // the font maps no glyph to the character.
    const FT_UInt index = FT_Get_Char_Index(face, unicode);
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING))
        return false;
    FT_Outline_Funcs funcs{};
    funcs.move_to = GenMoveTo;
    funcs.line_to = GenLineTo;
    funcs.conic_to = GenConicTo;
    funcs.cubic_to = GenCubicTo;
    GenFlattener f;
    f.tolerance = tolerance;
    FT_Outline_Decompose(&face->glyph->outline, &funcs, &f);
    out = f.contours;
    advance = double(face->glyph->advance.x);
    return true;
}

using GenIntContour = std::vector<std::pair<int, int>>;

// Rounds a contour onto integers, dropping repeated points and the closing
// repeat of the first point.
GenIntContour GenRound(const GenContour& c, double sx, double sy, double oy, int maxX)
{
    GenIntContour out;
    for (const GenPoint& p : c) {
        // y is shifted by oy before scaling. A maxX of 0 or more clamps x into 0..maxX, and -1
        // turns the clamp off. Only consecutive duplicates are dropped.
        std::pair<int, int> q{static_cast<int>(std::lround(p.x * sx)), static_cast<int>(std::lround((p.y - oy) * sy))};
        if (maxX >= 0)
            q.first = std::clamp(q.first, 0, maxX);
        if (out.empty() || out.back() != q)
            out.push_back(q);
    }
    // Stops at one point, so a contour that rounds to a single spot is not emptied.
    while (out.size() > 1 && out.back() == out.front())
        out.pop_back();
    return out;
}

// Ops 1, 2 and 3 mark the first, middle and last points. With repeatFirst the first point is added
// again as the closing op 3, so three points give 1, 2, 2, 3 instead of 1, 2, 3.
void GenFigure(std::vector<GenCommand>& cmds, const GenIntContour& c, bool repeatFirst)
{
    for (size_t k = 0; k < c.size(); ++k) {
        const bool lastPoint = k + 1 == c.size() && !repeatFirst;
        cmds.push_back({k == 0 ? 1 : (lastPoint ? 3 : 2), c[k].first, c[k].second});
    }
    if (repeatFirst)
        cmds.push_back({3, c[0].first, c[0].second});
}

// Trapezoid strips covering the outline by the non-zero rule: one band per
// pair of neighbouring vertex heights, spans continuing from band to band
// joined into one triangle strip.
std::vector<GenCommand> GenFill(const std::vector<GenIntContour>& contours)
{
    struct Edge
    {
        double x0, y0, x1, y1;
        int dir;
    };
    std::vector<Edge> edges;
    std::vector<double> ys;
    // Contours of fewer than three points enclose no area and are skipped. Every vertex height
    // becomes a band boundary. Horizontal edges are dropped, and every other edge is stored bottom
    // to top, with dir +1 where the contour runs upward and -1 where it runs down.
    for (const GenIntContour& c : contours) {
        if (c.size() < 3)
            continue;
        for (size_t k = 0; k < c.size(); ++k) {
            const auto a = c[k], b = c[(k + 1) % c.size()];
            ys.push_back(a.second);
            if (a.second == b.second)
                continue;
            if (a.second < b.second)
                edges.push_back({double(a.first), double(a.second), double(b.first), double(b.second), 1});
            else
                edges.push_back({double(b.first), double(b.second), double(a.first), double(a.second), -1});
        }
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    struct Span
    {
        const Edge* l;
        const Edge* r;
    };
    // Only non-horizontal edges reach this, so y1 never equals y0.
    auto xAt = [](const Edge* e, double y) { return e->x0 + (y - e->y0) * (e->x1 - e->x0) / (e->y1 - e->y0); };
    struct Strip
    {
        std::vector<std::pair<double, double>> pts; // left, right at each height
        std::vector<double> heights;
        double endL, endR;
        const Edge* lastL = nullptr;
        const Edge* lastR = nullptr;
    };
    std::vector<Strip> done, open;
    // No vertex height lies strictly inside a band, so every edge crossing the mid height spans
    // the whole band. Winding is summed from left to right: a span opens where it leaves 0 and
    // closes where it returns. Two nested squares with the same direction therefore give a single
    // span.
    for (size_t b = 0; b + 1 < ys.size(); ++b) {
        const double y0 = ys[b], y1 = ys[b + 1], mid = (y0 + y1) / 2;
        std::vector<std::pair<double, const Edge*>> cross;
        for (const Edge& e : edges)
            if (e.y0 <= mid && mid < e.y1)
                cross.push_back({xAt(&e, mid), &e});
        std::sort(cross.begin(), cross.end(), [](auto& a, auto& c) { return a.first < c.first; });
        std::vector<Span> spans;
        int winding = 0;
        const Edge* start = nullptr;
        for (auto& [x, e] : cross) {
            const int before = winding;
            winding += e->dir;
            if (before == 0 && winding != 0)
                start = e;
            else if (before != 0 && winding == 0)
                spans.push_back({start, e});
        }
        std::vector<Strip> next;
        std::vector<bool> used(open.size(), false);
        for (const Span& s : spans) {
            const double l0 = xAt(s.l, y0), r0 = xAt(s.r, y0), l1 = xAt(s.l, y1), r1 = xAt(s.r, y1);
            // Joined when exactly one open strip ends where this span starts.
            int match = -1, matches = 0;
            // With no match, or with several open strips ending at the same place, a new strip
            // starts at the bottom of the band.
            for (size_t k = 0; k < open.size(); ++k)
                if (!used[k] && std::fabs(open[k].endL - l0) < 1e-9 && std::fabs(open[k].endR - r0) < 1e-9) {
                    match = static_cast<int>(k);
                    ++matches;
                }
            Strip st;
            if (matches == 1) {
                used[match] = true;
                st = open[match];
            } else {
                st.pts.push_back({l0, r0});
                st.heights.push_back(y0);
            }
            // Where both sides run on along the same edges the band only
            // lengthens the last trapezoid: its top moves up.
            if (matches == 1 && st.lastL == s.l && st.lastR == s.r) {
                st.pts.back() = {l1, r1};
                st.heights.back() = y1;
            } else {
                st.pts.push_back({l1, r1});
                st.heights.push_back(y1);
            }
            st.lastL = s.l;
            st.lastR = s.r;
            st.endL = l1;
            st.endR = r1;
            next.push_back(st);
        }
        // Open strips that no span continued are finished, as are the strips still open after the
        // top band.
        for (size_t k = 0; k < open.size(); ++k)
            if (!used[k])
                done.push_back(open[k]);
        open = next;
    }
    done.insert(done.end(), open.begin(), open.end());
    std::vector<GenCommand> cmds;
    // Emits left and right at each height in turn (L0, R0, L1, R1, ...), so each run of three
    // points is a triangle and each trapezoid is two of them. A strip with two heights gives four
    // points: ops 1, 2, 2, 3.
    for (const Strip& st : done) {
        std::vector<std::pair<int, int>> pts;
        for (size_t k = 0; k < st.pts.size(); ++k) {
            const int y = static_cast<int>(std::lround(st.heights[k]));
            pts.push_back({static_cast<int>(std::lround(st.pts[k].first)), y});
            pts.push_back({static_cast<int>(std::lround(st.pts[k].second)), y});
        }
        for (size_t k = 0; k < pts.size(); ++k)
            cmds.push_back({k == 0 ? 1 : (k + 1 == pts.size() ? 3 : 2), pts[k].first, pts[k].second});
    }
    return cmds;
}

// Code page 437's pictures for the control codes, as the stroke font's
// glyphs 1-31 (9, 10 and 13 are tab, line feed and return).
const unsigned long kGenControlPictures[32] = {
    0,      0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0,      0,
    0x2642, 0x2640, 0,      0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// Codes below 32 take their picture from the table. The quote substitutions apply only to the
// outline fonts.
unsigned long GenUnicode(int code, bool stroke)
{
    if (code < 32)
        return kGenControlPictures[code];
    // The outline fonts follow the standard encoding of Times: typographic
    // quotes at 39 and 96.
    if (!stroke && code == 39)
        return 0x2019;
    if (!stroke && code == 96)
        return 0x2018;
    return static_cast<unsigned long>(code);
}

// Takes codes 1..126 except 9 and 13. A first pass at tolerance 8 finds the lowest and highest
// outline points over all glyphs and the widest advance; the second pass maps them onto the grid.
std::vector<GenGlyph> GenStrokeFont(FT_Face face)
{
    std::vector<int> codes;
    for (int c = 1; c <= 126; ++c)
        if (c != 9 && c != 13)
            codes.push_back(c);
    // The grid's rows: the lowest point of any glyph is row 0, the highest
    // row 9.
    double lo = 1e9, hi = -1e9;
    double advance = 0;
    for (int c : codes) {
        std::vector<GenContour> cs;
        double adv = 0;
        if (c == 10 || !GenOutline(face, GenUnicode(c, true), 8.0, cs, adv))
            continue;
        advance = std::max(advance, adv);
        for (const GenContour& k : cs)
            for (const GenPoint& p : k) {
                lo = std::min(lo, p.y);
                hi = std::max(hi, p.y);
            }
    }
    std::vector<GenGlyph> glyphs;
    for (int c : codes) {
        GenGlyph g{c, {}};
        // Code 10 gets no outline, only an advance of 0 and an origin move of -9 in y.
        if (c == 10) {
            g.commands.push_back({4, 0, -9});
            glyphs.push_back(g);
            continue;
        }
        std::vector<GenContour> cs;
        double adv = 0;
        if (GenOutline(face, GenUnicode(c, true), 8.0, cs, adv)) {
            for (const GenContour& k : cs) {
                // x is scaled so the widest advance spans 5 and is clamped to 0..5; y is scaled so
                // lo maps to 0 and hi to 9. A point at half the widest advance lands at 2.5, which
                // lround takes to 3.
                GenIntContour ic = GenRound(k, 5.0 / advance, 9.0 / (hi - lo), lo, 5);
                // A contour is kept only while its commands, plus the closing repeat, still fit. A
                // contour that does not fit is dropped, but a later, smaller one may still be
                // added.
                if (ic.size() >= 2 && g.commands.size() + ic.size() + 1 <= size_t(kMaxCommands))
                    GenFigure(g.commands, ic, true);
            }
        }
        g.commands.push_back({4, 6, 0});
        glyphs.push_back(g);
    }
    return glyphs;
}

std::vector<GenGlyph> GenOutlineFont(FT_Face face, bool filled)
{
    // With 2048 units per em, the factor is 1000 / 2048, about 0.488.
    const double toThousand = 1000.0 / face->units_per_EM;
    std::vector<GenGlyph> glyphs;
    for (int c = 32; c <= 126; ++c) {
        GenGlyph g{c, {}};
        double adv = 0;
        // The tolerance, in font units, doubles until the commands fit. A glyph the font lacks
        // breaks out with no commands, and one still too large at 128 is emptied below, keeping
        // only its advance.
        for (double tolerance : {1.0, 2.0, 4.0, 8.0, 16.0, 32.0, 64.0, 128.0}) {
            std::vector<GenContour> cs;
            g.commands.clear();
            if (!GenOutline(face, GenUnicode(c, false), tolerance, cs, adv))
                break;
            std::vector<GenIntContour> ics;
            for (const GenContour& k : cs) {
                GenIntContour ic = GenRound(k, toThousand, toThousand, 0.0, -1);
                if (ic.size() >= 3)
                    ics.push_back(ic);
            }
            if (filled)
                g.commands = GenFill(ics);
            else
                for (const GenIntContour& ic : ics)
                    GenFigure(g.commands, ic, false);
            if (g.commands.size() <= size_t(kMaxCommands))
                break;
        }
        if (g.commands.size() > size_t(kMaxCommands))
            g.commands.clear();
        // adv stays 0 when the first GenOutline call fails, so a missing glyph advances 0.
        g.commands.push_back({4, static_cast<int>(std::lround(adv * toThousand)), 0});
        glyphs.push_back(g);
    }
    return glyphs;
}

// Writes one aggregate initializer per glyph. Commands that are not listed are zero, so op 0 ends
// each list, and the final {256, {}} record is the sentinel that table scans stop on.
void GenWrite(FILE* out, const char* name, const std::vector<GenGlyph>& glyphs)
{
    std::fprintf(out, "const BM_StrokeGlyph %s[] = {\n", name);
    for (const GenGlyph& g : glyphs) {
        std::fprintf(out, "  {%d, {", g.code);
        for (const GenCommand& c : g.commands)
            std::fprintf(out, "{%d,%d,%d},", c.op, c.x, c.y);
        std::fprintf(out, "}},\n");
    }
    std::fprintf(out, "  {256, {}},\n};\n\n");
}

} // namespace

// Returns 2 for wrong arguments and 1 for a FreeType or file failure. All three fonts are built
// before the output is opened.
int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s mono.ttf serif.ttf out.cpp\n", argv[0]);
        return 2;
    }
    FT_Library library;
    if (FT_Init_FreeType(&library))
        return 1;
    FT_Face mono, serif;
    if (FT_New_Face(library, argv[1], 0, &mono) || FT_New_Face(library, argv[2], 0, &serif)) {
        std::fprintf(stderr, "cannot read the fonts\n");
        return 1;
    }
    const std::vector<GenGlyph> stroke = GenStrokeFont(mono);
    const std::vector<GenGlyph> outline = GenOutlineFont(serif, false);
    const std::vector<GenGlyph> filled = GenOutlineFont(serif, true);
    // The tables are written to a temporary file that is renamed onto the output path only after a
    // successful close, so a failed write does not replace the output.
    const std::string tmp = std::string(argv[3]) + ".tmp";
    FILE* out = std::fopen(tmp.c_str(), "w");
    if (!out)
        return 1;
    std::fprintf(out, "// Generated at build time from Liberation Mono and Liberation Serif.\n"
                      "#include \"Fonts/BM_FontTables.h\"\n\n");
    GenWrite(out, "kBM_StrokeFontTable", stroke);
    GenWrite(out, "kBM_OutlineFontTable", outline);
    GenWrite(out, "kBM_FilledFontTable", filled);
    if (std::fclose(out) != 0 || std::rename(tmp.c_str(), argv[3]) != 0)
        return 1;
    FT_Done_Face(mono);
    FT_Done_Face(serif);
    FT_Done_FreeType(library);
    return 0;
}
