// The exposure sheet's cells: what each kind shows, the title fitting, and
// their pixels (antialiasing off) against stored reference pictures. Set
// QUENLO_UPDATE_GOLDEN=1 to write the references again after a deliberate
// change, and look at them before committing.
#include "DS_HeaderCell.h"
#include "DS_MediaCell.h"
#include "DS_SoundCell.h"
#include "DS_VectorCell.h"
#include "ExtTableHeaderView.h"
#include "ExtendedTableView.h"
#include "QtFitTitle.h"
#include "PelmoCellData.h"
#include "TableColumn.h"
#include "TableData.h"
#include "TableScrollView.h"

#include "TestPaths.h"
#include "support/DopeSheetUiTestApp.h"
#include "support/SoundWaveTestSupport.h"

#include "AnimationSet_RegisterPersistentTypes.h"
#include "FileUtils/UT_FileUtils.h"
#include "Levels/AS_SoundLevel.h"

#include <QFont>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

// Paints one cell into a new white RGB32 image with antialiasing and text antialiasing both off,
// so that the same drawing gives the same pixels on every run and can be compared exactly with a
// stored picture.
QImage ExposureCellRender(QSize size, const std::function<void(QPainter&)>& draw)
{
    QImage image(size, QImage::Format_RGB32);
    // Untouched pixels stay qRgb(255, 255, 255). The empty-cell and header tests read exactly that
    // value to tell that nothing was painted.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    draw(painter);
    return image;
}

// Looks for the PNG named `name` in the test data folder and requires every pixel to match. When
// the update variable is exactly "1", it saves `image` there instead and skips, so that run does
// no comparison.
void ExposureCellExpectReference(const QImage& image, const std::string& name)
{
    const QString path = QString::fromStdString(TestDataDir() + "/" + name + ".png");
    const char* update = std::getenv("QUENLO_UPDATE_GOLDEN");
    // Only the string "1" writes the picture. An unset variable or any other value compares.
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(image.save(path));
        // GTEST_SKIP returns from this helper only. The calling test keeps running its own checks
        // but is reported as skipped.
        GTEST_SKIP() << "reference picture written to " << path.toStdString();
    }
    // The stored PNG is converted to the same format as the render, so pixel() values of the two
    // compare directly. A missing file gives a null image, which the next assertion catches.
    const QImage stored = QImage(path).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(stored.isNull()) << "missing reference " << path.toStdString()
                                  << "; run with QUENLO_UPDATE_GOLDEN=1";
    // The size check stops the test before the loop, so the loop never reads `stored` outside its
    // size.
    ASSERT_EQ(stored.size(), image.size());
    // Counts every differing pixel instead of stopping at the first one, so a failure reports how
    // much of the picture changed.
    int differing = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            differing += image.pixel(x, y) != stored.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0) << name;
}

// Uses qGray's weighted 0–255 brightness. For example, pure red is (255 * 11) / 32 = 87, so the
// red colour line counts as ink, while white at 255 does not.
bool ExposureCellIsInk(QRgb pixel)
{
    return qGray(pixel) < 100;
}

// Whether any dark pixel lies in the columns [x0, x1] of the image.
bool ExposureCellInkIn(const QImage& image, int x0, int x1)
{
    // Scans column by column, with x1 included, and returns at the first dark pixel. When x0 is
    // greater than x1, nothing is scanned and the result is false.
    for (int x = x0; x <= x1; ++x)
        for (int y = 0; y < image.height(); ++y)
            if (ExposureCellIsInk(image.pixel(x, y)))
                return true;
    return false;
}

// Members are initialised in the order they are declared. The application therefore exists before
// `table` is built, and `shared` saves the cell font before the constructor replaces it.
class ExposureCellTests : public ::testing::Test {
protected:
    QApplication& app = DopeSheetUiTestApp();
    ExtendedTableView table;
    const QFont shared = TableCell::font();

    // Text is compared pixel for pixel: no glyph smoothing.
    ExposureCellTests()
    {
        QFont aliased = shared;
        aliased.setStyleStrategy(QFont::NoAntialias);
        // TableCell::setFont is a static setting that outlives one fixture. The destructor puts
        // the saved font back so that later tests and the text-width cases see the font they
        // expect.
        TableCell::setFont(aliased);
    }
    ~ExposureCellTests() override { TableCell::setFont(shared); }

