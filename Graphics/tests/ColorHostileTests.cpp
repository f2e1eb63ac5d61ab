/*
 * Feeds truncated, oversized, damaged and randomly corrupted serialized bodies to the colour,
 * palette, pen and recovery classes. Each load must either complete or throw DB_Exception; any
 * other exception fails the test. Forms builds one valid body per class from a shared sample
 * palette list and a default pen list, and the truncation and corruption tests mutate those
 * bodies. Hand-built bodies written with ByteWriter probe single fields: huge counts, an
 * out-of-range current version or flavour, objects of the wrong class and extreme stored values.
 * Other tests check that a failed list load keeps the old contents and that a colour short of
 * versions is padded to one per flavour.
 */
#include "support/ColorTestSupport.h"

#include "Archive/DB_Exception.h"
#include "Color/CM_Color.h"
#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"
#include "Color/GR_Color.h"
#include "ColorCommands/CUI_RecoverColors.h"
#include "Pen/CPenStyle.h"
#include "Pen/CPenStyleList.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>

namespace {

const GraphicsTypesRegistered typesForColorHostileTests;

using Factory = std::function<std::unique_ptr<CPersistentObjBase>()>;

// Loads the bytes into a new object; true when it loaded, false when the
// archive's exception came. Anything else fails the test.
bool Loads(const Factory& make, const std::vector<uint8_t>& bytes, int32_t version = 31)
{
    std::unique_ptr<CPersistentObjBase> object = make();
    try {
        LoadBody(*object, bytes, version);
        return true;
    } catch (const DB_Exception&) {
        return false;
    }
}

CM_PaletteList* SamplePaletteList()
{
    // Built once and never freed; every test that uses it only serializes it, so it stays the same
    // across tests.
    static CM_PaletteList* list = [] {
        auto* l = new CM_PaletteList();
        CM_Palette* p = l->AddPalette("P", "A");
        for (int i = 0; i < 3; ++i) {
            // The third colour is linear and the others solid; the "color" form takes index 2, the
            // gradient one.
            auto* c = new CM_Color("c", i == 2 ? CM_Color::kLinear : CM_Color::kSolid, -1, 0);
            c->AddMarker(CM_GradientData(0.0, CM_RGBA(uint8_t(i), 2, 3, 255)));
            p->AddColor(c);
        }
        p->AddFlavour("B");
        l->AddPalette("Q", "Z");
        return l;
    }();
    return list;
}

struct Form {
    const char* name;
    Factory make;
    std::vector<uint8_t> bytes;
};

std::vector<Form> Forms()
{
    CM_PaletteList* list = SamplePaletteList();
    CPenStyleList pens;
    pens.CreateDefaultPens();
    std::vector<CM_BaseColorObj*> colors(list->GetPalette(0)->GetColors());
    CUI_RecoverColors recover(list, list->GetPalette(0)->GetId(), 1, colors, 1);
    GR_Color ref(9, GR_GradientGeometry{1, 2, 3, 4, {1, 1}});
    // Each factory makes a blank object of the class its bytes were saved from, so loading starts
    // from a default object.
    return {
        {"color", [] { return std::make_unique<CM_Color>(); }, BodyBytes(*list->GetPalette(0)->GetColorAt(2))},
        {"reference", [] { return std::make_unique<GR_Color>(); }, BodyBytes(ref)},
        {"palette", [] { return std::make_unique<CM_Palette>(); }, BodyBytes(*list->GetPalette(0))},
        {"palette list", [] { return std::make_unique<CM_PaletteList>(); }, BodyBytes(*list)},
        {"pen", [] { return std::make_unique<CPenStyle>(); }, BodyBytes(*pens.GetPen(0))},
        {"pen list", [] { return std::make_unique<CPenStyleList>(); }, BodyBytes(pens)},
        {"recovery", [] { return std::make_unique<CUI_RecoverColors>(); }, BodyBytes(recover)},
    };
}

}

TEST(ColorHostile, EveryTruncationThrows)
{
    for (const Form& form : Forms()) {
        // The whole body must load first, so any failure below comes from the cut alone.
        ASSERT_TRUE(Loads(form.make, form.bytes)) << form.name;
        // Every prefix from empty up to one byte short must throw rather than read past the end or
        // be accepted.
        for (size_t n = 0; n < form.bytes.size(); ++n) {
            const std::vector<uint8_t> cut(form.bytes.begin(), form.bytes.begin() + n);
            EXPECT_FALSE(Loads(form.make, cut)) << form.name << " cut at " << n;
        }
    }
}

