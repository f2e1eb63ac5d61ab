/*
 * Tests ImageStateMenuItem, whose state shows only by switching between the on and off images
 * named in its dictionary, never by a check mark, and WebButton's link cursor, which is loaded
 * from a bundle image. Images are told apart by the pixel at (8, 8) of a 16-by-16 icon, compared
 * with the same pixel read straight from the bundle's PNG. A TestBundleOverlay supplies the test
 * images for the length of each test.
 */
#include "Shell/ImageStateMenuItem.h"
#include "Shell/WebButton.h"

#include "Bundle/NSBundleRef.h"
#include "PropertyList/PlistValue.h"
#include "ScratchFolder.h"
#include "support/TestBundleOverlay.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>

#include <memory>
#include <optional>

namespace {

// The icon's colour at its centre, to tell the state images apart.
QRgb ImageStateMenuItemColour(const QIcon& icon)
{
    // A null icon answers 0, which is what the mixed case expects when there is no mixed image.
    if (icon.isNull())
        return 0;
    return icon.pixmap(16, 16).toImage().pixel(8, 8);
}

QRgb ImageStateMenuItemBundleColour(const char* name)
{
    return QImage(QString::fromStdString(NSBundle_pathForResource(name, "png").string())).pixel(8, 8);
}

} // namespace

TEST(ShellImageStateMenuItem, StateShowsOnlyThroughTheImage)
{
    const TestBundleOverlay bundle;
    const QRgb on = ImageStateMenuItemBundleColour("TestToolbarStateOn");
    const QRgb off = ImageStateMenuItemBundleColour("TestToolbarStateOff");
    ASSERT_NE(on, off);
    const PlistValue::Dictionary withImages = {{"title", "Item"}, {"state", "1"}, {"image", "TestToolbarStateOn"},
                                               {"onStateImage", "TestToolbarStateOn"},
                                               {"offStateImage", "TestToolbarStateOff"}};
    const PlistValue::Dictionary withoutImages = {{"title", "Item"}, {"state", "1"}, {"image", "TestToolbarStateOn"}};
    const struct {
        const char* name;
        const PlistValue::Dictionary* dictionary;
        std::optional<int> setTo;
        int state;
        QRgb colour;
    } cases[] = {
        // The dictionary's state came before the state images: state 0, off image.
        {"built", &withImages, std::nullopt, 0, off},
        {"on", &withImages, 1, 1, on},
        {"any other value is off", &withImages, 2, 0, off},
        {"mixed without a mixed image", &withImages, -1, -1, 0},
        {"no state images: states ignored", &withoutImages, 1, 0, on},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PlistValue dictionary(*c.dictionary);
        // The item is built from the dictionary first and setState is applied afterwards, so each
        // case sees the built state before any change.
        std::unique_ptr<ImageStateMenuItem> item(ImageStateMenuItem::menuItemWithDictionary(&dictionary));
        if (c.setTo)
            item->setState(*c.setTo);
        EXPECT_EQ(item->state(), c.state);
        EXPECT_EQ(ImageStateMenuItemColour(item->icon()), c.colour);
        // Never a mark in the state column.
        EXPECT_FALSE(item->isChecked());
    }
}

// A copy keeps state 1, the title and the permission to switch images, and switching the copy to
// state 0 shows the off image.
TEST(ShellImageStateMenuItem, CopyKeepsStateAndSwitching)
{
    const TestBundleOverlay bundle;
    const PlistValue dictionary(PlistValue::Dictionary{
        {"title", "Item"}, {"action", "onItem:"}, {"onStateImage", "TestToolbarStateOn"},
        {"offStateImage", "TestToolbarStateOff"}});
    std::unique_ptr<ImageStateMenuItem> item(ImageStateMenuItem::menuItemWithDictionary(&dictionary));
    item->setState(1);
    std::unique_ptr<ImageStateMenuItem> copy(item->copy());
    EXPECT_EQ(copy->state(), 1);
    EXPECT_TRUE(copy->switchingAllowed());
    EXPECT_EQ(copy->text(), "Item");
    copy->setState(0);
    EXPECT_EQ(ImageStateMenuItemColour(copy->icon()), ImageStateMenuItemBundleColour("TestToolbarStateOff"));

    // A default-constructed item has no state images, and its copy reports that switching is not
    // allowed.
    ImageStateMenuItem plain;
    std::unique_ptr<ImageStateMenuItem> plainCopy(plain.copy());
    EXPECT_FALSE(plainCopy->switchingAllowed());
}

TEST(ShellWebButton, LinkCursorFromTheBundleImage)
{
    WebButton button;
    button.show();
    // The cursor is a bitmap made from the bundle image, with the hot spot the test expects.
    ASSERT_TRUE(button.hasLinkCursor());
    EXPECT_EQ(button.cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(button.cursor().hotSpot(), QPoint(5, 0));

    // A bundle without the image: the default cursor stays.
    ScratchFolder empty;
    const std::filesystem::path resources = NSBundle_resourcesPath();
    // Resources are pointed at an empty folder so the image cannot be found; the path is
    // process-wide, so it is restored for the tests that follow.
    NSBundle_setResourcesPath(empty.Path());
    WebButton plain;
    plain.show();
    EXPECT_FALSE(plain.hasLinkCursor());
    EXPECT_EQ(plain.cursor().shape(), Qt::ArrowCursor);
    NSBundle_setResourcesPath(resources);
}
