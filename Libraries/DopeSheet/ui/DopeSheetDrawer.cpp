#include "DopeSheetDrawer.h"

#include <QScrollArea>
#include <QVBoxLayout>

DopeSheetDrawer::DopeSheetDrawer(QWidget* parent)
    : QWidget(parent), m_scrollArea(new QScrollArea(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scrollArea);
    // The document view sizes itself to the visible area (and beyond it when
    // its cells need more room).
    m_scrollArea->setWidgetResizable(false);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    hide();
}

void DopeSheetDrawer::open()
{
    if (m_state == kOpen || m_state == kOpening)
        return;
    // Opening shows at once: the drawer has no animation, so the opening
    // state only lasts while it is shown.
    m_state = kOpening;
    show();
    // Showing may have closed it again (the other drawer asked for while
    // this one opened): it must not then count as open.
    if (m_state != kOpening)
        return;
    m_state = kOpen;
    if (didOpen)
        didOpen();
}

void DopeSheetDrawer::close()
{
    if (m_state == kClosed || m_state == kClosing)
        return;
    m_state = kClosing;
    hide();
    if (m_state != kClosing)
        return;
    m_state = kClosed;
    if (didClose)
        didClose();
}

void DopeSheetDrawer::toggle()
{
    if (m_state == kOpen || m_state == kOpening)
        close();
    else
        open();
}

void DopeSheetDrawer::toggleClosing(DopeSheetDrawer& other)
{
    if (other.state() != kClosed && state() != kOpen)
        other.close();
    toggle();
}

void DopeSheetDrawer::setContentView(QWidget* view)
{
    delete m_scrollArea->takeWidget();
    m_scrollArea->setWidget(view);
}

QWidget* DopeSheetDrawer::contentView() const { return m_scrollArea->widget(); }
