#include "Pen/CPenStyle.h"

#include "Archive/DB_Archive.h"
#include "Stroke/GR_LineStyle.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

CPenStyle::CPenStyle() : name(UT_String::Localized("CUI_NewPen", "ColorUI")) {}

GR_LineStyle CPenStyle::MakeLineStyle() const
{
    if (maxSize != 0)
        return GR_LineStyle(GR_LineStyle::kColorAndWidth, colorId, static_cast<float>(maxSize));
    return GR_LineStyle(GR_LineStyle::kColorOnly, colorId, 1.0);
}

namespace {

// The first form began with the minimum size and had no smoothing, so every
// preset came back with smoothing 2. The later form starts with a word no
// minimum size takes (the bytes "PEN2" as stored), then its form number, and
// ends with the smoothing.
constexpr int32_t kFormTag = 0x324E4550;
constexpr int32_t kFormWithSmoothing = 1;
constexpr int32_t kUnstoredSmoothing = 2;
constexpr int32_t kMaxSmoothing = 10;

}

void CPenStyle::Save(DB_Archive& archive) const
{
    archive << kFormTag << kFormWithSmoothing;
    archive << minSize << maxSize << extraValue;
    archive.WriteInt64(static_cast<int64_t>(colorId));
    archive << name << smooth;
}

void CPenStyle::Load(DB_Archive& archive)
{
    int32_t first = 0;
    archive >> first;
    const bool hasSmoothing = first == kFormTag;
    if (hasSmoothing) {
        int32_t form = 0;
        archive >> form;
        if (form != kFormWithSmoothing)
            archive.ThrowUnexpectedData();
        archive >> minSize;
    } else {
        minSize = first;
    }
    archive >> maxSize >> extraValue;
    colorId = static_cast<uint64_t>(archive.ReadInt64());
    archive >> name;
    smooth = kUnstoredSmoothing;
    if (hasSmoothing) {
        archive >> smooth;
        // The tools loop over the smoothing; a file never widens its range.
        smooth = std::clamp(smooth, 0, kMaxSmoothing);
    }
}

namespace {

void FillDisc(cairo_t* cr, RECT r, double factor)
{
    const double w = std::abs(double(r.right) - r.left);
    const double h = std::abs(double(r.bottom) - r.top);
    // A stored minimum size far below zero makes a huge inset; keep it an int.
    auto inset = [](double v) { return static_cast<int32_t>(std::clamp(v, -1e9, 1e9)); };
    const int32_t dx = inset(factor * w * 0.5 + 0.5);
    const int32_t dy = inset(factor * h * 0.5 + 0.5);
    InflateRect(&r, -dx, -dy);
    const float w2 = static_cast<float>(std::abs(double(r.right) - r.left));
    const float h2 = static_cast<float>(std::abs(double(r.bottom) - r.top));
    cairo_new_path(cr);
    cairo_arc(cr, r.left + w2 / 2.0f, r.bottom + h2 / 2.0f, w2 / 2.0f, 0.0, 6.28);
    cairo_fill(cr);
}

void SetFill(cairo_t* cr, uint32_t rgb)
{
    cairo_set_source_rgba(cr, (rgb & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, ((rgb >> 16) & 0xFF) / 255.0, 1.0);
}

}

void CPenStyle::DrawPreview(cairo_t* cr, const RECT& box, uint32_t firstColor, uint32_t secondColor) const
{
    cairo_save(cr);
    double outer = 1.0 - maxSize / 100.0;
    outer = std::clamp(outer, 0.0, 0.92);
    double inner = 1.0 - minSize / 100.0;
    if (inner < 0.0)
        inner = 0.0;
    SetFill(cr, firstColor);
    FillDisc(cr, box, outer);
    SetFill(cr, secondColor);
    FillDisc(cr, box, inner);
    cairo_restore(cr);
}

void CPenStyle::DrawStandardPreview(cairo_t* cr, const RECT& box) const
{
    DrawPreview(cr, box, 0x808080, 0x000000);
}
