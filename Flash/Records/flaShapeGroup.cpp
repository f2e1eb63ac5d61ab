/*
 * Builds, writes and reads the styles and paths of a shape and its one level of nested groups. A
 * group owns the styles, paths, path styles and nested groups it holds. AddStyle numbers styles
 * from 1 in their list and reuses equal ones, and AddPath points each path style at the group's
 * own styles and grows the top group's bounds. Write emits a tag whose 32-bit length is patched
 * once the body is out: bounds, style arrays, each path as style-change and edge records through a
 * pen that tracks position and selection, then each nested group after a record that resets
 * styles. Read walks the same records back into polyline and quadratic paths in frame-width units,
 * moving to a new nested group at each new-styles record.
 */
#include "Records/flaShapeGroup.h"

#include "Records/flaDump.h"
#include "Records/flaPathStyle.h"
#include "Records/flaReader.h"
#include "Records/flaRecordTerms.h"
#include "Records/flaStyle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// The largest delta an edge record holds: its four-bit count tops out at
// seventeen bits.
constexpr int64_t kFlaMaxEdgeDelta = 65535;
// Halving a curve sixteen times brings any delta a point can have within
// an edge record; the guard only stops a runaway.
constexpr int kFlaMaxCurveSplits = 40;

// Solid, gradient and bitmap styles go in the fill list; AddStyle refuses any kind that is neither
// this nor a line.
bool flaIsFill(const flaStyle* style)
{
    const int kind = style->GetKind();
    return kind == flaStyle::kSolid || kind == flaStyle::kGradient || kind == flaStyle::kBitmap;
}

// Pointer identity, not Equals: Adopt uses it to tell a style the group already holds from an
// equal one.
bool flaOwns(const std::vector<flaStyle*>& list, const flaStyle* style)
{
    return std::find(list.begin(), list.end(), style) != list.end();
}

// Clamped to INT32_MAX so the int32 argument of BitsNeeded cannot wrap.
int flaUnsignedBits(int64_t v)
{
    return flaDump::BitsNeeded(int32_t(std::min<int64_t>(v, INT32_MAX)));
}

// The largest magnitude's bits plus a sign bit, as flaSignedBits does for 32-bit values.
int flaEdgeBits(std::initializer_list<int64_t> deltas)
{
    int64_t largest = 0;
    for (int64_t d : deltas)
        largest = std::max(largest, d < 0 ? -d : d);
    return flaUnsignedBits(largest) + 1;
}

} // namespace

// With the sentinel start, the first point sets both the min and the max of each axis.
void flaBounds::Extend(double x, double y)
{
    xmin = std::min(xmin, x);
    xmax = std::max(xmax, x);
    ymin = std::min(ymin, y);
    ymax = std::max(ymax, y);
}

flaShapeGroup::flaShapeGroup() = default;

// A group owns everything in its five lists, nested groups included, so deleting a top group frees
// the whole shape.
flaShapeGroup::~flaShapeGroup()
{
    for (flaStyle* s : m_fillStyles)
        delete s;
    for (flaStyle* s : m_lineStyles)
        delete s;
    for (flaPath* p : m_paths)
        delete p;
    for (flaPathStyle* p : m_pathStyles)
        delete p;
    for (flaShapeGroup* g : m_groups)
        delete g;
}

int flaShapeGroup::AddStyle(flaStyle* style, bool noDeduplication)
{
    // Null, or a kind that is neither line nor fill, gives 0 and is not taken; the caller keeps
    // it.
    if (!style)
        return 0;
    std::vector<flaStyle*>* list = nullptr;
    if (style->GetKind() == flaStyle::kLine)
        list = &m_lineStyles;
    else if (flaIsFill(style))
        list = &m_fillStyles;
    else
        return 0;
    // On a match the passed style is not appended and stays the caller's; Equals ignores indexes,
    // so the match may carry another index.
    if (!noDeduplication)
        for (flaStyle* existing : *list)
            if (existing->Equals(style, true))
                return existing->GetIndex();
    list->push_back(style);
    // A style with no index yet gets its 1-based place, e.g. the third fill gets 3; a style read
    // from a file keeps its record index.
    if (style->GetIndex() == -1)
        style->SetIndex(int(list->size()));
    return style->GetIndex();
}

