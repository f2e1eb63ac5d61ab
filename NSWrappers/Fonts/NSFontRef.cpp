/*
 * Loads fonts through fontconfig, wraps each one in a Cairo face and an unhinted scaled font, and
 * draws or measures UTF-8 text with them on the current graphics port. Fonts are cached by name
 * and point size in one process-wide map and handed out as raw pointers that stay valid for the
 * life of the process. Measuring takes the advance width from the scaled font and the height from
 * the tallest glyph box. The placement functions shift a point by offsets chosen with flags and
 * test the resulting box against the focus view's bounds. A null font falls back to a small
 * sans-serif font only where FontOrSystem is used.
 */
#include "Fonts/NSFontRef.h"

#include "GraphicsContexts/GraphicsContext.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Point size of the fallback font used when callers pass no font.
constexpr float kSmallSystemFontSize = 11.0f;
// The first character the platform's glyph order counts (its glyph 0).
constexpr unsigned kFirstGlyphCharacter = 29;

// Compares whole names, ASCII case-insensitively, so "dejavu sans" matches "DejaVu Sans"; a null
// fontconfig string never matches.
bool SameName(const std::string& a, const char* b)
{
    if (!b)
        return false;
    const std::string other(b);
    return a.size() == other.size() &&
           std::equal(a.begin(), a.end(), other.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// Walks every value fontconfig stores for the object, from index 0 until no match, since a font
// can list several families or names.
bool PatternHasName(FcPattern* pattern, const char* object, const std::string& name)
{
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, object, i, &value) == FcResultMatch; ++i)
        if (SameName(name, reinterpret_cast<const char*>(value)))
            return true;
    return false;
}

// The installed font with that name, matched by fontconfig; null when
// fontconfig only offers a substitute.
FcPattern* MatchFont(const std::string& name, bool anySubstitute)
{
    FcPattern* wanted = FcPatternCreate();
    FcPatternAddString(wanted, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    // Config and default substitution fill in style, size and fallbacks so that FcFontMatch can
    // rank some installed font.
    FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, wanted, &result);
    FcPatternDestroy(wanted);
    // Unless any substitute is accepted, the best match is kept only when the requested name is
    // one of its family, full or PostScript names; otherwise the nearest substitute fontconfig
    // offered is dropped.
    if (match && !anySubstitute && !PatternHasName(match, FC_FAMILY, name) &&
        !PatternHasName(match, FC_FULLNAME, name) && !PatternHasName(match, FC_POSTSCRIPT_NAME, name)) {
        FcPatternDestroy(match);
        match = nullptr;
    }
    if (!match && !anySubstitute) {
        // A PostScript name ("DejaVuSans-Bold") is no family: look it up as one.
        FcPattern* byPostScript = FcPatternCreate();
        FcPatternAddString(byPostScript, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(name.c_str()));
        FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_POSTSCRIPT_NAME, FC_FAMILY, nullptr);
        // Lists installed fonts whose PostScript name equals the request and duplicates the first
        // one, because the list is destroyed right after.
        FcFontSet* found = FcFontList(nullptr, byPostScript, objects);
        if (found && found->nfont > 0)
            match = FcPatternDuplicate(found->fonts[0]);
        if (found)
            FcFontSetDestroy(found);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(byPostScript);
    }
    return match;
}

} // namespace

class NSFontObject {
public:
    // Takes ownership of the pattern and destroys it once the face is made; the size matrix scales
    // the face to the point size, with an identity device transform.
    NSFontObject(FcPattern* pattern, float pointSize) : m_pointSize(pointSize)
    {
        FcChar8* postScript = nullptr;
        if (FcPatternGetString(pattern, FC_POSTSCRIPT_NAME, 0, &postScript) == FcResultMatch)
            m_name = reinterpret_cast<const char*>(postScript);
        m_face = cairo_ft_font_face_create_for_pattern(pattern);
        cairo_matrix_t size, identity;
        cairo_matrix_init_scale(&size, pointSize, pointSize);
        cairo_matrix_init_identity(&identity);
        cairo_font_options_t* options = cairo_font_options_create();
        // Unhinted metrics: measurements must not depend on the screen.
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        m_scaled = cairo_scaled_font_create(m_face, &size, &identity, options);
        cairo_font_options_destroy(options);
        FcPatternDestroy(pattern);
    }
    ~NSFontObject()
    {
        cairo_scaled_font_destroy(m_scaled);
        cairo_font_face_destroy(m_face);
    }

    float PointSize() const { return m_pointSize; }
    const std::string& Name() const { return m_name; }
    cairo_font_face_t* Face() const { return m_face; }
    cairo_scaled_font_t* Scaled() const { return m_scaled; }

    // The advance width of the whole string at the point size, so trailing spaces count and ink
    // overhang does not.
    float Width(const char* text) const
    {
        cairo_text_extents_t extents;
        cairo_scaled_font_text_extents(m_scaled, text, &extents);
        return float(extents.x_advance);
    }

