/*
 * Builds the exposure-sheet window once and hands its views out through accessors. The constructor
 * makes and names every view, puts the two fixed-width drawers on either side of a column that
 * holds the button row above the grid, and sets a first size and place on the screen. The window's
 * resize and deactivation events are passed on through two optional callbacks, after the base
 * class has handled them.
 */
#include "DopeSheet/DopeSheetWindow.h"

#include "CanvasViews/CStaticLightMatrix.h"
#include "CanvasViews/CStaticLightTableView.h"
#include "Shell/Controls/PopupButton.h"

#include "CPelmoGrid.h"
#include "DopeSheetDrawer.h"
#include "ZVMatrix.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The drawers' width: the element names and the light table's thumbnails.
constexpr int kDrawerWidth = 180;
} // namespace

DopeSheetWindow::DopeSheetWindow(QWidget* parent)
    : QMainWindow(parent)
    , m_grid(new CPelmoGrid)
    , m_elementList(new ZVMatrix)
    , m_lightTablePanel(new CStaticLightTableView)
    , m_lightTable(m_lightTablePanel->staticLightMatrix())
    , m_listDrawer(new DopeSheetDrawer)
    , m_lightTableDrawer(new DopeSheetDrawer)
    , m_sceneButton(new PopupButton)
    , m_toolButton(new QToolButton)
    , m_listDrawerButton(new QToolButton)
    , m_lightTableDrawerButton(new QToolButton)
{
    // Fixed object names let each view be found by name, for instance with findChild.
    setObjectName(QStringLiteral("DopeSheetWindow"));
    m_grid->setObjectName(QStringLiteral("DopeSheetGrid"));
    m_elementList->setObjectName(QStringLiteral("DopeSheetElementList"));
    m_lightTable->setObjectName(QStringLiteral("DopeSheetLightTable"));
    m_listDrawer->setObjectName(QStringLiteral("DopeSheetListDrawer"));
    m_lightTableDrawer->setObjectName(QStringLiteral("DopeSheetLightTableDrawer"));
    m_sceneButton->setObjectName(QStringLiteral("DopeSheetSceneButton"));
    m_toolButton->setObjectName(QStringLiteral("DopeSheetToolButton"));
    m_listDrawerButton->setObjectName(QStringLiteral("DopeSheetListDrawerButton"));
    m_lightTableDrawerButton->setObjectName(QStringLiteral("DopeSheetLightTableDrawerButton"));

    // Both drawers keep this width whatever the window's width, so only the grid's column grows.
    m_listDrawer->setFixedWidth(kDrawerWidth);
    m_lightTableDrawer->setFixedWidth(kDrawerWidth);
    m_listDrawer->setContentView(m_elementList);
    // The panel fills its drawer; its own scroll view holds the matrix,
    // which fills the visible area itself.
    m_lightTablePanel->setObjectName(QStringLiteral("DopeSheetLightTablePanel"));
    // Resizable, so the scroll area stretches the panel to its viewport instead of keeping the
    // panel's own size.
    m_lightTableDrawer->scrollArea()->setWidgetResizable(true);
    m_lightTableDrawer->setContentView(m_lightTablePanel);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(4, 4, 4, 0);
    buttons->addWidget(m_sceneButton);
    buttons->addWidget(m_toolButton);
    // The stretch pushes the two drawer buttons to the right end of the row.
    buttons->addStretch(1);
    buttons->addWidget(m_listDrawerButton);
    buttons->addWidget(m_lightTableDrawerButton);

    auto* centre = new QVBoxLayout;
    centre->setContentsMargins(0, 0, 0, 0);
    centre->setSpacing(2);
    centre->addLayout(buttons);
    // Stretch 1: the grid takes all the height left under the button row.
    centre->addWidget(m_grid, 1);

    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_listDrawer);
    row->addLayout(centre, 1);
    row->addWidget(m_lightTableDrawer);
    setCentralWidget(content);

    // Until the user places it (the shell keeps where it was), the sheet
    // stands tall at the right of the screen, clear of the tool palette and
    // of the drawing's middle.
    resize(640, 480);
    // Without a primary screen the 640 by 480 size stands and the window is not moved. With an
    // available area of 1920 by 1040 at the top, the size becomes 640 by 780 (half the width is
    // 960, three quarters of the height is 780), the top sits 130 down and the frame stops about 8
    // pixels short of the screen's right edge.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        resize(std::min(640, area.width() / 2), std::max(480, area.height() * 3 / 4));
        move(area.right() - frameGeometry().width() - 8, area.top() + area.height() / 8);
    }
}

QScrollArea* DopeSheetWindow::listScrollView() const
{
    return m_listDrawer->scrollArea();
}

void DopeSheetWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Runs after the base class has resized; nothing is told while no callback is set.
    if (didResize)
        didResize();
}

void DopeSheetWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Activation changes arrive both ways; only the loss of activation is reported.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && didResignKey)
        didResignKey();
}
