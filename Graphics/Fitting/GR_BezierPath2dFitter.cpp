/*
 * Fits cubic Bézier segments to a path. The input is flattened if it has curves and resampled at
 * steps of three tolerances, each sample gets a cumulative chord-length parameter, and corners are
 * taken where the chord-to-arc ratio around a sample dips and then recovers. Each run between
 * corners goes to FitRecursive, which fits one cubic with end tangents fixed by local quadratic
 * fits and splits at the worst sample while the error exceeds the tolerance. Each cubic's two
 * handle lengths come from a least-squares solve, refined by Newton steps on the sample
 * parameters. A run's spans share localParameters_, indexed from localBase_, and are emitted in
 * order as the output's segments.
 */
#include "Fitting/GR_BezierPath2dFitter.h"

#include "Fitting/GR_PathUtilities.h"
#include "Geometry/GR_Bezier2d.h"
#include "Geometry/GR_BezierPath2d.h"
#include "Geometry/GR_PathFlattener.h"

#include <algorithm>
#include <cmath>

namespace {

double FitterLength(const GR_Point2d& p)
{
    return std::sqrt(p.Dot(p));
}

GR_Point2d FitterNormalised(const GR_Point2d& p)
{
    const double len = FitterLength(p);
    // A zero vector is returned unchanged, so a tangent from a degenerate fit stays zero instead
    // of dividing by zero.
    return len == 0.0 ? p : (1.0 / len) * p;
}

GR_Bezier2d FitterLine(const GR_Point2d& a, const GR_Point2d& b)
{
    GR_Bezier2d line;
    line.degree = 1;
    line.points[0] = a;
    line.points[1] = b;
    line.Invalidate();
    return line;
}

GR_Bezier2d FitterQuadratic(const GR_Point2d& a, const GR_Point2d& b, const GR_Point2d& c)
{
    GR_Bezier2d q;
    q.degree = 2;
    q.points[0] = a;
    q.points[1] = b;
    q.points[2] = c;
    q.Invalidate();
    return q;
}

// A handle several times longer than the arc of the samples it spans cannot
// belong to a curve that follows them. Such solutions come from short spans
// around tiny loops, where the few inner samples leave the solve ill
// conditioned: the curve meets the samples at parameters pushed near its ends
// and spikes far out between them, while its error at the samples looks small.
constexpr double kMaxHandleToArc = 2.5;

// A point of a curve by de Casteljau's construction, the steps of
// GR_Bezier2d::Evaluate ((1 - t) a + t b at each level) written out for one
// degree, so that the loops over the samples keep it inline.
inline GR_Point2d FitterLerp(const GR_Point2d& a, const GR_Point2d& b, double s, double t)
{
    // s is passed in as 1 - t, so the callers compute it once per point rather than once per lerp.
    return GR_Point2d(s * a.x + t * b.x, s * a.y + t * b.y);
}

// Three levels of lerps reduce four control points to one; for t = 0.5 and points (0,0), (0,1),
// (1,1), (1,0) this gives (0.5, 0.75).
inline GR_Point2d FitterCubicAt(const GR_Point2d* p, double t)
{
    const double s = 1.0 - t;
    const GR_Point2d a0 = FitterLerp(p[0], p[1], s, t), a1 = FitterLerp(p[1], p[2], s, t),
                     a2 = FitterLerp(p[2], p[3], s, t);
    return FitterLerp(FitterLerp(a0, a1, s, t), FitterLerp(a1, a2, s, t), s, t);
}

inline GR_Point2d FitterQuadraticAt(const GR_Point2d* p, double t)
{
    const double s = 1.0 - t;
    return FitterLerp(FitterLerp(p[0], p[1], s, t), FitterLerp(p[1], p[2], s, t), s, t);
}

inline GR_Point2d FitterLineAt(const GR_Point2d* p, double t)
{
    return FitterLerp(p[0], p[1], 1.0 - t, t);
}

} // namespace

