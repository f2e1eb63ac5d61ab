#include "Tracing/GR_Bitmap2Vector.h"

#include "Bitmap/BM_PixelMap.h"
#include "Color/CColorList.h"
#include "Vector/GR_StrokeData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Directions west, south, east, north; south is the direction of growing
// row numbers.
constexpr int kTraceDx[4] = {-1, 0, 1, 0};
constexpr int kTraceDy[4] = {0, 1, 0, -1};
constexpr unsigned kTraceVisitedBit[4] = {4, 2, 1, 8};
// Where the crack leaving a pixel in a direction is recorded.
constexpr int kTraceMarkDx[4] = {-1, 0, 0, 0};
constexpr int kTraceMarkDy[4] = {0, 0, 0, -1};
constexpr unsigned kTraceMarkValue[4] = {1, 2, 1, 2};
constexpr int kTraceSouth = 1;

int TraceDirectionBetween(int32_t ax, int32_t ay, int32_t bx, int32_t by)
{
    for (int d = 0; d < 4; ++d)
        if (ax + kTraceDx[d] == bx && ay + kTraceDy[d] == by)
            return d;
    return 0;
}

double TraceSnap(double v)
{
    return std::floor(v * 1024.0 + 0.5) / 1024.0;
}

// How many rows and columns the buffer of a map really holds.
void TraceUsableSize(const BM_Bitmap& map, int32_t& width, int32_t& height)
{
    width = height = 0;
    const size_t rowBytes = map.GetRowBytes();
    if (map.GetPixels() == nullptr || rowBytes == 0)
        return;
    const uint64_t columns = uint64_t(rowBytes) * 8 / map.BitsPerPixel();
    const uint64_t rows = map.GetBufferSize() / rowBytes;
    width = int32_t(std::min<uint64_t>({map.GetWidth(), columns, uint64_t(INT32_MAX)}));
    height = int32_t(std::min<uint64_t>({map.GetHeight(), rows, uint64_t(INT32_MAX)}));
}

} // namespace

template <class Pixel>
GR_Bitmap2Vector<Pixel>::GR_Bitmap2Vector(Map* source, MarkMap* marks, const int32_t region[4])
    : source_(source), ownsMarkMap_(0), markMap_(marks), hasRegion_(1),
      region_{region[0], region[1], region[2], region[3]}
{
}

template <class Pixel>
GR_Bitmap2Vector<Pixel>::GR_Bitmap2Vector(Map* source)
    : source_(source), ownsMarkMap_(1),
      // Sized to what the source's buffer holds when the run starts.
      markMap_(new MarkMap()), hasRegion_(0),
      region_{0, 0, 0, 0}
{
}

template <class Pixel>
GR_Bitmap2Vector<Pixel>::~GR_Bitmap2Vector()
{
    if (ownsMarkMap_)
        delete markMap_;
    markMap_ = nullptr;
}

template <class Pixel>
typename GR_Bitmap2Vector<Pixel>::Rect GR_Bitmap2Vector<Pixel>::GetScanRect()
{
    if (!hasRegion_)
        return Rect{0, 0, width_ - 1, height_ - 1};
    Rect r;
    r.left = region_[0] > 2 ? region_[0] - 2 : 0;
    r.top = region_[1] > 2 ? region_[1] - 2 : 0;
    r.right = int32_t(std::min<int64_t>(int64_t(width_) - 1, int64_t(region_[2]) + 2));
    r.bottom = int32_t(std::min<int64_t>(int64_t(height_) - 1, int64_t(region_[3]) + 2));
    return r;
}

template <class Pixel>
bool GR_Bitmap2Vector<Pixel>::PrepareMarkMap(const Rect& r)
{
    if (markMap_ == nullptr) {
        markMap_ = new MarkMap();
        ownsMarkMap_ = 1;
    }
    // The source's size, or less when its buffer holds less: a map that
    // claims more than it has gets no mark map of the claimed size.
    const uint32_t w = uint32_t(width_);
    const uint32_t h = uint32_t(height_);
    const bool fits = markMap_->GetPixels() != nullptr && markMap_->GetRowBytes() >= (uint64_t(w) * 2 + 7) / 8 &&
                      markMap_->GetBufferSize() >= uint64_t(markMap_->GetRowBytes()) * h;
    if (markMap_->GetWidth() != w || markMap_->GetHeight() != h || !fits)
        return markMap_->Allocate(w, h) && markMap_->GetPixels() != nullptr;
    // Only as far down as the walks can reach.
    const uint64_t row = uint64_t(std::min<int64_t>(int64_t(r.bottom) + 1, int64_t(h) - 1));
    const uint64_t end = row * markMap_->GetRowBytes() + uint64_t(r.right) * 2 / 8;
    std::memset(markMap_->GetPixels(), 0, size_t(std::min<uint64_t>(end, markMap_->GetBufferSize())));
    return true;
}