void flaShapeGroup::AddPath(flaPath* path, flaPathStyle* pathStyle)
{
    // Returns without taking either when one is null.
    if (!path || !pathStyle)
        return;
    // Gives the style to use: the style itself when AddStyle answers with its own index, else the
    // group's style found under that index.
    auto settle = [this](flaStyle* style, const std::vector<flaStyle*>& list) -> flaStyle* {
        if (!style)
            return nullptr;
        const int index = AddStyle(style, false);
        if (index == style->GetIndex())
            return style;
        return flaFindStyleByIndex(list, index);
    };
    pathStyle->SetFill0(settle(pathStyle->GetFill0(), m_fillStyles));
    pathStyle->SetFill1(settle(pathStyle->GetFill1(), m_fillStyles));
    if (flaStyle* line = pathStyle->GetLine()) {
        // Forced to line kind first so AddStyle files it in the line list and compares it against
        // lines.
        line->SetKind(flaStyle::kLine);
        pathStyle->SetLine(settle(line, m_lineStyles));
    }
    m_paths.push_back(path);
    m_pathStyles.push_back(pathStyle);
    // Path ids, like style indexes, count from 1 in the order added.
    if (path->GetId() == -1)
        path->SetId(int(m_paths.size()));
    // A nested group's points grow the top group's box, so the rect Write puts in the tag covers
    // nested paths too.
    flaBounds& bounds = m_parent ? m_parent->m_bounds : m_bounds;
    for (const flaPoint& p : path->GetPoints())
        bounds.Extend(p.x, p.y);
}

flaShapeGroup* flaShapeGroup::AddGroup()
{
    // Groups nest one level only; Read treats the null as damage.
    if (m_parent)
        return nullptr;
    auto* group = new flaShapeGroup;
    group->m_parent = this;
    m_groups.push_back(group);
    return group;
}

void flaShapeGroup::SetParent(flaShapeGroup* parent)
{
    // Null is ignored, so a parent once set stays.
    if (parent)
        m_parent = parent;
}

void flaShapeGroup::GetBounds(double& xmin, double& xmax, double& ymin, double& ymax) const
{
    xmin = m_bounds.xmin;
    xmax = m_bounds.xmax;
    ymin = m_bounds.ymin;
    ymax = m_bounds.ymax;
}

// Recurses into nested groups so the margin Write adds to the rect covers their lines too.
float flaShapeGroup::GetMaxLineWidth() const
{
    float widest = 0;
    for (const flaStyle* s : m_lineStyles)
        widest = std::max(widest, s->GetWidth());
    for (const flaShapeGroup* g : m_groups)
        widest = std::max(widest, g->GetMaxLineWidth());
    return widest;
}

// ---- Writing ------------------------------------------------------------

namespace {

// Frame widths to twips, halves away from zero, within what a move record
// can say.
int32_t flaToTwips(float v, flaDump& dump)
{
    const float p = v * float(dump.GetWidth());
    // Halves round away from zero by adding ±0.5 before flaClampTerm truncates: a p*20 of 12.5
    // gives 13, and -12.5 gives -13.
    const double t = v >= 0 ? p * 20.0 + 0.5 : p * 20.0 - 0.5;
    return flaClampTerm(t, kFlaMaxTerm31, dump);
}

// The state of the path writer of one group: where the pen is and which
// styles are selected.
struct flaPathPen {
    flaDump& dump;
    // Index bit counts of the style arrays in force, from WriteStyleArrays.
    int fillBits;
    int lineBits;
    // Pen position in twips; it starts at 0,0 with no styles selected, the state at a tag start or
    // after a style reset.
    int64_t x = 0;
    int64_t y = 0;
    // Compared by pointer in Select, so the group's deduplicated styles make equal selections
    // match.
    const flaStyle* fill0 = nullptr;
    const flaStyle* fill1 = nullptr;
    const flaStyle* line = nullptr;

    // Both coordinates pass through dump.QuarterTurn before the pen sees them, so every delta is
    // taken after that turn.
    void Point(const flaPoint& p, int64_t& px, int64_t& py) const
    {
        int32_t tx = flaToTwips(p.x, dump);
        int32_t ty = flaToTwips(p.y, dump);
        dump.QuarterTurn(tx, ty);
        px = tx;
        py = ty;
    }

