/*
 * Plain functions through which the window side gets colour-model values and hands them back:
 * palette copies, swatch drawing, RGBA values built from bytes or HSV, and one-marker solid
 * colours. Each function answers a new object, which the caller holds until it passes it to the
 * delete function of the same kind.
 */
#include "ColorValues/CUI_ColorValues.h"

#include "Swatches/CUI_ColorSwatch.h"

#include "Archive/DB_CopyPersistentObject.h"
#include "Color/CM_Color.h"
#include "Color/CM_ColorSpace.h"
#include "Color/CM_Palette.h"

#include <exception>

CM_Palette* CUI_ClonePalette(const CM_Palette* palette)
{
    if (!palette)
        return nullptr;
    CM_Palette* copy = nullptr;
    // A copy that throws a std::exception answers null, as does a null palette; exceptions of
    // other types are not caught here.
    try {
        DB_CopyPersistentObject(*palette, &copy);
    } catch (const std::exception&) {
        return nullptr;
    }
    return copy;
}

void CUI_DeletePalette(CM_Palette* palette) { delete palette; }

void CUI_DrawColor(NSGraphicsContext* context, const CM_BaseColorObj* color, int x, int y, int width, int height,
                   bool forceLinear)
{
    // The swatch call takes right and bottom edges, not sizes, so width and height are added to
    // the origin: x 10 and width 20 give a right edge of 30.
    CUI_DrawColorSwatch(x, y, x + width, y + height, context, color, forceLinear);
}

CM_RGBA* CUI_NewRGBA(int red, int green, int blue, int alpha)
{
    return new CM_RGBA(uint8_t(red & 0xff), uint8_t(green & 0xff), uint8_t(blue & 0xff), uint8_t(alpha & 0xff));
}

void CUI_DeleteRGBA(CM_RGBA* rgba) { delete rgba; }

CM_RGBA* CUI_NewRGBAFromHSV(float hue, float saturation, float value, int alpha)
{
    uint32_t rgb = 0;
    CM_HSVToRGB(hue, saturation, value, rgb);
    // The packed HSV result is read with red in bits 0 to 7, green in 8 to 15 and blue in 16 to
    // 23; its top byte is not used, and alpha comes from the argument.
    return CUI_NewRGBA(int(rgb & 0xff), int((rgb >> 8) & 0xff), int((rgb >> 16) & 0xff), alpha);
}

CM_RGBA* CUI_RGBAOfColor(const CM_BaseColorObj* color)
{
    const auto* colour = dynamic_cast<const CM_Color*>(color);
    return colour ? new CM_RGBA(colour->GetColor()) : nullptr;
}

CM_Color* CUI_NewSolidColor(CM_RGBA rgba)
{
    auto* color = new CM_Color("", CM_Color::kSolid, -1, 0);
    // The colour holds its value as a single marker at position 0.
    color->AddMarker(CM_GradientData(0.0, rgba));
    return color;
}

void CUI_DeleteColor(CM_BaseColorObj* color) { delete color; }