template <class Pixel>
void GR_Bitmap2Vector<Pixel>::ClearFrame(const Rect& r)
{
    auto clear = [&](int32_t x, int32_t y) {
        if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom)
            SetPixel(x, y);
    };
    for (int32_t x = r.left; x <= r.right; ++x) {
        clear(x, r.top);
        clear(x, r.top + 1);
        clear(x, r.bottom);
        clear(x, r.bottom - 1);
    }
    for (int32_t y = r.top; y <= r.bottom; ++y) {
        clear(r.left, y);
        clear(r.left + 1, y);
        clear(r.right, y);
        clear(r.right - 1, y);
    }
}

template <class Pixel>
void GR_Bitmap2Vector<Pixel>::Vectorize(std::vector<GR_StrokeData*>& out, const CColorList& colors)
{
    if (hasRegion_)
        for (int32_t& v : region_)
            v = std::max(v, 0);
    if (source_ == nullptr)
        return;
    TraceUsableSize(*source_, width_, height_);
    if (width_ <= 0 || height_ <= 0)
        return;
    const Rect r = GetScanRect();
    // A region wholly outside the bitmap leaves nothing to trace.
    if (r.left > r.right || r.top > r.bottom)
        return;
    if constexpr (Pixel::kBitsPerPixel == 1)
        StartCrackRecord(r);
    else if (!PrepareMarkMap(r))
        return;
    ClearFrame(r);
    ScanForBoundaries(r, out, colors);
    if constexpr (Pixel::kBitsPerPixel == 1) {
        rowHead_ = {};
        cracks_ = {};
        rowBits_ = {};
    }
    walkPoints_ = {};
}

template <class Pixel>
void GR_Bitmap2Vector<Pixel>::StartCrackRecord(const Rect& r)
{
    scanRect_ = r;
    scanRow_ = r.top;
    rowBitsDirty_ = false;
    rowHead_.assign(size_t(r.bottom - r.top) + 1, -1);
    cracks_.clear();
    freeCrack_ = -1;
    rowBits_.assign(size_t(r.right >> 6) + 1, 0);
    // Every crack inside the rectangle, both ways.
    maxWalk_ = 4 * (int64_t(r.right - r.left) + 2) * (int64_t(r.bottom - r.top) + 2);
}

template <class Pixel>
void GR_Bitmap2Vector<Pixel>::LoadCrackRow(int32_t y)
{
    if (rowBitsDirty_)
        std::fill(rowBits_.begin(), rowBits_.end(), 0);
    rowBitsDirty_ = false;
    scanRow_ = y;
    int32_t& head = rowHead_[size_t(y - scanRect_.top)];
    int32_t last = -1;
    for (int32_t k = head; k >= 0; k = cracks_[size_t(k)].next) {
        const int32_t x = cracks_[size_t(k)].column;
        rowBits_[size_t(x >> 6)] |= uint64_t(1) << (x & 63);
        rowBitsDirty_ = true;
        last = k;
    }
    // The row's entries are free for the rows below.
    if (last >= 0) {
        cracks_[size_t(last)].next = freeCrack_;
        freeCrack_ = head;
        head = -1;
    }
}

template <class Pixel>
void GR_Bitmap2Vector<Pixel>::RecordCrackBelow(int32_t x, int32_t y)
{
    // Rows already scanned are never asked about again.
    if (y < scanRow_ || y > scanRect_.bottom || x < scanRect_.left || x > scanRect_.right)
        return;
    if (y == scanRow_) {
        rowBits_[size_t(x >> 6)] |= uint64_t(1) << (x & 63);
        rowBitsDirty_ = true;
        return;
    }
    int32_t& head = rowHead_[size_t(y - scanRect_.top)];
    int32_t k = freeCrack_;
    if (k >= 0) {
        freeCrack_ = cracks_[size_t(k)].next;
        cracks_[size_t(k)] = CrackNode{x, head};
    } else {
        k = int32_t(cracks_.size());
        cracks_.push_back(CrackNode{x, head});
    }
    head = k;
}

template <class Pixel>
bool GR_Bitmap2Vector<Pixel>::IsCrackBelowRecorded(int32_t x) const
{
    return (rowBits_[size_t(x >> 6)] >> (x & 63)) & 1u;
}

