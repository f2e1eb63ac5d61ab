#pragma once

#include "Archive/CPersistentObjBase.h"
#include "Color/GR_Color.h"
#include "Geometry/GR_BezierPath2d.h"
#include "Stroke/GR_LineStyle.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class DB_Archive;

// Types 3 and 4 draw a line; the others draw none of their own.
inline bool GR_DrawsLine(const GR_LineStyle& style)
{
    return style.GetType() == GR_LineStyle::kColorOnly || style.GetType() == GR_LineStyle::kColorAndWidth;
}

// The pen's part of a stroke record: type, width (one byte up to version
// 22) and colour id.
void GR_WriteLineStyle(DB_Archive& archive, const GR_LineStyle& style);
void GR_ReadLineStyle(DB_Archive& archive, GR_LineStyle& style);

// The plain record of a stroke: its path, pen and the colour references of
// the regions on its two sides. It is what a layer stores and what a drawing
// hands out as a free-standing copy. Never written by class tag.
class GR_StrokeData : public CPersistentObjBase {
public:
    // The stored point count is 16 bits wide.
    static constexpr size_t kMaxStoredPoints = 65535;
    // The drawing range: a coordinate lies within ±2^24. Beyond it a float no
    // longer holds every integer, let alone the 1/1024 grid strokes are cut
    // on, and curve subdivision in doubles stops converging. Drawing tools
    // refuse what goes beyond, the store keeps what lies within, and the
    // loader leaves out what comes from beyond (only damaged files hold it).
    static constexpr float kMaxCoordinate = 16777216.0f;

    GR_BezierPath2d path;
    GR_ColorRef leftColor;
    GR_ColorRef rightColor;
    GR_LineStyle lineStyle;
    uint32_t startBreak = 0;
    uint32_t endBreak = 0;

    // Room for typical strokes so that building one does not regrow.
    GR_StrokeData();
    GR_StrokeData(const GR_StrokeData&) = default;
    GR_StrokeData& operator=(const GR_StrokeData&) = default;
    // The path's points and anchors with the model's colours and pen.
    GR_StrokeData(const GR_BezierPath2d& aPath, const GR_StrokeData& model);
    ~GR_StrokeData() override = default;

    void Load(DB_Archive& archive) override;
    // Throws DB_Exception rather than write a record whose point count does
    // not fit in 16 bits; GR_Layer::Save splits such strokes first.
    void Save(DB_Archive& archive) const override;

    // The points a record needs: up to the last anchor. Points after it
    // belong to no segment.
    size_t StoredPointCount() const;
    // Pieces cut at anchors, each of at most kMaxStoredPoints points, that
    // together cover the same segments with the same colours and pen; the
    // inner cut ends are not breaks. One piece (a copy) when no cut is needed.
    void SplitForStorage(std::vector<GR_StrokeData>& pieces) const;
    // False when SplitForStorage would give one plain copy.
    bool NeedsSplitForStorage() const;
    // Every point finite and within the drawing range.
    bool IsWithinDrawingRange() const;
};
