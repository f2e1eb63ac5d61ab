/*
 * Tests ModeSwitchControl on controls built by the fixture's makeControl. They check how the cell
 * kinds set the strip's geometry, hit and icon rectangles, list operations that keep stored
 * indices, and separators taken from the heavier neighbour. They also check mouse tracking with
 * synthetic Qt events, sending and validating actions through the fake environment, and encoding
 * round trips. RenderControl draws a control into an image so drawn pixels can be compared. The
 * fixture's send delivers mouse events at widget coordinates, and environment.sent records each
 * action the control sends.
 */
#include "support/ModeSwitchTestSupport.h"

#include <QBuffer>
#include <QDataStream>
#include <QPainter>

#include <optional>

namespace {

// One control length: its cell count, the expected size, and for each cell its kind and the x
// where its rectangle starts.
struct ControlGeometryCase {
    int count;
    QSizeF size;
    std::vector<int> kinds;
    std::vector<double> cellX;
};

// Renders the control and its children onto a transparent image of its size, so pixels nothing
// draws on keep alpha 0.
QImage RenderControl(ModeSwitchControl& control)
{
    QImage image(control.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    control.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

TEST_F(ModeSwitchTest, ControlGeometryFollowsTheCellKinds)
{
    // The widths show the first cell takes 28, a middle cell 22 and the last 27. Two cells give 28
    // + 27 = 55; five give 28 + 3 x 22 + 27 = 121, with cells at 0, 28, 50, 72 and 94.
    const ControlGeometryCase cases[] = {
        {1, {28, 26}, {0}, {0}},
        {2, {55, 26}, {0, 2}, {0, 28}},
        {5, {121, 26}, {0, 1, 1, 1, 2}, {0, 28, 50, 72, 94}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        auto control = makeControl(c.count);
        EXPECT_EQ(control->size(), c.size.toSize());
        // The size-from-count and count-from-size functions must undo each other for every case.
        EXPECT_EQ(ModeSwitchControl::controlSizeForCellCount(c.count), c.size);
        EXPECT_EQ(ModeSwitchControl::cellCountForControlSize(c.size), c.count);
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(control->cellAtIndex(i)->cellKind(), c.kinds[i]);
            EXPECT_EQ(control->rectForCellAtIndex(i).x(), c.cellX[i]);
        }
        // Index 0 has no left neighbour, so no cell supplies a separator before it.
        EXPECT_EQ(control->separatorCellBefore(0), nullptr);
    }
    EXPECT_EQ(ModeSwitchControl::controlSizeForCellCount(0), QSizeF(0, 0));
}

TEST_F(ModeSwitchTest, HitAndIconRectanglesByKind)
{
    // Three cells: first at 0, middle at 28, last at 50 (y upwards).
    auto control = makeControl(3);
    // Each hit rectangle is narrower than the cell's bounds on the first and last cells. The first
    // cell, bounded 0 to 28, hits from 3 to 26. The middle one's hit runs from 28 to 50, over the
    // gap to its right. Every icon rectangle is 16 x 16.
    const struct {
        int index;
        QRectF hit;
        QRectF icon;
    } cases[] = {
        {0, {3, 4, 23, 19}, {8, 5, 16, 16}},
        {1, {28, 4, 22, 19}, {30, 5, 16, 16}},
        {2, {50, 4, 20, 19}, {52, 5, 16, 16}},
    };
    for (const auto& c : cases) {
        const ModeSwitchCell* cell = control->cellAtIndex(c.index);
        const QRectF bounds = control->boundsForCell(cell);
        EXPECT_EQ(cell->hitRectForBounds(bounds), c.hit) << c.index;
        EXPECT_EQ(cell->drawingRectForBounds(bounds), c.icon) << c.index;
    }
    // A point in the gap between two cells hits none; the middle cell's hit
    // rectangle covers the gap to its right.
    EXPECT_EQ(control->hitCell({27.5, 13}), nullptr);
    // Bounds decide hitCell, and the hit rectangle decides isHit; the next lines show the two can
    // differ.
    EXPECT_EQ(control->hitCell({28, 13}), control->cellAtIndex(1));
    EXPECT_TRUE(control->cellAtIndex(1)->isHit({49.5, 13}));
    // The first cell's bounds hold (1, 10) but its hit rectangle does not.
    EXPECT_EQ(control->hitCell({1, 10}), control->cellAtIndex(0));
    EXPECT_FALSE(control->cellAtIndex(0)->isHit({1, 10}));
}

TEST_F(ModeSwitchTest, ListOperationsKeepStoredIndices)
{
    auto control = makeControl(3);
    control->selectCellAtIndex(1);
    ModeSwitchCell* second = control->cellAtIndex(1);
    // Inserting at 0 moves every cell one to the right. The selection is stored as index 1, so it
    // now names the old first cell rather than second.
    control->insertCell(std::make_unique<ModeSwitchCell>(), 0);
    // The stored index stays: the selection moves to the cell now at 1.
    EXPECT_EQ(control->indexOfSelectedCell(), 1);
    EXPECT_NE(control->selectedCell(), second);
    // -1 takes the last cell and hands ownership back; the count falls from 4 to 3, and the
    // control no longer finds that cell.
    std::unique_ptr<ModeSwitchCell> last = control->removeCellAtIndex(-1);
    EXPECT_EQ(control->cellCount(), 3);
    EXPECT_EQ(control->indexOfCell(last.get()), -1);
    // A removed cell has no bounds in the control it still names.
    last->setControlView(control.get());
    EXPECT_TRUE(control->boundsForCell(last.get()).isEmpty());
    // An index past the end throws std::out_of_range instead of returning null.
    EXPECT_THROW(control->removeCellAtIndex(7), std::out_of_range);
    control->selectCellAtIndex(9);
    // An index with no cell selects nothing that selectedCell can return.
    EXPECT_EQ(control->selectedCell(), nullptr);
}

TEST_F(ModeSwitchTest, SeparatorsAreDrawnFromTheHeavierNeighbour)
{
    auto control = makeControl(3);
    ModeSwitchCell* a = control->cellAtIndex(0);
    ModeSwitchCell* b = control->cellAtIndex(1);
    ModeSwitchCell* c = control->cellAtIndex(2);
    // Equal weights: the right-hand cell's.
    EXPECT_EQ(control->separatorCellBefore(1), b);
    // A selected cell outweighs an unselected neighbour, so the separator before B now comes from
    // A.
    control->selectCellAtIndex(0);
    EXPECT_EQ(control->separatorCellBefore(1), a);
    control->selectCellAtIndex(2);
    EXPECT_EQ(control->separatorCellBefore(2), c);
    // A highlight outweighs a selection: B wins the gap before the selected C.
    control->highlightCellAtIndex(1);
    EXPECT_EQ(control->separatorCellBefore(2), b);

    // Drawn: the gap left of the selected last cell shows its blue separator.
    control->highlightCellAtIndex(-1);
    // With no highlight and C selected, column 49 (the gap before C at 50) must show the blue
    // separator. Column 27, between unselected A and B, must show the off one.
    const QImage picture = RenderControl(*control);
    const QImage blue = QImage(":/ModeSwitchCell/ModeSwitchCell_separator_normal_blue.png")
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage off = QImage(":/ModeSwitchCell/ModeSwitchCell_separator_normal_off.png")
                           .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_FALSE(blue.isNull());
    // Guards the test: if both images had the same pixel here, the check could not tell which one
    // was drawn.
    ASSERT_NE(blue.pixel(0, 12), off.pixel(0, 12));
    EXPECT_EQ(picture.pixel(49, 12), blue.pixel(0, 12));
    EXPECT_EQ(picture.pixel(27, 12), off.pixel(0, 12));
}

TEST_F(ModeSwitchTest, OneCellDrawsNoSeparator)
{
    auto control = makeControl(1);
    const QImage picture = RenderControl(*control);
    // The column right of the only cell stays empty.
    for (int y = 0; y < 26; ++y)
        EXPECT_EQ(qAlpha(picture.pixel(27, y)), 0) << y;
}

// Tracking with synthetic mouse events. Three cells (Qt coordinates, rows
// from the top): A spans x 0-26, B 28-48, C 50-76; y 13 is the middle row.
struct TrackingCase {
    const char* name;
    // Whether the selection follows the mouse while the button is held, set with
    // setTrackingContinuously.
    bool continuously;
    std::vector<std::pair<QEvent::Type, QPointF>> events;
    // selected is the expected selected index after the release, -1 for none; action is the one
    // action expected to be sent, or none.
    int selected;
    std::optional<std::string> action;
};

TEST_F(ModeSwitchTest, TrackingChoosesTheCellUnderTheRelease)
{
    // gap lies between A's end at 26 and B's start at 28; outside is above the control.
    const QPointF a(10, 13), b(35, 13), gap(27.5, 13), outside(10, -20);
    const auto press = QEvent::MouseButtonPress;
    const auto move = QEvent::MouseMove;
    const auto release = QEvent::MouseButtonRelease;
    // Without continuous tracking, a release on B after pressing A selects nothing. Going back to
    // A and releasing there selects A, so only the pressed cell can be chosen.
    const TrackingCase cases[] = {
        {"click", true, {{press, a}, {release, a}}, 0, "cell0:"},
        {"slide to B", true, {{press, a}, {move, b}, {release, b}}, 1, "cell1:"},
        {"slide to B, not continuous", false, {{press, a}, {move, b}, {release, b}}, -1, std::nullopt},
        {"back to A, not continuous", false, {{press, a}, {move, b}, {move, a}, {release, a}}, 0, "cell0:"},
        {"release in the gap", true, {{press, a}, {move, gap}, {release, gap}}, -1, std::nullopt},
        {"release outside", true, {{press, a}, {move, outside}, {release, outside}}, -1, std::nullopt},
        {"press in the gap", true, {{press, gap}, {release, gap}}, -1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        environment.sent.clear();
        // Every cell's action has a receiver that approves it, so each send is recorded in
        // environment.sent.
        environment.verdicts = {{"cell0:", true}, {"cell1:", true}, {"cell2:", true}};
        auto control = makeControl(3);
        control->setTrackingContinuously(c.continuously);
        for (const auto& [type, at] : c.events) {
            // Press and move carry a held left button; a release carries none.
            send(control.get(), type, at, type == release ? Qt::NoButton : Qt::LeftButton);
            // hitCell takes control coordinates, so the widget point is converted first; a press
            // on a cell must highlight it.
            if (type == press && control->hitCell(control->pointFromWidget(at))) {
                EXPECT_GE(control->indexOfHighlightedCell(), 0);
            }
        }
        EXPECT_EQ(control->indexOfSelectedCell(), c.selected);
        // No cell stays highlighted after any release, chosen or not.
        EXPECT_EQ(control->indexOfHighlightedCell(), -1);
        if (c.action) {
            ASSERT_EQ(environment.sent.size(), 1u);
            EXPECT_EQ(environment.sent[0].action, *c.action);
            EXPECT_EQ(environment.sent[0].control, control.get());
            // The sent record names this control and the cell the release selected.
            EXPECT_EQ(environment.sent[0].cell, control->selectedCell());
        } else {
            EXPECT_TRUE(environment.sent.empty());
        }
    }
}

TEST_F(ModeSwitchTest, CellWithoutActionSendsTheControls)
{
    environment.verdicts = {{"mode:", true}};
    auto control = makeControl(2);
    // With no action of its own, the second cell sends the control's action. The record carries
    // the cell's tag 101 (100 + index from makeControl) rather than the control's 7.
    control->cellAtIndex(1)->setAction({});
    control->setAction("mode:");
    control->setTag(7);
    // x 40 lies within the second cell, which spans 28 to 48.
    send(control.get(), QEvent::MouseButtonPress, {40, 13}, Qt::LeftButton);
    send(control.get(), QEvent::MouseButtonRelease, {40, 13}, Qt::NoButton);
    ASSERT_EQ(environment.sent.size(), 1u);
    EXPECT_EQ(environment.sent[0].action, "mode:");
    EXPECT_EQ(environment.sent[0].tag, 101);
}

namespace {

// Counts the presses that reach it, showing which presses the control passes up to its parent.
class ModeSwitchPressRecorder : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

} // namespace

TEST_F(ModeSwitchTest, DisabledControlPassesThePressOn)
{
    ModeSwitchPressRecorder parent;
    auto control = makeControl(2, &parent);
    control->setEnabled(false);
    // A disabled control neither highlights a cell nor keeps the press; the parent receives it.
    send(control.get(), QEvent::MouseButtonPress, {10, 13}, Qt::LeftButton);
    EXPECT_EQ(parent.presses, 1);
    EXPECT_EQ(control->indexOfHighlightedCell(), -1);
    // So does a press that hits no cell.
    control->setEnabled(true);
    send(control.get(), QEvent::MouseButtonPress, {27.5, 13}, Qt::LeftButton);
    EXPECT_EQ(parent.presses, 2);
    control.reset();
}

TEST_F(ModeSwitchTest, ValidationEndsWithTheLastCellsVerdict)
{
    // Whatever the control's and earlier cells' actions answer, the enabled flag ends as the last
    // cell's verdict. An action with no entry in verdicts counts as false.
    const struct {
        std::map<std::string, bool> verdicts;
        bool enabled;
    } cases[] = {
        {{{"mode:", true}, {"cell0:", true}, {"cell1:", true}, {"cell2:", false}}, false},
        {{{"mode:", false}, {"cell0:", false}, {"cell1:", false}, {"cell2:", true}}, true},
        // No receiver for the last cell's action.
        {{{"mode:", true}, {"cell0:", true}, {"cell1:", true}}, false},
    };
    for (const auto& c : cases) {
        environment.verdicts = c.verdicts;
        auto control = makeControl(3);
        control->setAction("mode:");
        control->validate();
        EXPECT_EQ(control->isEnabled(), c.enabled);
    }
    // Without cells the control's own action decides.
    environment.verdicts = {{"mode:", true}};
    // Without cells, validate falls back to the control's own action. With no environment
    // installed, the control ends disabled; TearDown restores the previous environment.
    ModeSwitchControl empty;
    empty.setAction("mode:");
    empty.setEnabled(false);
    empty.validate();
    EXPECT_TRUE(empty.isEnabled());
    ModeSwitch_setEnvironment(nullptr);
    empty.validate();
    EXPECT_FALSE(empty.isEnabled());
}

namespace {

// Writes one control record with encodeWithCoder; ModeSwitchDecoded reads it back with decode,
// which gives null for a stream it cannot read.
QByteArray ModeSwitchEncoded(const ModeSwitchControl& control)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    control.encodeWithCoder(out);
    return bytes;
}

std::unique_ptr<ModeSwitchControl> ModeSwitchDecoded(const QByteArray& bytes)
{
    QDataStream in(bytes);
    return ModeSwitchControl::decode(in);
}

} // namespace

TEST_F(ModeSwitchTest, ControlRoundTripsThroughItsStream)
{
    auto control = makeControl(3);
    control->cellAtIndex(2)->setRepresentedObject(QStringLiteral("camera"));
    control->cellAtIndex(1)->setKeepsImageAspect(false);
    control->selectCellAtIndex(2);
    control->highlightCellAtIndex(1);
    control->setShowsInactiveState(true);
    control->setTrackingContinuously(false);
    control->setAction("onMode:");
    int target = 0;
    control->setTarget(&target);

    auto copy = ModeSwitchDecoded(ModeSwitchEncoded(*control));
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->cellCount(), 3);
    EXPECT_EQ(copy->indexOfSelectedCell(), 2);
    // The highlight and the target are not carried over; the selection, flags, action and each
    // cell's settings are.
    EXPECT_EQ(copy->indexOfHighlightedCell(), -1);
    EXPECT_TRUE(copy->showsInactiveState());
    EXPECT_FALSE(copy->trackingContinuously());
    EXPECT_EQ(copy->action(), "onMode:");
    EXPECT_EQ(copy->target(), nullptr);
    for (int i = 0; i < 3; ++i) {
        const ModeSwitchCell* from = control->cellAtIndex(i);
        const ModeSwitchCell* to = copy->cellAtIndex(i);
        EXPECT_EQ(to->image(), from->image());
        EXPECT_EQ(to->action(), from->action());
        EXPECT_EQ(to->tag(), from->tag());
        EXPECT_EQ(to->keepsImageAspect(), from->keepsImageAspect());
        EXPECT_EQ(to->representedObject(), from->representedObject());
    }
    copy->sizeToFit();
    // Decoded cells still size to 28 + 22 + 27 = 77 by 26.
    EXPECT_EQ(copy->size(), QSize(77, 26));
}

TEST_F(ModeSwitchTest, AnotherClassVersionGivesTheInitialSettings)
{
    auto control = makeControl(2);
    control->selectCellAtIndex(1);
    control->setAction("onMode:");
    control->setTrackingContinuously(false);
    // The same object under class version 2.
    QDataStream in(ModeSwitchEncoded(*control));
    QByteArray name;
    qint32 version = 0;
    QByteArray fields;
    in >> name >> version >> fields;
    // The record starts with the class name and version 1; the bytes after them are rewritten
    // unchanged under version 2.
    ASSERT_EQ(name, "ModeSwitchControl");
    ASSERT_EQ(version, 1);
    QByteArray other;
    QDataStream out(&other, QIODevice::WriteOnly);
    out << name << qint32(2) << fields;

    auto decoded = ModeSwitchDecoded(other);
    ASSERT_TRUE(decoded);
    // Fields of an unknown version are skipped. The result keeps the initial settings: no cells,
    // no selection, continuous tracking, no action and tag -1.
    EXPECT_EQ(decoded->cellCount(), 0);
    EXPECT_EQ(decoded->indexOfSelectedCell(), -1);
    EXPECT_TRUE(decoded->trackingContinuously());
    EXPECT_TRUE(decoded->action().empty());
    EXPECT_EQ(decoded->tag(), -1);
}

TEST_F(ModeSwitchTest, DamagedStreamsDecodeToNothing)
{
    const QByteArray bytes = ModeSwitchEncoded(*makeControl(2));
    // Cut to 0 bytes, 5 bytes, half, or one byte short, the stream must decode to null, never to a
    // partial control.
    for (qsizetype length : {qsizetype(0), qsizetype(5), bytes.size() / 2, bytes.size() - 1})
        EXPECT_FALSE(ModeSwitchDecoded(bytes.left(length))) << length;
    QByteArray cell;
    QDataStream out(&cell, QIODevice::WriteOnly);
    // A cell writes its own class name, which decode must refuse.
    ModeSwitchCell().encodeWithCoder(out);
    // A cell where a control is expected.
    EXPECT_FALSE(ModeSwitchDecoded(cell));
}