// The squared tolerance is compared with squared distances, so no root is taken per sample;
// cornerWindow_ is the arc length looked at on each side of a sample when testing for a corner.
// With tolerance 0.5 these are 0.25 and 1.5.
GR_BezierPath2dFitter::GR_BezierPath2dFitter(double tolerance, int reservedOption, int fitMethod,
                                             int parameterization, int detectCorners, int resampleInput,
                                             int smoothJoints, int maxIterations, double cornerAngle)
    : tolerance_(tolerance), reservedOption_(reservedOption), fitMethod_(fitMethod),
      parameterization_(parameterization), detectCorners_(detectCorners), resampleInput_(resampleInput),
      smoothJoints_(smoothJoints), maxIterations_(maxIterations), cornerAngle_(cornerAngle),
      toleranceSquared_(tolerance * tolerance), cornerWindow_(3.0 * tolerance)
{
}

GR_BezierPath2dFitter::~GR_BezierPath2dFitter() = default;

void GR_BezierPath2dFitter::Fit(const GR_BezierPath2d& input, GR_BezierPath2d& output, uint32_t tag)
{
    tag_ = tag;
    Sample(input);
    const int n = int(samples_.size());
    sampleCount_ = n;
    if (n < 2)
        return;
    // The input is read only by the sampling, and the output is written
    // over below: its buffers (often those of the input, held at the
    // input's size) are given back now, before the fit takes its own.
    output.Clear();
    output.points.shrink_to_fit();
    output.anchors.shrink_to_fit();
    // Three or fewer samples (minimumSpan_ is 3) leave no inner points to fit a cubic to, so the
    // output is one straight segment from the first sample to the last.
    if (n <= minimumSpan_) {
        const GR_Point2d first = samples_[0];
        const GR_Point2d last = samples_[n - 1];
        output.Clear();
        output.AddLine(first, last);
        return;
    }
    // parameters_ is sized to the samples before ChordLengthParameters fills it by index.
    parameters_.assign(size_t(n), 0.0);
    spans_.clear();
    ChordLengthParameters();
    corners_.clear();
    DetectCorners();
    // The spans' own parameters are kept for one run between corners at a
    // time.
    int longestRun = 0;
    // Runs are counted in sample steps; with corners {0, 7, 20} the runs are 7 and 13, so
    // localParameters_ gets 14 entries, one per sample of the longest run including both its
    // corners.
    for (size_t c = 0; c + 1 < corners_.size(); ++c)
        longestRun = std::max(longestRun, corners_[c + 1] - corners_[c]);
    localParameters_.assign(size_t(longestRun) + 1, 0.0);
    // The first run starts at sample 0, which FitCornerRun treats as already set up because c0
    // equals localBase_.
    localBase_ = 0;
    for (size_t c = 0; c + 1 < corners_.size(); ++c)
        FitCornerRun(corners_[c], corners_[c + 1]);
    EmitPath(output);
}

void GR_BezierPath2dFitter::Sample(const GR_BezierPath2d& input)
{
    samples_.clear();
    // With tolerance 0.5 the step is 1.5, so consecutive samples are at most 1.5 apart in x and in
    // y.
    const double step = 3.0 * tolerance_;
    // More points than anchors means the path holds control points of curves, so it is flattened
    // to a polyline first; a path of anchors only is already a polyline and is resampled directly.
    // An empty path leaves no samples.
    if (input.PointCount() != input.AnchorCount()) {
        GR_PathFlattener flattener(tolerance_);
        std::vector<GR_Point2d> flat;
        flattener.Flatten(input, flat);
        if (!flat.empty())
            GR_ResamplePolyline(step, flat, samples_);
    } else if (input.PointCount() > 0) {
        GR_ResamplePath(step, input, samples_);
    }
}

void GR_BezierPath2dFitter::ChordLengthParameters()
{
    parameters_[0] = 0.0;
    for (int i = 1; i < sampleCount_; ++i)
        parameters_[i] = parameters_[i - 1] + FitterLength(samples_[i] - samples_[i - 1]);
}

// Compares the straight distance with the arc length between the samples about cornerWindow_
// before and after i, clamped to the path ends. It is 1 on a straight stretch and falls at a turn:
// two straight arms of equal length meeting at angle θ give sin(θ/2).
double GR_BezierPath2dFitter::StraightnessRatio(int i) const
{
    const int n = sampleCount_;
    int j1 = n - 1;
    for (int j = i + 1; j < n; ++j) {
        if (parameters_[j] >= parameters_[i] + cornerWindow_) {
            j1 = j;
            break;
        }
    }
    int j0 = 0;
    for (int j = i - 1; j >= 0; --j) {
        if (parameters_[j] < parameters_[i] - cornerWindow_) {
            j0 = j;
            break;
        }
    }
    const double du = parameters_[j1] - parameters_[j0];
    // Coincident samples across the whole window read as 0, the sharpest possible turn.
    return du == 0.0 ? 0.0 : FitterLength(samples_[j1] - samples_[j0]) / du;
}