template <class Pixel>
void GR_Bitmap2Vector<Pixel>::ScanForBoundaries(const Rect& r, std::vector<GR_StrokeData*>& out,
                                                const CColorList& colors)
{
    const size_t rowBytes = source_->GetRowBytes();
    for (int32_t y = r.top; y < r.bottom; ++y) {
        // Walks read the source and never write it: the two rows can be
        // compared ahead of the walks that start on them.
        const uint8_t* row = source_->GetPixels() + size_t(y) * rowBytes;
        const uint8_t* below = row + rowBytes;
        if constexpr (Pixel::kBitsPerPixel == 8) {
            int32_t x = r.left;
            while (x < r.right) {
                if (row[x] != below[x] && !(GetEdgeMarks(x, y) & 2))
                    TraceBoundary(x, y, kTraceSouth, out, colors);
                ++x;
                // Skip empty runs of this row a word at a time; only cracks
                // below set pixels need looking at.
                uint32_t word;
                while (x + 3 <= r.right && (std::memcpy(&word, row + x, 4), word == 0))
                    x += 4;
            }
        } else {
            // The crack below a pixel is looked at when its row's byte has a
            // set pixel (empty bytes are skipped whole) or the byte is the
            // first of the scan, and the two pixels differ: the bytes where
            // the rows agree hold no crack and are passed over eight at a
            // time.
            if (r.left >= r.right)
                continue;
            LoadCrackRow(y);
            const int32_t firstByte = r.left >> 3;
            const int32_t lastByte = (r.right - 1) >> 3;
            int32_t i = firstByte;
            while (i <= lastByte) {
                if (i + 8 <= lastByte + 1) {
                    uint64_t a, b;
                    std::memcpy(&a, row + i, 8);
                    std::memcpy(&b, below + i, 8);
                    if (a == b) {
                        i += 8;
                        continue;
                    }
                }
                const int32_t end = std::min(i + 8, lastByte + 1);
                for (; i < end; ++i) {
                    unsigned diff = unsigned(row[i] ^ below[i]);
                    if (diff == 0 || (row[i] == 0 && i != firstByte))
                        continue;
                    const int32_t x0 = i << 3;
                    if (x0 < r.left)
                        diff &= 0xFFu >> (r.left - x0);
                    if (x0 + 7 >= r.right)
                        diff &= 0xFFu << (x0 + 8 - r.right);
                    while (diff != 0) {
                        // Leftmost pixel first: bit 7 is the byte's first pixel.
                        const int bit = 31 - __builtin_clz(diff);
                        diff &= ~(1u << bit);
                        const int32_t x = x0 + 7 - bit;
                        if (!IsCrackBelowRecorded(x))
                            TraceBoundary(x, y, kTraceSouth, out, colors);
                    }
                }
            }
        }
    }
}

template <class Pixel>
void GR_Bitmap2Vector<Pixel>::TraceBoundary(int32_t x, int32_t y, int dir, std::vector<GR_StrokeData*>& out,
                                            const CColorList& colors)
{
    if constexpr (Pixel::kBitsPerPixel == 1)
        RecordCrackBelow(x, y);
    else
        MarkEdge(x, y, dir);
    const int32_t nx = x + kTraceDx[dir];
    const int32_t ny = y + kTraceDy[dir];
    // The one-bit walk is taken twice: once to record its cracks and count
    // them, once to write its points straight into the stroke, which is
    // then allocated at its size. A grey walk ends on its own marks and is
    // taken once, into a buffer kept from walk to walk.
    std::vector<UT_Point2f>& emitted = walkPoints_;
    emitted.clear();
    size_t count = 0;
    if constexpr (Pixel::kBitsPerPixel == 1)
        count = WalkOneBit(nx, ny, x, y, true, nullptr, 0);
    else {
        FollowBoundary(nx, ny, x, y, emitted);
        count = emitted.size();
    }
    if (count == 0)
        return;
    const size_t pointCount = count + 1;
    if constexpr (Pixel::kBitsPerPixel == 1) {
        if (pointCount > GR_StrokeData::kMaxStoredPoints) {
            emitted.resize(pointCount);
            WalkOneBit(nx, ny, x, y, false, emitted.data(), count);
        }
    } else {
        // First emitted point, then the others newest first, then the
        // first again.
        emitted.push_back(emitted[0]);
        std::reverse(emitted.begin() + 1, emitted.end() - 1);
    }

    GR_StrokeData model;
    model.lineStyle = GR_LineStyle(0, 0, 1.0);
    if (const int c = GetPixelClass(x, y))
        model.leftColor = colors.GetColorAt(uint32_t(c));
    if (const int c = GetPixelClass(nx, ny))
        model.rightColor = colors.GetColorAt(uint32_t(c));
    // Anchors are 16 bits wide: a longer outline becomes a chain of strokes
    // that share their end points.
    const size_t maxPoints = GR_StrokeData::kMaxStoredPoints;
    if (Pixel::kBitsPerPixel == 1 && pointCount <= maxPoints) {
        auto* stroke = new GR_StrokeData(model);
        stroke->path.points.resize(pointCount);
        WalkOneBit(nx, ny, x, y, false, stroke->path.points.data(), count);
        stroke->path.anchors.resize(pointCount);
        for (size_t i = 0; i < pointCount; ++i)
            stroke->path.anchors[i] = uint16_t(i);
        out.push_back(stroke);
        return;
    }
    for (size_t start = 0; start + 1 < pointCount;) {
        const size_t end = std::min(start + maxPoints - 1, pointCount - 1);
        auto* stroke = new GR_StrokeData(model);
        stroke->path.points.assign(emitted.begin() + ptrdiff_t(start), emitted.begin() + ptrdiff_t(end) + 1);
        stroke->path.anchors.resize(end - start + 1);
        for (size_t i = 0; i < stroke->path.anchors.size(); ++i)
            stroke->path.anchors[i] = uint16_t(i);
        out.push_back(stroke);
        start = end;
    }
}

