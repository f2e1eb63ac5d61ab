// The outline's cells: names fitted with an ellipsis between whole
// characters, and the grounds of the level modes.

#include "support/TimelineUiFixture.h"

#include "TL_CheckCell.h"
#include "TL_LevelMode.h"
#include "TL_TextCell.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QStandardItemModel>
#include <QTreeView>

namespace {

// Every code unit one unit wide: widths are lengths.
qreal Units(const QString& text) { return qreal(text.size()); }

// The single ellipsis character FitTitle appends; under Units it is one unit wide, so a fitted
// result costs its kept code units plus one.
const QString kEllipsis(QChar(0x2026));

} // namespace

TEST(FitTitleTest, KeepsWholeCharactersAndEndsWhenNothingFits)
{
    // Five code units that show as four letters: "cafe" and then a combining accent that belongs
    // to the e before it.
    const QString accented = QString("cafe") + QChar(0x0301) + "s au lait"; // e + combining acute
    // Two letters, then the two code units of one surrogate pair, then four letters; under Units
    // the pair counts as two.
    const QString emoji = QString("ab") + QString::fromUtf8("\xF0\x9F\x98\x80") + "cdef";
    // Width is in Units, so it counts code units; expected is the exact string FitTitle must
    // return.
    struct Case {
        QString title;
        qreal width;
        QString expected;
    } cases[] = {
        {"Background", 10, "Background"},                    // fits exactly
        {"Character", 5, QString("Char") + kEllipsis},       // nine letters, room for four and the ellipsis
        {"Character", 0.5, kEllipsis},                       // not even the ellipsis: it alone, and no hang
        {"Character", 0, kEllipsis},
        {accented, 5, QString("caf") + kEllipsis},           // never between e and its accent
        {accented, 6, QString("cafe") + QChar(0x0301) + kEllipsis},
        {emoji, 4, QString("ab") + kEllipsis},               // never inside the surrogate pair
        {emoji, 5, QString("ab") + QString::fromUtf8("\xF0\x9F\x98\x80") + kEllipsis},
    };
    // For example, "Character" at width 5 cannot fit its nine units, so four letters plus the
    // one-unit ellipsis fill the five units exactly.
    for (const Case& c : cases)
        EXPECT_EQ(TL_TextCell::FitTitle(c.title, c.width, Units), c.expected) << c.title.toStdString() << " " << c.width;
}

// The same rule measured with the cell's real font: fitted text stays within the width whenever
// the ellipsis alone fits.
TEST(FitTitleTest, AFittedNameIsNeverWiderThanItsRoom)
{
    TimelineUiTestApp();
    const QFontMetricsF metrics(TL_TextCell::CellFont(false));
    const QString name = "A rather long element name";
    const qreal ellipsis = metrics.horizontalAdvance(kEllipsis);
    // Widths run from 0 in steps of 3 to just past the whole name, so the loop covers widths below
    // the ellipsis, truncated names and the name in full.
    for (qreal width = 0; width < metrics.horizontalAdvance(name) + 2; width += 3) {
        const QString fitted = TL_TextCell::FitTitle(name, width, metrics);
        // Below the ellipsis's own advance nothing fits, and the result is the ellipsis alone even
        // though it overflows.
        if (width >= ellipsis)
            EXPECT_LE(metrics.horizontalAdvance(fitted), width) << width;
        else
            EXPECT_EQ(fitted, kEllipsis);
    }
    // CellFont's flag chooses the bold face.
    EXPECT_TRUE(TL_TextCell::CellFont(true).bold());
    EXPECT_FALSE(TL_TextCell::CellFont(false).bold());
}

// Fifty long names in a five-pixel column: the grab must finish within the 5000 ms bound, so
// fitting at a tiny width has to end quickly.
TEST(OutlineCellTest, ANameColumnFivePixelsWideDrawsAtOnce)
{
    TimelineUiTestApp();
    QStandardItemModel model;
    for (int row = 0; row < 50; ++row)
        model.appendRow({new QStandardItem(QString("Element with a long name %1").arg(row)), new QStandardItem()});
    QTreeView outline;
    outline.setModel(&model);
    TL_TextCell text;
    outline.setItemDelegateForColumn(0, &text);
    outline.setColumnWidth(0, 5);
    outline.resize(120, 400);
    QElapsedTimer clock;
    clock.start();
    const QImage shot = outline.grab().toImage();
    EXPECT_FALSE(shot.isNull());
    EXPECT_LT(clock.elapsed(), 5000);
}

namespace {

// One cell painted over a white ground.
QImage PaintCell(QStyledItemDelegate& cell, int levelMode)
{
    // One cell holds the level mode under kTL_LevelModeRole, with empty text and an unchecked box,
    // so the corner pixel shows the ground and not the content.
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), levelMode, kTL_LevelModeRole);
    model.setData(model.index(0, 0), "", Qt::DisplayRole);
    model.setData(model.index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
    // The white fill makes a ground the cell leaves unpainted read as 255, 255, 255.
    QImage image(40, 18, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    option.palette = QGuiApplication::palette();
    cell.paint(&painter, option, model.index(0, 0));
    return image;
}

} // namespace

TEST(OutlineCellTest, GroundsFollowTheLevelMode)
{
    TimelineUiTestApp();
    TL_TextCell text;
    TL_CheckCell check;
    const QRgb grey = qRgb(199, 199, 199);
    EXPECT_EQ(PaintCell(text, kTL_LevelPlain).pixel(1, 1), qRgb(255, 255, 255)) << "plain rows fill nothing";
    EXPECT_EQ(PaintCell(text, kTL_LevelExcluded).pixel(1, 1), grey);
    EXPECT_EQ(PaintCell(check, kTL_LevelExcluded).pixel(1, 1), grey);
    // Unlike the text cell, the check cell paints a ground for plain rows too, in
    // TL_CheckCellBackground's colour.
    EXPECT_EQ(PaintCell(check, kTL_LevelPlain).pixel(1, 1), TL_CheckCellBackground(kTL_LevelPlain).rgb());
    EXPECT_EQ(PaintCell(text, kTL_LevelCurrent).pixel(1, 1), TL_TextCellBackground(kTL_LevelCurrent)->rgb());
    // Mode 7 is not one of the named modes, and the text cell leaves it unfilled, as it does plain
    // rows.
    EXPECT_EQ(PaintCell(text, 7).pixel(1, 1), qRgb(255, 255, 255)) << "an unknown mode is plain";
    // Selected and current rows must get different check-cell grounds, while the text highlight is
    // the same for plain and current rows.
    EXPECT_NE(TL_CheckCellBackground(kTL_LevelSelected), TL_CheckCellBackground(kTL_LevelCurrent));
    EXPECT_EQ(TL_TextCellHighlight(kTL_LevelPlain), TL_TextCellHighlight(kTL_LevelCurrent));
}