void GR_BezierPath2dFitter::DetectCorners()
{
    const int n = sampleCount_;
    // A turn sharper than cornerAngle_ degrees drops the ratio below low; high, 20 degrees wider,
    // is the level it must climb back over, so one noisy dip does not yield several corners. With
    // cornerAngle_ 90, low ≈ 0.707 and high ≈ 0.819.
    const double low = std::sin(cornerAngle_ / 2.0 * M_PI / 180.0);
    const double high = std::sin((cornerAngle_ + 20.0) / 2.0 * M_PI / 180.0);
    corners_.push_back(0);
    double minimum = 1.0;
    int candidate = 0;
    // Samples within minimumSpan_ of either end are never corners, and the skip after each corner
    // keeps every run between corners at least minimumSpan_ steps long.
    for (int i = minimumSpan_; i < n - minimumSpan_; ++i) {
        const double r = StraightnessRatio(i);
        // The sharpest point of the current dip is the corner candidate.
        if (r < minimum) {
            minimum = r;
            candidate = i;
        }
        if (r > high && minimum < low) {
            // A turn was passed and the line runs straight again.
            if (candidate != 0) {
                corners_.push_back(candidate);
                // The scan resumes at least minimumSpan_ samples past the corner, and the dip's
                // minimum restarts from the current ratio.
                i = std::max(candidate + minimumSpan_, i);
            }
            minimum = r;
        }
    }
    // corners_ always starts with 0 and ends with n - 1, so with no corner found the whole path is
    // one run.
    corners_.push_back(n - 1);
}

// Least-squares quadratic over samples first..last that passes exactly through samples_[anchor],
// used to read a tangent there; s returns the curve parameter of the anchor (0, 1, or its
// chord-length fraction of the span).
GR_Bezier2d GR_BezierPath2dFitter::FitLocalQuadratic(int first, int last, int anchor, double& s) const
{
    s = 0.0;
    const int m = last - first + 1;
    const double span = parameters_[last] - parameters_[first];
    // Two samples, or a span of zero length, give the straight line between the ends, with s left
    // at 0.
    if (m <= 2 || span <= 0.0)
        return FitterLine(samples_[first], samples_[last]);
    enum { kStart, kEnd, kMiddle } kind;
    const double ta = (parameters_[anchor] - parameters_[first]) / span;
    // An anchor at an end, or whose parameter equals an end's, is held as that end's control
    // point; any other is held inside the curve.
    if (anchor == first || ta == 0.0)
        kind = kStart;
    else if (anchor == last || ta == 1.0)
        kind = kEnd;
    else
        kind = kMiddle;
    const GR_Point2d p = samples_[anchor];
    double a11 = 0.0, a12 = 0.0, a22 = 0.0;
    GR_Point2d x1, x2;
    for (int k = first; k <= last; ++k) {
        // The ends get exactly 0 and 1 so rounding in the division cannot move them.
        const double t = k == first ? 0.0 : k == last ? 1.0 : (parameters_[k] - parameters_[first]) / span;
        const double b[3] = {(1.0 - t) * (1.0 - t), 2.0 * (1.0 - t) * t, t * t};
        // The basis functions of U and V, and the one held at P.
        const int iu = kind == kStart ? 1 : 0;
        const int iv = kind == kEnd ? 1 : 2;
        const int ip = kind == kStart ? 0 : kind == kEnd ? 2 : 1;
        const GR_Point2d r = samples_[k] - b[ip] * p;
        a11 += b[iu] * b[iu];
        a12 += b[iu] * b[iv];
        a22 += b[iv] * b[iv];
        x1 = x1 + b[iu] * r;
        x2 = x2 + b[iv] * r;
    }
    // The 2x2 normal equations [a11 a12; a12 a22][U; V] = [x1; x2] are solved by Cramer's rule; a
    // zero determinant falls back to the line.
    const double det = a11 * a22 - a12 * a12;
    if (det == 0.0)
        return FitterLine(samples_[first], samples_[last]);
    const GR_Point2d u = (1.0 / det) * (a22 * x1 - a12 * x2);
    const GR_Point2d v = (1.0 / det) * (a11 * x2 - a12 * x1);
    switch (kind) {
    case kStart:
        return FitterQuadratic(p, u, v);
    case kEnd:
        s = 1.0;
        return FitterQuadratic(u, v, p);
    default:
        break;
    }
    s = ta;
    // The middle point is set so that (1-s)²U + 2s(1-s)M + s²V = P, putting the curve through P at
    // s; at s = 0.5 this gives M = 2P - U/2 - V/2.
    const GR_Point2d mid = (1.0 / (2.0 * s * (1.0 - s))) * p - ((1.0 - s) / (2.0 * s)) * u - (s / (2.0 * (1.0 - s))) * v;
    return FitterQuadratic(u, mid, v);
}