    // Null selects index 0; an index below 0 or wider than the array's bit count is counted and
    // written as 0.
    void StyleIndex(const flaStyle* style, int bits)
    {
        int64_t index = style ? style->GetIndex() : 0;
        if (index < 0 || flaUnsignedBits(index) > bits) {
            dump.CountClamped();
            index = 0;
        }
        dump.WriteUBits(uint32_t(index), bits);
    }

    void Select(const flaPathStyle& style, int64_t sx, int64_t sy)
    {
        const bool newFill0 = style.GetFill0() != fill0;
        const bool newFill1 = style.GetFill1() != fill1;
        const bool newLine = style.GetLine() != line;
        const bool move = sx != x || sy != y;
        // Nothing is written when a path starts where the pen is with the same three styles, so
        // joined paths continue without a record.
        if (!newFill0 && !newFill1 && !newLine && !move)
            return;
        // Edge flag 0 and new-styles flag 0, then the line, fill1, fill0 and move flags, which
        // Read tests as 0x08, 0x04, 0x02 and 0x01.
        dump.WriteUBits(0, 1);
        dump.WriteUBits(0, 1);
        dump.WriteUBits(newLine, 1);
        dump.WriteUBits(newFill1, 1);
        dump.WriteUBits(newFill0, 1);
        dump.WriteUBits(move, 1);
        // The move carries the absolute pen position, not a delta from x, y, with its own 5-bit
        // count.
        if (move) {
            const int bits = flaEdgeBits({sx, sy});
            dump.WriteUBits(uint32_t(bits), 5);
            dump.WriteSBits(int32_t(sx), bits);
            dump.WriteSBits(int32_t(sy), bits);
        }
        if (newFill0)
            StyleIndex(style.GetFill0(), fillBits);
        if (newFill1)
            StyleIndex(style.GetFill1(), fillBits);
        if (newLine)
            StyleIndex(style.GetLine(), lineBits);
        // Remembered after writing, so the next Select compares against what this record set.
        fill0 = style.GetFill0();
        fill1 = style.GetFill1();
        line = style.GetLine();
        x = sx;
        y = sy;
    }

    // Edge flag 1 and straight flag 1, then the bit count less 2 in four bits; callers keep both
    // deltas within kFlaMaxEdgeDelta so it fits.
    void StraightRecord(int64_t dx, int64_t dy)
    {
        const int bits = flaEdgeBits({dx, dy});
        dump.WriteUBits(1, 1);
        dump.WriteUBits(1, 1);
        dump.WriteUBits(uint32_t(bits - 2), 4);
        // A general line carries both deltas; otherwise two bits, 0 then the vertical flag, and
        // the one nonzero delta, a zero dy picking the horizontal form.
        if (dx != 0 && dy != 0) {
            dump.WriteUBits(1, 1);
            dump.WriteSBits(int32_t(dx), bits);
            dump.WriteSBits(int32_t(dy), bits);
        } else if (dy == 0) {
            dump.WriteUBits(0, 2);
            dump.WriteSBits(int32_t(dx), bits);
        } else {
            dump.WriteUBits(1, 2);
            dump.WriteSBits(int32_t(dy), bits);
        }
        x += dx;
        y += dy;
    }

    // An edge longer than a record holds goes out in equal pieces that end
    // exactly where it does.
    void LineTo(int64_t tx, int64_t ty)
    {
        const int64_t dx = tx - x;
        const int64_t dy = ty - y;
        if (dx == 0 && dy == 0)
            return;
        const int64_t longest = std::max(std::llabs(dx), std::llabs(dy));
        // Piece ends are i/pieces of the whole, truncated, so error never accumulates: dx 200000,
        // dy -10 gives 4 pieces ending at x 50000, 100000, 150000, 200000 and y -2, -5, -7, -10.
        const int64_t pieces = (longest + kFlaMaxEdgeDelta - 1) / kFlaMaxEdgeDelta;
        int64_t doneX = 0;
        int64_t doneY = 0;
        for (int64_t i = 1; i <= pieces; ++i) {
            const int64_t toX = dx * i / pieces;
            const int64_t toY = dy * i / pieces;
            StraightRecord(toX - doneX, toY - doneY);
            doneX = toX;
            doneY = toY;
        }
    }

