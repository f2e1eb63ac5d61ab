#pragma once

#include "Archive/CPersistentObjBase.h"
#include "Geometry/WinTypes.h"
#include "String/UT_String.h"

#include <cstdint>

class GR_LineStyle;
typedef struct _cairo cairo_t;

// A named set of pen settings for drawing vector strokes.
class CPenStyle : public CPersistentObjBase {
public:
    // Sizes 3 to 12, smoothing 2, named after "CUI_NewPen", no colour yet.
    CPenStyle();

    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;

    GR_LineStyle MakeLineStyle() const;
    UT_String GetName() const { return name; }

    // Two filled discs in a box of y-up device space (top above bottom): the
    // larger, about maxSize percent of the box, in the first colour; the
    // smaller, about minSize percent, in the second. Colours are packed RGB,
    // red in the low byte.
    void DrawPreview(cairo_t* context, const RECT& box, uint32_t firstColor, uint32_t secondColor) const;
    // The preview every pen list shows: mid-grey outside, black inside.
    void DrawStandardPreview(cairo_t* context, const RECT& box) const;

    // The colour id a pen has before the panels give it one: "NoColor".
    static constexpr uint64_t kNoColorId = ~uint64_t(0);

    int32_t minSize = 3;
    int32_t maxSize = 12;
    UT_String name;
    int32_t extraValue = 0;
    uint64_t colorId = kNoColorId;
    // Stored since the second form; files of the first form read 2.
    int32_t smooth = 2;
};