    // Draws one cell of `kind` for `value` in `frame`.
    void Draw(QPainter& painter, DS_Cell& cell, const TableData* value, QRect frame, bool selected = false,
              bool current = false)
    {
        // A null value gives the cell an empty picture and an empty title. `value` is bound as the
        // represented object only while drawing and is unbound afterwards. This matters because
        // callers usually pass a local that dies when their lambda ends.
        cell.setImage(value ? value->image() : QImage());
        cell.setTitle(value ? value->text() : QString());
        cell.setRepresentedObject(value);
        cell.setHighlighted(selected);
        cell.setCurrent(current);
        cell.drawWithFrame(painter, frame, table);
        cell.setRepresentedObject(nullptr);
    }
    // `data` may be null, as in the empty media cell test.
    static TableData Value(const QString& text, std::shared_ptr<PelmoCellData> data, QImage image = QImage())
    {
        return TableData(std::move(image), text, std::move(data));
    }
};

} // namespace

// DS_VectorCell::shownText shows "|" when bars are on and the title equals the one above. With
// bars off and level names on, it prefixes the level name and a dash. A bar is never prefixed.
TEST(ExposureCellText, DrawingCellsShowBarsAndLevelNamesByTheirRules)
{
    struct Case {
        const char* title;
        const char* above;
        bool bars, levelNames;
        const char* shown;
    };
    // Worked example: title "3" under "3" with bars off and level names on gives "A" + "-" + "3",
    // that is "A-3". Comparison is case sensitive, so "a" under "A" is not held.
    const Case cases[] = {
        {"3", "", true, false, "3"},        // the first row of an exposure
        {"3", "3", true, false, "|"},       // held
        {"3", "3", false, false, "3"},      // bars off
        {"3", "3", false, true, "A-3"},     // level names on
        {"3", "3", true, true, "|"},        // a bar is never prefixed
        {"a", "A", true, false, "a"},       // letter case counts
        {"", "", true, true, ""},           // empty stays empty
    };
    for (const Case& c : cases) {
        const PelmoCellData data(c.above, "A", c.bars, c.levelNames, false, false);
        EXPECT_EQ(DS_VectorCell::shownText(c.title, &data).toStdString(), c.shown) << c.title << " under " << c.above;
    }
}

// shownFor picks the text, the picture name and whether to draw the waveform. For type 1, the
// mouth letter follows a non-empty title in parentheses ("12" gives "12(E)"), and mouth 'Z' shows
// as X. A "Mouth" picture is named only when graphics are on and the caller has no picture.
TEST(ExposureCellText, SoundCellsShowMouthLettersOrTheWaveformWithTheTextOnTop)
{
    struct Case {
        char type, graphics, mouth;
        const char* title;
        bool hasPicture;
        const char* shown;
        const char* picture;
        bool waveform;
    };
    const Case cases[] = {
        {1, 1, 'E', "", false, "E", "MouthE", false},
        {1, 1, 'E', "12", false, "12(E)", "MouthE", false},
        {1, 1, 'Z', "", false, "X", "MouthX", false},
        {1, 0, 'Z', "", false, "X", "", false},
        {1, 1, 'B', "", true, "B", "", false},
        {0, 1, 0, "|", false, "", "", true},
        {0, 1, 0, "|held", false, "", "", true},
        {0, 1, 0, "7", false, "7", "", true},
        {0, 0, 0, "|", false, "|", "", false},
    };
    for (const Case& c : cases) {
        _SoundCellData sound;
        sound.type = c.type;
        sound.showWave = c.graphics;
        sound.lipSync.mouth = c.mouth;
        const DS_SoundCell::Shown shown = DS_SoundCell::shownFor(c.title, &sound, c.hasPicture);
        EXPECT_EQ(shown.text.toStdString(), c.shown) << c.title;
        EXPECT_EQ(shown.pictureName.toStdString(), c.picture) << c.title;
        EXPECT_EQ(shown.waveform, c.waveform) << c.title;
    }
    // Without sound data, the title is shown unchanged and no picture or waveform is chosen.
    EXPECT_EQ(DS_SoundCell::shownFor("|", nullptr, false).text.toStdString(), "|");
}

// setSoundData keeps its own copy. Changing the caller's struct afterwards ('C' to 'D') does not
// reach the stored copy, and passing null clears it.
TEST(ExposureCellText, PelmoCellDataKeepsItsOwnCopyOfTheSoundData)
{
    PelmoCellData data;
    EXPECT_EQ(data.soundData(), nullptr);
    _SoundCellData sound;
    sound.lipSync.mouth = 'C';
    data.setSoundData(&sound);
    sound.lipSync.mouth = 'D';
    ASSERT_NE(data.soundData(), nullptr);
    EXPECT_EQ(data.soundData()->lipSync.mouth, 'C');
    data.setSoundData(nullptr);
    EXPECT_EQ(data.soundData(), nullptr);
}