int GR_BezierPath2dFitter::StartTangentEnd(int i) const
{
    const int n = sampleCount_;
    int j = n - 1;
    for (int k = i + 1; k < n; ++k) {
        if (parameters_[k] >= parameters_[i] + tangentWindowFactor_ * tolerance_) {
            j = k;
            break;
        }
    }
    return std::min(std::max(j, i + minimumSpan_), n - 1);
}

// StartTangentEnd mirrored: the window looks backwards and is clamped at sample 0.
int GR_BezierPath2dFitter::EndTangentStart(int i) const
{
    int j = 0;
    for (int k = i - 1; k >= 0; --k) {
        if (parameters_[k] < parameters_[i] - tangentWindowFactor_ * tolerance_) {
            j = k;
            break;
        }
    }
    return std::max(std::min(j, i - minimumSpan_), 0);
}

// Fits only samples ahead of i, so the tangent at a corner does not see the run before it.
GR_Point2d GR_BezierPath2dFitter::StartTangent(int i) const
{
    double s = 0.0;
    return FitterNormalised(FitLocalQuadratic(i, StartTangentEnd(i), i, s).GetStartDirection());
}

// Fits only samples up to i, so the tangent at a corner ignores the run after it.
GR_Point2d GR_BezierPath2dFitter::EndTangent(int i) const
{
    double s = 0.0;
    return FitterNormalised(FitLocalQuadratic(EndTangentStart(i), i, i, s).GetEndDirection());
}

// Fits both windows around i with the curve held through sample i, giving one tangent for the two
// spans that meet there.
GR_Point2d GR_BezierPath2dFitter::CentreTangent(int i) const
{
    double s = 0.0;
    GR_Bezier2d curve = FitLocalQuadratic(EndTangentStart(i), StartTangentEnd(i), i, s);
    // The direction at s is read at a cut of the quadratic there, as the start direction of one
    // part or the end direction of the other, depending on which half s lies in.
    if (s < 0.5) {
        curve.KeepEnd(s);
        return FitterNormalised(curve.GetStartDirection());
    }
    curve.KeepStart(s);
    return FitterNormalised(curve.GetEndDirection());
}

// Fits one run between adjacent corners. Its end tangents come from one-sided fits, so the cubics
// on either side of a corner get independent directions and the turn stays sharp.
void GR_BezierPath2dFitter::FitCornerRun(int c0, int c1)
{
    if (c0 > localBase_) {
        // The run starts where the last one ended: the corner keeps the
        // parameter that run left there; the rest start at 0.
        const double atCorner = localParameters_[size_t(c0 - localBase_)];
        std::fill(localParameters_.begin(), localParameters_.begin() + (c1 - c0 + 1), 0.0);
        localParameters_[0] = atCorner;
        localBase_ = c0;
    }
    Span span;
    span.first = c0;
    span.last = c1;
    span.startTangent = StartTangent(c0);
    span.endTangent = EndTangent(c1);
    FitRecursive(span);
}

