/*
 * Checks pen styles: CPenStyle defaults and its conversion to a GR_LineStyle, the five default
 * pens of CPenStyleList with lookup, insert and remove, binary storage of a pen and of a list, and
 * the Cairo preview of a pen's two size discs. Storage is checked against bytes assembled by hand
 * with ByteWriter, so each stream lays out the expected fields in order. The preview is drawn into
 * a 100-by-100 ARGB image, and single pixels are compared with fixed colours.
 */
#include "support/ColorTestSupport.h"

#include "Pen/CPenStyle.h"
#include "Pen/CPenStyleList.h"
#include "Stroke/GR_LineStyle.h"

#include <cairo.h>
#include <gtest/gtest.h>

namespace {

// A namespace-scope object, so it is constructed before any test here runs.
const GraphicsTypesRegistered typesForPenStyleTests;

}

TEST(PenStyle, DefaultsAndDefaultPens)
{
    CPenStyle pen;
    EXPECT_EQ(pen.minSize, 3);
    EXPECT_EQ(pen.maxSize, 12);
    EXPECT_EQ(pen.smooth, 2);
    EXPECT_EQ(pen.extraValue, 0);
    EXPECT_EQ(pen.GetName(), UT_String::Localized("CUI_NewPen", "ColorUI"));

    CPenStyleList list;
    list.CreateDefaultPens();
    ASSERT_EQ(list.GetCount(), 5u);
    const UT_String base = UT_String::Localized("CUI_Pen", "ColorUI");
    // Minimum and maximum size of each default pen, in list order; the names are the localized
    // base plus " 1" to " 5".
    const int sizes[5][2] = {{5, 20}, {1, 5}, {3, 12}, {10, 10}, {10, 25}};
    for (size_t i = 0; i < 5; ++i) {
        const CPenStyle* p = list.GetPen(i);
        EXPECT_EQ(p->name, base + UT_String::Formatted(" %d", int(i + 1)));
        EXPECT_EQ(p->minSize, sizes[i][0]);
        EXPECT_EQ(p->maxSize, sizes[i][1]);
        EXPECT_EQ(p->smooth, 2);
    }
}

TEST(PenStyle, LineStyle)
{
    CPenStyle pen;
    pen.colorId = 77;
    GR_LineStyle style = pen.MakeLineStyle();
    EXPECT_EQ(style.GetType(), 4);
    // The width follows maxSize, so 12 becomes 12.0f; the colour id passes through unchanged.
    EXPECT_EQ(style.GetWidth(), 12.0f);
    EXPECT_EQ(style.GetColorId(), 77u);
    pen.maxSize = 0;
    style = pen.MakeLineStyle();
    EXPECT_EQ(style.GetType(), 3);
    EXPECT_EQ(style.GetWidth(), 0.0f); // a type-3 line has no width of its own
}

TEST(PenStyle, FindEqualPenIgnoresColourOnly)
{
    CPenStyleList list;
    list.CreateDefaultPens();
    CPenStyle probe = *list.GetPen(2);
    probe.colorId = 12345;
    // FindEqualPen returns a pointer into the pen array, or GetPenStylesEnd() when no pen matches;
    // a changed smooth value alone is enough to miss.
    EXPECT_EQ(list.FindEqualPen(probe), list.GetPenStyles() + 2);
    probe.smooth = 3;
    EXPECT_EQ(list.FindEqualPen(probe), list.GetPenStylesEnd());

    CPenStyle coloured = *list.GetPen(0);
    coloured.colorId = 5;
    coloured.extraValue = 8;
    CPenStyle* copy = list.InsertPenCopy(coloured, 1);
    EXPECT_EQ(list.GetPen(1), copy);
    // The inserted copy sits at index 1 and keeps neither the source's extraValue nor its colorId.
    EXPECT_EQ(copy->extraValue, 0);
    EXPECT_NE(copy->colorId, 5u);
    list.RemovePenAt(1);
    EXPECT_EQ(list.GetCount(), 5u);
}