    // The glyphs of the text and the tallest bounding box among the
    // characters the font encodes.
    std::vector<cairo_glyph_t> Glyphs(const char* text, float* height) const
    {
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
        // Shapes the nul-terminated text (length -1) at origin 0,0, so glyph positions are offsets
        // that ShowGlyphs later translates.
        cairo_scaled_font_text_to_glyphs(m_scaled, 0, 0, text, -1, &glyphs, &count, nullptr, nullptr, nullptr);
        std::vector<cairo_glyph_t> result(glyphs, glyphs + std::max(count, 0));
        cairo_glyph_free(glyphs);
        const std::vector<char32_t> characters = Characters(text);
        *height = 0;
        // Glyphs are paired with decoded characters by index. Only characters at or above
        // kFirstGlyphCharacter count toward the height.
        for (std::size_t i = 0; i < result.size() && i < characters.size(); ++i) {
            if (characters[i] < kFirstGlyphCharacter || result[i].index == 0)
                continue;  // glyph 0 is FreeType's "not encoded"
            cairo_text_extents_t extents;
            cairo_scaled_font_glyph_extents(m_scaled, &result[i], 1, &extents);
            *height = std::max(*height, float(extents.height));
        }
        return result;
    }

private:
    // The characters of UTF-8 text, one per glyph Cairo makes.
    static std::vector<char32_t> Characters(const char* text)
    {
        std::vector<char32_t> out;
        const auto* p = reinterpret_cast<const unsigned char*>(text);
        while (*p) {
            char32_t c = *p;
            // The lead byte decides how many continuation bytes follow, and its marker bits are
            // masked off. For "é" (C3 A9), extra is 1 and c becomes 0x03, then (0x03 << 6) | 0x29
            // gives 0xE9.
            int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
            if (extra)
                c &= 0x3F >> extra;
            ++p;
            // Stops at any byte that is not a continuation, the terminating nul included, so a
            // cut-short sequence still yields one character and reading never passes the end.
            for (; extra > 0 && (*p & 0xC0) == 0x80; --extra, ++p)
                c = (c << 6) | (*p & 0x3F);
            out.push_back(c);
        }
        return out;
    }

    float m_pointSize;
    std::string m_name;
    cairo_font_face_t* m_face = nullptr;
    cairo_scaled_font_t* m_scaled = nullptr;
};

namespace {

NSFontObject* SharedFont(const std::string& name, float pointSize, bool anySubstitute)
{
    // One entry per name and point size for the whole process. Filled entries are never removed
    // and map nodes do not move, so the pointers handed out stay valid.
    static std::map<std::pair<std::string, float>, std::unique_ptr<NSFontObject>> fonts;
    // operator[] inserts an empty slot on the first lookup, which is why a failed match erases it
    // again; a later call with the same key asks fontconfig anew.
    auto& slot = fonts[{name, pointSize}];
    if (!slot) {
        FcPattern* match = MatchFont(name, anySubstitute);
        if (!match) {
            fonts.erase({name, pointSize});
            return nullptr;
        }
        // The new object takes over the matched pattern.
        slot = std::make_unique<NSFontObject>(match, pointSize);
    }
    return slot.get();
}

NSFontObject* FontOrSystem(NSFontRef font)
{
    // Falls back to sans-serif at 11 points with any substitute accepted, so it is non-null
    // whenever fontconfig returns any match.
    return font ? font : SharedFont("sans-serif", kSmallSystemFontSize, true);
}

// True when the text box and the focus view's bounds overlap with positive area; a box that only
// touches an edge fails. A box at x 90 of width 20 against bounds from 0 to 100 overlaps on
// 90..100 and passes.
bool MeetsFocusBounds(NSPoint corner, NSSize size)
{
    const NSRect bounds = GraphicsContext_focusViewBounds();
    const float left = std::max(corner.x, bounds.x);
    const float right = std::min(corner.x + size.width, bounds.x + bounds.width);
    const float bottom = std::max(corner.y, bounds.y);
    const float top = std::min(corner.y + size.height, bounds.y + bounds.height);
    return right > left && top > bottom;
}

// Draws glyphs with their baseline origin at `origin`, upright whichever
// way y grows in the context.
void ShowGlyphs(cairo_t* port, NSFontObject* font, std::vector<cairo_glyph_t> glyphs, NSPoint origin)
{
    // Saving and restoring keeps the translation, the flip and the font settings out of the
    // caller's port.
    cairo_save(port);
    cairo_matrix_t matrix;
    cairo_get_matrix(port, &matrix);
    cairo_translate(port, origin.x, origin.y);
    if (matrix.yy < 0)
        cairo_scale(port, 1, -1);  // y grows upwards: keep the letters upright
    // The port draws with the object's face at its point size, and each glyph position is an
    // offset from the translated origin.
    cairo_set_font_face(port, font->Face());
    cairo_set_font_size(port, font->PointSize());
    cairo_show_glyphs(port, glyphs.data(), int(glyphs.size()));
    cairo_restore(port);
}

bool YGrowsUpwards(cairo_t* port)
{
    // A negative yy in the port's matrix means user-space y runs opposite to device y.
    cairo_matrix_t matrix;
    cairo_get_matrix(port, &matrix);
    return matrix.yy < 0;
}

} // namespace