// Returns how many spans were added. The head is fitted before the tail, so spans_ stays in path
// order.
int GR_BezierPath2dFitter::FitRecursive(Span span)
{
    FitSpan(span);
    // A span is split only while its worst squared error exceeds the squared tolerance and it has
    // at least 2 * minimumSpan_ steps, so each half can keep minimumSpan_.
    if (span.maxError > toleranceSquared_ && span.last - span.first >= 2 * minimumSpan_) {
        const bool worstUsable =
            span.worstSample - span.first >= minimumSpan_ && span.last - span.worstSample >= minimumSpan_;
        // The worst sample is the split point if it leaves minimumSpan_ steps on both sides,
        // otherwise the midpoint: for first 0, last 20 and worst sample 2 the split is 10.
        const int split = worstUsable ? span.worstSample : (span.first + span.last) / 2;
        // Both halves take the same tangent at the split, so the joint between their cubics has no
        // kink.
        const GR_Point2d t = CentreTangent(split);
        Span head;
        head.first = span.first;
        head.last = split;
        head.startTangent = span.startTangent;
        head.endTangent = t;
        Span tail;
        tail.first = split;
        tail.last = span.last;
        tail.startTangent = t;
        tail.endTangent = span.endTangent;
        const int count = FitRecursive(head);
        return count + FitRecursive(tail);
    }
    spans_.push_back(span);
    return 1;
}

// Fits one cubic, then runs up to maxIterations_ reparameterisations on a copy; the span takes the
// copy's result only when its maximum error is no larger.
void GR_BezierPath2dFitter::FitSpan(Span& span)
{
    LocalParameters(span);
    AccumulateNormalEquations(span);
    SolveTangentLengths(span);
    ComputeError(span);
    Span copy = span;
    for (int pass = 0; pass < maxIterations_; ++pass) {
        const double e = copy.maxError;
        // In distances, with tolerance 1: the passes stop once the worst sample is within 1/1.5 ≈
        // 0.67, stop at once if the first fit is off by more than 3 (splitting deals with it), and
        // stop later if it is off by more than 1.5.
        if (e < toleranceSquared_ / 2.25)
            break;
        if (pass == 0 && e > 9.0 * toleranceSquared_)
            break;
        if (pass > 0 && e > 2.25 * toleranceSquared_)
            break;
        Reparameterize(copy);
        AccumulateNormalEquations(copy);
        SolveTangentLengths(copy);
        ComputeError(copy);
        // The copy keeps iterating from its own parameters even when its result is not taken.
        if (copy.maxError <= span.maxError)
            span = copy;
    }
}

// Chord-length parameters rescaled to 0..1 over the span, stored relative to localBase_. A span of
// zero or undefined length leaves the stored values as they were.
void GR_BezierPath2dFitter::LocalParameters(const Span& span)
{
    const double d = parameters_[span.last] - parameters_[span.first];
    if (!(d > 0.0))
        return;
    localParameters_[size_t(span.first - localBase_)] = 0.0;
    localParameters_[size_t(span.last - localBase_)] = 1.0;
    for (int k = span.first + 1; k < span.last; ++k)
        localParameters_[size_t(k - localBase_)] = (parameters_[k] - parameters_[span.first]) / d;
}

// With P0 and P3 fixed, P1 = P0 + α1·T1 and P2 = P3 + α2·T2, each inner sample's residual r is
// what α1·b1·T1 + α2·b2·T2 must match. The sums of b1², b1·b2, b2², b1·r and b2·r are kept apart
// from the tangents, so SolveTangentLengths can combine them with any tangent pair.
void GR_BezierPath2dFitter::AccumulateNormalEquations(Span& span) const
{
    span.c11 = span.c12 = span.c22 = 0.0;
    span.x1 = span.x2 = GR_Point2d();
    const GR_Point2d& p0 = samples_[span.first];
    const GR_Point2d& p3 = samples_[span.last];
    // The end samples are skipped: the curve meets them exactly.
    for (int k = span.first + 1; k < span.last; ++k) {
        const double t = localParameters_[size_t(k - localBase_)];
        const double s = 1.0 - t;
        const double b1 = 3.0 * s * s * t;
        const double b2 = 3.0 * s * t * t;
        const GR_Point2d r = samples_[k] - (s * s * s + b1) * p0 - (b2 + t * t * t) * p3;
        span.c11 += b1 * b1;
        span.c12 += b1 * b2;
        span.c22 += b2 * b2;
        span.x1 = span.x1 + b1 * r;
        span.x2 = span.x2 + b2 * r;
    }
}

