/*
 * Builds one palette for a movie's styles and maps each style pointer to a palette colour.
 * CreatePalette walks every shape and nested group and adds their line and fill styles.
 * AddStyleColor shares the colour of an equal earlier style from the same bucket (kind plus first
 * colour, or bitmap id), and otherwise makes a new colour named by a running counter.
 * GetStrokeColor builds, once per style, the colour reference a stroke carries, with the gradient
 * axis placed through the style's placement and the drawing matrix. A reference made before
 * CreatePalette falls back to the default colour id and stays cached.
 */
#include "MovieImport/FL_StyleMap.h"

#include "MovieImport/FL_MovieShapes.h"

#include "Color/CM_Color.h"
#include "Color/CM_GradientData.h"
#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"
#include "Geometry/UT_Matrix4.h"
#include "Movie/flaMovie.h"
#include "Records/flaShape.h"
#include "Records/flaStyle.h"
#include "String/UT_String.h"

#include <cstdio>

FL_StyleMap::FL_StyleMap(flaMovie* movie, CM_PaletteList* paletteList) : m_movie(movie), m_paletteList(paletteList) {}

bool FL_StyleMap::CreatePalette(const char* name)
{
    if (!m_paletteList || !m_movie)
        return false;
    const UT_String unique = m_paletteList->MakeUniquePaletteName(UT_String(name ? name : ""));
    CM_Palette* palette = m_paletteList->AddPalette(unique, UT_String::Localized("FL_StyleNormal"));
    if (!palette)
        return false;
    m_palette = palette;
    // Colours are named "0", "1" and so on, in the order styles are first met.
    int counter = 0;
    for (const flaShape* shape : FL_MovieShapes(*m_movie)) {
        AddGroupStyles(*shape, counter);
        for (const flaShapeGroup* group : shape->GetGroups())
            AddGroupStyles(*group, counter);
    }
    // The palette is kept and announced only when it received colours.
    if (palette->GetColorCount() > 0) {
        m_paletteList->Notify(CM_PaletteListData::kPaletteInserted, palette->GetId());
        return true;
    }
    // An empty palette is removed, and the maps are cleared so no pointer into it remains.
    m_paletteList->RemovePalette(palette->GetId());
    m_palette = nullptr;
    m_styleColors.clear();
    m_buckets.clear();
    return false;
}

void FL_StyleMap::AddGroupStyles(const flaShapeGroup& group, int& counter)
{
    for (const flaStyle* style : group.GetLineStyles())
        AddStyleColor(style, counter);
    for (const flaStyle* style : group.GetFillStyles())
        AddStyleColor(style, counter);
}

void FL_StyleMap::AddStyleColor(const flaStyle* style, int& counter)
{
    // Null styles, and styles already mapped (for example, shared by two groups), are skipped.
    if (!style || m_styleColors.count(style))
        return;
    // Equal styles are looked for among those of the same bucket only: a
    // movie may hold many thousand styles.
    std::vector<std::pair<const flaStyle*, CM_Color*>>& bucket = m_buckets[BucketOf(*style)];
    for (const auto& [known, color] : bucket)
        if (known->Equals(style, false)) {
            m_styleColors[style] = color;
            return;
        }
    const auto rgba = [](const flaStyle& s) { return CM_RGBA(s.GetR(), s.GetG(), s.GetB(), s.GetA()); };
    int32_t type = CM_Color::kSolid;
    std::vector<CM_GradientData> markers;
    switch (style->GetKind()) {
    // Solid and line styles become a single marker at position 0.
    case flaStyle::kSolid:
    case flaStyle::kLine:
        markers.emplace_back(0.0, rgba(*style));
        break;
    case flaStyle::kGradient:
        type = style->GetLinear() ? CM_Color::kLinear : CM_Color::kRadial;
        // Gradient ratios run from 0 to 255 and are scaled to 0–1, so 128 becomes about 0.502.
        for (int i = 0; i < style->GetGradientCount(); ++i)
            markers.emplace_back(style->GetGradientRatio(i) / 255.0, rgba(*style->GetGradientColor(i)));
        break;
    // A bitmap style becomes a single opaque black marker.
    case flaStyle::kBitmap:
        markers.emplace_back(0.0, CM_RGBA(0, 0, 0, 255));
        break;
    // Any other kind gets no colour and stays unmapped, so GetStyleColor returns null for it.
    default:
        return;
    }
    char name[16];
    std::snprintf(name, sizeof name, "%i", counter++);
    auto* color = new CM_Color(name, type, -1, 0);
    for (const CM_GradientData& marker : markers)
        color->AddMarker(marker);
    m_palette->AddColor(color);
    m_styleColors[style] = color;
    bucket.emplace_back(style, color);
}

