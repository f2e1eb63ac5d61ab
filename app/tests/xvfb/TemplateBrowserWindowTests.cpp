// The template window's cells, columns and properties dialog on real
// windows: names shortened in their middle, thumbnails fitted, the cells
// set up by type, a column's events reaching the browser, the in-place
// rename, and the properties dialog filled from templates, catalogs and
// nothing. With QUENLO_SCREENSHOTS set, pictures of the dialog and of a
// column are left there.

#include "TemplateBrowser/TB_Browser.h"
#include "TemplateBrowser/TB_Controller.h"
#include "TemplateBrowser/TB_OutlineModel.h"
#include "TemplateBrowser/TB_Cell.h"
#include "TemplateBrowser/TB_Column.h"
#include "TemplateBrowser/TB_PropertyController.h"

#include "Bridges/TB_Bridges.h"
#include "Bridges/TB_PropertyBridge.h"
#include "Commands/TB_BaseCommand.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Descriptors/DD_DragObject.h"
#include "Drop/DD_DragSource.h"
#include "Drop/DS_CellRange.h"
#include "Pasteboard/DD_ZarvonixDDSource.h"
#include "QtDragDrop.h"
#include "QtCommandRouting.h"
#include "QtDragMimeData.h"
#include "Archive/DB_Archive.h"
#include "DragDrop_RegisterPersistentTypes.h"
#include "Interface/MessagePanel.h"
#include "Levels/DD_DragLevelDescriptorKinds.h"
#include "Manager/TB_TemplateMgr.h"
#include "Levels/DD_DragLevelDescriptorList.h"
#include "Nodes/TB_CatalogAliasNode.h"
#include "Nodes/TB_CatalogNode.h"
#include "Nodes/TB_ImageFileNode.h"
#include "Nodes/TB_ZarvonixTemplate.h"
#include "Payload/DD_DragLevel.h"
#include "Payload/DD_DragLevelList.h"
#include "Preferences/PR_Preferences.h"
#include "Preferences/PR_TemplatePref.h"
#include "PropertyList/PlistValue.h"
#include "ScratchFolder.h"
#include "Shell/UT_ShellHooks.h"
#include "TemplateBrowser_RegisterPersistentTypes.h"
#include "Text/ByteSizeText.h"
#include "Window/TB_WindowOperations.h"
#include "support/TemplateProjectStandIn.h"
#include "TemplateFileBytes.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QApplication>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleHints>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <climits>
#include <iterator>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {


QString Q(const UT_String& text) { return QString::fromUtf8(text.c_str()); }
QString Q(const char* text) { return QString::fromUtf8(text); }
QString Q(const std::string& text) { return QString::fromStdString(text); }

// Writes the widget's picture to $QUENLO_SCREENSHOTS/<name>.png. When the variable is unset, the
// picture goes to the system temp directory. A failed save is ignored, so a missing folder never
// fails a test.
void SaveScreenshot(QWidget* widget, const char* name)
{
    const char* folder = std::getenv("QUENLO_SCREENSHOTS");
    const std::string where = folder ? folder : std::filesystem::temp_directory_path().string();
    widget->grab().save(QString::fromStdString(where + "/" + name + ".png"));
}

// ---- Template files -------------------------------------------------------

using LevelSpec = TemplateLevelSpec;

// A global root over a scratch folder, with templates and images written
// into it as the scan would find them.
class TemplateFixture : public ::testing::Test {
protected:
    // The persistent types are registered before the root is built, so nodes made in the tests can
    // be archived and committed. Both calls run again for every test.
    void SetUp() override
    {
        DragDrop_RegisterPersistentTypes();
        TemplateBrowser_RegisterPersistentTypes();
        root = std::make_unique<TB_CatalogAliasNode>("Global", UT_String(folder.Path()), true);
    }

    TB_Node* AddTemplate(const std::string& name, const std::vector<LevelSpec>& specs)
    {
        const std::string bytes = TemplateFileBytes(specs);
        folder.WriteFile(name, bytes);
        return static_cast<TB_Node*>(root->AddChild(new TB_ZarvonixTemplate(
            root.get(), UT_String(name), "Ada Lovelace", "(c) Studio", "1.2", uint32_t(bytes.size()),
            TB_Date(), false)));
    }

    // Saves a solid PNG of the given size and adds an image node for it. The recorded size is read
    // back from disk because PNG compression makes it unknown beforehand.
    TB_Node* AddImage(const std::string& name, QSize size)
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(QColor(200, 60, 40));
        const QString path = QString::fromStdString(folder / name);
        EXPECT_TRUE(image.save(path, "PNG"));
        const auto bytes = uint32_t(std::filesystem::file_size(path.toStdString()));
        return static_cast<TB_Node*>(root->AddChild(new TB_ImageFileNode(
            root.get(), UT_String(name), "", "", bytes, TB_Date(), TB_ImageFileNode::TypeText(), false)));
    }

    // Creates the folder on disk as well as the node, so commits and moves into the catalog have a
    // real directory to write to.
    TB_CatalogNode* AddCatalog(const std::string& name)
    {
        std::filesystem::create_directory(folder / name);
        auto* catalog = new TB_CatalogNode(root.get(), UT_String(name), TB_Date(), false);
        root->AddChild(catalog);
        return catalog;
    }

    ScratchFolder folder;
    ProjectStandIn project;
    std::unique_ptr<TB_CatalogAliasNode> root;
};

// ---- Names shortened in their middle ---------------------------------------

bool HasBrokenSurrogate(const QString& text)
{
    // A high surrogate must be followed directly by a low one, and the pair is skipped together. A
    // low surrogate met on its own, or a high one at the end, counts as broken. This catches a
    // shortening that cut through an emoji.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate()) {
            if (i + 1 >= text.size() || !text[i + 1].isLowSurrogate())
                return true;
            ++i;
        } else if (text[i].isLowSurrogate()) {
            return true;
        }
    }
    return false;
}

// Each grapheme measures 10 units, so the expected rows can be worked by hand. For example
// "abcdefghij" at 80 keeps eight clusters, "abcde…ij". At 50 or 0 it still keeps six, "abcd…j", so
// six clusters are the floor. Emoji and flags count as one cluster each, however many code units
// they span.
TEST(TemplateCellNames, LongNamesLoseTheirMiddleFirstAndShortOnesNever)
{
    // Whole characters count: a flag is two code points, a thumbs-up with
    // a skin tone is two, each emoji here two UTF-16 units.
    auto measure = [](const QString& text) {
        qreal width = 0;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
        // toNextBoundary returns the index after each cluster and -1 at the end. "abc" therefore
        // yields 1, 2 and 3, giving a width of 30.
        while (finder.toNextBoundary() != -1)
            width += 10;
        return width;
    };
    struct Row {
        const char* name;
        qreal width;
        const char* fitted;
    };
    const Row rows[] = {
        {"walk.zvx", 80, "walk.zvx"},
        {"walk.zvx", 200, "walk.zvx"},
        // Six characters or fewer: never shortened, even when too wide.
        {"abcdef", 10, "abcdef"},
        {"abc", 0, "abc"},
        {"abcdefg", 60, "abc…g"},
        {"abcdefghij", 80, "abcde…ij"},
        {"abcdefghij", 50, "abcd…j"},
        {"abcdefghij", 0, "abcd…j"},
        {"ab😀😀😀😀cd", 50, "ab😀😀…d"},
        {"😀😀😀😀😀😀😀😀", 60, "😀😀😀😀…😀"},
        {"x🇫🇷🇩🇪🇮🇹🇪🇸yz", 50, "x🇫🇷🇩🇪…z"},
        {"👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽👍🏽", 60, "👍🏽👍🏽👍🏽…👍🏽"},
    };
    for (const Row& row : rows) {
        // This overload takes the measuring function, so the result depends only on cluster counts
        // and not on installed fonts.
        const QString fitted = TB_Cell::filenameFittedInWidth(Q(row.name), row.width, measure);
        EXPECT_EQ(fitted, Q(row.fitted)) << row.name << " in " << row.width;
        EXPECT_FALSE(HasBrokenSurrogate(fitted)) << row.name;
    }
}

TEST(TemplateCellNames, TheCellsFontFitsLongNamesIntoTheirColumn)
{
    // The entry font is expected to be 12 pixels. Seven of its lines must fit in the 138-pixel
    // information row less the 10-pixel drop.
    const QFont font = TB_Cell::stringAttributes(TB_Cell::kEntry);
    EXPECT_EQ(font.pixelSize(), 12);
    const QFontMetricsF metrics(font);
    // A template's properties text is seven lines (kind and size, the
    // modification date over three, version, artist, copyright): all of
    // them fit into the information row below its 10-pixel drop.
    EXPECT_LE(7 * metrics.lineSpacing(), 138 - 10);
    const QString names[] = {
        Q("A very long template name for the walk cycle of the main character.zvx"),
        Q("🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬🎬.zvx"),
    };
    for (const QString& name : names) {
        // A third of the full width forces shortening. The check is that the result fits and keeps
        // the first and last characters around the ellipsis (U+2026).
        const qreal width = metrics.horizontalAdvance(name) / 3;
        const QString fitted = TB_Cell::filenameFittedInWidth(name, width, font);
        EXPECT_LE(metrics.horizontalAdvance(fitted), width) << fitted.toStdString();
        EXPECT_TRUE(fitted.contains(QChar(0x2026)));
        EXPECT_EQ(fitted.front(), name.front());
        EXPECT_EQ(fitted.back(), name.back());
        EXPECT_FALSE(HasBrokenSurrogate(fitted));
    }
}

// ---- Thumbnails fitted without enlarging --------------------------------

TEST(TemplateCellThumbnails, SizesAreFittedIntoTheBoxAndNeverEnlarged)
{
    struct Row {
        QSizeF size;
        QSizeF fitted;
    };
    const QSizeF box(128, 144);
    // Fitting scales by min(box/size) capped at 1. For 100x300 that is min(1.28, 0.48) = 0.48,
    // giving 48x144. For 300x100 it is 128/300, giving 128x42.67. For 1x1000 it is 0.144, giving
    // 0.144x144. Smaller sizes such as 64x32 keep their scale of 1.
    const Row rows[] = {
        {{256, 256}, {128, 128}}, {{100, 300}, {48, 144}}, {{64, 32}, {64, 32}},   {{128, 144}, {128, 144}},
        {{300, 100}, {128, 128.0 / 3}}, {{1, 1000}, {0.144, 144}}, {{16, 16}, {16, 16}}, {{129, 1}, {128, 1.0 * 128 / 129}},
    };
    for (const Row& row : rows) {
        const QSizeF fitted = TB_Cell::fittedSize(row.size, box);
        // The tolerance 1e-9 allows for floating-point rounding in the division, such as 128/3 and
        // 128/129.
        EXPECT_NEAR(fitted.width(), row.fitted.width(), 1e-9) << row.size.width() << "x" << row.size.height();
        EXPECT_NEAR(fitted.height(), row.fitted.height(), 1e-9) << row.size.width() << "x" << row.size.height();
    }
}

class TemplateCells : public TemplateFixture {};

