// The bitmap drawing: its stored form and its placement in drawing space.

#include "support/VectorTestSupport.h"

#include "Archive/DB_Exception.h"
#include "Bitmap/BM_CreatePixelMap.h"
#include "Drawing/GR_BitmapDrawingObj.h"
#include "Persistent/BM_ZVXBitmap.h"

#include <gtest/gtest.h>

namespace {

// Returns a new drawing built on a 32-bit pixel map of the given size; the caller deletes it, here
// through unique_ptr.
GR_BitmapDrawingObj* DrawingOf(uint32_t width, uint32_t height)
{
    return new GR_BitmapDrawingObj(new BM_ZVXBitmap(BM_CreatePixelMap(width, height, 32, 2)));
}

// Saves into a fresh write archive and returns its bytes, so stored forms can be compared byte for
// byte.
std::vector<uint8_t> Saved(const GR_BitmapDrawingObj& drawing)
{
    auto out = NewWriteArchive();
    drawing.Save(*out);
    return BytesOf(*out);
}

} // namespace

TEST(BitmapDrawing, PlacementIsFiveThousandWideKeepingTheAspect)
{
    std::unique_ptr<GR_BitmapDrawingObj> wide(DrawingOf(200, 100));
    const UT_Rect r = wide->GetBounds();
    // A 200x100 bitmap is placed 5000 wide centred on the origin, so its height is 5000 * 100 /
    // 200 = 2500, from -1250 to 1250.
    EXPECT_EQ(r.x0, -2500.0);
    EXPECT_EQ(r.x1, 2500.0);
    EXPECT_EQ(r.y0, -1250.0);
    EXPECT_EQ(r.y1, 1250.0);

    GR_BitmapDrawingObj empty;
    EXPECT_EQ(empty.GetBounds().Height(), 0.0);
}

TEST(BitmapDrawing, StoredFormRoundTripsAndAnEmptyDrawingIsFiveBytes)
{
    std::unique_ptr<GR_BitmapDrawingObj> drawing(DrawingOf(3, 2));
    // Marks the drawing modified so that the stored change counter is 1, as checked after loading.
    drawing->SetModified();
    const std::vector<uint8_t> bytes = Saved(*drawing);

    GR_BitmapDrawingObj loaded;
    loaded.Load(*NewReadArchive(bytes));
    ASSERT_NE(loaded.GetBitmap(), nullptr);
    EXPECT_EQ(loaded.GetBitmap()->GetWidth(), 3u);
    EXPECT_EQ(loaded.GetBitmap()->GetHeight(), 2u);
    EXPECT_EQ(loaded.GetChangeCounter(), 1u);
    // Saving the loaded copy must give identical bytes.
    EXPECT_EQ(Saved(loaded), bytes);

    // Change counter, then "no bitmap".
    EXPECT_EQ(Saved(GR_BitmapDrawingObj()), (std::vector<uint8_t>{0, 0, 0, 0, 0}));
}

TEST(BitmapDrawing, ATruncatedRecordThrowsAndKeepsThePicture)
{
    std::unique_ptr<GR_BitmapDrawingObj> source(DrawingOf(3, 2));
    const std::vector<uint8_t> bytes = Saved(*source);
    std::unique_ptr<GR_BitmapDrawingObj> target(DrawingOf(7, 7));
    // Every proper prefix, the empty one included, must throw and leave the 7x7 picture in place.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + cut);
        EXPECT_THROW(target->Load(*NewReadArchive(part)), DB_Exception) << cut;
        ASSERT_NE(target->GetBitmap(), nullptr);
        EXPECT_EQ(target->GetBitmap()->GetWidth(), 7u);
    }
}

TEST(BitmapDrawing, LoadingOverAPictureReplacesIt)
{
    std::unique_ptr<GR_BitmapDrawingObj> source(DrawingOf(3, 2));
    std::unique_ptr<GR_BitmapDrawingObj> target(DrawingOf(7, 7));
    // The loaded 3x2 picture replaces the 7x7 one.
    target->Load(*NewReadArchive(Saved(*source)));
    ASSERT_NE(target->GetBitmap(), nullptr);
    EXPECT_EQ(target->GetBitmap()->GetWidth(), 3u);
    // A stored drawing without a picture empties the target.
    target->Load(*NewReadArchive(Saved(GR_BitmapDrawingObj())));
    EXPECT_EQ(target->GetBitmap(), nullptr);
}