uint64_t FL_StyleMap::BucketOf(const flaStyle& style)
{
    // Bitmap styles are bucketed by bitmap id alone.
    if (style.GetKind() == flaStyle::kBitmap)
        return (uint64_t(flaStyle::kBitmap) << 32) | uint32_t(style.GetBitmapId());
    const flaStyle* first = style.GetKind() == flaStyle::kGradient && style.GetGradientCount() > 0
                                ? style.GetGradientColor(0)
                                : &style;
    // The kind goes in the high 32 bits and the RGBA of the first colour in the low 32. For a
    // gradient, the first colour is its first stop. Opaque solid red gives low bits 0xFF0000FF.
    return (uint64_t(uint32_t(style.GetKind())) << 32) | (uint64_t(first->GetR()) << 24) |
           (uint64_t(first->GetG()) << 16) | (uint64_t(first->GetB()) << 8) | first->GetA();
}

CM_Color* FL_StyleMap::GetStyleColor(const flaStyle* style) const
{
    const auto found = m_styleColors.find(style);
    return found == m_styleColors.end() ? nullptr : found->second;
}

GR_ColorRef FL_StyleMap::GetStrokeColor(const flaStyle* style, const UT_Matrix4& matrix)
{
    if (!style)
        return GR_ColorRef();
    // Cached per style: later calls return the first result even when given another matrix.
    if (const auto cached = m_strokeColors.find(style); cached != m_strokeColors.end())
        return cached->second;
    flaPlacement p;
    style->GetPlacement(p);
    // The placement matrix is built as scale, then rotation, then translation.
    UT_Matrix4 g = UT_Matrix4::Identity();
    g.Scale(p.GetScaleX(), p.GetScaleY(), 1.0);
    g.RotateZ(p.GetRotation());
    g.Translate(UT_Vector3(p.GetX(), p.GetY(), 0.0));
    int width = 0, height = 0;
    m_movie->GetSize(width, height);
    // The gradient square of a movie is 32768 twips wide: half of it in
    // frame widths.
    const float half = width > 0 ? 819.25f / float(width) : 0.0f;
    const UT_Vector3 a = matrix.TransformPoint(g.TransformPoint(UT_Vector3(-half, 0.0, 0.0)));
    const UT_Vector3 b = matrix.TransformPoint(g.TransformPoint(UT_Vector3(half, 0.0, 0.0)));
    GR_GradientGeometry geometry;
    geometry.x0 = a.x;
    geometry.y0 = a.y;
    geometry.x1 = b.x;
    geometry.y1 = b.y;
    const CM_Color* color = GetStyleColor(style);
    // For a radial gradient the axis runs from the midpoint to b, that is, from centre to edge.
    if (color && color->GetGradientType() == CM_Color::kRadial) {
        geometry.x0 = (a.x + b.x) / 2;
        geometry.y0 = (a.y + b.y) / 2;
    }
    // A style without a palette colour uses the palette list's default colour id.
    const uint64_t id = color ? uint64_t(color->GetId()) : CM_PaletteList::kDefaultColorId;
    GR_ColorRef ref(new GR_Color(id, geometry));
    m_strokeColors[style] = ref;
    return ref;
}