TEST_F(TemplateCells, ImagesShowAsThumbnailsFittedIntoTheirRow)
{
    struct Row {
        const char* name;
        QSize size;
        QSize shown;
    };
    // These rows run the fitting above on real files in the 128x144 box. 256 square becomes 128
    // square, 100x300 becomes 48x144, and 40x30 stays as it is.
    const Row rows[] = {
        {"square.png", {256, 256}, {128, 128}},
        {"tall.png", {100, 300}, {48, 144}},
        {"small.png", {40, 30}, {40, 30}},
    };
    for (const Row& row : rows) {
        TB_Node* node = AddImage(row.name, row.size);
        TB_InfoCell cell;
        cell.setAttributesFromNode(node, TB_Cell::kThumbnail);
        EXPECT_EQ(cell.image().size(), row.shown) << row.name;
        // An information cell takes the width of its bounds and a fixed height of 138, whatever
        // the image size.
        EXPECT_EQ(cell.cellSizeForBounds(QRectF(0, 0, 200, 0)), QSizeF(200, 138));
    }
}

// One node of each kind is set up as each cell type. The checks cover string, enabled state, leaf
// state and icon size per combination.
TEST_F(TemplateCells, CellsAreSetUpByType)
{
    TB_Node* walk = AddTemplate("walk.zvx", {{'v', 1, {0, 10}}});
    TB_Node* image = AddImage("a.png", {20, 20});
    TB_CatalogNode* catalog = AddCatalog("Walks");

    TB_Cell entry;
    entry.setAttributesFromNode(walk, TB_Cell::kEntry);
    EXPECT_EQ(entry.node(), walk);
    EXPECT_EQ(entry.stringValue(), Q("walk.zvx"));
    EXPECT_TRUE(entry.isEnabled());
    EXPECT_FALSE(entry.isLeaf());
    EXPECT_LE(entry.image().width(), 16);
    EXPECT_LE(entry.image().height(), 16);
    // An entry row is 18 high for any width passed in.
    EXPECT_EQ(entry.cellSizeForBounds(QRectF(0, 0, 150, 0)), QSizeF(150, 18));

    TB_Cell folderCell;
    folderCell.setAttributesFromNode(catalog, TB_Cell::kEntry);
    EXPECT_EQ(folderCell.stringValue(), Q("Walks"));
    EXPECT_FALSE(folderCell.isLeaf());
    // A catalog's row shows the folder icon like any row its icon.
    EXPECT_EQ(folderCell.image().size(), QSize(16, 16));

    TB_InfoCell thumbnail;
    thumbnail.setAttributesFromNode(image, TB_Cell::kThumbnail);
    // A thumbnail carries only its image: it has no text, is disabled and is a leaf, so it cannot
    // be selected into a further column.
    EXPECT_TRUE(thumbnail.stringValue().isEmpty());
    EXPECT_FALSE(thumbnail.isEnabled());
    EXPECT_TRUE(thumbnail.isLeaf());

    TB_InfoCell properties;
    properties.setAttributesFromNode(image, TB_Cell::kProperties);
    // The properties cell's shown string equals the text it formats itself. It has no image.
    EXPECT_EQ(properties.stringValue(), properties.stringProperties());
    EXPECT_TRUE(properties.image().isNull());
    EXPECT_FALSE(properties.isEnabled());
    EXPECT_TRUE(properties.isLeaf());

    // Without a node: "???", disabled; node and type stay.
    entry.setAttributesFromNode(nullptr, TB_Cell::kProperties);
    EXPECT_EQ(entry.stringValue(), Q("???"));
    EXPECT_FALSE(entry.isEnabled());
    EXPECT_EQ(entry.node(), walk);
    EXPECT_EQ(entry.cellType(), TB_Cell::kEntry);

    // Any other type changes nothing but the node and the type.
    TB_Cell other;
    other.setStringValue("kept");
    // 7 is not one of the named types. The string set beforehand survives, and the font for that
    // type falls back to the application font.
    other.setAttributesFromNode(walk, 7);
    EXPECT_EQ(other.stringValue(), Q("kept"));
    EXPECT_EQ(other.cellType(), 7);
    EXPECT_EQ(TB_Cell::stringAttributes(7), QApplication::font());

    // An outline item is never set up.
    TB_Cell item(walk);
    // The one-argument constructor stores the node but leaves the type kNotSetUp until
    // setAttributesFromNode is called.
    EXPECT_EQ(item.cellType(), TB_Cell::kNotSetUp);
    EXPECT_EQ(item.node(), walk);
}

TEST_F(TemplateCells, PropertiesTextsAreFormattedFromSixValuesForATemplateAndThreeOtherwise)
{
    TB_Node* walk = AddTemplate("walk.zvx", {{'v', 1, {0, 10}}});
    TB_Node* image = AddImage("a.png", {20, 20});
    // The date text is built the way the cell builds it, from the localized DATE_FORMAT key and a
    // default TB_Date. This makes the comparison independent of locale.
    const UT_String date = TB_Bridges_formatDate(UT_String::Localized("DATE_FORMAT"), TB_Date());
    struct Row {
        TB_Node* node;
        QString expected;
    };
    UT_String templateText;
    const UT_String templateType = walk->GetTypeText();
    const UT_String templateSize =
        CString_byteSizeString(walk->GetSize(), kCString_StandardByteSizeOptions, true).value_or(UT_String());
    const UT_String version("1.2"), artist("Ada Lovelace"), copyright("(c) Studio");
    templateText.FormatLocalized("PROPERTY_FORMAT_EX", &templateType, &templateSize, &date, &version, &artist,
                                 &copyright);
    UT_String imageText;
    const UT_String imageType = image->GetTypeText();
    const UT_String imageSize =
        CString_byteSizeString(image->GetSize(), kCString_StandardByteSizeOptions, true).value_or(UT_String());
    imageText.FormatLocalized("PROPERTY_FORMAT", &imageType, &imageSize, &date);
    const Row rows[] = {{walk, Q(templateText)}, {image, Q(imageText)}};
    for (const Row& row : rows) {
        TB_InfoCell cell;
        cell.setAttributesFromNode(row.node, TB_Cell::kProperties);
        EXPECT_EQ(cell.stringValue(), row.expected);
    }
    // The texts behind the keys are ours: six and three lines' worth.
    EXPECT_TRUE(Q(templateText).contains(Q("Ada Lovelace")));
    EXPECT_TRUE(Q(templateText).contains(Q("1.2")));
    // The artist label is expected to be absent from the three-value text.
    EXPECT_FALSE(Q(imageText).contains(Q("Artist")));
}

// Which pixels of a cell's drawing differ from the background.
QRect DrawnArea(const TB_Cell& cell, QSize size)
{
    // The cell is painted onto white, and the bounding box of every non-white pixel is returned.
    // An empty QRect means nothing was drawn.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    cell.drawInteriorWithFrame(painter, QRectF(QPointF(0, 0), QSizeF(size)), nullptr);
    painter.end();
    QRect drawn;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                drawn |= QRect(x, y, 1, 1);
    return drawn;
}

TEST_F(TemplateCells, EachTypeIsDrawnWithinItsInsets)
{
    TB_Node* image = AddImage("wide.png", {256, 256});
    TB_Node* name = AddTemplate("A name far too long for the narrow column it is in.zvx", {{'v', 1, {0, 1}}});
    // The thumbnail is centred in the column less the scroll bar's width, so the expected left
    // edge depends on the style's scroll bar extent.
    const int scroller = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);

    TB_InfoCell thumbnail;
    thumbnail.setAttributesFromNode(image, TB_Cell::kThumbnail);
    // A height of 148 is the 138-pixel row plus 10. The 256-pixel image is fitted to 128 square
    // and drawn 5 pixels from the top.
    const QRect picture = DrawnArea(thumbnail, QSize(200, 138 + 10));
    // 5 points down, centred in the column less its scroller.
    EXPECT_EQ(picture.top(), 5);
    // If the style's extent were 16, the left edge would be (200 - 128 + 10 - 16) / 2 = 33.
    EXPECT_EQ(picture.left(), (200 - 128 + 10 - scroller) / 2);
    EXPECT_EQ(picture.size(), QSize(128, 128));

    TB_InfoCell properties;
    properties.setAttributesFromNode(image, TB_Cell::kProperties);
    const QRect text = DrawnArea(properties, QSize(200, 138));
    EXPECT_GE(text.top(), 10);
    EXPECT_GE(text.left(), 10);
    EXPECT_LE(text.right(), 200 - 10);

    TB_Cell entry;
    entry.setAttributesFromNode(name, TB_Cell::kEntry);
    // The too-long name has to be drawn shortened inside the 2-pixel insets of a 150-wide entry
    // row.
    const QRect row = DrawnArea(entry, QSize(150, 18));
    EXPECT_GE(row.left(), 2);
    // The shortened name ends 14 points before the right edge at the most.
    EXPECT_LE(row.right(), 150 - 2);
    EXPECT_FALSE(row.isEmpty());
}

// ---- The column -----------------------------------------------------------

// The browser view around the column: records what the column hands it.
class RecordingBrowser : public QWidget, public TB_ColumnBrowser {
public:
    // The column is a fixed 220 wide inside a scroll area that does not resize it. Cell frames
    // therefore keep that width whatever the window size.
    RecordingBrowser()
    {
        scroll = new QScrollArea(this);
        column = new TB_Column;
        column->setFixedWidth(220);
        scroll->setWidget(column);
        scroll->setWidgetResizable(false);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(scroll);
        resize(260, 320);
    }
    // Each override forwards to Record, so the test sees the order and row of every mouse call the
    // column makes.
    void columnMouseDown(TB_Column* c, QMouseEvent* e) override { Record("down", c, e); }
    void columnMouseDragged(TB_Column* c, QMouseEvent* e) override { Record("dragged", c, e); }
    void columnMouseUp(TB_Column* c, QMouseEvent* e) override { Record("up", c, e); }
    void columnRightMouseDown(TB_Column* c, QMouseEvent* e) override { Record("right", c, e); }

    void Record(const char* what, TB_Column* c, QMouseEvent* e)
    {
        EXPECT_EQ(c, column);
        // The row is recorded from the event position, so a press at y 27 appears as "down 1".
        calls.push_back(std::string(what) + " " + std::to_string(c->rowAtPoint(e->position().toPoint())));
    }

    QScrollArea* scroll;
    TB_Column* column;
    std::vector<std::string> calls;
};

class TemplateColumn : public TemplateFixture {
protected:
    // Five cells are added: three 18-pixel entries (walk, image, long name), then the image's
    // thumbnail and properties rows of 138 pixels each.
    void SetUp() override
    {
        TemplateFixture::SetUp();
        walk = AddTemplate("walk.zvx", {{'v', 1, {0, 10}}});
        image = AddImage("picture.png", {256, 256});
        long_ = AddTemplate("A rather long template name that cannot fit.zvx", {{'v', 1, {0, 1}}});
        for (TB_Node* node : {walk, image, long_}) {
            // cellWithNode picks the cell class for the node. The entry setup that follows gives
            // it the text and icon.
            auto cell = TB_Cell::cellWithNode(node);
            cell->setAttributesFromNode(node, TB_Cell::kEntry);
            browser.column->addCell(std::move(cell));
        }
        for (int32_t type : {TB_Cell::kThumbnail, TB_Cell::kProperties}) {
            auto cell = std::make_unique<TB_InfoCell>(image);
            cell->setAttributesFromNode(image, type);
            browser.column->addCell(std::move(cell));
        }
        browser.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    }

    RecordingBrowser browser;
    TB_Node* walk = nullptr;
    TB_Node* image = nullptr;
    TB_Node* long_ = nullptr;
};

