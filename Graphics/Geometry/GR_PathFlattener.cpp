/*
 * Turns a path into points by giving its segments one by one to a GR_BezierFlattener. In the
 * pulled form, Begin stores the path pointer, a segment cursor and a reused per-segment flattener,
 * and NextPoint then draws from that state, so Begin must come first. Flatten builds its own
 * flattener and does not touch that state.
 */
#include "Geometry/GR_PathFlattener.h"

GR_PathFlattener::GR_PathFlattener(double s, const double* thresholds) : scale(s)
{
    // The three values are read in the order flat, keep, split; a null pointer keeps the member
    // defaults.
    if (thresholds) {
        flatTolerance = thresholds[0];
        keepTolerance = thresholds[1];
        splitTolerance = thresholds[2];
    }
}

GR_PathFlattener::~GR_PathFlattener() = default;

void GR_PathFlattener::Begin(const GR_BezierPath2d& path)
{
    path_ = &path;
    // The flattener is made once; later Begin calls copy the current tolerances and scale into it,
    // so changes made after construction take effect.
    if (!segmentFlattener_) {
        const double thresholds[3] = {flatTolerance, keepTolerance, splitTolerance};
        segmentFlattener_ = std::make_unique<GR_BezierFlattener>(scale, thresholds);
    } else {
        segmentFlattener_->scale = scale;
        segmentFlattener_->flatTolerance = flatTolerance;
        segmentFlattener_->keepTolerance = keepTolerance;
        segmentFlattener_->splitTolerance = splitTolerance;
    }
    segmentIndex_ = 0;
    segmentCount_ = path.SegmentCount();
    if (segmentCount_ > 0) {
        LoadSegment();
        finished_ = 0;
    } else {
        finished_ = 1;
    }
}

void GR_PathFlattener::LoadSegment()
{
    segmentFlattener_->Flatten(path_->GetSegment(segmentIndex_));
}

bool GR_PathFlattener::NextPoint(GR_Point2d& out)
{
    if (finished_)
        return false;
    // This is a loop because a freshly loaded segment is also tested and may yield nothing before
    // the next one is tried.
    while (!segmentFlattener_->GetNextPoint(out)) {
        if (++segmentIndex_ >= segmentCount_) {
            finished_ = 1;
            return false;
        }
        LoadSegment();
    }
    return true;
}

int GR_PathFlattener::Flatten(const GR_BezierPath2d& path, std::vector<GR_Point2d>& out) const
{
    const size_t start = out.size();
    // A path with fewer than two anchors appends nothing.
    if (path.AnchorCount() < 2)
        return 0;
    const double thresholds[3] = {flatTolerance, keepTolerance, splitTolerance};
    const GR_BezierFlattener flattener(scale, thresholds);
    // Each segment's points run from its start to its end anchor; dropping
    // the end leaves every shared anchor once, and the last is added after.
    for (int i = 0; i < path.SegmentCount(); ++i) {
        flattener.AppendPoints(path.GetSegment(i), out);
        out.pop_back();
    }
    out.push_back(path.GetAnchorPoint(path.AnchorCount() - 1));
    return int(out.size() - start);
}