template <class Pixel>
typename GR_Bitmap2Vector<Pixel>::Step GR_Bitmap2Vector<Pixel>::NextStep(int32_t ax, int32_t ay, int32_t bx,
                                                                         int32_t by, int d, int ca, int cb) const
{
    Step next{Turn::End, ax + kTraceDx[d], ay + kTraceDy[d], bx + kTraceDx[d], by + kTraceDy[d]};
    const int classA = GetPixelClass(next.nax, next.nay);
    const int classB = GetPixelClass(next.nbx, next.nby);
    bool towardB = classB == ca;
    bool towardA = classA == cb;
    if (towardA && towardB) {
        // Pixels meeting only at a corner: set ones share one outline,
        // empty ones get an outline each.
        if (ca == 0)
            towardB = false;
        else
            towardA = false;
    }
    if (classA == ca && classB == cb)
        next.turn = Turn::Straight;
    else if (towardB)
        next.turn = Turn::TowardB;
    else if (towardA)
        next.turn = Turn::TowardA;
    return next;
}

template <class Pixel>
size_t GR_Bitmap2Vector<Pixel>::WalkOneBit(int32_t ax, int32_t ay, int32_t bx, int32_t by, bool record,
                                           UT_Point2f* placed, size_t count)
{
    const int ca = GetPixelClass(ax, ay);
    const int cb = GetPixelClass(bx, by);
    int d = (TraceDirectionBetween(ax, ay, bx, by) + 3) % 4;
    // The crack the walk started from, where it ends: two classes only, so
    // no walk meets another's cracks.
    const int32_t startAx = ax, startAy = ay, startBx = bx, startBy = by;
    size_t steps = 0;
    for (;;) {
        const Step next = NextStep(ax, ay, bx, by, d, ca, cb);
        if (next.turn == Turn::Straight) {
            ax = next.nax;
            ay = next.nay;
            bx = next.nbx;
            by = next.nby;
        } else if (next.turn == Turn::TowardB) {
            ax = next.nbx;
            ay = next.nby;
            d = (d + 1) % 4;
        } else if (next.turn == Turn::TowardA) {
            bx = next.nax;
            by = next.nay;
            d = (d + 3) % 4;
        } else {
            return steps;
        }
        if ((ax == startAx && ay == startAy && bx == startBx && by == startBy) || int64_t(steps) >= maxWalk_)
            return steps;
        if (placed) {
            // The first point first and last, the others newest first.
            const UT_Point2f p{float(TraceSnap((ax + bx) * 0.5)), float(TraceSnap((ay + by) * 0.5))};
            if (steps == 0)
                placed[0] = placed[count] = p;
            else
                placed[count - steps] = p;
        }
        ++steps;
        // A crack below a pixel: b south of a, or a south of b.
        if (record && bx == ax)
            RecordCrackBelow(ax, by == ay + 1 ? ay : by);
    }
}