// QtFitTitleToWidth keeps the longest start of the text that fits together with "...". It falls
// back to "..." alone even for widths smaller than the dots, zero or negative. An empty text stays
// empty.
TEST_F(ExposureCellTests, FittingATitleShortensItWithDotsAndAlwaysEnds)
{
    // The metrics come from the aliased font set by the fixture, which is the font the cells draw
    // with.
    const QFontMetricsF metrics(TableCell::font());
    const QString ten = QStringLiteral("ABCDEFGHIJ");
    const qreal four = metrics.horizontalAdvance("ABCD...");
    const qreal five = metrics.horizontalAdvance("ABCDE...");
    // This guards the case table: if the two lengths were equally wide, the width halfway between
    // them would not tell four letters from five.
    ASSERT_LT(four, five);
    const qreal dots = metrics.horizontalAdvance("...");
    struct Case {
        qreal width;
        const char* fitted;
    };
    // Example: at (four + five) / 2, "ABCDE..." is too wide, so the longest fit is "ABCD...". At
    // the full width of the ten letters, nothing is cut.
    const Case cases[] = {
        {metrics.horizontalAdvance(ten), "ABCDEFGHIJ"}, {four, "ABCD..."}, {(four + five) / 2, "ABCD..."},
        {dots, "..."},                                  {dots - 1, "..."}, {0, "..."},
        {-5, "..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtFitTitleToWidth(ten, c.width, metrics).toStdString(), c.fitted) << c.width;
    // The header's fitTitle fits to its rect's width, so a rect exactly `four` wide gives the same
    // result as the plain function.
    EXPECT_EQ(DS_HeaderCell::fitTitle(ten, QRectF(0, 0, four, 10), metrics).toStdString(), "ABCD...");
    EXPECT_EQ(QtFitTitleToWidth(QString(), 0, metrics), QString());
    // A start never ends between the halves of a surrogate pair.
    const QString faces = QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80");
    // Steps the width by one unit from 0 up to just under the full text width, so every width
    // forces a shortened result.
    for (qreal width = 0; width < metrics.horizontalAdvance(faces); width += 1) {
        const QString fitted = QtFitTitleToWidth(faces, width, metrics);
        ASSERT_TRUE(fitted.endsWith("..."));
        EXPECT_FALSE(fitted.at(fitted.size() - 4).isHighSurrogate()) << width;
    }
}

// Four 22-point rows fill the 100 × 88 image. The first row has nothing above it and shows "name",
// the next two repeat it and show bars, and the last has bars off and level names on, so it shows
// "A-3".
TEST_F(ExposureCellTests, ADrawingColumnShowsTheNameThenBarsAndLevelNamesWhenAsked)
{
    DS_VectorCell cell;
    cell.setColor(QColor(0, 128, 0));
    const QImage image = ExposureCellRender(QSize(100, 88), [&](QPainter& p) {
        const char* above[] = {"", "name", "name"};
        for (int row = 0; row < 3; ++row) {
            const TableData value = Value("name", std::make_shared<PelmoCellData>(above[row], "A", true, false,
                                                                                  false, false));
            Draw(p, cell, &value, QRect(0, row * 22, 100, 22));
        }
        const TableData prefixed = Value("3", std::make_shared<PelmoCellData>("", "A", false, true, false, false));
        Draw(p, cell, &prefixed, QRect(0, 66, 100, 22));
    });
    ExposureCellExpectReference(image, "DrawingColumnBarsAndLevelName");
}

TEST_F(ExposureCellTests, NotedLockedTextKeepsClearOfBothMarks)
{
    // Both marks must load; otherwise the ink checks below would fail for an unrelated reason.
    ASSERT_FALSE(DS_Cell::namedImage("annot").isNull());
    ASSERT_FALSE(DS_Cell::namedImage("lock").isNull());
    DS_VectorCell cell;
    const QRect frame(0, 0, 120, 22);
    const TableData value =
        Value("WWWWWWWWWWWWWWWW", std::make_shared<PelmoCellData>("", "", false, false, true, true));
    const QImage image = ExposureCellRender(frame.size(), [&](QPainter& p) { Draw(p, cell, &value, frame); });
    // A = the frame inset by 2: the text runs from A.x + 14 and is at most
    // A.w - 31 wide; the lock ends before it, the note mark starts after it.
    const int ax = 2;
    // The width comes from inset 2 on each side of 120. Traced: the lock is inked in x 4..14, x 15
    // is clear, the text lies in 16..100, x 102..104 are clear, and the note mark lies in
    // 105..115.
    const int aw = 116;
    EXPECT_TRUE(ExposureCellInkIn(image, ax + 2, ax + 12)) << "the lock";
    EXPECT_FALSE(ExposureCellInkIn(image, ax + 13, ax + 13));
    EXPECT_TRUE(ExposureCellInkIn(image, ax + 14, ax + 14 + aw - 31 - 1)) << "the text";
    EXPECT_FALSE(ExposureCellInkIn(image, ax + 14 + aw - 31 + 1, ax + aw - 14));
    EXPECT_TRUE(ExposureCellInkIn(image, ax + aw - 13, ax + aw - 3)) << "the note mark";
    ExposureCellExpectReference(image, "NotedLockedCell");
}

// The black frame needs both flags. The frame is probed at (4, 20) and (55, 4). The red colour
// line at (5, 15) appears in every case, and (3, 20) shows the selected background only when the
// cell is selected.
TEST_F(ExposureCellTests, OnlyASelectedCurrentCellShowsTheBlackFrame)
{
    DS_VectorCell cell;
    cell.setColor(QColor(255, 0, 0));
    const TableData value = Value("7", std::make_shared<PelmoCellData>());
    struct Case {
        bool selected, current, frame;
    };
    const Case cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const Case& c : cases) {
        const QImage image = ExposureCellRender(
            QSize(60, 30), [&](QPainter& p) { Draw(p, cell, &value, QRect(0, 0, 60, 30), c.selected, c.current); });
        EXPECT_EQ(image.pixel(4, 20) == qRgb(0, 0, 0), c.frame) << c.selected << c.current;
        EXPECT_EQ(image.pixel(55, 4) == qRgb(0, 0, 0), c.frame);
        EXPECT_EQ(image.pixel(5, 15), qRgb(255, 0, 0)) << "the element's colour line";
        EXPECT_EQ(image.pixel(3, 20) == DS_Cell::selectedBackgroundColor().rgb(), c.selected);
        if (c.selected && c.current)
            ExposureCellExpectReference(image, "SelectedCurrentCell");
    }
}

TEST_F(ExposureCellTests, AnEmptyCellIsWhiteUnlessSelected)
{
    // The gray fill is painted first, so a white centre shows that the cell paints its own
    // background rather than leaving the canvas as it was.
    DS_MediaCell cell;
    const TableData empty = Value("", nullptr);
    const QImage plain = ExposureCellRender(QSize(40, 20), [&](QPainter& p) {
        p.fillRect(0, 0, 40, 20, Qt::gray);
        Draw(p, cell, &empty, QRect(0, 0, 40, 20));
    });
    EXPECT_EQ(plain.pixel(20, 10), qRgb(255, 255, 255));
    const QImage selected = ExposureCellRender(
        QSize(40, 20), [&](QPainter& p) { Draw(p, cell, &empty, QRect(0, 0, 40, 20), true, false); });
    EXPECT_EQ(selected.pixel(20, 10), DS_Cell::selectedBackgroundColor().rgb());
}

TEST_F(ExposureCellTests, ALipSyncCellShowsTextMouthLetterAndMouthPicture)
{
    // The "MouthE" picture must load, because the shown text "12(E)" comes with that picture in
    // the reference.
    ASSERT_FALSE(DS_Cell::namedImage("MouthE").isNull());
    DS_SoundCell cell;
    auto data = std::make_shared<PelmoCellData>();
    _SoundCellData sound;
    sound.type = 1;
    sound.showWave = 1;
    sound.lipSync.mouth = 'E';
    // The copy is taken here, so later changes to `sound` would not reach the cell.
    data->setSoundData(&sound);
    const TableData value = Value("12", data);
    const QImage image =
        ExposureCellRender(QSize(100, 40), [&](QPainter& p) { Draw(p, cell, &value, QRect(0, 0, 100, 40)); });
    ExposureCellExpectReference(image, "LipSyncCell");
}

// Column 0 of a fresh view gets a blue 12 × 12 type picture and the note mark. Blue at (6, 10)
// places the picture at the left, and ink in the last 13..3 columns places the mark at the right.
TEST_F(ExposureCellTests, AHeaderShowsItsTypePictureNoteMarkAndTitle)
{
    TableScrollView view;
    view.resize(400, 200);
    TableColumn& column = view.table().tableColumn(0);
    QImage type(12, 12, QImage::Format_RGB32);
    type.fill(QColor(0, 0, 200));
    column.headerCell().setImage(type);
    column.headerCell().setTitle("Element");
    column.setIndicatorImage(DS_Cell::namedImage("annot"));
    // The column's own width is used, so the render matches how wide the header really is.
    const int width = column.width();
    const QImage image = ExposureCellRender(QSize(width, 17), [&](QPainter& p) {
        column.headerCell().drawWithFrame(p, QRect(0, 0, width, 17), view.table().headerView());
    });
    EXPECT_EQ(image.pixel(6, 10), qRgb(0, 0, 200)) << "the type picture at the left, on the bottom";
    EXPECT_TRUE(ExposureCellInkIn(image, width - 13, width - 3)) << "the note mark at the right";
    ExposureCellExpectReference(image, "HeaderCell");

    // A header with no column under its corner draws nothing of its own.
    TableScrollView empty;
    // With zero columns there is no column under the header's corner. The interior draw then
    // leaves the whole image white, including the spot where the type picture would be.
    empty.setNumberOfColumns(0);
    DS_HeaderCell orphan;
    orphan.setTitle("Element");
    orphan.setImage(type);
    const QImage none = ExposureCellRender(QSize(width, 17), [&](QPainter& p) {
        orphan.drawInteriorWithFrame(p, QRect(0, 0, width, 17), empty.table().headerView());
    });
    EXPECT_FALSE(ExposureCellInkIn(none, 0, width - 1));
    EXPECT_EQ(none.pixel(6, 10), qRgb(255, 255, 255));
}

// A wave cell shows the sheet's own wave form of its stretch of the sound,
// drawn with Cairo over the cell's inner area, under its text.
TEST_F(ExposureCellTests, AWaveCellShowsTheSheetsWaveFormInItsInnerArea)
{
    // The persistent types are registered before a sound level is created and imported into.
    AnimationSet_RegisterPersistentTypes();
    const std::string folder = UT_AddTrailingSlash(UT_MakeTempFolder()).str();
    // The helper writes the tone file into the temporary folder. Its message says it relies on
    // FFmpeg's program.
    ASSERT_TRUE(SoundTestMakeTone(folder + "tone.wav")) << "FFmpeg's program makes the tone";
    std::unique_ptr<AS_SoundLevel> level(AS_CreateSoundLevel("Voice", 1, 24));
    ASSERT_GT(level->ImportSound(UT_String((folder + "tone.wav").c_str()), 0), 0);
    _SoundCellData sound;
    sound.showWave = 1;
    // Frame 3's time range fills the wave's sound id, start, end and clipped end. These decide
    // which stretch of the sound the cell draws.
    ASSERT_TRUE(level->GetFrameTimeRange(3, sound.wave.soundId, sound.wave.startTime, sound.wave.endTime,
                                         sound.wave.clippedEndTime));
    auto data = std::make_shared<PelmoCellData>();
    data->setSoundData(&sound);
    const TableData value = Value("", data);
    DS_SoundCell cell;
    const QImage image =
        ExposureCellRender(QSize(104, 26), [&](QPainter& p) { Draw(p, cell, &value, QRect(0, 0, 104, 26)); });
    // The reference wave is 100 × 22, which is the 104 × 26 cell minus 2 on each side. Reference
    // pixel (x, y) is therefore compared with image pixel (x + 2, y + 2).
    SoundTestPicture wave(100, 22);
    wave.Draw(sound, 100, 22, 0, 0);
    int inked = 0, missing = 0;
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 100; ++x)
            if (wave.Dark(x, y)) {
                ++inked;
                // The cell smooths its lines: a pixel of the line is at
                // least partly dark.
                missing += qGray(image.pixel(x + 2, y + 2)) < 230 ? 0 : 1;
            }
    // More than 60 dark reference pixels show that the comparison covered a real trace rather than
    // an empty picture.
    EXPECT_GT(inked, 60) << "a stereo tone draws two traces";
    EXPECT_EQ(missing, 0) << "every pixel of the wave shows 2 pixels in from the cell's corner";
    // The level is destroyed before the folder it imported from is deleted.
    level.reset();
    std::filesystem::remove_all(folder);
}

