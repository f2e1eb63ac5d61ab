#pragma once

#include "Geometry/GR_Point2d.h"

#include <cstdint>
#include <vector>

class GR_BezierPath2d;
struct GR_Bezier2d;

// Fits a chain of cubics to a sampled line (pen and brush input, traced
// outlines, centre lines) within a distance tolerance. Corners keep their
// sharp turn; between corners the fewest cubics are used, split where the fit
// is worst. Only the configuration every tool passes is supported: options
// 3, 0, 1, 1, 1, 0, 3 (recursive splitting, chord-length parameters, corner
// detection, resampled input, independent joints, 3 reparameterisations).
class GR_BezierPath2dFitter {
public:
    // One cubic from samples[first] to samples[last].
    struct Span {
        int first = 0;
        int last = 0;
        GR_Point2d startTangent;
        GR_Point2d endTangent;
        double startLength = 0.0;
        double endLength = 0.0;
        double errorSum = 0.0;
        double maxError = 0.0;
        int worstSample = 0;
        int overTolerance = 0;
        double c11 = 0.0;
        double c12 = 0.0;
        double c22 = 0.0;
        GR_Point2d x1;
        GR_Point2d x2;
    };

    GR_BezierPath2dFitter(double tolerance, int reservedOption, int fitMethod, int parameterization, int detectCorners,
                          int resampleInput, int smoothJoints, int maxIterations, double cornerAngle);
    virtual ~GR_BezierPath2dFitter();

    // input and output may be the same path. Fewer than two samples leave
    // output as it was.
    void Fit(const GR_BezierPath2d& input, GR_BezierPath2d& output, uint32_t tag);

    // What the last fit found, for callers that want to look.
    const std::vector<int>& Corners() const { return corners_; }
    const std::vector<Span>& Spans() const { return spans_; }
    const std::vector<GR_Point2d>& Samples() const { return samples_; }

private:
    void Sample(const GR_BezierPath2d& input);
    void ChordLengthParameters();
    void DetectCorners();
    double StraightnessRatio(int i) const;
    GR_Bezier2d FitLocalQuadratic(int first, int last, int anchor, double& s) const;
    int StartTangentEnd(int i) const;
    int EndTangentStart(int i) const;
    GR_Point2d StartTangent(int i) const;
    GR_Point2d EndTangent(int i) const;
    GR_Point2d CentreTangent(int i) const;
    void FitCornerRun(int c0, int c1);
    int FitRecursive(Span span);
    void FitSpan(Span& span);
    void LocalParameters(const Span& span);
    void AccumulateNormalEquations(Span& span) const;
    void SolveTangentLengths(Span& span) const;
    void DefaultTangentLengths(Span& span) const;
    GR_Bezier2d BuildCubic(const Span& span) const;
    void ComputeError(Span& span);
    void Reparameterize(const Span& span);
    void EmitPath(GR_BezierPath2d& output) const;

    double tolerance_;
    // The options are kept as given; only the configuration every caller
    // passes is implemented, so no step consults them.
    [[maybe_unused]] int reservedOption_;
    [[maybe_unused]] int fitMethod_;
    [[maybe_unused]] int parameterization_;
    [[maybe_unused]] int detectCorners_;
    [[maybe_unused]] int resampleInput_;
    [[maybe_unused]] int smoothJoints_;
    int maxIterations_;
    double cornerAngle_;
    double toleranceSquared_;
    int minimumSpan_ = 3;
    double tangentWindowFactor_ = 5.0;
    double cornerWindow_;
    std::vector<GR_Point2d> samples_;
    [[maybe_unused]] uint32_t tag_ = 0;
    int sampleCount_ = 0;
    std::vector<int> corners_;
    std::vector<double> parameters_;
    // The parameters of samples localBase_ onwards (one run between corners).
    std::vector<double> localParameters_;
    int localBase_ = 0;
    std::vector<Span> spans_;
};