    // A curve whose deltas a record cannot hold is halved (de Casteljau)
    // until each half fits.
    void CurveTo(double cx, double cy, double ex, double ey, int depth)
    {
        // Control and end are rounded to twips on each call while halving works in doubles, so the
        // second half starts where the first half's rounded end left the pen.
        const int64_t icx = std::llround(cx);
        const int64_t icy = std::llround(cy);
        const int64_t iex = std::llround(ex);
        const int64_t iey = std::llround(ey);
        // Control delta from the pen, anchor delta from the control, as a curved edge record
        // stores them.
        const int64_t d[4] = {icx - x, icy - y, iex - icx, iey - icy};
        bool fits = true;
        for (int64_t v : d)
            fits = fits && std::llabs(v) <= kFlaMaxEdgeDelta;
        if (fits) {
            // A curve that collapses onto the pen writes nothing.
            if (d[0] == 0 && d[1] == 0 && d[2] == 0 && d[3] == 0)
                return;
            const int bits = flaEdgeBits({d[0], d[1], d[2], d[3]});
            // Edge flag 1, straight flag 0, the bit count less 2, then four signed deltas at one
            // shared width.
            dump.WriteUBits(1, 1);
            dump.WriteUBits(0, 1);
            dump.WriteUBits(uint32_t(bits - 2), 4);
            for (int64_t v : d)
                dump.WriteSBits(int32_t(v), bits);
            x = iex;
            y = iey;
            return;
        }
        // Past the guard the rest of the curve becomes straight pieces to its end.
        if (depth >= kFlaMaxCurveSplits) {
            LineTo(iex, iey);
            return;
        }
        // m is the curve at t = 1/2; the first half starts at the pen and the second at the pen
        // the first half left.
        const double sx = double(x);
        const double sy = double(y);
        const double ax = (sx + cx) / 2;
        const double ay = (sy + cy) / 2;
        const double bx = (cx + ex) / 2;
        const double by = (cy + ey) / 2;
        const double mx = (ax + bx) / 2;
        const double my = (ay + by) / 2;
        CurveTo(ax, ay, mx, my, depth + 1);
        CurveTo(bx, by, ex, ey, depth + 1);
    }
};

} // namespace

void flaShapeGroup::WriteStyleArrays(flaDump& dump)
{
    // A four-bit count of index bits describes fifteen bits at most.
    constexpr size_t kMaxStyles = 32767;
    // Writes a count and the styles in list order, once for fills and once for lines, and keeps
    // the index bit counts for WritePaths and a nested group's reset record.
    auto writeArray = [&dump](const std::vector<flaStyle*>& list) -> int {
        size_t count = list.size();
        // Styles past kMaxStyles are not written, and the drop is counted.
        if (count > kMaxStyles) {
            dump.CountClamped();
            count = kMaxStyles;
        }
        // Below 255 one byte; from 255 on, 0xFF and a 16-bit count, the form readCount in
        // ReadStyleArrays decodes.
        if (count < 255) {
            dump.WriteU8(uint8_t(count));
        } else {
            dump.WriteU8(0xFF);
            dump.WriteU16(uint16_t(count));
        }
        for (size_t i = 0; i < count; ++i)
            list[i]->Write(dump);
        return flaDump::BitsNeeded(int32_t(count));
    };
    m_fillBits = writeArray(m_fillStyles);
    m_lineBits = writeArray(m_lineStyles);
}

void flaShapeGroup::WritePaths(flaDump& dump)
{
    // One pen for the whole group, so consecutive paths that join need no style-change record.
    flaPathPen pen{dump, m_fillBits, m_lineBits};
    for (size_t i = 0; i < m_paths.size(); ++i) {
        const flaPathStyle& style = *m_pathStyles[i];
        const std::vector<flaPoint>& points = m_paths[i]->GetPoints();
        // A path with the same style on both fill sides and no line is skipped, as is one with no
        // points.
        if ((style.GetFill0() == style.GetFill1() && !style.GetLine()) || points.empty())
            continue;
        int64_t sx;
        int64_t sy;
        // The first point is only a move target; Select writes the move and the style changes.
        pen.Point(points[0], sx, sy);
        pen.Select(style, sx, sy);
        if (style.GetKind() == flaPathStyle::kPolyline) {
            for (size_t k = 1; k < points.size(); ++k) {
                int64_t px;
                int64_t py;
                pen.Point(points[k], px, py);
                pen.LineTo(px, py);
            }
            continue;
        }
        // Quadratic points come in threes, start, control and end, the start repeating the
        // previous end as Read lays them out; the pen stands in for the start, and fewer than
        // three points left over are ignored.
        for (size_t k = 0; k + 2 < points.size(); k += 3) {
            int64_t cx;
            int64_t cy;
            int64_t ex;
            int64_t ey;
            pen.Point(points[k + 2], ex, ey);
            // A control equal to its start is written as a straight edge.
            if (points[k + 1] == points[k]) {
                pen.LineTo(ex, ey);
                continue;
            }
            pen.Point(points[k + 1], cx, cy);
            pen.CurveTo(double(cx), double(cy), double(ex), double(ey), 0);
        }
    }
}

