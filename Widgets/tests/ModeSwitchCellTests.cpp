/*
 * Checks ModeSwitchCell alone and inside a control from the fixture's makeControl. It covers how a
 * cell's image is scaled and placed into its 16 x 16 cached icon, when that cache is rebuilt, and
 * which frame image name each look state and colour variant selects. It also covers the shared
 * frame-image cache and how long it lives. The last tests cover what copies and decoded cells
 * keep. Each test runs under ModeSwitchTest, which installs a fake environment whose variant the
 * tests set before asking for names.
 */
#include "support/ModeSwitchTestSupport.h"

#include <QDataStream>

#include <optional>

namespace {

// An image whose every pixel tells its own position.
QImage ModeSwitchCellPositionImage(int width, int height)
{
    // Red and green are ten times x and y, so a pixel of the prepared icon shows which source
    // pixel it came from. Alpha 255 keeps the premultiplied values equal to the given ones.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(x * 10, y * 10, 200, 255));
    return image;
}

// The opaque part of an image (rows from the top).
QRect ModeSwitchCellOpaqueRect(const QImage& image)
{
    // Starts as a null QRect. Uniting each opaque pixel's 1 x 1 rectangle grows it into their
    // bounding box, so a fully transparent image gives back the null rectangle.
    QRect opaque;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                opaque |= QRect(x, y, 1, 1);
    return opaque;
}

} // namespace

