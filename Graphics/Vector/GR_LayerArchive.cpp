#include "Vector/GR_Layer.h"

#include "Archive/DB_Archive.h"
#include "Vector/GR_ColorArchiving.h"
#include "Vector/GR_VectorStroke.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kNamedTagVersion = 25;
// Type, width (at least one byte), colour id and the two side references.
constexpr uint32_t kMinStrokeRecordBytes = 1 + 1 + 8 + 4 + 4 + 2;
// A segment runs over at most four points.
constexpr int kMaxSegmentSpan = 3;

std::string StrokeLabel(int32_t i, uint32_t layerIndex)
{
    return "Stroke " + std::to_string(i) + " of layer " + std::to_string(layerIndex);
}

// A record as a damaged file may hold it, made usable or refused. Returns
// false when the stroke has to be left out.
bool MendStrokeRecord(GR_StrokeData& data, const std::string& label, GR_LoadReport& report)
{
    GR_BezierPath2d& path = data.path;
    for (const UT_Point2f& p : path.points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            report.notes.push_back(label + " was left out: a coordinate is not a finite number.");
            return false;
        }
    }
    if (!data.IsWithinDrawingRange()) {
        report.notes.push_back(label + " was left out: a coordinate lies beyond 16777216.");
        return false;
    }
    if (path.anchors.size() < 2) {
        report.notes.push_back(label + " was left out: it has no segment.");
        return false;
    }
    for (size_t i = 0; i + 1 < path.anchors.size(); ++i) {
        if (path.anchors[i + 1] - path.anchors[i] > kMaxSegmentSpan) {
            report.notes.push_back(label + " was left out: a segment has more than four points.");
            return false;
        }
    }
    bool repaired = false;
    if (path.anchors.front() != 0) {
        // Points before the first anchor belong to no segment.
        const uint16_t base = path.anchors.front();
        path.points.erase(path.points.begin(), path.points.begin() + base);
        for (uint16_t& a : path.anchors)
            a = uint16_t(a - base);
        report.notes.push_back(label + " was repaired: points before its first anchor were dropped.");
        repaired = true;
    }
    if (size_t(path.anchors.back()) + 1 < path.points.size()) {
        path.points.resize(size_t(path.anchors.back()) + 1);
        report.notes.push_back(label + " was repaired: points after its last anchor were dropped.");
        repaired = true;
    }
    if (repaired)
        ++report.repairedStrokes;
    return true;
}

// Releases the file of a second archive on every path out.
struct DetachOnExit {
    DB_Archive& archive;
    ~DetachOnExit() { archive.DetachFile(); }
};

} // namespace

void GR_Layer::Save(DB_Archive& archive) const
{
    // The undo history saves a whole layer before every edit: strokes that
    // fit one record are written from where they are, only the few longer
    // ones are copied into pieces.
    std::vector<const GR_StrokeData*> records;
    records.reserve(m_strokes.size());
    std::vector<std::unique_ptr<GR_StrokeData>> split;
    std::vector<GR_StrokeData> pieces;
    for (const GR_VectorStroke* stroke : m_strokes) {
        if (!stroke->data.NeedsSplitForStorage()) {
            records.push_back(&stroke->data);
            continue;
        }
        stroke->data.SplitForStorage(pieces);
        for (GR_StrokeData& piece : pieces) {
            split.push_back(std::make_unique<GR_StrokeData>(std::move(piece)));
            records.push_back(split.back().get());
        }
    }
    archive << index << int32_t(records.size());
    for (const GR_StrokeData* record : records)
        record->Save(archive);
}

void GR_Layer::Load(DB_Archive& archive)
{
    GR_LoadScope scope;
    m_loadReport = GR_LoadReport();
    int32_t count = 0;
    archive >> index >> count;
    archive.CheckCount(count, kMinStrokeRecordBytes);
    // The undo history reads snapshots into live layers: regions built from
    // the strokes about to go must go first.
    InvalidateDerivedData();
    DeleteAllStrokes();
    ClearJoints();

    auto readAll = [&](DB_Archive& from) {
        for (int32_t i = 0; i < count; ++i) {
            GR_StrokeData data;
            data.Load(from);
            const std::string label = StrokeLabel(i, index);
            if (!MendStrokeRecord(data, label, m_loadReport)) {
                ++m_loadReport.skippedStrokes;
                continue;
            }
            GR_VectorStroke* stroke = new GR_VectorStroke(data, nullptr);
            if (stroke->IsDegenerate()) {
                m_loadReport.notes.push_back(label + " was left out: it has no direction at one of its ends.");
                ++m_loadReport.skippedStrokes;
                delete stroke;
                continue;
            }
            m_strokes.insert(stroke);
        }
    };
    if (archive.GetVersion() == kNamedTagVersion) {
        // Each layer numbers its shared colours on its own.
        DB_Archive inner(archive);
        DetachOnExit detach{inner};
        readAll(inner);
    } else {
        readAll(archive);
    }
    for (GR_VectorStroke* stroke : m_strokes) {
        stroke->homeLayer = this;
        stroke->layer = this;
        AddStrokeToJoints(stroke);
    }
}