void flaShapeGroup::WriteNested(flaDump& dump)
{
    // Only called for a group with a parent.
    flaShapeGroup& parent = *m_parent;
    // A style-change record with the new-styles, line, fill1, fill0 and move flags set, moving to
    // 0,0 in 2-bit fields and selecting index 0 for all three styles at the widths still in force.
    dump.WriteUBits(0x1F, 6);
    dump.WriteUBits(2, 5);
    dump.WriteUBits(0, 2);
    dump.WriteUBits(0, 2);
    dump.WriteUBits(0, parent.m_fillBits);
    dump.WriteUBits(0, parent.m_fillBits);
    dump.WriteUBits(0, parent.m_lineBits);
    WriteStyleArrays(dump);
    // Each reset record uses the parent's widths, so copying the nested widths there makes them
    // the widths in force for the next nested group's record.
    parent.m_fillBits = m_fillBits;
    parent.m_lineBits = m_lineBits;
    dump.WriteUBits(uint32_t(m_fillBits), 4);
    dump.WriteUBits(uint32_t(m_lineBits), 4);
    // WritePaths starts a fresh pen at 0,0 with nothing selected, the state this reset record
    // leaves.
    WritePaths(dump);
}

void flaShapeGroup::Write(flaDump& dump, bool topGroup)
{
    // A nested group without a parent writes nothing.
    if (!topGroup) {
        if (m_parent)
            WriteNested(dump);
        return;
    }
    // The header word and a zero 32-bit length, patched at the end once the body's size is known.
    m_tagPosition = dump.GetPosition();
    dump.WriteU16(0x083F);
    dump.WriteU32(0);
    dump.WriteU16(GetCharacterId());

    int32_t rect[4] = {0, 0, 0, 0};
    // An empty box, with no point ever added, writes an all-zero rect.
    if (m_bounds.xmin <= m_bounds.xmax && m_bounds.ymin <= m_bounds.ymax) {
        const double w = dump.GetWidth();
        // Half the widest line, in twips, pads each side: a widest line of 0.01 at frame width 550
        // gives 55 twips.
        const double margin = GetMaxLineWidth() * 0.5 * w * 20.0;
        // Rounds half away from zero by the sign of the unscaled bound, then clamps.
        auto round = [&](double bound, double scaled) {
            return flaClampTerm(bound >= 0 ? scaled + 0.5 : scaled - 0.5, kFlaMaxTerm31, dump);
        };
        rect[0] = round(m_bounds.xmin, m_bounds.xmin * w * 20.0 - margin);
        rect[1] = round(m_bounds.xmax, m_bounds.xmax * w * 20.0 + margin);
        rect[2] = round(m_bounds.ymin, m_bounds.ymin * w * 20.0 - margin);
        rect[3] = round(m_bounds.ymax, m_bounds.ymax * w * 20.0 + margin);
    }
    const int rectBits = flaSignedBits(rect, 4);
    dump.WriteUBits(uint32_t(rectBits), 5);
    for (int32_t v : rect)
        dump.WriteSBits(v, rectBits);

    WriteStyleArrays(dump);
    dump.WriteUBits(uint32_t(m_fillBits), 4);
    dump.WriteUBits(uint32_t(m_lineBits), 4);
    WritePaths(dump);
    // Nested groups follow the top group's paths in the order they were added.
    for (flaShapeGroup* group : m_groups)
        group->WriteNested(dump);
    // Six zero bits are the end record (edge flag 0 and all five flags 0) that Read stops on;
    // Align pads to a byte.
    dump.WriteUBits(0, 6);
    dump.Align();
    // The length leaves out the six header bytes: a tag at 100 ending at 180 patches 74.
    dump.PatchAt(m_tagPosition + 2, dump.GetPosition() - 6 - m_tagPosition, 32, 32, false);
}

