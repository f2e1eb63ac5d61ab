#pragma once

// A document whose current cell holds a vector drawing, a vector tool
// context on it, and builders of painted squares and stored forms.

#include "support/DrawToolTestSupport.h"

#include "Selection/DT_DrawingSelection.h"
#include "Selection/DT_Selection.h"
#include "Tool/DT_ToolContext.h"

#include "Color/GR_Color.h"
#include "Query/DT_StrokePick.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_ManipulableObj.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

inline GR_StrokeData DT_TestPenLine(double x0, double y0, double x1, double y1, uint64_t color, uint8_t type = 3)
{
    GR_StrokeData data = DT_TestLine(x0, y0, x1, y1, type);
    data.lineStyle = GR_LineStyle(type, color, 1.0);
    return data;
}

// Little-endian bytes written by hand, to hold the archive to the format.
class DT_TestBytes {
public:
    DT_TestBytes& U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(char((v >> (8 * i)) & 0xff));
        return *this;
    }
    DT_TestBytes& F64(double d)
    {
        uint64_t v = 0;
        std::memcpy(&v, &d, 8);
        for (int i = 0; i < 8; ++i)
            bytes.push_back(char((v >> (8 * i)) & 0xff));
        return *this;
    }
    // A stroke record: point count and points.
    DT_TestBytes& Points(const std::vector<GR_Point2d>& points)
    {
        U32(uint32_t(points.size()));
        for (const GR_Point2d& p : points)
            F64(p.x).F64(p.y);
        return *this;
    }
    std::string bytes;
};

class DT_SelectionFixture : public DT_DocumentFixture {
public:
    void SetUp() override
    {
        DT_DocumentFixture::SetUp();
        drawing = DrawingOf(ink, 0);
        ASSERT_NE(drawing, nullptr);
    }

    DT_CurrentDrawingAccess& Access() { return context.GetDrawingAccess(); }

    // The strokes as one new top layer.
    GR_Layer* AddLayer(const std::vector<GR_StrokeData>& strokes)
    {
        std::vector<GR_StrokeData*> owned;
        for (const GR_StrokeData& s : strokes)
            owned.push_back(new GR_StrokeData(s));
        return Access().AddStrokesAsNewLayer(owned, drawing->GetLayerCount()
                                                        ? drawing->GetLayer(uint32_t(drawing->GetLayerCount() - 1))
                                                        : nullptr);
    }

    void AddToLayer(const GR_StrokeData& data, GR_Layer* layer)
    {
        Access().BeginEdit(1);
        Access().AddStroke(data, layer);
        Access().EndEdit();
    }

    // The square (x, y)-(x + 10, y + 10) drawn counter-clockwise from its
    // lower left corner as four strokes of the pens' colours (bottom, right,
    // top, left), the inside painted with `fill` (0: unpainted).
    static std::vector<GR_StrokeData> Square(double x, double y, const uint64_t (&colors)[4], uint64_t fill)
    {
        const GR_Point2d c[5] = {{x, y}, {x + 10, y}, {x + 10, y + 10}, {x, y + 10}, {x, y}};
        std::vector<GR_StrokeData> sides;
        GR_ColorRef paint;
        if (fill)
            paint = GR_ColorRef(new GR_Color(fill));
        for (int i = 0; i < 4; ++i) {
            sides.push_back(DT_TestPenLine(c[i].x, c[i].y, c[i + 1].x, c[i + 1].y, colors[i]));
            sides.back().leftColor = paint;
        }
        return sides;
    }

    GR_VectorStroke* StrokeThrough(double x, double y)
    {
        DT_StrokePick pick;
        return Access().PickStroke(GR_Point2d(x, y), 1e-6, pick) ? pick.stroke : nullptr;
    }

    // The inner face of the layer around the point.
    static GR_Contour* FaceAt(GR_Layer* layer, double x, double y) { return layer->FindContourAt(GR_Point2d(x, y)); }

    std::string SaveBytes(const DT_DrawingSelection& selection, bool* wrote = nullptr)
    {
        CMemFile file(1024);
        bool result = false;
        {
            DB_Archive archive(&file, DB_Archive::kModeTransfer);
            result = selection.Save(archive);
            archive.DetachFile();
        }
        if (wrote)
            *wrote = result;
        // The buffer grows in steps: what was written ends at the position.
        std::string bytes(file.GetPosition(), '\0');
        file.SeekToBegin();
        file.Read(bytes.data(), uint32_t(bytes.size()));
        return bytes;
    }

    bool LoadBytes(DT_DrawingSelection& selection, const std::string& bytes, DT_ToolContext* from)
    {
        // Exactly the bytes: a grown buffer would end in zeros.
        CMemFile file(std::make_shared<std::vector<uint8_t>>(bytes.begin(), bytes.end()), 1024);
        DB_Archive archive(&file, DB_Archive::kModeTransfer);
        struct Detach {
            DB_Archive& archive;
            ~Detach() { archive.DetachFile(); }
        } detach{archive};
        return selection.Load(from, archive);
    }

    DT_ToolOptions options;
    DT_Selection shared;
    DT_VectorToolContext context{nullptr, &options, &shared};
    GR_VectorDrawingObj* drawing = nullptr;
};