TEST_F(ModeSwitchTest, IconsArePreparedAtTheDrawingRectanglesSize)
{
    // Worked examples from the table: 32 x 16 fitted with aspect shrinks to 16 x 8, centred at row
    // 4. An unfitted 10 x 8 sits unscaled at (3, 4), since (16-10)/2 = 3 and (16-8)/2 = 4. An
    // unfitted 20 x 20 is cut to its centre, starting at source (2, 2).
    const struct {
        QSize image;
        bool sizesToFit;
        bool keepsAspect;
        QRect opaque;                   // in the 16 x 16 icon, rows from the top
        std::optional<QPoint> topLeftFrom; // source pixel of the icon's first opaque pixel
    } cases[] = {
        {{32, 32}, true, true, {0, 0, 16, 16}, std::nullopt},
        {{32, 16}, true, true, {0, 4, 16, 8}, std::nullopt},
        {{32, 16}, true, false, {0, 0, 16, 16}, std::nullopt},
        {{10, 8}, false, true, {3, 4, 10, 8}, QPoint(0, 0)},
        {{20, 20}, false, true, {0, 0, 16, 16}, QPoint(2, 2)},
        {{20, 10}, false, true, {0, 0, 16, 16}, std::nullopt},
        {{16, 16}, false, true, {0, 0, 16, 16}, QPoint(0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.image.width() << "x" << c.image.height() << " fit " << c.sizesToFit
                                        << " aspect " << c.keepsAspect);
        const QImage source = ModeSwitchCellPositionImage(c.image.width(), c.image.height());
        ModeSwitchCell cell(source);
        cell.setSizesImageToFit(c.sizesToFit);
        cell.setKeepsImageAspect(c.keepsAspect);
        // Every case prepares for the same 27 x 26 frame and expects a 16 x 16 icon from it.
        cell.calcDrawInfoForFrame(QRectF(0, 0, 27, 26));
        const QImage icon = cell.cachedImage();
        ASSERT_EQ(icon.size(), QSize(16, 16));
        EXPECT_EQ(ModeSwitchCellOpaqueRect(icon), c.opaque);
        if (c.topLeftFrom) {
            // Matching both corners of the opaque box against source pixels at the same offset
            // shows the image was copied unscaled. For 10 x 8, icon (3, 4) and (12, 11) must equal
            // source (0, 0) and (9, 7).
            EXPECT_EQ(icon.pixel(c.opaque.topLeft()), source.pixel(*c.topLeftFrom));
            EXPECT_EQ(icon.pixel(c.opaque.bottomRight()),
                      source.pixel(*c.topLeftFrom + QPoint(c.opaque.width() - 1, c.opaque.height() - 1)));
        }
    }
}

TEST_F(ModeSwitchTest, IconIsPreparedOnlyAfterAChange)
{
    ModeSwitchCell cell(ModeSwitchCellPositionImage(16, 16));
    cell.calcDrawInfoForFrame(QRectF(0, 0, 27, 26));
    // cacheKey identifies the QImage data, so an equal key after the second call means the icon
    // was not prepared again.
    const qint64 first = cell.cachedImage().cacheKey();
    cell.calcDrawInfoForFrame(QRectF(0, 0, 27, 26));
    EXPECT_EQ(cell.cachedImage().cacheKey(), first);
    cell.setKeepsImageAspect(false);
    // Changing a setting drops the cached icon at once, before any new preparation.
    EXPECT_TRUE(cell.cachedImage().isNull());
    // Without an image there is nothing to draw.
    cell.setImage(QImage());
    // With a null image, preparing again leaves the cache null.
    cell.calcDrawInfoForFrame(QRectF(0, 0, 27, 26));
    EXPECT_TRUE(cell.cachedImage().isNull());
}

TEST_F(ModeSwitchTest, FrameImagesFollowLookStateAndColourVariant)
{
    // A disabled control outranks the highlight; the highlight outranks the
    // inactive look; the colour variant changes only on cells that are on.
    const struct {
        bool enabled;
        bool highlighted;
        bool showsInactive;
        int state;
        int variant;
        const char* name;
    } cases[] = {
        {true, false, false, 1, 0, "ModeSwitchCell_middle_normal_blue"},
        {true, false, false, 1, 1, "ModeSwitchCell_middle_normal_blue"},
        {true, false, false, 1, 6, "ModeSwitchCell_middle_normal_graphite"},
        {true, false, false, 0, 6, "ModeSwitchCell_middle_normal_off"},
        {true, true, false, 1, 6, "ModeSwitchCell_middle_pressed_graphite"},
        {true, true, false, 1, 2, "ModeSwitchCell_middle_pressed_blue"},
        {true, true, true, 0, 0, "ModeSwitchCell_middle_pressed_off"},
        {false, true, false, 1, 6, "ModeSwitchCell_middle_disabled_on"},
        {false, false, true, 0, 0, "ModeSwitchCell_middle_disabled_off"},
        {true, false, true, 1, 6, "ModeSwitchCell_middle_inactive"},
        {true, false, true, 0, 0, "ModeSwitchCell_middle_normal_off"},
    };
    for (const auto& c : cases) {
        // A fresh one-cell control per case keeps the selection and highlight of earlier cases
        // out. The cell is given its control explicitly so it reads state from it.
        auto control = makeControl(1);
        ModeSwitchCell* cell = control->cellAtIndex(0);
        cell->setControlView(control.get());
        // The fake environment's colorVariant returns this value when the cell builds the name.
        environment.variant = c.variant;
        control->setEnabled(c.enabled);
        control->setShowsInactiveState(c.showsInactive);
        control->highlightCellAtIndex(c.highlighted ? 0 : -1);
        // Selecting index 0 turns the cell on; -1 deselects it, leaving state 0.
        control->selectCellAtIndex(c.state == 1 ? 0 : -1);
        // A window never shown is not the active one.
        ASSERT_TRUE(control->inactive());
        EXPECT_EQ(cell->frameImageName(ModeSwitchCellImageName_Middle).toStdString(), c.name) << c.name;
        // The chosen name must also resolve to a loaded image, not only be spelled right.
        EXPECT_FALSE(cell->frameImage(ModeSwitchCellImageName_Middle).isNull()) << c.name;
    }
}

TEST_F(ModeSwitchTest, EveryFrameImageIsInTheLibrary)
{
    const QString parts[] = {ModeSwitchCellImageName_First, ModeSwitchCellImageName_Middle,
                             ModeSwitchCellImageName_Last, ModeSwitchCellImageName_Separator};
    // Keeps a cell alive through the loop, because the shared image cache empties when the last
    // cell goes.
    ModeSwitchCell keepsTheCache;
    int count = 0;
    for (const QString& part : parts) {
        for (int state : {0, 1}) {
            for (int variant : {0, 6}) {
                environment.variant = variant;
                // The loop asks for 64 names (4 parts x 2 states x 2 variants x 4 looks), yet the
                // cache must end with 36 images. Names therefore repeat across states or variants
                // and are loaded once each.
                for (const QString& name : {ModeSwitchCell::normalImageName(part, state),
                                            ModeSwitchCell::pressedImageName(part, state),
                                            ModeSwitchCell::disabledImageName(part, state),
                                            ModeSwitchCell::inactiveImageName(part, state)}) {
                    EXPECT_FALSE(ModeSwitchCell::imageWithName(name).isNull()) << name.toStdString();
                    ++count;
                }
            }
        }
    }
    EXPECT_EQ(ModeSwitchCell::cachedImageCount(), 36);
    // The separator is one point wide; the end caps keep their own size.
    EXPECT_EQ(ModeSwitchCell::imageWithName("ModeSwitchCell_separator_inactive").width(), 1);
    EXPECT_EQ(ModeSwitchCell::imageWithName("ModeSwitchCell_first_inactive").height(), 26);
}

TEST_F(ModeSwitchTest, ImageCacheLivesWithTheCells)
{
    {
        // Drawing in makeControl and asking for a separator fill the shared cache while this
        // control and its cells exist.
        auto control = makeControl(2);
        control->cellAtIndex(0)->setControlView(control.get());
        control->cellAtIndex(0)->separatorImage();
        EXPECT_GT(ModeSwitchCell::cachedImageCount(), 0);
    }
    // Destroying the control and its cells empties the cache.
    EXPECT_EQ(ModeSwitchCell::cachedImageCount(), 0);
    ModeSwitchCell cell;
    // A new cell by itself loads no frame image; the first lookup by name adds exactly one entry.
    EXPECT_EQ(ModeSwitchCell::cachedImageCount(), 0);
    EXPECT_FALSE(ModeSwitchCell::imageWithName("ModeSwitchCell_last_normal_off").isNull());
    EXPECT_EQ(ModeSwitchCell::cachedImageCount(), 1);
}

TEST_F(ModeSwitchTest, CellWithoutControlAnswersNothing)
{
    ModeSwitchCell cell;
    cell.setState(1);
    cell.highlight(true);
    cell.setEnabled(true);
    // A cell with no control view keeps no state, highlight or enabled flag of its own: the
    // setters above change nothing, and its weight stays 1.
    EXPECT_EQ(cell.state(), 0);
    EXPECT_FALSE(cell.highlighted());
    EXPECT_FALSE(cell.isEnabled());
    EXPECT_EQ(cell.cellWeight(), 1);
}

TEST_F(ModeSwitchTest, CellCopyHasNoTargetAndNoControl)
{
    auto control = makeControl(1);
    ModeSwitchCell* cell = control->cellAtIndex(0);
    cell->setControlView(control.get());
    int target = 0;
    cell->setTarget(&target);
    cell->setRepresentedObject(42);
    cell->setSizesImageToFit(false);
    cell->setTag(9);
    cell->setAction("onTool:");

    // The copy leaves out the target, the control view and the cached icon. It keeps the image,
    // represented object, flags, tag and action; keepsImageAspect keeps its initial true.
    const std::unique_ptr<ModeSwitchCell> copy = cell->copy();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->target(), nullptr);
    EXPECT_EQ(copy->controlView(), nullptr);
    EXPECT_TRUE(copy->cachedImage().isNull());
    EXPECT_EQ(copy->image(), cell->image());
    EXPECT_EQ(copy->representedObject(), QVariant(42));
    EXPECT_FALSE(copy->sizesImageToFit());
    EXPECT_TRUE(copy->keepsImageAspect());
    EXPECT_EQ(copy->tag(), 9);
    EXPECT_EQ(copy->action(), "onTool:");
}

TEST_F(ModeSwitchTest, CellOfAnotherVersionKeepsItsInitialSettings)
{
    ModeSwitchCell cell(ModeSwitchCellPositionImage(4, 4));
    cell.setTag(3);
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // The record is a class name, a qint32 version and the fields as one byte array, which the
        // next lines read back in that order.
        cell.encodeWithCoder(out);
    }
    QDataStream in(bytes);
    QByteArray name;
    qint32 version = 0;
    QByteArray fields;
    in >> name >> version >> fields;
    QByteArray other;
    {
        QDataStream out(&other, QIODevice::WriteOnly);
        // Writes the same name and field bytes back under version 0.
        out << name << qint32(0) << fields;
    }
    QDataStream otherIn(other);
    // A record of another version still decodes to a cell, but its fields are skipped: the image
    // stays null and the tag is -1 instead of 3.
    const auto decoded = ModeSwitchCell::decode(otherIn);
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded->image().isNull());
    EXPECT_EQ(decoded->tag(), -1);
}
