#pragma once

#include "Geometry/UT_Point.h"

#include <cstdint>
#include <vector>

template <class T>
class BM_PixelMap;
struct BM_Pixel2;
class CColorList;
class GR_StrokeData;

// Traces a two-class raster (zero and non-zero pixels) into closed polygons
// along the pixel edges between the classes, one stroke per boundary, with
// the colour list's first colour on the side of the set pixels. The grey
// instance serves the brush (a region of its raster, a mark map kept by the
// tool); the one-bit instance serves bitmap import (the whole bitmap).
//
// The source may come from outside: whatever its size, buffer or the region,
// nothing outside the source's buffer is read or written. The source leaves
// a run with a two-pixel frame just inside the scanned rectangle cleared, so
// that every boundary closes inside it.
//
// The grey instance records the cracks its walks pass in the mark map (two
// bits a pixel): different non-zero bytes side by side start walks between
// pixels of one class, which end where they meet a crack walked before. The
// one-bit instance has two classes only, so each walk closes on the crack it
// started from; it keeps just the cracks below each row that its walks
// passed, row by row, for the scan, and needs no map of the whole bitmap (a
// mark map it is given stays as it was).
template <class Pixel>
class GR_Bitmap2Vector {
public:
    using Map = BM_PixelMap<Pixel>;
    using MarkMap = BM_PixelMap<BM_Pixel2>;

    // region: inclusive x0, y0, x1, y1; the scan reaches two pixels beyond.
    GR_Bitmap2Vector(Map* source, MarkMap* marks, const int32_t region[4]);
    // The whole bitmap, with a mark map of its own.
    explicit GR_Bitmap2Vector(Map* source);
    GR_Bitmap2Vector(const GR_Bitmap2Vector&) = delete;
    GR_Bitmap2Vector& operator=(const GR_Bitmap2Vector&) = delete;
    virtual ~GR_Bitmap2Vector();

    // Appends one new stroke per boundary; the caller owns them. An outline
    // longer than a stroke's 16-bit anchors can index is handed out as a
    // chain of joined strokes.
    void Vectorize(std::vector<GR_StrokeData*>& out, const CColorList& colors);

    const int32_t* Region() const { return region_; }

private:
    struct Rect {
        int32_t left, top, right, bottom;
    };

    Rect GetScanRect();
    bool PrepareMarkMap(const Rect& r);
    void ClearFrame(const Rect& r);
    void ScanForBoundaries(const Rect& r, std::vector<GR_StrokeData*>& out, const CColorList& colors);
    void TraceBoundary(int32_t x, int32_t y, int dir, std::vector<GR_StrokeData*>& out, const CColorList& colors);
    void FollowBoundary(int32_t ax, int32_t ay, int32_t bx, int32_t by, std::vector<UT_Point2f>& points);
    // The one-bit walk from the crack between a and b: answers the cracks
    // it passed; records those below a pixel when asked; with `placed`,
    // writes the stroke's count + 1 points (the first point first and last,
    // then the others newest first).
    size_t WalkOneBit(int32_t ax, int32_t ay, int32_t bx, int32_t by, bool record, UT_Point2f* placed,
                      size_t count);
    // Where a walk along the cracks goes from the crack between a (class
    // ca) and b (class cb), heading d: on straight, turning about a (b
    // moves to the pixel ahead of a) or about b, or nowhere. The pixels
    // ahead of a and b come with the answer.
    enum class Turn { Straight, TowardB, TowardA, End };
    struct Step {
        Turn turn;
        int32_t nax, nay, nbx, nby;
    };
    Step NextStep(int32_t ax, int32_t ay, int32_t bx, int32_t by, int d, int ca, int cb) const;
    void MarkEdge(int32_t x, int32_t y, int dir);
    // The one-bit instance's record of walked cracks below the pixels of
    // rows not yet scanned.
    void StartCrackRecord(const Rect& r);
    void LoadCrackRow(int32_t y);
    void RecordCrackBelow(int32_t x, int32_t y);
    bool IsCrackBelowRecorded(int32_t x) const;
    unsigned GetEdgeMarks(int32_t x, int32_t y) const;
    unsigned GetVisitedEdges(int32_t x, int32_t y) const;
    int GetPixelClass(int32_t x, int32_t y) const;
    unsigned GetStored(int32_t x, int32_t y) const;
    void SetPixel(int32_t x, int32_t y);
    bool InSource(int32_t x, int32_t y) const;

    Map* source_;
    int ownsMarkMap_;
    MarkMap* markMap_;
    int hasRegion_;
    int32_t region_[4];
    // The part of the source its buffer really holds.
    int32_t width_ = 0;
    int32_t height_ = 0;
    // The one-bit record: per row of the scan rectangle, a list of the
    // columns whose crack below was walked; the row being scanned as bits.
    Rect scanRect_{0, 0, -1, -1};
    int32_t scanRow_ = 0;
    bool rowBitsDirty_ = false;
    std::vector<int32_t> rowHead_;
    struct CrackNode {
        int32_t column;
        int32_t next;
    };
    // Entries of rows already scanned are taken again through freeCrack_.
    std::vector<CrackNode> cracks_;
    int32_t freeCrack_ = -1;
    std::vector<uint64_t> rowBits_;
    // Cracks a one-bit walk may pass at most, a guard against a walk that
    // would not close.
    int64_t maxWalk_ = 0;
    std::vector<UT_Point2f> walkPoints_;
};

struct BM_PixelGray8;
struct BM_Pixel1;
extern template class GR_Bitmap2Vector<BM_PixelGray8>;
extern template class GR_Bitmap2Vector<BM_Pixel1>;