NSFontRef NSFontRef_fontWithName(const char* name, float pointSize)
{
    // Rejects a null or empty name and any size that is not positive, NaN included, since NaN
    // fails the comparison. Only a font that really carries the name is returned, never a
    // substitute.
    if (!name || !*name || !(pointSize > 0))
        return nullptr;
    return SharedFont(name, pointSize, false);
}

void NSFontRef_set(NSFontRef font)
{
    // Selects the font on the current port for later Cairo text calls; does nothing without a port
    // or a font.
    cairo_t* port = GraphicsContext_currentGraphicsPort();
    if (!port || !font)
        return;
    cairo_set_font_face(port, font->Face());
    cairo_set_font_size(port, font->PointSize());
}

float NSFontRef_pointSize(NSFontRef font)
{
    return font ? font->PointSize() : 0.0f;
}

const char* NSFontRef_fontName(NSFontRef font)
{
    // The PostScript name read from the matched pattern, empty when it had none; the pointer lives
    // as long as the cached font.
    return font ? font->Name().c_str() : nullptr;
}

void NSFontRef_drawStringAtPoint(NSPoint point, const char* string, NSFontRef font)
{
    cairo_t* port = GraphicsContext_currentGraphicsPort();
    // A null font draws in the small fallback font.
    NSFontObject* used = FontOrSystem(font);
    if (!port || !string || !used)
        return;
    // When y grows upwards the point is the box's bottom-left and the baseline rises by the
    // descent. Otherwise it is the top-left and the baseline drops by the ascent. With ascent 9,
    // descent 2 and y 100 that gives 102 or 109.
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(used->Scaled(), &extents);
    float height = 0;
    std::vector<cairo_glyph_t> glyphs = used->Glyphs(string, &height);
    // The point is the corner of the text box; glyphs sit on the baseline.
    const float baseline = YGrowsUpwards(port) ? point.y + float(extents.descent) : point.y + float(extents.ascent);
    ShowGlyphs(port, used, std::move(glyphs), {point.x, baseline});
}

void NSFontRef_measureString(const char* string, NSFontRef font, NSSize* size)
{
    if (!size)
        return;
    *size = {0, 0};
    // The size is zeroed first, so null text or no usable font yields 0 by 0. The height is the
    // tallest glyph box, not the font's ascent plus descent.
    NSFontObject* used = FontOrSystem(font);
    if (!string || !used)
        return;
    used->Glyphs(string, &size->height);
    size->width = used->Width(string);
}

NSPoint NSFont_placedPoint(NSPoint point, unsigned flags, float margin, float pointSize, NSSize textSize)
{
    // Flags are applied in order, and a later flag for the same axis overwrites an earlier one;
    // the margin counts in point sizes. With x 100, width 40, point size 10 and margin 0.5,
    // LeftOfPoint gives 55, adding CentreX gives 80, and RightMargin would give 105.
    NSPoint placed = point;
    if (flags & kTextPlaceLeftOfPoint)
        placed.x = point.x - textSize.width - pointSize * margin;
    if (flags & kTextPlaceCentreX)
        placed.x = point.x - textSize.width * 0.5f;
    if (flags & kTextPlaceBelowPoint)
        placed.y = point.y - textSize.height - pointSize * margin;
    if (flags & kTextPlaceCentreY)
        placed.y = point.y - textSize.height * 0.5f;
    if (flags & kTextPlaceRightMargin)
        placed.x = point.x + pointSize * margin;
    if (flags & kTextPlaceAboveMargin)
        placed.y = point.y + pointSize * margin;
    return placed;
}

void NSFontRef_drawGlyphs(NSPoint point, const char* string, unsigned flags, float margin, NSFontRef font)
{
    // Unlike drawStringAtPoint, this needs a font and uses the placed point as the glyph origin.
    // It draws nothing when the placed box misses the focus bounds.
    cairo_t* port = GraphicsContext_currentGraphicsPort();
    if (!port || !string || !font)
        return;
    NSSize size{0, 0};
    std::vector<cairo_glyph_t> glyphs = font->Glyphs(string, &size.height);
    size.width = font->Width(string);
    const NSPoint placed = NSFont_placedPoint(point, flags, margin, font->PointSize(), size);
    if (MeetsFocusBounds(placed, size))
        ShowGlyphs(port, font, std::move(glyphs), placed);
}

bool NSFontRef_placeText(NSPoint* point, const char* string, unsigned flags, float margin, NSFontRef font)
{
    // Measures without drawing and writes the placed point back; the answer tests the box at the
    // point as passed in, before placement.
    if (!point || !string || !font)
        return false;
    NSSize size{0, 0};
    NSFontRef_measureString(string, font, &size);
    const NSPoint given = *point;
    *point = NSFont_placedPoint(given, flags, margin, font->PointSize(), size);
    return MeetsFocusBounds(given, size);
}
