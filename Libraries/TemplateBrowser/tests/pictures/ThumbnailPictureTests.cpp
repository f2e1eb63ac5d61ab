// The thumbnail composed through the window system's real images, checked
// against the same bundle pictures laid out by QPainter, and written as a
// PNG for a person to look at (TEMPLATE_THUMBNAIL_PNG, else the temporary
// folder).

#include <gtest/gtest.h>

#include "Bundle/NSBundleRef.h"
#include "DragDrop_RegisterPersistentTypes.h"
#include "Files/TB_ZarvonixTemplateWriter.h"
#include "Images/NSImages.h"
#include "Levels/DD_DragLevelDescriptorKinds.h"
#include "Levels/DD_DragLevelDescriptorList.h"
#include "Payload/DD_DragLevel.h"
#include "Payload/DD_DragLevelList.h"
#include "Store/DD_DragDataStore.h"
#include "TestPaths.h"
#include "Thumbnails/TB_ThumbnailComposer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <filesystem>

namespace {

// The application is made once and never deleted, so every later test in the process reuses it.
// argc and argv are static because QGuiApplication keeps referring to them for as long as it
// lives.
QGuiApplication& PictureApplication()
{
    static int argc = 1;
    static char name[] = "TemplateBrowserPictures_Tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* const app = new QGuiApplication(argc, argv);
    return *app;
}

// A template of a vector, a sound and a camera level, one spanning three
// frames.
std::unique_ptr<DD_DragDataStore> ThreeKindTemplate()
{
    DD_DragLevelDescriptorList descriptors;
    DD_DragLevelList levels;
    DD_DragLevelDescriptor* kinds[] = {new DD_DragVectorLevelDescriptor(1), new DD_DragSoundLevelDescriptor(1),
                                       new DD_DragCameraLevelDescriptor(1)};
    for (DD_DragLevelDescriptor* kind : kinds) {
        // Only the first kind, the vector level, gets a run of three frames from frame 0; the
        // sound and camera levels get one frame each.
        kind->AddRun(0, kind == kinds[0] ? 3 : 1);
        descriptors.Add(kind, true);
        levels.Add(new DD_DragLevel(), true);
    }
    auto store = std::make_unique<DD_DragDataStore>();
    // The writer serialises the template into the store's archive while it is being constructed
    // and is not used again, so the returned store already holds the written template.
    TB_ZarvonixTemplateWriter writer(store->GetArchive(), TB_ZarvonixTemplateWriter::HeaderText(), "", "", "1.2",
                                     &descriptors, &levels, true);
    return store;
}

QImage Resource(const char* name)
{
    // A missing file gives a null image. That fails the expectation but is still returned, so the
    // test goes on and the gap shows up in the pixel comparison.
    QImage image(QString::fromStdString(TestSourceDir() + "/Resources/" + name + ".png"));
    EXPECT_FALSE(image.isNull()) << name;
    return image;
}

TEST(ThumbnailPictures, AComposedThumbnailLaysThePicturesOutFromTheBottomLeft)
{
    PictureApplication();
    // Bundle lookups are pointed at the same Resources folder the expected pictures come from, so
    // the composer and QPainter draw the same images; the path is reset to empty at the end.
    NSBundle_setResourcesPath(TestSourceDir() + "/Resources");
    DragDrop_RegisterPersistentTypes();
    auto store = ThreeKindTemplate();
    NSImageRef image = TB_ThumbnailComposer("/x/Walk.zvx", nullptr).Compose(false, nullptr, store.get());
    ASSERT_NE(image, nullptr);
    unsigned char* pixels = nullptr;
    float width = 0, height = 0;
    int rowBytes = 0;
    ASSERT_TRUE(NSImageRef_bitmapData(image, &pixels, &width, &height, &rowBytes));
    ASSERT_EQ(width, 128);
    ASSERT_EQ(height, 128);
    // The image wraps the bitmap's pixels with rowBytes as its stride, because rows may be longer
    // than 128 * 4 bytes. The copy on the next line gives it its own buffer, which keeps it valid
    // after the image is released.
    QImage composed(pixels, 128, 128, rowBytes, QImage::Format_RGBA8888);
    composed = composed.copy();

    // Bottom-left corners at (0, 0), (0, 11) and (0, 51) of a y-up picture.
    QImage expected(128, 128, QImage::Format_RGBA8888_Premultiplied);
    // Pixels that no picture covers stay transparent, so they compare against all-zero channels.
    expected.fill(Qt::transparent);
    {
        QPainter painter(&expected);
        const std::pair<const char*, int> layout[] = {
            {"combined_multiplef_128x128", 0}, {"T_Icone_multi_small_2b", 11}, {"T_Icone_multi_big_graphic", 51}};
        for (const auto& [name, y] : layout) {
            const QImage picture = Resource(name);
            // Turns a y-up bottom edge into Qt's top-down row. For example, a picture 40 pixels
            // high at y 11 is drawn from row 128 - 11 - 40 = 77 down to row 116.
            painter.drawImage(0, 128 - y - picture.height(), picture);
        }
    }
    // The picture is converted from premultiplied to straight RGBA8888, the same layout as the
    // composed bitmap, so the bytes can be compared channel by channel.
    expected = expected.convertToFormat(QImage::Format_RGBA8888);
    // worst ends up as the largest difference found in any channel of any pixel.
    int worst = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const uchar* a = composed.constScanLine(y) + x * 4;
            const uchar* b = expected.constScanLine(y) + x * 4;
            for (int c = 0; c < 4; ++c)
                worst = std::max(worst, std::abs(int(a[c]) - int(b[c])));
        }
    // A difference of up to 3 per channel is allowed for rounding.
    EXPECT_LE(worst, 3);

    // The PNG is written whether or not the comparison passed, so a person can look at the result.
    const char* out = std::getenv("TEMPLATE_THUMBNAIL_PNG");
    const std::string path =
        out ? std::string(out) : (std::filesystem::temp_directory_path() / "template-thumbnail.png").string();
    EXPECT_TRUE(composed.save(QString::fromStdString(path), "PNG"));
    // The image can be released here because composed holds its own copy of the pixels.
    BM_NSObjectRelease(image);
    NSBundle_setResourcesPath({});
}

} // namespace