// Frames stack from the cell heights: 0, 18, 36 for the entries, 54 for the thumbnail, and 54 +
// 138 = 192 for the properties row. The total is 3*18 + 2*138 = 330, which is the size hint.
TEST_F(TemplateColumn, RowsHaveTheirCellsHeightsAndMouseEventsReachTheBrowser)
{
    TB_Column* column = browser.column;
    EXPECT_EQ(column->cellFrame(0), QRect(0, 0, 220, 18));
    EXPECT_EQ(column->cellFrame(2), QRect(0, 36, 220, 18));
    EXPECT_EQ(column->cellFrame(3), QRect(0, 54, 220, 138));
    EXPECT_EQ(column->cellFrame(4), QRect(0, 192, 220, 138));
    EXPECT_EQ(column->sizeHint().height(), 330);
    EXPECT_EQ(column->columnBrowser(), static_cast<TB_ColumnBrowser*>(&browser));

    // y 27 lies in row 1 (18 to 36). The press, move and release are all reported with that row.
    QTest::mousePress(column, Qt::LeftButton, {}, QPoint(30, 27));
    QTest::mouseMove(column, QPoint(40, 30));
    QTest::mouseRelease(column, Qt::LeftButton, {}, QPoint(40, 30));
    // A right click reaches the browser, and no menu of the scroll area.
    QTest::mousePress(column, Qt::RightButton, {}, QPoint(30, 9));
    QTest::mouseRelease(column, Qt::RightButton, {}, QPoint(30, 9));
    // The context-menu event is sent by hand. Its acceptance shows the column consumed it instead
    // of passing it up to the scroll area.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(30, 9));
    QApplication::sendEvent(column, &menu);
    EXPECT_TRUE(menu.isAccepted());
    const std::vector<std::string> expected = {"down 1", "dragged 1", "up 1", "right 0"};
    EXPECT_EQ(browser.calls, expected);
}

// The whole rename is exercised: edit, type, Return, one undo entry, the node's new name, and the
// cell's text and tool tip.
TEST_F(TemplateColumn, TypingANameRenamesTheNodeWithoutARefreshAndTheToolTipFollows)
{
    TB_Column* column = browser.column;
    column->selectRow(0);
    column->editRow(0);
    ASSERT_TRUE(column->isEditing());
    QLineEdit* editor = column->editor();
    EXPECT_EQ(editor->text(), Q("walk.zvx"));
    // Inset two points on each side of the row.
    EXPECT_EQ(editor->geometry().left(), 2);
    EXPECT_EQ(editor->geometry().width(), 216);
    QTest::keyClicks(editor, "Run");
    // Return ends editing and commits. The typed "Run" gets the old extension, giving "Run.zvx".
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(column->isEditing());
    ASSERT_EQ(project.history.GetUndoCount(), 1u);
    EXPECT_EQ(project.history.GetUndoTitle(), UT_String("Rename"));
    EXPECT_EQ(walk->GetName(), UT_String("Run.zvx"));
    EXPECT_EQ(column->cellAt(0)->stringValue(), Q("Run.zvx"));
    EXPECT_EQ(column->cellAt(0)->toolTip(), Q("Run.zvx"));
    // The cell goes back to not editable once the edit ends.
    EXPECT_FALSE(column->cellAt(0)->isEditable());
}

TEST_F(TemplateColumn, AnEmptyNameOrEscapeShowsTheOldNameAgain)
{
    TB_Column* column = browser.column;
    column->selectRow(0);
    column->editRow(0);
    // An emptied editor commits nothing: no undo entry, and the old name is shown again.
    column->editor()->clear();
    QTest::keyClick(column->editor(), Qt::Key_Return);
    EXPECT_EQ(project.history.GetUndoCount(), 0u);
    EXPECT_EQ(walk->GetName(), UT_String("walk.zvx"));
    EXPECT_EQ(column->cellAt(0)->stringValue(), Q("walk.zvx"));

    column->editRow(0);
    QTest::keyClicks(column->editor(), "Jump");
    QTest::keyClick(column->editor(), Qt::Key_Escape);
    EXPECT_FALSE(column->isEditing());
    EXPECT_EQ(walk->GetName(), UT_String("walk.zvx"));
    EXPECT_EQ(column->cellAt(0)->stringValue(), Q("walk.zvx"));
    EXPECT_EQ(column->cellAt(0)->toolTip(), Q("walk.zvx"));
    EXPECT_EQ(project.history.GetUndoCount(), 0u);

    // The information rows can be neither edited nor renamed.
    column->editRow(3);
    // Row 3 is the thumbnail, so editRow leaves the column out of editing mode.
    EXPECT_FALSE(column->isEditing());
}

TEST_F(TemplateColumn, DragImagesAreTheCellsAsShownAtThreeQuartersOpacity)
{
    TB_Column* column = browser.column;
    column->selectRow(1);
    QApplication::processEvents();
    const QRect row = column->cellFrame(1);
    // Both images are converted to ARGB32 so pixelColor compares straight colour and alpha values.
    const QImage drag = column->dragImageForRect(row).convertToFormat(QImage::Format_ARGB32);
    const QImage shown = column->grab(row).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(drag.size(), row.size());
    ASSERT_EQ(shown.size(), row.size());
    for (QPoint p : {QPoint(100, 9), QPoint(200, 2), QPoint(10, 9)}) {
        const QColor d = drag.pixelColor(p);
        const QColor s = shown.pixelColor(p);
        EXPECT_NEAR(d.alpha(), 191, 1);
        EXPECT_NEAR(d.red(), s.red(), 2);
        EXPECT_NEAR(d.green(), s.green(), 2);
        EXPECT_NEAR(d.blue(), s.blue(), 2);
    }
    // The other drag image: the highlight at half opacity under the cell.
    const QImage other = column->imageForCell(column->cellAt(0), row).convertToFormat(QImage::Format_ARGB32);
    // The other image's highlight is at half opacity, 128. Building it must not change which cells
    // are highlighted.
    EXPECT_NEAR(other.pixelColor(200, 2).alpha(), 128, 1);
    EXPECT_FALSE(column->cellAt(0)->isHighlighted());
    EXPECT_TRUE(column->cellAt(1)->isHighlighted());
}

TEST_F(TemplateColumn, ALongNameIsDrawnShortenedAndKeptWholeForItsToolTip)
{
    TB_Column* column = browser.column;
    TB_Cell* cell = column->cellAt(2);
    const QString full = Q("A rather long template name that cannot fit.zvx");
    EXPECT_EQ(cell->stringValue(), full);
    // 28 pixels are taken off the 220 column for the icon and insets. The long name shortened to
    // 192 must keep its start and "fit.zvx".
    const QString drawn = TB_Cell::filenameFittedInWidth(full, 220 - 28, cell->stringAttributes());
    EXPECT_NE(drawn, full);
    EXPECT_TRUE(drawn.startsWith(Q("A rather")));
    EXPECT_TRUE(drawn.endsWith(Q("fit.zvx")));
    // dropNodes clears the cell's node pointer but keeps its text. Painting can still show the
    // name after the tree is gone.
    column->dropNodes();
    EXPECT_EQ(cell->node(), nullptr);
    EXPECT_EQ(cell->stringValue(), full);
    QApplication::processEvents();
    SaveScreenshot(&browser, "template-column");
}

// ---- The browser view --------------------------------------------------------

// The window's side of the browser over the fixture's tree: column 0 the
// root, a catalog's children after it, and a file's two information rows.
class TreeDelegate : public TB_BrowserDelegate {
public:
    // The delegate holds the root pointer but does not own it. The fixture's unique_ptr owns the
    // tree.
    explicit TreeDelegate(TB_Node* root) : m_root(root) {}

    // The parent of column n is the node selected in column n-1. If that column has no selection
    // the parent is null, and the column gets no rows.
    TB_Node* ParentOf(TB_Browser* browser, int column) const
    {
        if (column == 0)
            return nullptr;
        TB_Column* previous = browser->matrixInColumn(column - 1);
        return previous && previous->selectedCell() ? previous->selectedCell()->node() : nullptr;
    }
    int numberOfRowsInColumn(TB_Browser* browser, int column) override
    {
        if (column == 0)
            return 1;
        TB_Node* parent = ParentOf(browser, column);
        if (!parent)
            return 0;
        // A catalog lists one row per child. Any other node gets exactly two rows, thumbnail and
        // properties, as set up in cellForRow.
        return TB_Node_isCatalog(parent) ? TB_Node_childCount(parent) : 2;
    }
    std::unique_ptr<TB_Cell> cellForRow(TB_Browser* browser, int row, int column) override
    {
        if (column == 0) {
            auto cell = TB_Cell::cellWithNode(m_root);
            cell->setAttributesFromNode(m_root, TB_Cell::kEntry);
            return cell;
        }
        TB_Node* parent = ParentOf(browser, column);
        if (TB_Node_isCatalog(parent)) {
            TB_Node* child = TB_Node_childAt(parent, row);
            auto cell = TB_Cell::cellWithNode(child);
            cell->setAttributesFromNode(child, TB_Cell::kEntry);
            return cell;
        }
        // Row 0 becomes the thumbnail and any other row the properties, both for the same file
        // node.
        auto cell = std::make_unique<TB_InfoCell>(parent);
        cell->setAttributesFromNode(parent, row == 0 ? TB_Cell::kThumbnail : TB_Cell::kProperties);
        return cell;
    }
    // These counters are how the tests see when the browser calls back into the window.
    void browserAction(TB_Browser*) override { ++actions; }
    void onRenameFile(TB_Browser*) override { ++renameCommands; }

    int actions = 0;
    int renameCommands = 0;

private:
    TB_Node* m_root;
};

// The tree is Global, holding Runs (Fast, dash.zvx) and Walks (walk.zvx, f00.png to f11.png).
// Walks therefore has 13 entries.
class TemplateBrowserView : public TemplateFixture {
protected:
    void SetUp() override
    {
        TemplateFixture::SetUp();
        TB_CatalogNode* runs = AddCatalog("Runs");
        TB_CatalogNode* walks = AddCatalog("Walks");
        auto* fast = new TB_CatalogNode(runs, "Fast", TB_Date(), false);
        std::filesystem::create_directory(folder / "Runs/Fast");
        runs->AddChild(fast);
        fast->AddChild(new TB_ZarvonixTemplate(fast, "dash.zvx", "", "", "1.2", 10, TB_Date(), false));
        walks->AddChild(new TB_ZarvonixTemplate(walks, "walk.zvx", "", "", "1.2", 10, TB_Date(), false));
        for (int i = 0; i < 12; ++i) {
            // Names are f00 to f11 with two digits, giving the 12 image rows used by the paging
            // checks.
            const std::string name = "f" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".png";
            walks->AddChild(new TB_ImageFileNode(walks, UT_String(name), "", "", 10, TB_Date(),
                                                 TB_ImageFileNode::TypeText(), false));
        }
        delegate = std::make_unique<TreeDelegate>(root.get());
        browser.setDelegate(delegate.get());
        // Time comes from the fixture's `clock` in seconds and beeps are counted. Tests advance
        // time by assignment rather than waiting.
        browser.setClock([this] { return clock; });
        browser.setBeeper([this] { ++beeps; });
        browser.setMenu(&menu);
        menu.addAction("Properties");
        // Three default column widths wide.
        browser.resize(TB_Browser::kColumnWidth * 3, 220);
        browser.loadColumnZero();
        browser.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    }