template <class Pixel>
void GR_Bitmap2Vector<Pixel>::FollowBoundary(int32_t ax, int32_t ay, int32_t bx, int32_t by,
                                             std::vector<UT_Point2f>& points)
{
    const int ca = GetPixelClass(ax, ay);
    const int cb = GetPixelClass(bx, by);
    int d = (TraceDirectionBetween(ax, ay, bx, by) + 3) % 4;
    for (;;) {
        // The turn is chosen before looking at what is traced, so that a
        // walk that started next to a corner closes there instead of
        // running on into the neighbouring outline.
        const Step next = NextStep(ax, ay, bx, by, d, ca, cb);
        const unsigned back = kTraceVisitedBit[(d + 2) % 4];
        if (next.turn == Turn::Straight) {
            if (GetVisitedEdges(next.nax, next.nay) & kTraceVisitedBit[(d + 1) % 4])
                return;
            ax = next.nax;
            ay = next.nay;
            bx = next.nbx;
            by = next.nby;
        } else if (next.turn == Turn::TowardB) {
            if (GetVisitedEdges(next.nbx, next.nby) & back)
                return;
            ax = next.nbx;
            ay = next.nby;
            d = (d + 1) % 4;
        } else if (next.turn == Turn::TowardA) {
            if (GetVisitedEdges(next.nax, next.nay) & back)
                return;
            bx = next.nax;
            by = next.nay;
            d = (d + 3) % 4;
        } else {
            return;
        }
        points.push_back(UT_Point2f{float(TraceSnap((ax + bx) * 0.5)), float(TraceSnap((ay + by) * 0.5))});
        MarkEdge(ax, ay, (d + 1) % 4);
    }
}

template <class Pixel>
void GR_Bitmap2Vector<Pixel>::MarkEdge(int32_t x, int32_t y, int dir)
{
    const int64_t mx = int64_t(x) + kTraceMarkDx[dir];
    const int64_t my = int64_t(y) + kTraceMarkDy[dir];
    if (mx < 0 || my < 0 || mx >= int64_t(markMap_->GetWidth()) || my >= int64_t(markMap_->GetHeight()))
        return;
    uint8_t* byte = markMap_->GetPixels() + size_t(my) * markMap_->GetRowBytes() + size_t(mx >> 2);
    *byte = uint8_t(*byte | (kTraceMarkValue[dir] << (6 - 2 * (mx & 3))));
}

template <class Pixel>
unsigned GR_Bitmap2Vector<Pixel>::GetEdgeMarks(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || uint32_t(x) >= markMap_->GetWidth() || uint32_t(y) >= markMap_->GetHeight())
        return 0;
    const uint8_t byte = markMap_->GetPixels()[size_t(y) * markMap_->GetRowBytes() + size_t(x >> 2)];
    return (byte >> (6 - 2 * (x & 3))) & 3u;
}

template <class Pixel>
unsigned GR_Bitmap2Vector<Pixel>::GetVisitedEdges(int32_t x, int32_t y) const
{
    const unsigned here = GetEdgeMarks(x, y);
    unsigned mask = here & 3u; // east 1, south 2
    if (GetEdgeMarks(x - 1, y) & 1u)
        mask |= 4u;
    if (GetEdgeMarks(x, y - 1) & 2u)
        mask |= 8u;
    return mask;
}

template <class Pixel>
bool GR_Bitmap2Vector<Pixel>::InSource(int32_t x, int32_t y) const
{
    return x >= 0 && y >= 0 && x < width_ && y < height_;
}

template <class Pixel>
unsigned GR_Bitmap2Vector<Pixel>::GetStored(int32_t x, int32_t y) const
{
    if (!InSource(x, y))
        return 0;
    const uint8_t* row = source_->GetPixels() + size_t(y) * source_->GetRowBytes();
    if constexpr (Pixel::kBitsPerPixel == 8)
        return row[x];
    else
        return (row[x >> 3] >> (7 - (x & 7))) & 1u;
}

template <class Pixel>
int GR_Bitmap2Vector<Pixel>::GetPixelClass(int32_t x, int32_t y) const
{
    return GetStored(x, y) != 0 ? 1 : 0;
}

template <class Pixel>
void GR_Bitmap2Vector<Pixel>::SetPixel(int32_t x, int32_t y)
{
    if (!InSource(x, y))
        return;
    uint8_t* row = source_->GetPixels() + size_t(y) * source_->GetRowBytes();
    if constexpr (Pixel::kBitsPerPixel == 8)
        row[x] = 0;
    else
        row[x >> 3] = uint8_t(row[x >> 3] & ~(0x80u >> (x & 7)));
}

template class GR_Bitmap2Vector<BM_PixelGray8>;
template class GR_Bitmap2Vector<BM_Pixel1>;
