/*
 * Builds the property bar window: a combo box above a stacked widget whose eight item pages each
 * hold at most one view in a margin-free vertical layout. Every tab view is created once, parented
 * to a hidden shelf widget, and moves between the shelf and an item page through setViewOfItem,
 * which also sends a displaced view back to the shelf. viewOfItem reads an item's view as the
 * first widget in that page's layout, so the layouts are the only record of which view sits where.
 */
#include "ColorUI/PropertyBarWindow.h"

#include "ColorUI/CameraTabView.h"
#include "ColorUI/DrawingTabView.h"
#include "ColorUI/EmptyTabView.h"
#include "ColorUI/PegTabView.h"
#include "ColorUI/Spline1DTabView.h"
#include "ColorUI/Spline3DTabView.h"
#include "ColorUI/TrajectoryTabView.h"

#include <QComboBox>
#include <QStackedWidget>
#include <QVBoxLayout>

PropertyBarWindow::PropertyBarWindow(QWidget* parent)
    : QWidget(parent), m_tabSwitch(new QComboBox(this)), m_tabView(new QStackedWidget(this)), m_shelf(new QWidget(this))
{
    setObjectName("PropertyBarWindow");
    setWindowTitle(tr("Properties"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(m_tabSwitch);
    layout->addWidget(m_tabView, 1);
    m_shelf->hide();
    // The items take whatever size the window fitting gives them.
    m_tabView->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // The loop fills every slot of m_items, so each index from 0 to kItemCount - 1 has a page, and
    // the stacked widget's indices match the item numbers used by selectItem and selectedItem.
    for (QWidget*& item : m_items) {
        item = new QWidget(m_tabView);
        item->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        auto* itemLayout = new QVBoxLayout(item);
        itemLayout->setContentsMargins(0, 0, 0, 0);
        m_tabView->addWidget(item);
    }
    m_cameraTab = new CameraTabView(m_shelf);
    m_elementTab = new DrawingTabView(m_shelf);
    m_pegTab = new PegTabView(m_shelf);
    m_trajectoryTab = new TrajectoryTabView(m_shelf);
    m_emptyTab = new EmptyTabView(m_shelf);
    // Types 0 to 4, below kFirstPathCurve, get a one-axis curve tab and types 5 and 6 get a path
    // tab; each tab is given its own type.
    for (int type = 0; type < kCurveCount; ++type) {
        if (type < kFirstPathCurve)
            m_curveTabs[type] = new Spline1DTabView(type, m_shelf);
        else
            m_curveTabs[type] = new Spline3DTabView(type, m_shelf);
    }
    for (int i = 0; i < kItemCount; ++i)
        setViewOfItem(i, nullptr);
    resize(260, 120);
}

QWidget* PropertyBarWindow::viewOfItem(int item) const
{
    if (item < 0 || item >= kItemCount)
        return nullptr;
    QLayout* layout = m_items[item]->layout();
    return layout->count() > 0 ? layout->itemAt(0)->widget() : nullptr;
}

void PropertyBarWindow::setViewOfItem(int item, QWidget* view)
{
    if (item < 0 || item >= kItemCount)
        return;
    QWidget* held = viewOfItem(item);
    // Putting in the view an item already holds returns early, so a held tab view is not shelved
    // and added again; a null view goes on and empties the item.
    if (held == view && view)
        return;
    QLayout* layout = m_items[item]->layout();
    if (held) {
        layout->removeWidget(held);
        held->setParent(m_shelf);
        // A plain view made for one rebuild is not kept.
        if (!dynamic_cast<PropertyBarTabView*>(held))
            held->deleteLater();
    }
    if (view) {
        // A view is in one item at a time.
        for (int other = 0; other < kItemCount; ++other) {
            if (other != item && viewOfItem(other) == view) {
                m_items[other]->layout()->removeWidget(view);
            }
        }
        view->setParent(m_items[item]);
        layout->addWidget(view);
        view->show();
    }
}

int PropertyBarWindow::selectedItem() const { return m_tabView->currentIndex(); }

void PropertyBarWindow::selectItem(int item) { m_tabView->setCurrentIndex(item); }