// ---- Reading ------------------------------------------------------------

bool flaShapeGroup::ReadStyleArrays(flaReader& reader, bool withAlpha, flaShapeGroup& into)
{
    auto readCount = [&reader]() -> int {
        int count = reader.ReadU8();
        if (count == 0xFF)
            count = reader.ReadU16();
        return count;
    };
    const int fills = readCount();
    // Styles are numbered from 1 in file order and appended without deduplication, so record
    // indexes find them through flaFindStyleByIndex.
    for (int i = 1; i <= fills; ++i) {
        flaStyle* style = flaStyle::ReadFill(reader, withAlpha, i);
        if (!style)
            return false;
        into.AddStyle(style, true);
    }
    const int lines = readCount();
    for (int i = 1; i <= lines; ++i) {
        flaStyle* style = flaStyle::ReadLine(reader, withAlpha, i);
        if (!style)
            return false;
        into.AddStyle(style, true);
    }
    // A null style or an overrun fails the whole read.
    return !reader.Overrun();
}

namespace {

// The path being read and where the pen is, in twips.
struct flaPathReading {
    // The group new paths go to, switched at each new-styles record.
    flaShapeGroup* group = nullptr;
    std::unique_ptr<flaPath> path;
    std::unique_ptr<flaPathStyle> style;
    int64_t x = 0;
    int64_t y = 0;
    flaStyle* fill0 = nullptr;
    flaStyle* fill1 = nullptr;
    flaStyle* line = nullptr;
    // Twips per frame width; coordinates are stored divided by it, the inverse of flaToTwips.
    double unit = 20.0;

    // A style selected under the group before a new-styles record belongs
    // to that group; the group that receives the path gets its own copy.
    flaStyle* Adopt(flaStyle* s)
    {
        if (!s)
            return nullptr;
        const auto& list = s->GetKind() == flaStyle::kLine ? group->GetLineStyles() : group->GetFillStyles();
        if (flaOwns(list, s))
            return s;
        // The copy gets index -1 so AddStyle numbers it; when an equal style already sits in the
        // group, AddStyle does not take the copy, unique_ptr frees it and the equal style is used.
        auto copy = std::make_unique<flaStyle>(*s);
        copy->SetIndex(-1);
        const int index = group->AddStyle(copy.get(), false);
        if (flaOwns(list, copy.get()))
            return copy.release();
        return flaFindStyleByIndex(list, index);
    }

    void Close()
    {
        // A path with fewer than two points, such as the one-point path Restart opens before a
        // move, is dropped.
        if (path && path->GetPointCount() >= 2) {
            style->SetFill0(Adopt(style->GetFill0()));
            style->SetFill1(Adopt(style->GetFill1()));
            style->SetLine(Adopt(style->GetLine()));
            group->AddPath(path.release(), style.release());
        }
        path.reset();
        style.reset();
    }

    void Restart(int kind)
    {
        // Opens the new path at the pen with the styles now selected; the pen point becomes its
        // first point.
        Close();
        path = std::make_unique<flaPath>();
        style = std::make_unique<flaPathStyle>();
        style->SetKind(kind);
        style->SetFill0(fill0);
        style->SetFill1(fill1);
        style->SetLine(line);
        Append();
    }

    // At frame width 550 the unit is 11000, so 1100 twips are stored as 0.1.
    void Append() { path->AddPoint(float(double(x) / unit), float(double(y) / unit)); }
};

} // namespace

