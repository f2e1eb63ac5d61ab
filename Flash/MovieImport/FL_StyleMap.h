#pragma once
// The import palette of a movie: every fill and line style of its shapes
// gets a colour of one new palette, equal styles sharing one colour; and the
// colour reference a stroke side carries for a style seen through a drawing
// matrix, with the axis of its gradient.

#include "Color/GR_Color.h"

#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

class CM_Color;
class CM_Palette;
class CM_PaletteList;
class UT_Matrix4;
class flaMovie;
class flaShapeGroup;
class flaStyle;

class FL_StyleMap {
public:
    FL_StyleMap(flaMovie* movie, CM_PaletteList* paletteList);
    FL_StyleMap(const FL_StyleMap&) = delete;
    FL_StyleMap& operator=(const FL_StyleMap&) = delete;

    // Adds the palette under the name (made unique in the list). True when
    // it received at least one colour; an empty palette is taken out again.
    bool CreatePalette(const char* name);
    // Null for a null style. One reference per style, shared by every
    // stroke made from it.
    GR_ColorRef GetStrokeColor(const flaStyle* style, const UT_Matrix4& matrix);

    CM_Palette* GetPalette() const { return m_palette; }
    CM_PaletteList* GetPaletteList() const { return m_paletteList; }
    // The palette colour of a style; null when it has none.
    CM_Color* GetStyleColor(const flaStyle* style) const;

private:
    void AddGroupStyles(const flaShapeGroup& group, int& counter);
    void AddStyleColor(const flaStyle* style, int& counter);
    static uint64_t BucketOf(const flaStyle& style);

    std::map<const flaStyle*, CM_Color*> m_styleColors;
    std::unordered_map<uint64_t, std::vector<std::pair<const flaStyle*, CM_Color*>>> m_buckets;
    std::map<const flaStyle*, GR_ColorRef> m_strokeColors;
    flaMovie* m_movie;
    CM_PaletteList* m_paletteList;
    CM_Palette* m_palette = nullptr;
};
