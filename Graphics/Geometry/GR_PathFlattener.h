#pragma once

#include "Geometry/GR_BezierFlattener.h"
#include "Geometry/GR_BezierPath2d.h"

#include <memory>
#include <vector>

// Flattens whole paths segment by segment, either pulled one point at a time
// (shared anchors then arrive twice in a row) or appended in one batch (each
// anchor once). Callers set `scale` from the view's pixel size.
class GR_PathFlattener {
public:
    double scale;
    double flatTolerance = 0.15;
    double keepTolerance = 0.5;
    double splitTolerance = 0.9;

    // thresholds: flat, keep and split (copied), or null for the defaults.
    explicit GR_PathFlattener(double scale, const double* thresholds = nullptr);
    GR_PathFlattener(const GR_PathFlattener&) = delete;
    GR_PathFlattener& operator=(const GR_PathFlattener&) = delete;
    ~GR_PathFlattener();

    // The path must stay alive and unchanged while it is walked.
    void Begin(const GR_BezierPath2d& path);
    // Only after Begin.
    bool NextPoint(GR_Point2d& out);
    // Appends to out without clearing it; returns the number appended.
    int Flatten(const GR_BezierPath2d& path, std::vector<GR_Point2d>& out) const;

private:
    void LoadSegment();

    const GR_BezierPath2d* path_ = nullptr;
    std::unique_ptr<GR_BezierFlattener> segmentFlattener_;
    int segmentIndex_ = 0;
    int segmentCount_ = 0;
    int finished_ = 0;
};