TEST(ColorHostile, HugeCountsAreRefusedBeforeAllocating)
{
    const Factory color = [] { return std::make_unique<CM_Color>(); };
    // version count
    EXPECT_FALSE(Loads(color, ByteWriter().U32(0).U32(0).U32(0x7FFFFFFF).bytes));
    EXPECT_FALSE(Loads(color, ByteWriter().U32(0).U32(0).U32(0x80000000u).bytes));
    // marker count
    EXPECT_FALSE(Loads(color, ByteWriter().U32(0).U32(0).U32(1).U32(0x10000000).bytes));
    // palette flavours and colours
    const Factory palette = [] { return std::make_unique<CM_Palette>(); };
    // Palette layout is name, id, current flavour, then flavour count, here 0x7FFFFFFF.
    EXPECT_FALSE(Loads(palette, ByteWriter().Str("p").U64(1).U32(0).U32(0x7FFFFFFF).bytes));
    // One flavour, a u32 and a name, then a colour count of 0xFFFFFFFF.
    EXPECT_FALSE(
        Loads(palette, ByteWriter().Str("p").U64(1).U32(0).U32(1).U32(0).Str("f").U32(0xFFFFFFFFu).bytes));
    // lists
    EXPECT_FALSE(Loads([] { return std::make_unique<CM_PaletteList>(); }, ByteWriter().U32(0xFFFFFFFFu).bytes));
    EXPECT_FALSE(Loads([] { return std::make_unique<CM_PaletteList>(); }, ByteWriter().U32(0xFFFFFFFFu).bytes, 25));
    EXPECT_FALSE(Loads([] { return std::make_unique<CPenStyleList>(); }, ByteWriter().U32(0xFFFFFFFFu).bytes));
    EXPECT_FALSE(Loads([] { return std::make_unique<CPenStyleList>(); }, ByteWriter().U32(0xFFFFFFFFu).bytes, 25));
    EXPECT_FALSE(Loads([] { return std::make_unique<CUI_RecoverColors>(); }, ByteWriter().U32(0xFFFFFFFFu).bytes));
    // a string length beyond the bytes
    EXPECT_FALSE(Loads([] { return std::make_unique<CPenStyle>(); },
                       ByteWriter().U32(1).U32(2).U32(3).U64(4).U32(0x7FFFFFFF).bytes));
}

TEST(ColorHostile, ColoursWithoutACurrentVersionAreDamaged)
{
    const Factory color = [] { return std::make_unique<CM_Color>(); };
    // no version at all
    EXPECT_FALSE(Loads(color, ByteWriter().U32(0).U32(0).U32(0).Str("x").U64(5).bytes));
    // current version past the list
    EXPECT_FALSE(Loads(color, ByteWriter().U32(0).U32(1).U32(1).U32(0).Str("x").U64(5).bytes));
    // With one version, current index 1 or 0xFFFFFFFF both point past the list.
    EXPECT_FALSE(Loads(color, ByteWriter().U32(0).U32(0xFFFFFFFFu).U32(1).U32(0).Str("x").U64(5).bytes));
    // An empty marker list loads and reads as opaque black.
    CM_Color empty;
    LoadBody(empty, ByteWriter().U32(1).U32(0).U32(1).U32(0).Str("x").U64(5).bytes);
    // With no markers, the colour reads as opaque black at any position.
    EXPECT_EQ(empty.GetColor(), CM_RGBA(0, 0, 0, 255));
    EXPECT_EQ(empty.GetColorAt(0.5), CM_RGBA(0, 0, 0, 255));
}