bool flaShapeGroup::Read(flaReader& reader, bool withAlpha)
{
    int32_t rect[4];
    // The rect is read only to move past it; the group's bounds come from its paths.
    reader.ReadRect(rect);
    if (!ReadStyleArrays(reader, withAlpha, *this))
        return false;
    // Discards any half-read byte so the bit counts start on a fresh byte.
    reader.DropBits();
    int fillBits = int(reader.ReadUBits(4));
    int lineBits = int(reader.ReadUBits(4));

    // Names the group whose style lists the index fields refer to; it is cleared on every return.
    m_currentGroup = this;
    flaPathReading r;
    r.group = this;
    r.unit = reader.GetWidth() > 0 ? reader.GetWidth() * 20.0 : 20.0;
    // A one-point path at 0,0 starts, so edges before any move begin at the origin.
    r.Restart(flaPathStyle::kPolyline);
    while (!reader.Overrun()) {
        if (reader.ReadUBits(1) == 0) {
            const uint32_t flags = reader.ReadUBits(5);
            if (reader.Overrun())
                break;
            // The end record closes the pending path and is the only way to succeed.
            if (flags == 0) {
                r.Close();
                m_currentGroup = nullptr;
                return true;
            }
            if (flags & 0x01) {
                // The move is absolute: a 5-bit count, then x and y.
                const int bits = int(reader.ReadUBits(5));
                r.x = reader.ReadSBits(bits);
                r.y = reader.ReadSBits(bits);
            }
            // Indexes look in the lists of the group active before this record's new styles; an
            // index not found selects null.
            const flaShapeGroup& styles = *m_currentGroup;
            if (flags & 0x02)
                r.fill0 = flaFindStyleByIndex(styles.m_fillStyles, int(reader.ReadUBits(fillBits)));
            if (flags & 0x04)
                r.fill1 = flaFindStyleByIndex(styles.m_fillStyles, int(reader.ReadUBits(fillBits)));
            if (flags & 0x08)
                r.line = flaFindStyleByIndex(styles.m_lineStyles, int(reader.ReadUBits(lineBits)));
            // Any move or style change ends the current path and starts one at the new pen.
            if (flags & 0x0F)
                r.Restart(flaPathStyle::kPolyline);
            if (flags & 0x10) {
                // Each new-styles record adds another nested group to this group; AddGroup gives
                // null only when Read runs on a nested group.
                flaShapeGroup* group = AddGroup();
                if (!group || !ReadStyleArrays(reader, withAlpha, *group))
                    break;
                reader.DropBits();
                fillBits = int(reader.ReadUBits(4));
                lineBits = int(reader.ReadUBits(4));
                // Closing here keeps the pending path under the old group; Restart then opens one
                // under the new group, and Adopt copies any old-group styles still selected.
                r.Close();
                m_currentGroup = group;
                r.group = group;
                r.Restart(flaPathStyle::kPolyline);
            }
            continue;
        }
        const bool straight = reader.ReadUBits(1) != 0;
        // Four bits hold the field width less 2.
        const int bits = int(reader.ReadUBits(4)) + 2;
        if (straight) {
            int64_t dx = 0;
            int64_t dy = 0;
            // The general flag carries both deltas; otherwise the vertical flag chooses dy alone
            // or dx alone.
            if (reader.ReadUBits(1)) {
                dx = reader.ReadSBits(bits);
                dy = reader.ReadSBits(bits);
            } else if (reader.ReadUBits(1)) {
                dy = reader.ReadSBits(bits);
            } else {
                dx = reader.ReadSBits(bits);
            }
            // An edge cut short by the tag's end fails the read; the unfinished path is freed with
            // r.
            if (reader.Overrun())
                break;
            // A straight edge after curves starts a new polyline at the pen, unless the path is
            // still its single start point, which is relabelled instead.
            if (r.style->GetKind() != flaPathStyle::kPolyline) {
                if (r.path->GetPointCount() > 1)
                    r.Restart(flaPathStyle::kPolyline);
                r.style->SetKind(flaPathStyle::kPolyline);
            }
            r.x += dx;
            r.y += dy;
            r.Append();
            continue;
        }
        // Control delta from the pen, anchor delta from the control.
        const int64_t cdx = reader.ReadSBits(bits);
        const int64_t cdy = reader.ReadSBits(bits);
        const int64_t adx = reader.ReadSBits(bits);
        const int64_t ady = reader.ReadSBits(bits);
        if (reader.Overrun())
            break;
        if (r.style->GetKind() != flaPathStyle::kQuadratic) {
            if (r.path->GetPointCount() > 1)
                r.Restart(flaPathStyle::kQuadratic);
            r.style->SetKind(flaPathStyle::kQuadratic);
        }
        // Repeats the start before every curve but the first, so each curve is a start, control,
        // end triple as WritePaths expects: two curves store P0 C1 A1 A1 C2 A2.
        if (r.path->GetPointCount() != 1)
            r.Append();
        r.x += cdx;
        r.y += cdy;
        r.Append();
        r.x += adx;
        r.y += ady;
        r.Append();
    }
    // An overrun ends the loop: paths closed earlier stay in their groups, and false tells the
    // caller to drop the shape.
    m_currentGroup = nullptr;
    return false;
}