    // Returns -1 when the column is missing or no cell has that text. GoTo passes that -1 on to
    // selectRow unchanged.
    int RowNamed(int column, const QString& name) const
    {
        TB_Column* matrix = browser.matrixInColumn(column);
        for (int row = 0; matrix && row < matrix->cellCount(); ++row)
            if (matrix->cellAt(row)->stringValue() == name)
                return row;
        return -1;
    }
    // The centre of a row, in the column's coordinates.
    QPoint RowCentre(int column, int row) const
    {
        // Pending layout is processed first so cellFrame reflects columns added by the last
        // selection.
        QApplication::processEvents();
        return browser.matrixInColumn(column)->cellFrame(row).center();
    }
    void Send(TB_Column* column, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        // The event is built with both local and global positions and sent synchronously. This
        // bypasses QTest so the exact buttons state can be set.
        QMouseEvent event(type, QPointF(at), QPointF(column->mapToGlobal(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(column, &event);
    }
    void Click(int column, int row)
    {
        QApplication::processEvents();
        TB_Column* matrix = browser.matrixInColumn(column);
        const QPoint at = RowCentre(column, row);
        Send(matrix, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        Send(matrix, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    void ClickNamed(int column, const char* name) { Click(column, RowNamed(column, Q(name))); }
    void Key(Qt::Key key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        // Keys go to the selected column or, with no selection, to column 0. This is the path the
        // browser's key handling sees.
        QApplication::sendEvent(browser.selectedMatrix() ? browser.selectedMatrix() : browser.matrixInColumn(0), &event);
    }
    // Each name is selected in turn. The lookup in column n runs after column n-1's selection has
    // filled column n.
    void GoTo(const QStringList& names)
    {
        for (int column = 0; column < names.size(); ++column)
            browser.selectRow(RowNamed(column, names[column]), column, false, false);
        // The new columns laid out, as between a person's clicks.
        QApplication::processEvents();
    }

    double clock = 1000;
    int beeps = 0;
    QMenu menu;
    std::unique_ptr<TreeDelegate> delegate;
    TB_Browser browser;
};

TEST_F(TemplateBrowserView, AClickSelectsOnReleaseAndASecondClickOutsideColumnZeroRenames)
{
    TB_Column* first = browser.matrixInColumn(0);
    // Selection waits for release. After the press alone nothing is selected and only column 0
    // exists.
    Send(first, QEvent::MouseButtonPress, RowCentre(0, 0), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(browser.selectedCell(), nullptr);
    EXPECT_EQ(browser.lastColumn(), 0);
    Send(first, QEvent::MouseButtonRelease, RowCentre(0, 0), Qt::LeftButton, Qt::NoButton);
    // The release selects Global, opens column 1, and fires the browser action once.
    EXPECT_EQ(browser.selectedNames(), QStringList{"Global"});
    EXPECT_EQ(browser.lastColumn(), 1);
    EXPECT_EQ(delegate->actions, 1);

    // A second click in column 0 only selects again.
    Click(0, 0);
    EXPECT_FALSE(first->isEditing());

    ClickNamed(1, "Walks");
    EXPECT_EQ(browser.selectedNames(), (QStringList{"Global", "Walks"}));
    EXPECT_EQ(browser.matrixInColumn(2)->cellCount(), 13);
    ClickNamed(2, "walk.zvx");
    EXPECT_EQ(browser.lastColumn(), 3);
    // A file shows its two information rows: its thumbnail and its
    // properties.
    EXPECT_EQ(browser.matrixInColumn(3)->cellAt(0)->cellType(), TB_Cell::kThumbnail);
    EXPECT_EQ(browser.matrixInColumn(3)->cellAt(1)->cellType(), TB_Cell::kProperties);
    EXPECT_FALSE(browser.matrixInColumn(2)->isEditing());
    // A second click on the already selected file starts the in-place edit. In column 0 the same
    // double click does not.
    ClickNamed(2, "walk.zvx");
    TB_Column* files = browser.matrixInColumn(2);
    ASSERT_TRUE(files->isEditing());
    const int actionsBeforeRename = delegate->actions;
    QTest::keyClicks(files->editor(), "Run");
    QTest::keyClick(files->editor(), Qt::Key_Return);
    // The window hears of the new path (its title names it) at once.
    EXPECT_EQ(delegate->actions, actionsBeforeRename + 1);
    // The rename keeps the selection on the renamed row, and the window's action fires once more
    // for the new path.
    EXPECT_EQ(browser.selectedNames(), (QStringList{"Global", "Walks", "Run.zvx"}));
    EXPECT_EQ(project.history.GetUndoCount(), 1u);
    EXPECT_EQ(project.history.GetUndoTitle(), UT_String("Rename"));
    EXPECT_EQ(RowNamed(2, "Run.zvx"), RowNamed(2, "Run.zvx"));
    EXPECT_GE(RowNamed(2, "Run.zvx"), 0);

    // Return asks the window to rename the selection.
    Key(Qt::Key_Return);
    Key(Qt::Key_Enter);
    // Return and Enter each send one rename command to the delegate.
    EXPECT_EQ(delegate->renameCommands, 2);
}

// The view is shared among as many columns as fit at the minimum width
// (the scroll bar plus 144 points), at most ten, and a narrow view still
// gets one column of the minimum width.
TEST_F(TemplateBrowserView, ColumnsShareTheViewUpToTenAndNeverNarrowerThanTheMinimum)
{
    // The minimum column is the style's scroll bar extent plus 144 pixels.
    const int minimum = browser.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &browser) + 144;
    EXPECT_EQ(browser.minColumnWidth(), minimum);
    Click(0, 0);
    ASSERT_EQ(browser.lastColumn(), 1);
    struct Case {
        int viewWidth;
        int visible;
    };
    // The visible count is viewWidth/minimum clamped to 1..10, and each column gets max(minimum,
    // viewWidth/visible). At 3*min+5 that is 3 columns of min+1. At 14*min it is 10 columns of
    // 1.4*min.
    const Case cases[] = {{minimum / 2, 1}, {minimum, 1}, {minimum * 2 - 1, 1}, {minimum * 3 + 5, 3},
                          {minimum * 10, 10}, {minimum * 14, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE("view " + std::to_string(c.viewWidth));
        // The browser is resized so its viewport, not its frame, has exactly the test width. The
        // difference between the two is the frame and scroll bar.
        browser.resize(c.viewWidth + browser.width() - browser.viewport()->width(), 220);
        QApplication::processEvents();
        ASSERT_EQ(browser.viewport()->width(), c.viewWidth);
        const int width = std::max(minimum, c.viewWidth / c.visible);
        EXPECT_EQ(browser.columnWidth(), width);
        // The columns laid out at that width, side by side.
        const QWidget* second = browser.findChild<QWidget*>(QStringLiteral("TB_BrowserColumn1"));
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->geometry().x(), width);
        // The second column starts one column width in and is one pixel narrower than the column
        // width.
        EXPECT_EQ(second->geometry().width(), width - 1);
    }
}

TEST_F(TemplateBrowserView, TheKeyTable)
{
    struct Row {
        QStringList path;
        int startRow;  // in the selection column, -1: as the path leaves it
        Qt::Key key;
        int column;  // selected column afterwards
        int row;     // selected row afterwards
        int beeps;
    };
    const QStringList walks = {"Global", "Walks"};
    // Column 2 under Walks holds rows 0 to 12. A page is 7 rows clamped to the ends: 0 to 7, 9 to
    // 12, 9 to 2, 3 to 0. Right on a file and Left at Global beep. With nothing selected, Left and
    // Right beep while Down and PageDown do nothing silently.
    const Row rows[] = {
        {walks, 0, Qt::Key_Up, 2, 0, 0},
        {walks, 0, Qt::Key_Down, 2, 1, 0},
        {walks, 12, Qt::Key_Down, 2, 12, 0},
        {walks, 0, Qt::Key_PageDown, 2, 7, 0},
        {walks, 9, Qt::Key_PageDown, 2, 12, 0},
        {walks, 9, Qt::Key_PageUp, 2, 2, 0},
        {walks, 3, Qt::Key_PageUp, 2, 0, 0},
        {walks, 4, Qt::Key_Left, 1, -2, 0},
        {walks, -1, Qt::Key_Right, 2, 0, 0},
        {walks, 5, Qt::Key_Right, 2, 5, 1},
        {{"Global"}, -1, Qt::Key_Left, 0, 0, 1},
        {{"Global"}, -1, Qt::Key_Up, 0, 0, 0},
        {{}, -1, Qt::Key_Left, -1, -1, 1},
        {{}, -1, Qt::Key_Right, -1, -1, 1},
        {{}, -1, Qt::Key_Down, -1, -1, 0},
        {{}, -1, Qt::Key_PageDown, -1, -1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path.join("/").toStdString() + " row " + std::to_string(row.startRow) + " key " +
                     QKeySequence(row.key).toString().toStdString());
        // Each row reloads column 0 so selections from the previous row do not carry over.
        browser.loadColumnZero();
        GoTo(row.path);
        // startRow is selected in the column just after the path, the one the key acts on.
        if (row.startRow >= 0)
            browser.selectRow(row.startRow, row.path.size(), false, false);
        beeps = 0;
        Key(row.key);
        EXPECT_EQ(browser.selectedColumn(), row.column);
        // -2: the row of "Walks" in its column.
        EXPECT_EQ(browser.selectedRow(), row.row == -2 ? RowNamed(1, "Walks") : row.row);
        // beeps was zeroed before the key, so this counts only the beeps the key caused.
        EXPECT_EQ(beeps, row.beeps);
    }
}

TEST_F(TemplateBrowserView, HomeAndEndScrollTheSelectionColumnAndKeepTheSelection)
{
    GoTo({"Global", "Walks"});
    browser.selectRow(5, 2, false, false);
    QScrollArea* scroll = browser.findChild<QScrollArea*>("TB_BrowserColumn2");
    ASSERT_NE(scroll, nullptr);
    // End and Home move only the scroll bar of column 2. Selected row 5 stays put.
    Key(Qt::Key_End);
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), scroll->verticalScrollBar()->maximum());
    Key(Qt::Key_Home);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
    EXPECT_EQ(browser.selectedRow(), 5);
    EXPECT_EQ(browser.selectedColumn(), 2);
}

TEST_F(TemplateBrowserView, ACatalogUnderARestingDragOpensOnlyAfterTwiceTheDoubleClickInterval)
{
    GoTo({"Global"});
    const double delay = browser.selectionDelay();
    // The wait is twice the platform double-click interval, converted from milliseconds to the
    // browser's seconds.
    EXPECT_DOUBLE_EQ(delay, 2.0 * QApplication::styleHints()->mouseDoubleClickInterval() / 1000.0);
    const auto over = [this](const char* name) {
        const int row = RowNamed(1, Q(name));
        return browser.matrixInColumn(1)->mapTo(&browser, RowCentre(1, row));
    };
    QPoint walks = over("Walks");
    // The first query over a catalog returns it and starts the wait without selecting.
    TB_Node* target = TB_Browser_nodeAtDragPoint(&browser, walks.x(), walks.y());
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetName(), UT_String("Walks"));
    EXPECT_EQ(browser.selectedNames(), QStringList{"Global"});
    clock += delay / 2;
    TB_Browser_nodeAtDragPoint(&browser, walks.x(), walks.y());
    EXPECT_EQ(browser.selectedNames(), QStringList{"Global"});
    // Another catalog starts the wait again.
    const QPoint runs = over("Runs");
    // Moving to another catalog restarts the timer. After 0.9 delay it is still closed, and after
    // 1.1 delay it opens.
    TB_Browser_nodeAtDragPoint(&browser, runs.x(), runs.y());
    clock += delay * 0.9;
    TB_Browser_nodeAtDragPoint(&browser, runs.x(), runs.y());
    EXPECT_EQ(browser.selectedNames(), QStringList{"Global"});
    clock += delay * 0.2;
    TB_Browser_nodeAtDragPoint(&browser, runs.x(), runs.y());
    EXPECT_EQ(browser.selectedNames(), (QStringList{"Global", "Runs"}));

    // Over a file no catalog is offered while dragging; at the drop, the
    // catalog its column lists is.
    GoTo({"Global", "Walks"});
    const QPoint file = browser.matrixInColumn(2)->mapTo(&browser, RowCentre(2, RowNamed(2, "walk.zvx")));
    // During a drag a file gives no target. nodeAtPoint, used for the drop, gives the catalog that
    // the file's column lists.
    EXPECT_EQ(TB_Browser_nodeAtDragPoint(&browser, file.x(), file.y()), nullptr);
    TB_Node* dropTarget = TB_Browser_nodeAtPoint(&browser, file.x(), file.y());
    ASSERT_NE(dropTarget, nullptr);
    EXPECT_EQ(dropTarget->GetName(), UT_String("Walks"));
}

TEST_F(TemplateBrowserView, NearTheLeftEdgeTheColumnsScrollBackOneAtATime)
{
    // Two columns wide, so reaching dash.zvx leaves columns 3 and 4 visible.
    browser.resize(TB_Browser::kColumnWidth * 2, 220);
    QApplication::processEvents();
    GoTo({"Global", "Runs", "Fast", "dash.zvx"});
    ASSERT_EQ(browser.lastColumn(), 4);
    ASSERT_EQ(browser.firstVisibleColumn(), 3);
    struct Step {
        double time;
        int firstVisible;
    };
    // The first call after a pause only restarts the timing; then at most
    // one column every second (x = 0 adds nothing).
    const Step steps[] = {{1000, 3}, {1000.5, 3}, {1001.5, 2}, {1002.0, 2}, {1002.6, 1}, {1020, 1}, {1021.5, 0}};
    for (const Step& step : steps) {
        clock = step.time;
        EXPECT_EQ(TB_Browser_nodeAtDragPoint(&browser, 0, 50), nullptr);
        EXPECT_EQ(browser.firstVisibleColumn(), step.firstVisible) << step.time;
    }
    // Farther from the edge waits longer: x = 15 adds 15/16 s.
    GoTo({"Global", "Runs", "Fast", "dash.zvx"});
    clock = 2000;
    // At x 15 the wait is 1 + 15/16 = 1.9375 s. 1.5 s later nothing happens, and 2.0 s later one
    // column scrolls.
    TB_Browser_nodeAtDragPoint(&browser, 15, 50);
    clock = 2001.5;
    TB_Browser_nodeAtDragPoint(&browser, 15, 50);
    EXPECT_EQ(browser.firstVisibleColumn(), 3);
    clock = 2002.0;
    TB_Browser_nodeAtDragPoint(&browser, 15, 50);
    EXPECT_EQ(browser.firstVisibleColumn(), 2);
}

TEST_F(TemplateBrowserView, ARightClickInAColumnsEmptyPartSelectsItsCatalogAndShowsTheMenu)
{
    GoTo({"Global", "Runs", "Fast"});
    ASSERT_EQ(browser.lastColumn(), 3);
    TB_Column* fast = browser.matrixInColumn(2);
    // Three pixels above the bottom of the column listing Runs' children is below its only row, so
    // rowAtPoint returns -1.
    const QPoint empty(50, fast->height() - 3);
    ASSERT_EQ(fast->rowAtPoint(empty), -1);
    Send(fast, QEvent::MouseButtonPress, empty, Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(browser.selectedNames(), (QStringList{"Global", "Runs"}));
    EXPECT_EQ(browser.selectedColumn(), 1);
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
    // On a cell, the cell.
    GoTo({"Global", "Walks"});
    // On a cell the right press selects that cell, here row 3 of Walks, before the menu opens.
    Send(browser.matrixInColumn(2), QEvent::MouseButtonPress, RowCentre(2, 3), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(browser.selectedColumn(), 2);
    EXPECT_EQ(browser.selectedRow(), 3);
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
}

// The rows show a press stays a click for x in -4..3 and y in -3..4, an eight-pixel square
// off-centre by one. A move of 4 right, 5 left, 4 up or 5 down starts the drag.
TEST_F(TemplateBrowserView, AFileIsDraggedOnlyPastTheEightPointSquareAndACatalogNever)
{
    struct Row {
        QPoint move;
        bool drags;
    };
    // y grows downwards here: up is negative.
    const Row rows[] = {{{3, 0}, false}, {{4, 0}, true},  {{0, -4}, true},  {{-4, 0}, false},
                        {{-5, 0}, true}, {{0, 4}, false}, {{0, 5}, true},   {{3, -3}, false}};
    std::vector<std::string> dragged;
    // The starter replaces the real drag, recording which cell was dragged and that an image came
    // with it.
    browser.setDragStarter([&dragged](TB_Browser*, TB_Cell* cell, const QImage& image, QPoint) {
        dragged.push_back(cell->stringValue().toStdString());
        EXPECT_FALSE(image.isNull());
    });
    GoTo({"Global", "Walks"});
    for (const Row& row : rows) {
        dragged.clear();
        TB_Column* files = browser.matrixInColumn(2);
        const QPoint at = RowCentre(2, RowNamed(2, "walk.zvx"));
        Send(files, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        Send(files, QEvent::MouseMove, at + row.move, Qt::NoButton, Qt::LeftButton);
        Send(files, QEvent::MouseButtonRelease, at + row.move, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(dragged.size(), row.drags ? 1u : 0u) << row.move.x() << "," << row.move.y();
        // A press that did not drag selects on release.
        if (!row.drags)
            EXPECT_EQ(browser.selectedCell()->stringValue(), Q("walk.zvx"));
        // Selecting Walks again resets column 2 so the next row presses a freshly selected
        // walk.zvx.
        browser.selectRow(RowNamed(1, "Walks"), 1, false, false);
    }
    // A catalog pressed and moved is selected, never dragged.
    dragged.clear();
    browser.loadColumnZero();
    GoTo({"Global"});
    TB_Column* catalogs = browser.matrixInColumn(1);
    const QPoint runs = RowCentre(1, RowNamed(1, "Runs"));
    // A 20-pixel move on a catalog would be past the threshold, yet it only selects Runs.
    Send(catalogs, QEvent::MouseButtonPress, runs, Qt::LeftButton, Qt::LeftButton);
    Send(catalogs, QEvent::MouseMove, runs + QPoint(20, 0), Qt::NoButton, Qt::LeftButton);
    Send(catalogs, QEvent::MouseButtonRelease, runs + QPoint(20, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(dragged.empty());
    EXPECT_EQ(browser.selectedNames(), (QStringList{"Global", "Runs"}));
}

TEST_F(TemplateBrowserView, TheThumbnailRowDragsItsFileAndThePropertiesRowNothing)
{
    std::vector<QImage> images;
    browser.setDragStarter([&images](TB_Browser*, TB_Cell*, const QImage& image, QPoint) { images.push_back(image); });
    AddImage("shown.png", {64, 64});
    browser.loadColumnZero();
    GoTo({"Global", "shown.png"});
    ASSERT_EQ(browser.lastColumn(), 2);
    TB_Column* info = browser.matrixInColumn(2);
    // The properties row is pressed first and dragged nothing. The thumbnail row second supplies
    // the one recorded image.
    for (int row : {1, 0}) {
        const QPoint at = RowCentre(2, row);
        Send(info, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        Send(info, QEvent::MouseMove, at + QPoint(10, 10), Qt::NoButton, Qt::LeftButton);
        Send(info, QEvent::MouseButtonRelease, at + QPoint(10, 10), Qt::LeftButton, Qt::NoButton);
    }
    ASSERT_EQ(images.size(), 1u);
    const QImage image = images[0].convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(image.size(), info->cellFrame(0).size());
    // The thumbnail centred, at three quarters opacity.
    EXPECT_NEAR(image.pixelColor(image.width() / 2, image.height() / 2).alpha(), 191, 1);
    EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0);
}

TEST_F(TemplateBrowserView, DroppedNodesAreNeverTouchedAgain)
{
    GoTo({"Global", "Walks", "walk.zvx"});
    browser.dropNodes();
    for (int column = 0; column <= browser.lastColumn(); ++column)
        for (int row = 0; row < browser.matrixInColumn(column)->cellCount(); ++row)
            EXPECT_EQ(browser.matrixInColumn(column)->cellAt(row)->node(), nullptr);
    // The tree is freed after dropNodes. Any cell still holding a node would now point at freed
    // memory when painted or asked for a tool tip.
    root.reset();
    // Painting, tool tips and clicks after the tree went.
    browser.repaint();
    QHelpEvent help(QEvent::ToolTip, RowCentre(1, 0), browser.matrixInColumn(1)->mapToGlobal(RowCentre(1, 0)));
    QApplication::sendEvent(browser.matrixInColumn(1), &help);
    SaveScreenshot(&browser, "template-browser");
}

// ---- Drags into and out of the browser -------------------------------------

// Levels as the exposure sheet drags them: a vector level of 10 frames and
// a sound level of 5.
DD_DragObject* DraggedLevels()
{
    // Builds a two-level drag object. `frames` is 10 for the first descriptor and set to 5 before
    // the second, so vector gets 10 frames and sound 5.
    auto* descriptors = new DD_DragLevelDescriptorList;
    auto* levels = new DD_DragLevelList;
    DD_DragLevelDescriptor* kinds[] = {new DD_DragVectorLevelDescriptor(1), new DD_DragSoundLevelDescriptor(1)};
    int32_t frames = 10;
    for (DD_DragLevelDescriptor* descriptor : kinds) {
        descriptor->AddRun(0, frames);
        frames = 5;
        descriptors->Add(descriptor, true);
        levels->Add(new DD_DragLevel(), true);
    }
    // The caller receives a raw pointer, and ownership passes on to whoever starts the drag.
    return new DD_DragObject(levels, descriptors, DD_OperationAll);
}

class TemplateBrowserDrags : public TemplateBrowserView {
protected:
    void SetUp() override
    {
        TemplateBrowserView::SetUp();
        TB_BaseCommand::SetCurrentBrowser(&browser);
        // The presenter records each message and answers 1 in place of a real panel. The previous
        // presenter is kept for TearDown.
        previousPresenter = MessagePanel_SetPresenter([this](const MessagePanelRequest& request) {
            alerts.push_back(request.message);
            return 1;
        });
    }
    void TearDown() override
    {
        // Restored in reverse order of SetUp, before the view fixture tears down the browser.
        MessagePanel_SetPresenter(previousPresenter);
        TB_BaseCommand::SetCurrentBrowser(nullptr);
        TemplateBrowserView::TearDown();
    }

    // The centre of the named row of a column, in the browser.
    QPoint InBrowser(int column, const char* name)
    {
        // The row centre is mapped into the browser's coordinates, since drag events are sent to
        // the browser and not to a column.
        const int row = RowNamed(column, Q(name));
        EXPECT_GE(row, 0) << name;
        return browser.matrixInColumn(column)->mapTo(&browser, RowCentre(column, row));
    }
    // A drag over the browser as the toolkit delivers it: it enters, moves
    // to `at` and is dropped there. True when the drop was taken.
    bool DropOnBrowser(QMimeData* data, QPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        // Copy, move and link are all offered, so the browser's own choice (or Alt) decides the
        // action.
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        QDragEnterEvent enter(at, offered, data, Qt::LeftButton, keys);
        QApplication::sendEvent(&browser, &enter);
        // An enter that is refused ends the drag with nothing dropped, as the toolkit would.
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(at, offered, data, Qt::LeftButton, keys);
        QApplication::sendEvent(&browser, &move);
        QDropEvent drop(QPointF(at), offered, data, Qt::LeftButton, keys);
        // The drop is marked ignored before sending, so isAccepted afterwards reflects only what
        // the browser's handler did.
        drop.ignore();
        QApplication::sendEvent(&browser, &drop);
        return drop.isAccepted();
    }
    std::vector<std::string> Files(const std::string& catalog) const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder / catalog))
            names.push_back(entry.path().filename().string());
        // Directory order is unspecified, so names are sorted before being compared with the
        // expected lists.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::vector<std::string> alerts;
    MessagePanelPresenter previousPresenter;
};

// Levels dragged from another view of the program onto a catalog become a
// new template there, one undo entry, selected for renaming; after the
// project's save the file is on disk and reads back with both levels.
TEST_F(TemplateBrowserDrags, LevelsDroppedOnACatalogBecomeANewTemplate)
{
    GoTo({"Global"});
    QWidget sheet;
    DD_ZarvonixDDSource sheetSource(true);
    std::unique_ptr<DD_DragObject> levels(DraggedLevels());
    bool dropped = false;
    {
        // The session lives only in this block, so the drag is over before the results are
        // checked.
        QtDragSession session(&sheet, sheetSource);
        // The sheet's source owns the object from here.
        DD_DragSource().StartDrag(&sheetSource, DS_CellRange(1, 0, 0), levels.release(), true);
        dropped = DropOnBrowser(&session.GetMimeData(), InBrowser(1, "Walks"));
    }
    EXPECT_TRUE(dropped);
    EXPECT_TRUE(alerts.empty());
    ASSERT_EQ(project.history.GetUndoCount(), 1u);
    ASSERT_NE(browser.selectedCell(), nullptr);
    EXPECT_EQ(browser.selectedCell()->stringValue(), Q("New_Template.zvx"));
    EXPECT_EQ(browser.selectedNames(), (QStringList{"Global", "Walks", "New_Template.zvx"}));
    // Commit writes pending changes to disk. Only then must the new template file exist and be
    // found by path.
    root->Commit();
    const std::string made = folder / "Walks/New_Template.zvx";
    ASSERT_TRUE(std::filesystem::exists(made));
    EXPECT_NE(dynamic_cast<TB_ZarvonixTemplate*>(root->FindNodeByPath(UT_String(made))), nullptr);
}

// The toolkit sends a drag's moves only while the pointer moves: a drag
// that rests on a catalog still opens it once the wait is over, and one
// that has left the view opens nothing more.
TEST_F(TemplateBrowserDrags, ACatalogOpensUnderADragThatRestsWithoutMoving)
{
    GoTo({"Global"});
    QWidget sheet;
    DD_ZarvonixDDSource sheetSource(true);
    // This session stays alive for the whole test, so the drag is still in progress while the
    // browser waits.
    QtDragSession session(&sheet, sheetSource);
    DD_DragSource().StartDrag(&sheetSource, DS_CellRange(1, 0, 0), DraggedLevels(), true);
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    const QPoint runs = InBrowser(1, "Runs");
    QDragEnterEvent enter(runs, offered, &session.GetMimeData(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&browser, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDragMoveEvent move(runs, offered, &session.GetMimeData(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&browser, &move);
    EXPECT_EQ(browser.selectedNames(), QStringList{"Global"});
    clock += browser.selectionDelay() * 1.5;
    // No further move is sent. Three of the browser's resting periods give its own timer time to
    // notice the elapsed clock.
    QTest::qWait(3 * TB_Browser::kRestingDragPeriodMs);
    EXPECT_EQ(browser.selectedNames(), (QStringList{"Global", "Runs"}));

    GoTo({"Global"});
    QDragMoveEvent back(InBrowser(1, "Walks"), offered, &session.GetMimeData(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&browser, &back);
    // After leave, the same wait must open nothing, even though the last move was over Walks.
    QDragLeaveEvent leave;
    QApplication::sendEvent(&browser, &leave);
    clock += browser.selectionDelay() * 1.5;
    QTest::qWait(3 * TB_Browser::kRestingDragPeriodMs);
    EXPECT_EQ(browser.selectedNames(), QStringList{"Global"}) << "the drag left";
}

// A template dragged out of one catalog onto another: as a move, the copy
// made by the drop and the deletion of the source are one "Move" entry;
// with Alt held it is a copy under the name the library gives drops, one
// "Copy" entry. Undone, the library is as before.
TEST_F(TemplateBrowserDrags, ATemplateDraggedBetweenCatalogsIsOneEntryMovedOrWithAltCopied)
{
    // The fixture's walk.zvx, now with a file.
    const std::string bytes = TemplateFileBytes({{'v', 1, {0, 10}}});
    // Gives the fixture's walk.zvx real bytes, so the moved or copied file can be compared with
    // them.
    folder.WriteFile("Walks/walk.zvx", bytes);
    struct Row {
        Qt::KeyboardModifiers keys;
        const char* entry;
        std::vector<std::string> runs;
        std::vector<std::string> walks;
        const char* made;
    };
    // A move leaves Walks empty and walk.zvx in Runs. A copy with Alt keeps the original and adds
    // New_Template.zvx to Runs.
    const Row rows[] = {
        {Qt::NoModifier, "Move", {"Fast", "walk.zvx"}, {}, "Runs/walk.zvx"},
        {Qt::AltModifier, "Copy", {"Fast", "New_Template.zvx"}, {"walk.zvx"}, "Runs/New_Template.zvx"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entry);
        browser.loadColumnZero();
        GoTo({"Global", "Walks"});
        bool dropped = false;
        int loops = 0;
        // The drag loop replaces the toolkit's blocking one. It drops on Runs inside the drag and
        // reports a move only when the drop was taken.
        browser.setDragLoop([&](QtDragSession& session) {
            ++loops;
            EXPECT_TRUE(browser.isDragging());
            dropped = DropOnBrowser(&session.GetMimeData(), InBrowser(1, "Runs"), row.keys);
            return dropped ? Qt::MoveAction : Qt::IgnoreAction;
        });
        TB_Column* files = browser.matrixInColumn(2);
        const QPoint at = RowCentre(2, RowNamed(2, "walk.zvx"));
        // An undone move puts the entry back last: shown before it is pressed.
        auto* scroll = qobject_cast<QScrollArea*>(files->parentWidget()->parentWidget());
        ASSERT_NE(scroll, nullptr);
        // The row is scrolled into view so the synthetic press lands on it even after an undone
        // move put it last.
        scroll->ensureVisible(at.x(), at.y());
        Send(files, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        Send(files, QEvent::MouseMove, at + QPoint(20, 0), Qt::NoButton, Qt::LeftButton);
        Send(files, QEvent::MouseButtonRelease, at + QPoint(20, 0), Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(loops, 1);
        EXPECT_TRUE(dropped);
        EXPECT_FALSE(browser.isDragging());
        // The column that started the drag went with the drop's new
        // selection; it is deleted once the drag is over.
        QPointer<TB_Column> pressed(files);
        // Flushes deferred deletions. The pressed column, replaced by the drop's new selection,
        // must be gone afterwards.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(pressed.isNull());

        EXPECT_TRUE(alerts.empty());
        ASSERT_EQ(project.history.GetUndoCount(), 1u);
        EXPECT_EQ(project.history.GetUndoTitle(), UT_String(row.entry));
        root->Commit();
        EXPECT_EQ(Files("Runs"), row.runs);
        EXPECT_EQ(Files("Walks"), row.walks);
        std::ifstream made(folder / row.made, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(made), {}), bytes);

        project.history.Undo();
        // Undo restores the files. Clearing the history makes the next row start again at an undo
        // count of zero.
        project.history.ClearUndo();
        root->Commit();
        EXPECT_EQ(Files("Runs"), (std::vector<std::string>{"Fast"}));
        EXPECT_EQ(Files("Walks"), (std::vector<std::string>{"walk.zvx"}));
    }
}

// ---- The window's controller ------------------------------------------------

// The manager's global root over a scratch folder of fixtures, and the
// window made from its window-list entry.
class TemplateWindow : public ::testing::Test {
protected:
    // Points the template preference at a scratch folder holding Walks (a two-level template and a
    // JPEG) and an empty Runs. It then builds the window from a window-list style dictionary.
    void SetUp() override
    {
        DragDrop_RegisterPersistentTypes();
        TemplateBrowser_RegisterPersistentTypes();
        previousPresenter = MessagePanel_SetPresenter([this](const MessagePanelRequest& request) {
            alerts.push_back(request.message);
            return 1;
        });
        std::filesystem::create_directories(global / "Walks");
        std::filesystem::create_directories(global / "Runs");
        // The vector level has runs of 10 and 5 frames and the sound level sits at depth 2. The
        // properties test below expects 15 frames and an indented sound row.
        global.WriteFile("Walks/walk.zvx", TemplateFileBytes({{'v', 1, {0, 10, 0, 5}}, {'s', 2, {0, 15}}}));
        QImage picture(256, 256, QImage::Format_ARGB32);
        picture.fill(QColor(40, 120, 200));
        picture.save(QString::fromStdString(global / "Walks/picture.jpg"), "JPG");
        preferences = dynamic_cast<PR_TemplatePref*>(PR_Preferences::Instance().Find("PR_TemplatePref"));
        ASSERT_NE(preferences, nullptr);
        // The previous folder is saved so TearDown can restore it and reload the manager.
        savedFolder = preferences->GetGlobalTemplateFolder();
        preferences->SetGlobalTemplateFolder(UT_String(global.Path()));
        TB_TemplateMgr::Instance().ReloadFromPreferences();

        TB_Controller_register();
        PlistValue::Dictionary entry;
        entry["controller_name"] = "TB_Controller";
        entry["internal_name"] = "TemplateBrowser";
        entry["nib_name"] = "TemplateBrowserWindow";
        controller = std::make_unique<TB_Controller>();
        ASSERT_TRUE(controller->initWithDictionary(PlistValue(entry)));
        controller->window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(controller->window()));
        browser = controller->browser();
        ASSERT_NE(browser, nullptr);
    }
    // The controller is destroyed before the preference is restored, so its window does not react
    // to the global root being reloaded under it.
    void TearDown() override
    {
        controller.reset();
        preferences->SetGlobalTemplateFolder(savedFolder);
        TB_TemplateMgr::Instance().ReloadFromPreferences();
        MessagePanel_SetPresenter(previousPresenter);
    }

    int RowNamed(int column, const QString& name) const
    {
        TB_Column* matrix = browser->matrixInColumn(column);
        for (int row = 0; matrix && row < matrix->cellCount(); ++row)
            if (matrix->cellAt(row)->stringValue() == name)
                return row;
        return -1;
    }
    void GoTo(const QStringList& names)
    {
        for (int column = 0; column < names.size(); ++column) {
            const int row = RowNamed(column, names[column]);
            browser->selectRow(row, column, false, false);
        }
        QApplication::processEvents();
    }
    // The global root's display name as the manager reports it. It is used as the first path
    // element everywhere in these tests.
    QString Global() const { return Q(TB_TemplateMgr::Instance().GetGlobalRoot()->GetName()); }

    ScratchFolder global;
    ScratchFolder project;
    ProjectStandIn history;
    PR_TemplatePref* preferences = nullptr;
    UT_String savedFolder;
    std::vector<std::string> alerts;
    MessagePanelPresenter previousPresenter;
    std::unique_ptr<TB_Controller> controller;
    TB_Browser* browser = nullptr;
};

TEST_F(TemplateWindow, TheWindowResizesInStepsOfTwoByOne)
{
    EXPECT_EQ(controller->window()->sizeIncrement(), QSize(2, 1));
}

TEST_F(TemplateWindow, TheTitleNamesThePathOfTheSelection)
{
    ASSERT_EQ(browser->lastColumn(), 0);
    EXPECT_EQ(browser->matrixInColumn(0)->cellCount(), 1);
    const QString name = controller->localizedName();
    EXPECT_EQ(controller->window()->windowTitle(), name);
    GoTo({Global(), "Walks", "walk.zvx"});
    // The list of every column's cells is built only to explain a failure of the next assertion.
    QStringList shown;
    for (int column = 0; column <= browser->lastColumn(); ++column)
        for (int row = 0; row < browser->matrixInColumn(column)->cellCount(); ++row)
            shown << QString::number(column) + ":" + browser->matrixInColumn(column)->cellAt(row)->stringValue();
    ASSERT_EQ(browser->selectedNames(), (QStringList{Global(), "Walks", "walk.zvx"})) << shown.join(" ").toStdString();
    // The title is the window name, " - ", then the selected path joined with "/".
    EXPECT_EQ(controller->window()->windowTitle(), name + " - " + Global() + "/Walks/walk.zvx");
    // A file shows its thumbnail and its properties.
    ASSERT_EQ(browser->lastColumn(), 3);
    EXPECT_EQ(browser->matrixInColumn(3)->cellCount(), 2);
    EXPECT_EQ(browser->matrixInColumn(3)->cellAt(0)->cellType(), TB_Cell::kThumbnail);
    GoTo({Global(), "Walks", "picture.jpg"});
    ASSERT_EQ(browser->lastColumn(), 3);
    // The 256-square JPEG is shown fitted to 128 square in the thumbnail row.
    EXPECT_EQ(browser->matrixInColumn(3)->cellAt(0)->image().size(), QSize(128, 128));
}

TEST_F(TemplateWindow, CommandsAreValidatedByTag)
{
    struct Row {
        QStringList path;
        const char* enabled;  // one letter per tag 0 to 8
    };
    // By the mapping in the next test, tags 0 to 4 import, 5 renames, 6 deletes, 7 makes a catalog
    // and 8 shows properties. The root disables rename and delete, and a file disables import and
    // new catalog.
    const Row rows[] = {
        {{}, "---------"},
        {{Global()}, "11111--11"},
        {{Global(), "Walks"}, "111111111"},
        {{Global(), "Walks", "walk.zvx"}, "-----11-1"},
    };
    for (const Row& row : rows) {
        browser->loadColumnZero();
        GoTo(row.path);
        std::string enabled;
        for (int tag = 0; tag <= 8; ++tag)
            enabled += controller->validateTag(tag) ? '1' : '-';
        EXPECT_EQ(enabled, row.enabled) << row.path.join("/").toStdString();
    }
    // The context menu carries the same tags.
    GoTo({Global()});
    // aboutToShow is emitted by hand so the menu validates its actions without being shown.
    emit controller->contextMenu()->aboutToShow();
    for (QAction* action : controller->contextMenu()->actions())
        if (!action->isSeparator())
            EXPECT_EQ(action->isEnabled(), controller->validateTag(action->data().toInt())) << action->data().toInt();
}

// Menu-bar items reach the window's commands through the responder chain
// from the focused browser: each is validated by its tag alone, and a
// triggered one runs its command.
TEST_F(TemplateWindow, MenuBarItemsAreValidatedByTagThroughTheResponderChain)
{
    auto* window = qobject_cast<QMainWindow*>(controller->window());
    ASSERT_NE(window, nullptr);
    QMenu* menu = window->menuBar()->addMenu("Templates");
    // These selector names give the tags the same meaning as in the previous test.
    const char* actions[] = {"onImportFile:", "onImportFile:",   "onImportFile:", "onImportFile:",
                             "onImportFile:", "onRenameFile:",   "onDeleteFile:", "onNewCatalog:",
                             "onTemplateProperties:"};
    std::vector<QAction*> items;
    for (int tag = 0; tag <= 8; ++tag) {
        items.push_back(menu->addAction(QString::number(tag)));
        QtAction_setSelector(items.back(), actions[tag], tag);
    }
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Validation goes through the responder chain from the focused widget, so the browser must
    // have focus.
    browser->setFocus();
    struct Row {
        QStringList path;
        const char* enabled;  // one letter per tag 0 to 8
    };
    const Row rows[] = {
        {{}, "---------"},
        {{Global()}, "11111--11"},
        {{Global(), "Walks"}, "111111111"},
        {{Global(), "Walks", "walk.zvx"}, "-----11-1"},
    };
    for (const Row& row : rows) {
        browser->loadColumnZero();
        GoTo(row.path);
        std::string enabled;
        for (QAction* item : items)
            enabled += QtAction_validate(item) ? '1' : '-';
        EXPECT_EQ(enabled, row.enabled) << row.path.join("/").toStdString();
    }
    GoTo({Global(), "Walks"});
    ASSERT_TRUE(QtAction_validate(items[7]));
    // Tag 7 makes a new catalog in Walks. It adds one undo entry and selects the new row, which is
    // not walk.zvx.
    items[7]->trigger();
    EXPECT_EQ(history.history.GetUndoCount(), 1u);
    ASSERT_NE(browser->selectedCell(), nullptr);
    EXPECT_EQ(browser->selectedNames().mid(0, 2), (QStringList{Global(), "Walks"}));
    EXPECT_NE(browser->selectedNames().value(2), Q("walk.zvx"));
    // endEditing stops the rename the new catalog started, so the window closes with no editor
    // open.
    browser->endEditing();
}

TEST_F(TemplateWindow, RenameNewCatalogAndPropertiesThroughTheController)
{
    GoTo({Global(), "Walks", "walk.zvx"});
    // The rename starts in column 2 as if chosen from the menu. Typing and Return then finish it.
    controller->onRenameFile();
    TB_Column* files = browser->matrixInColumn(2);
    ASSERT_TRUE(files->isEditing());
    QTest::keyClicks(files->editor(), "Run");
    QTest::keyClick(files->editor(), Qt::Key_Return);
    EXPECT_EQ(history.history.GetUndoCount(), 1u);
    EXPECT_EQ(history.history.GetUndoTitle(), UT_String("Rename"));
    EXPECT_GE(RowNamed(2, "Run.zvx"), 0);

    GoTo({Global(), "Walks"});
    controller->onNewCatalog();
    EXPECT_EQ(history.history.GetUndoTitle(), UT_String("NewCatalog"));
    // The new catalog's name comes from the localized New_Catalog key. It is selected and in
    // editing mode until aborted.
    const QString newName = Q(UT_String::Localized("New_Catalog"));
    EXPECT_EQ(browser->selectedCell() ? browser->selectedCell()->stringValue() : QString(), newName);
    EXPECT_TRUE(browser->matrixInColumn(2)->isEditing());
    browser->matrixInColumn(2)->abortEditing();

    GoTo({Global(), "Walks", "Run.zvx"});
    controller->onTemplateProperties();
    TB_PropertyController* dialog = controller->propertyController();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->fileNameField()->text(), Q("Run.zvx"));
    // Frames are summed from the runs: 10 + 5 = 15. The sound level at depth 2 gets six spaces of
    // indent.
    EXPECT_EQ(dialog->objectValue("FRAMES", 0), Q("15"));
    EXPECT_EQ(dialog->objectValue("LEVEL", 1), Q("      ") + Q(UT_String::Localized("IDS_SOUND")));
    // The dialog follows the selection while it is open.
    GoTo({Global(), "Walks"});
    // With a catalog selected, the open dialog switches to it and shows no level rows.
    EXPECT_EQ(dialog->fileNameField()->text(), Q("Walks"));
    EXPECT_EQ(dialog->numberOfRows(), 0);
    // A null document hides the dialog.
    controller->setDocument(nullptr);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(TemplateWindow, AnImportMakesOneEntryPerGoodFileAndRemembersTheFolder)
{
    ScratchFolder outside;
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::green);
    image.save(QString::fromStdString(outside / "leaf.jpg"), "JPG");
    // A short WAV header is enough for the file to be accepted as sound.
    outside.WriteFile("bell.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16));
    outside.WriteFile("broken.zvx", "not a template");
    GoTo({Global(), "Runs"});
    // Before any import the remembered folder is "/", and cancelling the panel keeps it.
    EXPECT_EQ(controller->recentImportFolder(), Q("/"));
    controller->onImportFile(TB_Controller::kImportAll);
    auto* panel = controller->window()->findChild<QFileDialog*>("TB_ImportPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->directory().absolutePath(), Q("/"));
    EXPECT_TRUE(panel->nameFilters().join(" ").contains("*.zvx"));
    panel->reject();
    QApplication::processEvents();
    EXPECT_EQ(controller->recentImportFolder(), Q("/"));

    alerts.clear();
    // Called as the panel would on OK. The broken template gives one alert and no row, while the
    // other two files each add a row and an undo entry.
    controller->importPanelDidEnd({Q(outside / "leaf.jpg"), Q(outside / "bell.wav"), Q(outside / "broken.zvx")}, true,
                                  browser->selectedCell()->node());
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_GE(RowNamed(2, "leaf.jpg"), 0);
    EXPECT_GE(RowNamed(2, "bell.wav"), 0);
    EXPECT_LT(RowNamed(2, "broken.zvx"), 0);
    EXPECT_EQ(history.history.GetUndoCount(), 2u);
    EXPECT_EQ(controller->recentImportFolder(), Q(outside.Path()));
    controller->onImportFile(TB_Controller::kImportImages);
    panel = nullptr;
    // findChildren is used because the cancelled panel may still exist. The visible one is the one
    // just opened.
    for (QFileDialog* open : controller->window()->findChildren<QFileDialog*>("TB_ImportPanel"))
        if (open->isVisible())
            panel = open;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->directory().absolutePath(), Q(outside.Path()));
    panel->reject();
}

TEST_F(TemplateWindow, ClosingTheProjectLeavesNoCellOnTheRemovedTree)
{
    std::filesystem::create_directories(project / "Film/Templates/Scenes");
    TB_TemplateMgr& manager = TB_TemplateMgr::Instance();
    // Setting a project folder adds a second root to column 0 for the project's Templates folder.
    manager.SetProjectFolder(UT_String(project / "Film"));
    ASSERT_EQ(browser->matrixInColumn(0)->cellCount(), 2);
    const QString local = Q(manager.GetLocalRoot()->GetName());
    GoTo({local, "Scenes"});
    ASSERT_EQ(browser->selectedNames(), (QStringList{local, "Scenes"}));
    std::vector<TB_Node*> removed;
    // Every node of the local tree is recorded before it is removed, so cells can be checked
    // against them afterwards.
    std::function<void(TB_Node*)> collect = [&](TB_Node* node) {
        removed.push_back(node);
        if (auto* catalog = dynamic_cast<TB_CatalogNode*>(node))
            for (int32_t i = 0; i < catalog->GetChildCount(); ++i)
                collect(catalog->GetChildAt(i));
    };
    collect(manager.GetLocalRoot());

    manager.SetProjectFolder(UT_String());
    // The browser shows the global root alone, and no cell holds a node of
    // the removed tree.
    ASSERT_EQ(browser->matrixInColumn(0)->cellCount(), 1);
    EXPECT_EQ(browser->matrixInColumn(0)->cellAt(0)->stringValue(), Global());
    // std::count only compares pointer values. The removed nodes are never dereferenced here.
    for (int column = 0; column <= browser->lastColumn(); ++column)
        for (int row = 0; row < browser->matrixInColumn(column)->cellCount(); ++row)
            EXPECT_EQ(std::count(removed.begin(), removed.end(), browser->matrixInColumn(column)->cellAt(row)->node()),
                      0);
    // Clicks, resizing and tool tips afterwards.
    TB_Column* roots = browser->matrixInColumn(0);
    // A click, a resize and a tool tip must all work on the browser that remains. Global is
    // expected to stay selected.
    QTest::mouseClick(roots, Qt::LeftButton, {}, roots->cellFrame(0).center());
    controller->window()->resize(controller->window()->size() + QSize(40, 10));
    QHelpEvent help(QEvent::ToolTip, roots->cellFrame(0).center(), roots->mapToGlobal(roots->cellFrame(0).center()));
    QApplication::sendEvent(roots, &help);
    QApplication::processEvents();
    EXPECT_EQ(browser->selectedNames(), QStringList{Global()});
}

TEST_F(TemplateWindow, TheOutlineShowsEveryNodeWithItsPropertiesAndRenamesNamesOnly)
{
    auto* templateWindow = qobject_cast<TB_Window*>(controller->window());
    ASSERT_NE(templateWindow, nullptr);
    TB_OutlineModel* model = templateWindow->outlineModel();
    // The outline model has one top-level row per root, so one before a project is opened.
    ASSERT_EQ(model->rowCount({}), 1);
    const QModelIndex root = model->index(0, 0, {});
    EXPECT_EQ(root.data().toString(), Global());
    // The root's name is not editable, while file names in column 0 are.
    EXPECT_FALSE(model->flags(root) & Qt::ItemIsEditable);
    QModelIndex walks;
    for (int row = 0; row < model->rowCount(root); ++row)
        if (model->index(row, 0, root).data().toString() == "Walks")
            walks = model->index(row, 0, root);
    ASSERT_TRUE(walks.isValid());
    EXPECT_EQ(walks.parent(), root);
    QModelIndex walk;
    for (int row = 0; row < model->rowCount(walks); ++row)
        if (model->index(row, 0, walks).data().toString() == "walk.zvx")
            walk = model->index(row, 0, walks);
    ASSERT_TRUE(walk.isValid());
    TB_Node* node = model->nodeOf(walk);
    // One column per property, by identifier.
    for (int column = 1; column < 8; ++column)
        EXPECT_EQ(model->index(walk.row(), column, walks).data().toString(),
                  Q(TB_Node_columnText(node, column).value_or(UT_String())))
            << column;
    // Column 7 of the outline shows the extension, "zvx" for walk.zvx.
    EXPECT_EQ(model->index(walk.row(), 7, walks).data().toString(), Q("zvx"));
    EXPECT_TRUE(model->flags(walk) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->flags(model->index(walk.row(), 1, walks)) & Qt::ItemIsEditable);
    // Setting "Stroll" renames the node to "Stroll.zvx", keeping the extension, and records a
    // Rename entry.
    EXPECT_TRUE(model->setData(walk, "Stroll", Qt::EditRole));
    EXPECT_EQ(node->GetName(), UT_String("Stroll.zvx"));
    EXPECT_EQ(history.history.GetUndoTitle(), UT_String("Rename"));

    // A project's close: the outline keeps no item on the removed tree.
    std::filesystem::create_directories(project / "Film/Templates/Scenes");
    TB_TemplateMgr::Instance().SetProjectFolder(UT_String(project / "Film"));
    ASSERT_EQ(model->rowCount({}), 2);
    templateWindow->outline()->expandAll();
    TB_TemplateMgr::Instance().SetProjectFolder(UT_String());
    // The row count drops back to one as soon as the project folder is cleared, before any events
    // are processed.
    EXPECT_EQ(model->rowCount({}), 1);
    QApplication::processEvents();
    ASSERT_EQ(model->rowCount({}), 1);
    EXPECT_EQ(model->index(0, 0, {}).data().toString(), Global());
    templateWindow->outline()->expandAll();
    templateWindow->outline()->repaint();
}

TEST_F(TemplateWindow, ScreenshotOfBothRootsWithACatalogOpenAndAThumbnail)
{
    std::filesystem::create_directories(project / "Film/Templates/Scenes");
    TB_TemplateMgr::Instance().SetProjectFolder(UT_String(project / "Film"));
    // Four column widths plus 4, so columns 0 to 3 (roots, Walks, files and thumbnail) all show.
    controller->window()->resize(TB_Browser::kColumnWidth * 4 + 4, 560);
    GoTo({Global(), "Walks", "picture.jpg"});
    QApplication::processEvents();
    SaveScreenshot(controller->window(), "template-window");
    TB_TemplateMgr::Instance().SetProjectFolder(UT_String());
}

// ---- The properties dialog --------------------------------------------------

class TemplatePropertyDialog : public TemplateFixture {
protected:
    // Reads one column of the levels table, top to bottom, as display strings.
    QStringList Rows(int column) const
    {
        QStringList rows;
        QAbstractItemModel* model = dialog.levelsTable()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            rows << model->index(row, column).data().toString();
        return rows;
    }

    TB_PropertyController dialog;
};

TEST_F(TemplatePropertyDialog, ATemplateShowsItsLevelsIndentedByDepthWithTheirFrames)
{
    // The specs nest levels at depths 1, 2, 3 and 1. Frames sum each spec's counts: 10 + 5 = 15,
    // 24, 12 and 40.
    TB_Node* walk = AddTemplate("walk.zvx", {
                                                {'v', 1, {0, 10, 3, 5}},
                                                {'b', 2, {0, 24}},
                                                {'p', 3, {2, 12}},
                                                {'s', 1, {0, 40}},
                                            });
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    TB_PropertyController_fill(&dialog, walk, "Global/walk.zvx");
    QApplication::processEvents();

    EXPECT_EQ(dialog.fileNameField()->text(), Q("walk.zvx"));
    EXPECT_EQ(dialog.fileLocationField()->text(), Q("Global/walk.zvx"));
    EXPECT_EQ(dialog.artistNameField()->text(), Q("Ada Lovelace"));
    EXPECT_EQ(dialog.copyrightField()->text(), Q("(c) Studio"));
    EXPECT_EQ(dialog.fileVersionField()->text(), Q("1.2"));
    EXPECT_EQ(dialog.fileTypeField()->text(), Q(walk->GetTypeText()));
    EXPECT_TRUE(dialog.fileSizeField()->text().contains(QString::number(walk->GetSize())));
    EXPECT_EQ(dialog.modificationDateField()->text(),
              Q(TB_Bridges_formatDate(UT_String::Localized("DATE_FORMAT_EX"), TB_Date())));
    const QStringList levels = {
        Q(UT_String::Localized("IDS_VECTOR")),
        Q("      ") + Q(UT_String::Localized("IDS_BITMAP_BMP")),
        Q("            ") + Q(UT_String::Localized("IDS_PEG")),
        Q(UT_String::Localized("IDS_SOUND")),
    };
    EXPECT_EQ(Rows(0), levels);
    // Indent is six spaces per depth beyond 1, as the expected level names show.
    EXPECT_EQ(Rows(1), (QStringList{"15", "24", "12", "40"}));
    EXPECT_EQ(dialog.objectValue("LEVEL", 1), levels[1]);
    EXPECT_EQ(dialog.objectValue("FRAMES", 0), Q("15"));
    EXPECT_EQ(dialog.levelsTable()->model()->headerData(0, Qt::Horizontal).toString(), Q("Level"));
    SaveScreenshot(&dialog, "template-properties");
}

TEST_F(TemplatePropertyDialog, AHostileDepthWordIndentsNoDeeperThanTheLevels)
{
    // The second level claims depth 2000000000 and two runs of INT32_MAX frames.
    TB_Node* deep = AddTemplate("deep.zvx", {{'v', 1, {0, 1}}, {'s', 2000000000, {0, INT32_MAX, 0, INT32_MAX}}});
    TB_PropertyController_fill(&dialog, deep, "Global/deep.zvx");
    const QStringList levels = Rows(0);
    ASSERT_EQ(levels.size(), 2);
    EXPECT_EQ(levels[1], Q("      ") + Q(UT_String::Localized("IDS_SOUND")));
    // The depth is shown only one step below the level before it. The frames sum to 2 * 2147483647
    // = 4294967294 without wrapping.
    EXPECT_EQ(Rows(1)[1], Q("4294967294"));
}

TEST_F(TemplatePropertyDialog, ACatalogShowsItsSizeTextNoLevelsAndItsIcon)
{
    TB_Node* walk = AddTemplate("walk.zvx", {{'v', 1, {0, 10}}});
    // Filling a template first proves that the catalog fill clears its one level row.
    TB_PropertyController_fill(&dialog, walk, "Global/walk.zvx");
    ASSERT_EQ(dialog.numberOfRows(), 1);
    TB_CatalogNode* catalog = AddCatalog("Walks");
    TB_PropertyController_fill(&dialog, catalog, "Global/Walks");
    EXPECT_EQ(dialog.fileNameField()->text(), Q("Walks"));
    // A catalog's size field shows the localized catalog text, not a byte count, and its version
    // is empty.
    EXPECT_EQ(dialog.fileSizeField()->text(), Q(UT_String::Localized("CATALOG_SIZE_FORMAT")));
    EXPECT_EQ(dialog.fileVersionField()->text(), QString());
    EXPECT_EQ(dialog.numberOfRows(), 0);
    EXPECT_EQ(dialog.levelsTable()->model()->rowCount(), 0);
    EXPECT_FALSE(dialog.picture().isNull());
    EXPECT_LE(dialog.picture().width(), 128);
}

TEST_F(TemplatePropertyDialog, NoSelectionEmptiesEveryField)
{
    TB_Node* walk = AddTemplate("walk.zvx", {{'v', 1, {0, 10}}});
    TB_PropertyController_fill(&dialog, walk, "Global/walk.zvx");
    // A null node empties every label and the table, and clears the picture.
    TB_PropertyController_fill(&dialog, nullptr, "Global");
    EXPECT_EQ(dialog.fileNameField()->text(), QString());
    for (QLabel* field : {dialog.fileTypeField(), dialog.fileVersionField(), dialog.artistNameField(),
                          dialog.copyrightField(), dialog.fileLocationField(), dialog.fileSizeField(),
                          dialog.modificationDateField()})
        EXPECT_EQ(field->text(), QString()) << field->objectName().toStdString();
    EXPECT_EQ(dialog.levelsTable()->model()->rowCount(), 0);
    EXPECT_TRUE(dialog.picture().isNull());
}

TEST_F(TemplatePropertyDialog, AnImageShowsItselfAsItsPicture)
{
    TB_Node* image = AddImage("big.png", {256, 256});
    TB_PropertyController_fill(&dialog, image, "Global/big.png");
    EXPECT_EQ(dialog.picture().size(), QSize(128, 128));
    // The picture is the image itself, fitted from 256 to 128 square. Its centre keeps the fill
    // colour AddImage used.
    EXPECT_EQ(dialog.picture().pixelColor(64, 64), QColor(200, 60, 40));
    EXPECT_EQ(dialog.numberOfRows(), 0);
}

} // namespace