TEST(ColorHostile, PalettesNeedAValidFlavourAndColourObjects)
{
    const Factory palette = [] { return std::make_unique<CM_Palette>(); };
    // no flavour
    EXPECT_FALSE(Loads(palette, ByteWriter().Str("p").U64(1).U32(0).U32(0).U32(0).bytes));
    // current flavour past the list
    EXPECT_FALSE(Loads(palette, ByteWriter().Str("p").U64(1).U32(3).U32(1).U32(0).Str("f").U32(0).bytes));

    // An object that is not a colour: a pen, then an unknown class tag.
    CPenStyle pen;
    ByteWriter withPen;
    // Current flavour 0, one flavour "f", then one object, which is a pen's tagged bytes where a
    // colour belongs.
    withPen.Str("p").U64(1).U32(0).U32(1).U32(0).Str("f").U32(1);
    const std::vector<uint8_t> penBytes = TaggedBytes(pen);
    withPen.bytes.insert(withPen.bytes.end(), penBytes.begin(), penBytes.end());
    EXPECT_FALSE(Loads(palette, withPen.bytes));
    // A class tag of 9999 that no type answers to.
    EXPECT_FALSE(Loads(palette, ByteWriter().Str("p").U64(1).U32(0).U32(1).U32(0).Str("f").U32(1).U16(9999).bytes));

    // A colour short of versions gets one per flavour, so switching is safe.
    CM_Color one("c", CM_Color::kSolid, 3, 1);
    one.AddMarker(CM_GradientData(0.0, CM_RGBA(7, 7, 7, 255)));
    ByteWriter shortColour;
    // Current flavour 2 out of three flavours "a", "b", "c", then one colour that carries only one
    // version.
    shortColour.Str("p").U64(1).U32(2).U32(3).U32(0).Str("a").U32(1).Str("b").U32(2).Str("c").U32(1);
    const std::vector<uint8_t> colourBytes = TaggedBytes(one);
    shortColour.bytes.insert(shortColour.bytes.end(), colourBytes.begin(), colourBytes.end());
    CM_ColorRegistry registry; // outlives the palette that unregisters from it
    CM_Palette loaded;
    LoadBody(loaded, shortColour.bytes);
    // Loading pads the colour to one version per flavour: 1 becomes 3.
    EXPECT_EQ(loaded.GetColorAt(0)->GetVersionCount(), 3u);
    loaded.SetRegistry(&registry);
    loaded.SetCurrentFlavour(2);
    // The padded version for flavour 2 reads the same (7,7,7) marker as the stored one.
    EXPECT_EQ(loaded.GetColorAt(0)->GetColor(), CM_RGBA(7, 7, 7, 255));
}

TEST(ColorHostile, AFailedListLoadKeepsWhatWasThere)
{
    CM_PaletteList list;
    list.AddPalette("Kept", "F");
    std::vector<uint8_t> bytes = BodyBytes(*SamplePaletteList());
    // Drops the last 3 bytes, so the load fails near the end of an otherwise valid body.
    bytes.resize(bytes.size() - 3);
    EXPECT_THROW(LoadBody(list, bytes), DB_Exception);
    // The failed load leaves the one "Kept" palette and the default colour in place.
    ASSERT_EQ(list.GetPaletteCount(), 1u);
    EXPECT_EQ(list.GetPalette(0)->GetName(), UT_String("Kept"));
    EXPECT_NE(list.FindColor(CM_PaletteList::kDefaultColorId), nullptr);
}

TEST(ColorHostile, RandomCorruptionNeverCrashes)
{
    // A fixed seed makes the same corruptions happen on every run.
    std::mt19937 random(1234);
    for (const Form& form : Forms()) {
        for (int round = 0; round < 300; ++round) {
            std::vector<uint8_t> bytes = form.bytes;
            // Each of the 300 rounds per form overwrites one to four random bytes.
            const int flips = 1 + int(random() % 4);
            for (int i = 0; i < flips; ++i)
                bytes[random() % bytes.size()] = uint8_t(random());
            // The result does not matter; only a crash or a non-DB_Exception exception fails the
            // test.
            Loads(form.make, bytes);
        }
    }
}

TEST(ColorHostile, ExtremeStoredValuesStayDefined)
{
    // Marker ids at the top of the range: the counter wraps instead of overflowing.
    CM_Color c;
    LoadBody(c, ByteWriter()
                    .U32(1)
                    .U32(0)
                    .U32(1)
                    .U32(3)
                    .F64(0.9).U32(0xFF0000FF).U32(0x7FFFFFFF)
                    .F64(std::numeric_limits<double>::quiet_NaN()).U32(0xFF00FF00).U32(1)
                    .F64(-1e308).U32(0xFFFF0000).U32(2)
                    .Str("x")
                    .U64(5)
                    .bytes);
    c.AddMarker(CM_GradientData(0.5, CM_RGBA()));
    // Unsorted and non-finite positions: any answer, but a defined one.
    for (double t : {0.0, 0.25, 0.5, 0.95, 1.0, std::numeric_limits<double>::quiet_NaN()})
        (void)c.GetColorAt(t);

    CPenStyle pen;
    // Pen fields set to 0x80000000 and zero, which the drawing below must handle.
    LoadBody(pen, ByteWriter().U32(0x80000000u).U32(0x80000000u).U32(0).U64(0).Str("p").bytes);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_t* cr = cairo_create(surface);
    // Drawing into an 8x8 ARGB surface must stay defined with these stored extremes.
    pen.DrawPreview(cr, RECT{0, 8, 8, 0}, 0xFFFFFF, 0);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