TEST(PenStyle, SmoothingSurvivesStorageAndOldFormsReadTwo)
{
    CPenStyle pen;
    pen.minSize = 4;
    pen.maxSize = 9;
    pen.extraValue = -3;
    pen.colorId = 0x1122334455667788ull;
    pen.name = "Ink";
    pen.smooth = 7;
    const std::vector<uint8_t> stored = BodyBytes(pen);
    // Oldest form: no header, no form number and no smoothing, so a loaded pen gets smooth 2.
    const std::vector<uint8_t> firstForm =
        ByteWriter().U32(4).U32(9).U32(uint32_t(-3)).U64(0x1122334455667788ull).Str("Ink").bytes;
    // Newer form: the four header bytes, a form number, the same fields, then smoothing; a stored
    // pen matches form 1.
    auto secondForm = [&](uint32_t form, uint32_t smooth) {
        return ByteWriter().U8('P').U8('E').U8('N').U8('2').U32(form).U32(4).U32(9).U32(uint32_t(-3)).U64(0x1122334455667788ull)
            .Str("Ink").U32(smooth).bytes;
    };
    EXPECT_EQ(stored, secondForm(1, 7));

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int smooth;
    };
    // Smoothing is clamped on load: 500 becomes 10, and -4 becomes 0.
    const Case cases[] = {
        {"second form", stored, 7},
        {"first form", firstForm, 2},
        {"smoothing out of range", secondForm(1, 500), 10},
        {"negative smoothing", secondForm(1, uint32_t(-4)), 0},
    };
    for (const Case& c : cases) {
        CPenStyle loaded;
        LoadBody(loaded, c.bytes);
        EXPECT_EQ(loaded.smooth, c.smooth) << c.what;
        EXPECT_EQ(loaded.minSize, 4) << c.what;
        EXPECT_EQ(loaded.maxSize, 9) << c.what;
        EXPECT_EQ(loaded.colorId, 0x1122334455667788ull) << c.what;
        EXPECT_EQ(loaded.name, UT_String("Ink")) << c.what;
    }
    CPenStyle unknownForm;
    // Form 2 cannot be read, and loading it throws.
    EXPECT_ANY_THROW(LoadBody(unknownForm, secondForm(2, 7)));

    CPenStyleList list;
    list.CreateDefaultPens();
    const std::vector<uint8_t> listBytes = BodyBytes(list);
    CPenStyleList reloaded;
    LoadBody(reloaded, listBytes);
    EXPECT_EQ(BodyBytes(reloaded), listBytes);

    // Version 25 stores pens tagged with their persistent name.
    ByteWriter old;
    old.U32(2);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(TaggedBytes(*list.GetPen(i))[0], 200);
        old.Str("CPenStyle");
        const std::vector<uint8_t> body = BodyBytes(*list.GetPen(i));
        old.bytes.insert(old.bytes.end(), body.begin(), body.end());
    }
    CPenStyleList fromOld;
    // Read as version 25, each pen is preceded by its class name string; the second pen's maxSize
    // of 5 is that of default pen 2.
    LoadBody(fromOld, old.bytes, 25);
    ASSERT_EQ(fromOld.GetCount(), 2u);
    EXPECT_EQ(fromOld.GetPen(1)->maxSize, 5);
}

namespace {

// A 100-by-100 image in y-up device space, as the preview expects.
struct Preview {
    // The surface is declared before cr, which is built from it, so the member order matters here.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100);
    cairo_t* cr = cairo_create(surface);

    Preview(int minSize, int maxSize)
    {
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        // The translate and the flip make y grow upward, with the origin at the image's
        // bottom-left.
        cairo_translate(cr, 0, 100);
        cairo_scale(cr, 1, -1);
        CPenStyle pen;
        pen.minSize = minSize;
        pen.maxSize = maxSize;
        const RECT box{0, 100, 100, 0};
        pen.DrawStandardPreview(cr, box);
        cairo_surface_flush(surface);
    }
    ~Preview()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    uint32_t Pixel(int x, int y) const
    {
        // Rows are addressed by the surface stride, which may exceed 4 × width; an ARGB32 pixel is
        // one native-endian 32-bit word, so it compares directly with the constants below.
        const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        return reinterpret_cast<const uint32_t*>(row)[x];
    }
};

// kNone is the untouched transparent pixel of a fresh image surface.
constexpr uint32_t kGrey = 0xFF808080, kBlack = 0xFF000000, kNone = 0;

}

TEST(PenStyle, PreviewDiscs)
{
    struct Probe {
        int minSize, maxSize, x, y;
        uint32_t expected;
    } probes[] = {
        // Sizes 3 and 12: outer radius 6, inner radius 1, both centred on (50, 50).
        {3, 12, 50, 50, kBlack}, {3, 12, 52, 50, kGrey}, {3, 12, 50, 44, kGrey},
        {3, 12, 57, 50, kNone},  {3, 12, 50, 57, kNone},
        // Sizes 5 and 20: radii 10 and 2.
        {5, 20, 51, 50, kBlack}, {5, 20, 53, 50, kGrey}, {5, 20, 58, 50, kGrey},
        {5, 20, 61, 50, kNone},  {5, 20, 40, 40, kNone},
        // Nothing inside at size 0; the whole box from 100 up for the inner disc.
        {0, 50, 50, 50, kGrey},  {100, 100, 50, 50, kBlack}, {100, 100, 5, 50, kBlack},
    };
    for (const Probe& p : probes) {
        Preview preview(p.minSize, p.maxSize);
        EXPECT_EQ(preview.Pixel(p.x, p.y), p.expected)
            << p.minSize << "/" << p.maxSize << " at " << p.x << "," << p.y;
    }
}
