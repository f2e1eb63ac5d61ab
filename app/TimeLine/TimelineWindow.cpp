/*
 * Builds the timeline window. An outline column, with eyes and header above it, sits beside two
 * tracks panes, each a ruler over a scroller. All three go into a horizontal split view whose
 * resize passes width changes to TimelineSplitRules::resize, and a row of scene, solo and delete
 * buttons sits above it. The destructor deletes the extra pane only when it has no parent. Enter
 * and leave events are reported through mouseInside.
 */
#include "TimeLine/TimelineWindow.h"

#include "TimeLine/TimelineSplitRules.h"

#include "Shell/Controls/PopupButton.h"

#include "ExtentedOutlineView.h"
#include "TL_EyesView.h"
#include "TL_HeaderView.h"
#include "TL_OutlineScroller.h"
#include "TL_TimelineRuler.h"
#include "TL_TracksScroller.h"
#include "TL_TracksView.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kRulerHeight = 18;

// Stacks a fixed-height ruler over a scroller that takes the rest of the height, both tied to the
// same tracks view; the pane has no parent until a split view takes it.
QWidget* TracksPane(TL_TimelineRuler* ruler, TL_TracksScroller* scroller, TL_TracksView* tracks)
{
    auto* pane = new QWidget;
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ruler->setFixedHeight(kRulerHeight);
    scroller->SetTracksView(tracks);
    ruler->SetTracksView(tracks);
    column->addWidget(ruler);
    column->addWidget(scroller, 1);
    return pane;
}

} // namespace

void TimelineSplitView::resizeEvent(QResizeEvent* event)
{
    const int oldWidth = event->oldSize().width();
    // On the first resize Qt reports an invalid old size (width -1), so there is no change to
    // share out and the splitter lays the panes out alone.
    if (oldWidth <= 0 || count() == 0) {
        QSplitter::resizeEvent(event);
        return;
    }
    std::vector<double> widths;
    for (int size : sizes())
        widths.push_back(size);
    // A narrower window gives a positive shrink: going from 900 to 800 points passes 100, taken
    // from the last pane first.
    const std::vector<double> resized = TimelineSplitRules::resize(widths, oldWidth - event->size().width());
    // The computed widths are applied after the base class's layout, so they replace its own
    // sharing of the change.
    QSplitter::resizeEvent(event);
    QList<int> next;
    for (double width : resized)
        next.push_back(static_cast<int>(width));
    setSizes(next);
}

TimelineWindow::TimelineWindow(QWidget* parent)
    : QMainWindow(parent)
    , m_layersOutline(new ExtentedOutlineView)
    , m_splitView(new TimelineSplitView(Qt::Horizontal))
    , m_eyesView(new TL_EyesView)
    , m_headerView(new TL_HeaderView)
    , m_rulerView(new TL_TimelineRuler)
    , m_tracksView(new TL_TracksView)
    , m_tracksScrollView(new TL_TracksScroller)
    , m_extraRulerView(new TL_TimelineRuler)
    , m_extraTracksView(new TL_TracksView)
    , m_extraTracksScrollView(new TL_TracksScroller)
    , m_sceneListButton(new PopupButton)
    , m_soloModeButton(new QToolButton)
    , m_deleteElementButton(new QToolButton)
{
    setObjectName(QStringLiteral("TimelineWindow"));
    resize(900, 360);
    // Until the user places it (the shell keeps where it was), the timeline
    // lies along the bottom left of the screen, whole: a window manager left
    // to choose put it partly below the screen's edge.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        constexpr int kTitleBarAllowance = 40;
        // Example: an available area of 1280 x 800 gives min(900, 853) by min(360, 266), so 900 x
        // 266, placed 266 + 40 above the bottom but never above the top.
        resize(std::min(900, area.width() * 2 / 3), std::min(360, area.height() / 3));
        move(area.left() + 8, std::max(area.top(), area.bottom() - height() - kTitleBarAllowance));
    }
    auto* outlinePane = new QWidget;
    auto* outlineColumn = new QVBoxLayout(outlinePane);
    outlineColumn->setContentsMargins(0, 0, 0, 0);
    outlineColumn->setSpacing(0);
    auto* heading = new QHBoxLayout;
    heading->setContentsMargins(0, 0, 0, 0);
    heading->setSpacing(0);
    // Sized to the ruler height so that the heading row lines up with the rulers of the tracks
    // panes.
    m_eyesView->setFixedSize(ExtentedOutlineView::kRowHeight + 4, kRulerHeight);
    m_headerView->setFixedHeight(kRulerHeight);
    m_headerView->SetOutlineView(m_layersOutline);
    heading->addWidget(m_eyesView);
    heading->addWidget(m_headerView, 1);
    outlineColumn->addLayout(heading);
    outlineColumn->addWidget(m_layersOutline, 1);
    // The outline scrolls itself; the tracks panes keep a horizontal bar
    // under them, so its own is always shown to keep the rows level.
    m_layersOutline->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_outlineScroller = new TL_OutlineScroller(m_layersOutline);
    // Parented to the window, so it is deleted along with it.
    m_outlineScroller->setParent(this);

    // The extra pane is also held in a member; the destructor deletes it only when it has no
    // parent.
    m_lastSplitterView = TracksPane(m_extraRulerView, m_extraTracksScrollView, m_extraTracksView);
    QWidget* mainPane = TracksPane(m_rulerView, m_tracksScrollView, m_tracksView);
    m_splitView->addWidget(outlinePane);
    m_splitView->addWidget(m_lastSplitterView);
    m_splitView->addWidget(mainPane);
    // No collapsing, plus a minimum width on every pane, keeps the user's divider drags at
    // kMinimumPane, the same floor that resizeEvent keeps.
    m_splitView->setChildrenCollapsible(false);
    for (int pane = 0; pane < m_splitView->count(); ++pane)
        m_splitView->widget(pane)->setMinimumWidth(static_cast<int>(TimelineSplitRules::kMinimumPane));

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(4, 2, 4, 2);
    m_sceneListButton->setObjectName(QStringLiteral("sceneListButton"));
    m_soloModeButton->setObjectName(QStringLiteral("soloModeButton"));
    m_deleteElementButton->setObjectName(QStringLiteral("deleteElementButton"));
    buttons->addWidget(m_sceneListButton);
    buttons->addStretch(1);
    buttons->addWidget(m_soloModeButton);
    buttons->addWidget(m_deleteElementButton);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(buttons);
    column->addWidget(m_splitView, 1);
    setCentralWidget(content);
    // All three start above the minimum; setSizes shares any difference from the real width in
    // proportion to these values.
    m_splitView->setSizes({260, 320, 320});
}

TimelineWindow::~TimelineWindow()
{
    // The extra pane may be out of the split view: it is ours then.
    if (m_lastSplitterView && !m_lastSplitterView->parent())
        delete m_lastSplitterView;
}

void TimelineWindow::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    // An unset std::function would throw bad_function_call if called, so it is tested first.
    if (mouseInside)
        mouseInside(true);
}

void TimelineWindow::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (mouseInside)
        mouseInside(false);
}
