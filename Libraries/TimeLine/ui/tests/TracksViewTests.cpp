// The tracks view over the real engine: the drag loop and the drag of bars
// onto the view itself, the drag image's bounds, the refusal of drags that
// are not the view's, and the resize rules.

#include "support/TimelineUiFixture.h"

#include <QTest>

#include "Commands/UT_UndoRedoManager.h"
#include "QtDragMimeData.h"
#include "Tracks/TL_TracksViewImpl.h"
#include "Draw/TL_ColorUtils.h"
#include "TL_TracksView.h"

#include <QDragEnterEvent>
#include <QMimeData>

namespace {

// Sends a synthetic drag-enter offering move or copy and reports whether the view accepted it;
// DragMove and DragDrop do the same for their events.
bool DragEnter(QWidget& target, const QMimeData* data, QPoint at)
{
    QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(&target, &enter);
    return enter.isAccepted();
}

bool DragMove(QWidget& target, const QMimeData* data, QPoint at)
{
    QDragMoveEvent move(at, Qt::MoveAction | Qt::CopyAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(&target, &move);
    return move.isAccepted();
}

bool DragDrop(QWidget& target, const QMimeData* data, QPoint at)
{
    QDropEvent drop(at, Qt::MoveAction | Qt::CopyAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(&target, &drop);
    return drop.isAccepted();
}

// The four bytes of value in host byte order, the form the view's own drag data takes under
// DragMimeType.
QByteArray Counter(int32_t value) { return QByteArray(reinterpret_cast<const char*>(&value), sizeof value); }

} // namespace

class TracksViewTest : public TimelineUiFixture {};

TEST_F(TracksViewTest, ABarDraggedFiveColumnsIsOneUndoStep)
{
    TL_TracksView& view = *pane->view;
    const int w = FrameWidth();
    // Half a column into frame 1 on row 3 (Paint); with 10-pixel frames that is x 15, y 63.
    const QPoint press(w + w / 2, 3 * kRow + 9); // inside Paint's bar, away from its edges
    const QPoint target = press + QPoint(5 * w, 0);
    int runs = 0;
    QSize imageSize;
    // The runner replaces the window system's drag loop: it checks the view's own data, then sends
    // enter, move and drop to the view itself.
    TL_TracksView::SetDragRunner([&](TL_TracksView& source, QMimeData& data, const QPixmap& image) {
        ++runs;
        imageSize = image.size();
        EXPECT_EQ(&source, &view);
        // The payload is the source view's DragCounter, which is how a view recognises its own
        // drags.
        EXPECT_EQ(data.data(TL_TracksView::DragMimeType()), Counter(view.DragCounter()));
        EXPECT_TRUE(DragEnter(view, &data, press));
        // Accepting the enter turns on the ghost preview.
        EXPECT_TRUE(view.DrawsGhost());
        EXPECT_TRUE(DragMove(view, &data, target));
        EXPECT_TRUE(DragDrop(view, &data, target));
    });
    int dragsEnded = 0;
    view.SetDragEndedAction([&] { ++dragsEnded; });
    NotificationLog selections(kTL_TrackSelectionDidChanged);
    NotificationLog scrolls(kTL_TracksDidScrolled);
    const size_t entries = History().GetUndoCount();

    SendMouse(view, QEvent::MouseButtonPress, press, Qt::LeftButton);
    // A move of 4 pixels with the button down starts the drag, which runs the drag runner before
    // the release arrives.
    SendMouse(view, QEvent::MouseMove, press + QPoint(4, 0), Qt::LeftButton);
    SendMouse(view, QEvent::MouseButtonRelease, target, Qt::NoButton);

    EXPECT_EQ(runs, 1);
    EXPECT_EQ(dragsEnded, 1);
    // The whole drag, enter through drop, becomes exactly one undo entry.
    ASSERT_EQ(History().GetUndoCount(), entries + 1);
    // Named as the Edit menu shows a change of start frame, not as a move.
    EXPECT_EQ(History().GetUndoTitle().str(), "Change Start Frame");
    // Picture shows one token per frame: five empty frames, and then the bar moved five columns.
    EXPECT_EQ(Picture(*paint), ". . . . . 1 1 2");
    EXPECT_FALSE(view.DrawsGhost());
    EXPECT_EQ(selections.CountFrom(&view), 2) << "the press that selected, and the end of the drag loop";
    EXPECT_EQ(scrolls.CountFrom(&view), 1) << "after the drop";
    EXPECT_GT(imageSize.width(), 0);
    // One undo puts Paint back at its original place.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Picture(*paint), "1 1 2");
}

TEST_F(TracksViewTest, APressThatGrabsNothingNeitherDragsNorReleases)
{
    TL_TracksView& view = *pane->view;
    TL_TracksView::SetDragRunner([](TL_TracksView&, QMimeData&, const QPixmap&) { ADD_FAILURE() << "a drag ran"; });
    // Column 15 on row 3, past the three frames of Paint's bar.
    const QPoint empty(15 * FrameWidth(), 3 * kRow + 9); // right of Paint's bar
    SendMouse(view, QEvent::MouseButtonPress, empty, Qt::LeftButton);
    // The log starts after the press, so only the move and release are checked for selection
    // changes.
    NotificationLog selections(kTL_TrackSelectionDidChanged);
    const size_t entries = History().GetUndoCount();
    SendMouse(view, QEvent::MouseMove, empty + QPoint(30, 0), Qt::LeftButton);
    SendMouse(view, QEvent::MouseButtonRelease, empty + QPoint(30, kRow), Qt::NoButton);
    EXPECT_TRUE(selections.senders.empty());
    EXPECT_EQ(History().GetUndoCount(), entries);
    EXPECT_FALSE(view.DrawsGhost());
}

TEST_F(TracksViewTest, OutlineDragsAndTheOtherPanesDragsAreRefused)
{
    TL_TracksView& view = *pane->view;
    // A second pane over the timeline's extra tracks view; its DragCounter differs from this
    // view's.
    TimelinePane extra(TL_Timeline_extraTracksViewImpl(timeline), DataSource());
    QMimeData outline;
    // Rows dragged from the outline arrive under the outline's own format, not under DragMimeType.
    outline.setData(QtDragMimeType("ExtentedOutlineViewInternalFormat"), QByteArray("rows"));
    QMimeData fromExtra;
    fromExtra.setData(TL_TracksView::DragMimeType(), Counter(extra.view->DragCounter()));
    QMimeData wrongLength;
    // The right counter with one byte more: five bytes, so the length alone must cause refusal.
    wrongLength.setData(TL_TracksView::DragMimeType(), Counter(view.DragCounter()) + "x");
    const QPoint at(5, 3 * kRow + 5);
    for (const QMimeData* data : {&outline, &fromExtra, &wrongLength}) {
        EXPECT_FALSE(DragEnter(view, data, at));
        EXPECT_FALSE(DragMove(view, data, at));
        EXPECT_FALSE(DragDrop(view, data, at));
        // Refused data never reaches the engine, so no ghost is drawn.
        EXPECT_FALSE(view.DrawsGhost()) << "the engine never saw it";
    }
    QMimeData own;
    own.setData(TL_TracksView::DragMimeType(), Counter(view.DragCounter()));
    // Only data carrying this view's own counter is accepted, and the extra pane refuses it.
    EXPECT_TRUE(view.AcceptsDragData(&own));
    EXPECT_FALSE(extra.view->AcceptsDragData(&own));
    EXPECT_NE(view.DragCounter(), extra.view->DragCounter());
}

TEST_F(TracksViewTest, TheDragImageIsAtMost300By200AroundThePress)
{
    // Twelve more rows, each 50 frames long, all selected: 300 pixels of
    // rows, 50 columns at 10 pixels.
    std::vector<AS_VectorGraphicLevelObj*> more;
    // Each level gets drawings on frames 1 to 49 in exposure A.
    for (int i = 0; i < 12; ++i) {
        auto* level = MakeLevel("A", ("Extra" + std::to_string(i)).c_str(), scene->NewLevelId()).release();
        for (int frame = 1; frame < 50; ++frame)
            level->SetCellDrawing("A", frame);
        scene->AddLevel(level);
    }
    // Setting the document to null and back rebuilds the layer list, so the new levels appear as
    // rows.
    TL_Timeline_setDocument(timeline, nullptr, nullptr);
    TL_Timeline_setDocument(timeline, set.get(), &settings);
    TL_TracksViewImpl_setFrameWidth(impl, 10);
    TL_PelmoLayerList& list = *TL_Timeline_layerList(timeline);
    // Seventeen rows: the fixture's five and the twelve made above.
    SelectRows(list, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    pane->view->ReloadData();
    const NSRect selection = TL_TracksViewImpl_selectionRect(impl);
    // The selection is larger than 300 by 200 in both directions, so the image must be clamped.
    ASSERT_GT(selection.width, 300);
    ASSERT_GT(selection.height, 200);

    struct Case {
        QPoint press;
        QPoint topLeft;
    } cases[] = {
        {QPoint(int(selection.x) + 20, int(selection.y) + 20), QPoint(int(selection.x) + 1, int(selection.y) + 1)},
        {QPoint(int(selection.x) + 200, int(selection.y) + 150), QPoint(int(selection.x) + 51, int(selection.y) + 51)},
        // Near the far ends the image ends with the selection.
        {QPoint(int(selection.x + selection.width) - 5, int(selection.y + selection.height) - 5),
         QPoint(int(selection.x + selection.width) - 299, int(selection.y + selection.height) - 199)},
    };
    for (const Case& c : cases) {
        QRect rect;
        const QPixmap image = pane->view->ImageForSelection(rect, c.press);
        // Whatever the press, the rect is 300 by 200 minus one pixel on each side, 298 by 198.
        EXPECT_EQ(rect.size(), QSize(298, 198)) << "300 x 200 inset by one";
        EXPECT_EQ(image.size(), rect.size());
        EXPECT_EQ(rect.topLeft(), c.topLeft) << c.press.x() << "," << c.press.y();
    }
}

// The tracks and the ruler draw with the window system's greys: once a
// tracks view exists, the engine's system colours answer from the
// application's palette, and follow a change of it.
TEST(TracksViewPaletteTest, TheSystemColoursComeFromTheApplicationsPalette)
{
    // The palette is saved and set back at the end, since it is shared by the whole program.
    const QPalette before = QGuiApplication::palette();
    QPalette palette = before;
    // Four roles with distinct colours, so each engine colour can be matched to its role.
    palette.setColor(QPalette::Midlight, QColor(200, 10, 20));
    palette.setColor(QPalette::Dark, QColor(30, 140, 40));
    palette.setColor(QPalette::Light, QColor(50, 60, 250));
    palette.setColor(QPalette::Shadow, QColor(70, 80, 90));
    QGuiApplication::setPalette(palette);
    // A tracks view is made only after the palette is set; the engine's colours are read only
    // while it exists.
    TL_TracksView view;
    using Answer = void (*)(float*, float*, float*);
    // Calls an engine colour function, which gives float channels, and turns them into a QRgb to
    // compare with the palette.
    auto bytes = [](Answer answer) {
        float r = 0, g = 0, b = 0;
        answer(&r, &g, &b);
        return QColor::fromRgbF(r, g, b).rgb();
    };
    const struct {
        const char* name;
        Answer answer;
        QPalette::ColorRole role;
    } cases[] = {
        {"light grey", TL_ColorUtils_lightGray, QPalette::Midlight},
        {"control shadow", TL_ColorUtils_controlShadow, QPalette::Dark},
        {"control highlight", TL_ColorUtils_controlHighlight, QPalette::Light},
        {"control dark shadow", TL_ColorUtils_controlDarkShadow, QPalette::Shadow},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bytes(c.answer), palette.color(c.role).rgb()) << c.name;
    // A change of the palette after the view exists must reach the engine too.
    palette.setColor(QPalette::Dark, QColor(1, 2, 3));
    QGuiApplication::setPalette(palette);
    EXPECT_EQ(bytes(TL_ColorUtils_controlShadow), QColor(1, 2, 3).rgb()) << "a new palette";
    QGuiApplication::setPalette(before);
}

// Arguments are the view's current width, the width the content needs, the visible width, the
// column width and whether a drag is on.
TEST(TracksViewResizeTest, GrowsAtOnceAndShrinksSlowlyWhileDragging)
{
    // While dragging, width beyond content plus one visible width shrinks by (excess + column) /
    // column per call, e.g. 2000 - 500 - 800 = 700 gives 71, so 2000 becomes 1929; an excess of
    // zero or less keeps the width.
    struct Case {
        int frame, content, visible, column;
        bool dragging;
        int expected;
    } cases[] = {
        {2000, 500, 800, 10, true, 1929},  // one step of (700 + 10) / 10
        {2000, 500, 800, 10, false, 800},  // at once without a drag
        {600, 900, 800, 10, true, 900},    // grows at once
        {1200, 500, 800, 10, true, 1200},  // the excess within a visible width: kept
        {900, 100, 800, 10, true, 900},
        {820, 0, 800, 10, true, 817},  // 820 - (20 + 10) / 10
    };
    for (const Case& c : cases)
        EXPECT_EQ(TL_TracksView::ResizedWidth(c.frame, c.content, c.visible, c.column, c.dragging), c.expected)
            << c.frame << " " << c.content << " " << c.visible;
}

namespace {

// Paint events a widget receives, by rectangle.
class PaintLog : public QObject {
public:
    // Paints are recorded from construction on, so logs are made only after the earlier paints
    // have gone through.
    explicit PaintLog(QWidget& widget) { widget.installEventFilter(this); }
    std::vector<QRect> rects;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            rects.push_back(static_cast<QPaintEvent*>(event)->rect());
        // Returning false lets each paint still reach the widget.
        return false;
    }
};

} // namespace

// Moving the current frame from 3 to 4 must repaint only columns 3 and 4, full height, in both the
// tracks and the ruler.
TEST_F(TracksViewTest, ACurrentFrameStepRepaintsOnlyItsStrip)
{
    TL_TracksView& view = *pane->view;
    const int w = FrameWidth();
    impl->SetCurrentFrame(3, 0);
    view.UpdateCurrentFrame();
    pane->ruler->UpdateCurrentFrame();
    // On a real X server the paints come when the server says so: the
    // earlier ones are let through first, and the step's are waited for.
    QApplication::processEvents();
    // Lets paints for the move to frame 3 arrive before the logs start, so they are not counted as
    // part of the step.
    QTest::qWait(100);
    PaintLog tracks(view);
    PaintLog ruler(*pane->ruler);
    impl->SetCurrentFrame(4, 0);
    view.UpdateCurrentFrame();
    pane->ruler->UpdateCurrentFrame();
    QApplication::processEvents();
    // Waits up to 2000 ms for both widgets to report a paint.
    QTest::qWaitFor([&] { return !tracks.rects.empty() && !ruler.rects.empty(); }, 2000);
    const QRect visible = view.VisibleRect();
    ASSERT_EQ(tracks.rects.size(), 1u);
    // Two columns from x 3w, over the visible rows only.
    EXPECT_EQ(tracks.rects[0], QRect(3 * w, visible.y(), 2 * w, visible.height()));
    ASSERT_EQ(ruler.rects.size(), 1u);
    EXPECT_EQ(ruler.rects[0], QRect(3 * w, 0, 2 * w, pane->ruler->height()));
}

TEST_F(TracksViewTest, AContextClickSelectsTheRowOnce)
{
    TL_TracksView& view = *pane->view;
    NotificationLog selections(kTL_TrackSelectionDidChanged);
    // Column 0 of row 2, the peg.
    const QPoint at(5, 2 * kRow + 5);
    QContextMenuEvent first(QContextMenuEvent::Mouse, at, view.mapToGlobal(at));
    QApplication::sendEvent(&view, &first);
    EXPECT_EQ(selections.CountFrom(&view), 1);
    EXPECT_EQ(TL_Timeline_layerList(timeline)->GetRowSelection().GetCount(), 1);
    EXPECT_TRUE(TL_Timeline_layerList(timeline)->GetRowSelection().Find(2));
    QContextMenuEvent again(QContextMenuEvent::Mouse, at, view.mapToGlobal(at));
    QApplication::sendEvent(&view, &again);
    // A context click on the row already selected changes nothing and posts nothing.
    EXPECT_EQ(selections.CountFrom(&view), 1) << "the row was already the selection";
}

// Pictures of the pane to look at: QUENLO_SCREENSHOTS names a folder.
TEST_F(TracksViewTest, Screenshots)
{
    const QByteArray folder = qgetenv("QUENLO_SCREENSHOTS");
    // Skipped unless the variable names a folder; the PNGs are written there.
    if (folder.isEmpty())
        GTEST_SKIP() << "set QUENLO_SCREENSHOTS to a folder";
    pane->window.resize(600, 160);
    QApplication::processEvents();
    TL_TracksView& view = *pane->view;
    const int w = FrameWidth();
    impl->SetCurrentFrame(7, 0);
    // A click on column 5 of the peg's row selects the peg before the first picture.
    SendMouse(view, QEvent::MouseButtonPress, QPoint(5 * w + 3, 2 * kRow + 9), Qt::LeftButton);
    SendMouse(view, QEvent::MouseButtonRelease, QPoint(5 * w + 3, 2 * kRow + 9), Qt::NoButton);
    QApplication::processEvents();
    pane->window.grab().save(QString(folder) + "/timeline_selected_peg.png");
    // Saves the drag image and a picture of the preview at column 12, then drops there.
    TL_TracksView::SetDragRunner([&](TL_TracksView&, QMimeData& data, const QPixmap& image) {
        image.save(QString(folder) + "/timeline_drag_image.png");
        DragEnter(view, &data, QPoint(5 * w + 3, 2 * kRow + 9));
        DragMove(view, &data, QPoint(12 * w + 3, 2 * kRow + 9));
        QApplication::processEvents();
        pane->window.grab().save(QString(folder) + "/timeline_drag_preview.png");
        DragDrop(view, &data, QPoint(12 * w + 3, 2 * kRow + 9));
    });
    SendMouse(view, QEvent::MouseButtonPress, QPoint(5 * w + 3, 2 * kRow + 9), Qt::LeftButton);
    SendMouse(view, QEvent::MouseMove, QPoint(5 * w + 8, 2 * kRow + 9), Qt::LeftButton);
    SendMouse(view, QEvent::MouseButtonRelease, QPoint(12 * w + 3, 2 * kRow + 9), Qt::NoButton);
    QApplication::processEvents();
    pane->window.grab().save(QString(folder) + "/timeline_after_move.png");
}

TEST_F(TracksViewTest, AnEdgeDraggedInTheLoopIsOneEditOnRelease)
{
    TL_TracksView& view = *pane->view;
    // An edge press edits in the view's own loop and must never start a drag.
    TL_TracksView::SetDragRunner([](TL_TracksView&, QMimeData&, const QPixmap&) { ADD_FAILURE() << "a drag ran"; });
    const int w = FrameWidth();
    // With 20 frames starting at x 0, the peg's last pixel is 20w - 1.
    const QPoint edge(20 * w - 1, 2 * kRow + 9); // on the end of the peg's 20 frames
    // Edges are grabbed on selected rows.
    SendMouse(view, QEvent::MouseButtonPress, QPoint(w + w / 2, edge.y()), Qt::LeftButton);
    SendMouse(view, QEvent::MouseButtonRelease, QPoint(w + w / 2, edge.y()), Qt::NoButton);
    NotificationLog selections(kTL_TrackSelectionDidChanged);
    const size_t entries = History().GetUndoCount();
    SendMouse(view, QEvent::MouseButtonPress, edge, Qt::LeftButton);
    // Each move goes one more column; the ghost shows every step while the button stays down.
    for (int step = 1; step <= 5; ++step) {
        SendMouse(view, QEvent::MouseMove, edge + QPoint(step * w, 0), Qt::LeftButton);
        EXPECT_TRUE(view.DrawsGhost());
    }
    EXPECT_EQ(History().GetUndoCount(), entries) << "previews only while the button is down";
    SendMouse(view, QEvent::MouseButtonRelease, edge + QPoint(5 * w, 0), Qt::NoButton);
    EXPECT_FALSE(view.DrawsGhost());
    ASSERT_EQ(History().GetUndoCount(), entries + 1);
    EXPECT_EQ(History().GetUndoTitle().str(), "Change Duration");
    // Five columns added to 20 frames: 25.
    EXPECT_EQ(peg->GetExposedSpan(), 25);
    EXPECT_EQ(selections.CountFrom(&view), 2) << "an edge press selects the row alone; the end of the loop";
}