// Solves the 2x2 least-squares system for the handle lengths α1 and α2 along the span's tangents.
void GR_BezierPath2dFitter::SolveTangentLengths(Span& span) const
{
    // Spans of fewer than minimumSpan_ steps skip the solve and take the default lengths.
    if (span.last - span.first >= minimumSpan_) {
        const GR_Point2d& t1 = span.startTangent;
        const GR_Point2d& t2 = span.endTangent;
        const double a11 = span.c11 * t1.Dot(t1);
        const double a12 = span.c12 * t1.Dot(t2);
        const double a22 = span.c22 * t2.Dot(t2);
        const double r1 = span.x1.Dot(t1);
        const double r2 = span.x2.Dot(t2);
        const double det = a11 * a22 - a12 * a12;
        if (det != 0.0) {
            const double startLength = (r1 * a22 - r2 * a12) / det;
            const double endLength = (a11 * r2 - a12 * r1) / det;
            const double reach = kMaxHandleToArc * (parameters_[span.last] - parameters_[span.first]);
            // A solution is kept only if the start handle points along startTangent, the end
            // handle against the forward-pointing endTangent (endLength ≤ 0), and neither is
            // longer than kMaxHandleToArc times the span's arc: 25 for an arc of 10. Anything
            // else, or a zero determinant, takes the default lengths.
            if (!(startLength < 0.0) && !(endLength > 0.0) && startLength <= reach && -endLength <= reach) {
                span.startLength = startLength;
                span.endLength = endLength;
                return;
            }
        }
    }
    DefaultTangentLengths(span);
}

// Handles of a third of the chord at each end: a chord of 9 gives lengths 3 and -3.
void GR_BezierPath2dFitter::DefaultTangentLengths(Span& span) const
{
    const double d = FitterLength(samples_[span.first] - samples_[span.last]);
    span.startLength = d / 3.0;
    span.endLength = -d / 3.0;
}

GR_Bezier2d GR_BezierPath2dFitter::BuildCubic(const Span& span) const
{
    GR_Bezier2d q;
    q.degree = 3;
    q.points[0] = samples_[span.first];
    q.points[3] = samples_[span.last];
    q.points[1] = q.points[0] + span.startLength * span.startTangent;
    q.points[2] = q.points[3] + span.endLength * span.endTangent;
    q.Invalidate();
    return q;
}

// Squared distances between the cubic at each inner sample's local parameter and the sample: their
// sum, their maximum and where it occurs, and how many reach the squared tolerance. With no inner
// samples, or all of them exact, worstSample stays 0.
void GR_BezierPath2dFitter::ComputeError(Span& span)
{
    const GR_Bezier2d q = BuildCubic(span);
    span.errorSum = span.maxError = 0.0;
    span.worstSample = 0;
    span.overTolerance = 0;
    for (int k = span.first + 1; k < span.last; ++k) {
        const GR_Point2d d = FitterCubicAt(q.points, localParameters_[size_t(k - localBase_)]) - samples_[k];
        const double e = d.Dot(d);
        span.errorSum += e;
        if (e > span.maxError) {
            span.maxError = e;
            span.worstSample = k;
        }
        if (e >= toleranceSquared_)
            ++span.overTolerance;
    }
}

// One Newton step per inner sample on f(t) = (Q(t) - P)·Q'(t), which is zero where the curve is
// closest to sample P: t -= f / f' with f' = Q'·Q' + (Q - P)·Q''. Q' and Q'' are evaluated on the
// cubic's first and second derivative curves.
void GR_BezierPath2dFitter::Reparameterize(const Span& span)
{
    const GR_Bezier2d q = BuildCubic(span);
    GR_Bezier2d q1;
    q.GetDerivative(q1);
    GR_Bezier2d q2;
    q1.GetDerivative(q2);
    for (int k = span.first + 1; k < span.last; ++k) {
        // The residual ComputeError found for this span and parameter,
        // computed again rather than kept for every sample.
        double& local = localParameters_[size_t(k - localBase_)];
        const GR_Point2d d = FitterCubicAt(q.points, local) - samples_[k];
        const GR_Point2d v1 = FitterQuadraticAt(q1.points, local);
        const GR_Point2d v2 = FitterLineAt(q2.points, local);
        const double den = v1.Dot(v1) + d.Dot(v2);
        // A zero denominator leaves that parameter unchanged.
        if (den != 0.0)
            local -= d.Dot(v1) / den;
    }
}

// One cubic per span in the order FitRecursive added them; each span starts at the sample where
// the previous one ended, so the segments join.
void GR_BezierPath2dFitter::EmitPath(GR_BezierPath2d& output) const
{
    output.Clear();
    for (const Span& span : spans_)
        output.AddSegment(BuildCubic(span));
}
