/*
 * Drives the property bar window. The selection kind is mapped to a tab group, the group's views
 * are put into the window's items and the tab switch gets its titles, then the window is refitted
 * to the chosen tab's minimal size. The fit keeps the top-right corner and can animate, during
 * which the empty tab stands in for the real one until finishAnimation restores it. The engine
 * object is created in the constructor. Documents are attached to it and detached from it in
 * setWorkingDoc and the destructor, and it calls back through the two C entry points.
 * m_listeningOff blocks those callbacks from re-entering update.
 */
#include "ColorUI/PropertyBarController.h"

#include "ColorUI/CameraTabView.h"
#include "ColorUI/DrawingTabView.h"
#include "ColorUI/EmptyTabView.h"
#include "ColorUI/PegTabView.h"
#include "ColorUI/PropertyBarText.h"
#include "ColorUI/PropertyBarWindow.h"
#include "ColorUI/TrajectoryTabView.h"
#include "Document/CCorvaneDocImp.h"
#include "PropertyBar/PropertyBarBridge.h"
#include "PropertyBar/PropertyBarImpl.h"
#include "Shell/CCorvaneDoc.h"
#include "Shell/ClassRegistry.h"

#include "Notifications/NSNotificationCenterRef.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QPropertyAnimation>
#include <QStackedWidget>

#include <vector>

namespace {

// What a group shows: its views, item by item, with the keys of the tab
// switch's titles; the empty tab's message for the groups that show it.
struct PropertyBarGroup {
    // views[i] goes into item i of the window, and titles are added to the switch in the same
    // order, so switch index and item index match.
    std::vector<QWidget*> views;
    std::vector<const char*> titles;
    // Null leaves the empty tab's text as it was.
    const char* message = nullptr;
};

PropertyBarGroup PropertyBarGroupOf(int group, PropertyBarWindow& w)
{
    switch (group) {
    // Group 2 fills seven items; groups 1, 6 and 7 share the element tab under different titles.
    case 1: return {{w.elementTab()}, {"SUI_DRAWING_TAB"}};
    case 2:
        return {{w.pegTab(), w.curveTab(5), w.curveTab(2), w.curveTab(6), w.curveTab(3), w.curveTab(1), w.curveTab(0)},
                {"SUI_PEG_TAB", "SUI_MOTION_TAB", "SUI_VELOCITY_TAB", "SUI_PIVOT_POINT_TAB", "SUI_ROTATION_TAB",
                 "SUI_HSCALE_TAB", "SUI_VSCALE_TAB"}};
    case 3: return {{w.cameraTab(), w.curveTab(4)}, {"SUI_CAMERA_TAB", "SUI_FOV_TAB"}};
    case 4: return {{w.trajectoryTab()}, {"SUI_TRAJECTORY_TAB"}};
    // Group 5 and every unknown group, including 0, show the empty tab with their own message.
    case 5: return {{w.emptyTab()}, {"SUI_SOUND_TAB"}, "SUI_NOT_APPLICABLE"};
    case 6: return {{w.elementTab()}, {"SUI_MEDIA_TAB"}};
    case 7: return {{w.elementTab()}, {"SUI_IMAGE_TAB"}};
    default: return {{w.emptyTab()}, {"SUI_NONE_TAB"}, "SUI_EMPTY_SELECTION"};
    }
}

// The group of a selection kind; -1 keeps the shown group.
int PropertyBarGroupForKind(int32_t kind)
{
    switch (kind) {
    case SP_SelectionManager::kNothing: return 0;
    // A drawing selection opens group 7 when an image is selected, else group 1.
    case SP_SelectionManager::kDrawing: return PropertyBarImpl_isImageSelected() ? 7 : 1;
    case SP_SelectionManager::kPeg: return 2;
    case SP_SelectionManager::kCamera: return 3;
    case SP_SelectionManager::kSound: return 5;
    case SP_SelectionManager::kMediaLink: return 6;
    case SP_SelectionManager::kPathPoint: return 4;
    // A peg-part selection shows the same empty group as no selection.
    case SP_SelectionManager::kPegPart: return 0;
    // Any other kind gives -1, so update skips displayTabGroup and only refreshes the shown item.
    default: return -1;
    }
}

// Null for views that are not tab views, such as the plain placeholder widget; callers then skip
// them.
PropertyBarTabView* PropertyBarTabOf(QWidget* view) { return dynamic_cast<PropertyBarTabView*>(view); }

} // namespace

void PropertyBarController_update(void* controller)
{
    auto* bar = static_cast<PropertyBarController*>(controller);
    // Calls arriving while update runs are dropped, so a refresh that changes the selection cannot
    // start another update.
    if (bar && !bar->listeningOff())
        bar->update();
}

void PropertyBarController_refreshCurrentFrame(void* controller)
{
    if (auto* bar = static_cast<PropertyBarController*>(controller))
        bar->refreshCurrentFrame();
}

PropertyBarController::PropertyBarController(QObject* parent) : KivoWindowController(parent)
{
    // The member starts null, so each controller creates its own engine object here.
    if (!m_propertyBarImpl)
        m_propertyBarImpl = PropertyBarImpl_create(this);
}

PropertyBarController::~PropertyBarController()
{
    // The observer goes first so no mode notification reaches a controller being destroyed.
    NSNotificationCenterRef::defaultCenter().removeObserver(m_modeObserver);
    // The engine object stays registered with the selection for the
    // program's life; it must no longer reach this controller.
    if (m_propertyBarImpl) {
        // With no document attached, the engine is detached with null settings and a null set.
        PropertyBarImpl_detachDocument(m_propertyBarImpl, m_attachedDoc ? m_attachedDoc->GetSettingsMgr() : nullptr,
                                       m_attachedDoc ? m_attachedDoc->GetAnimationSet() : nullptr);
        SP_SelectionMgrObservable::Instance().RemoveObserver(m_propertyBarImpl);
        delete m_propertyBarImpl;
    }
}

PropertyBarWindow* PropertyBarController::barWindow()
{
    return isWindowLoaded() ? qobject_cast<PropertyBarWindow*>(window()) : nullptr;
}

void PropertyBarController::windowDidLoad()
{
    QWidget* bar = window();
    bar->setWindowFlag(Qt::Tool, true);
    // The bar grows to the left as its tabs need: it starts along the right
    // edge of the screen (a stored frame, when there is one, replaces this).
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        // The bar starts 40 px in from the right edge of the free area and 60 px below its top.
        bar->move(room.right() - bar->width() - 40, room.top() + 60);
    }
    KivoWindowController::windowDidLoad();
    handAnimationSetToTabs();
    // Group 0 matches the state built below: the empty tab in the selected item with its message
    // and a single title.
    m_tabDlgGroup = 0;
    if (PropertyBarWindow* w = barWindow()) {
        w->emptyTab()->setText(PropertyBar_text("SUI_EMPTY_SELECTION"));
        w->setViewOfItem(w->selectedItem(), w->emptyTab());
        w->tabSwitch()->addItem(PropertyBar_text("SUI_NONE_TAB"));
        // QComboBox sends activated only on the user's choice, so clear() and addItem() in
        // displayTabGroup do not call back here.
        QObject::connect(w->tabSwitch(), &QComboBox::activated, this,
                         [this](int index) { onTabSwitchToItemAtIndex(index); });
    }
    m_modeObserver = NSNotificationCenterRef::defaultCenter().addObserver(
        this,
        [this](const NSNotification& n) {
            // Only a string under KivoModeKey is passed on.
            const auto found = n.userInfo.find("KivoModeKey");
            if (found != n.userInfo.end() && found->second.AsString())
                onChangeKivoMode(*found->second.AsString());
        },
        "KivoModeWillSetNotification");
}

void PropertyBarController::setDocument(ShellDocument* document)
{
    setWorkingDoc(document);
    KivoWindowController::setDocument(document);
}

void PropertyBarController::setWorkingDoc(ShellDocument* document)
{
    auto* doc = dynamic_cast<CCorvaneDoc*>(document);
    CCorvaneDocImp* imp = doc ? doc->docImp() : nullptr;
    // The same document does nothing. A document that is not a CCorvaneDoc counts as null and
    // detaches the current one.
    if (imp == m_attachedDoc)
        return;
    // The old document is detached before the new one is attached, so the engine never holds two
    // at once.
    if (m_attachedDoc)
        PropertyBarImpl_detachDocument(m_propertyBarImpl, m_attachedDoc->GetSettingsMgr(),
                                       m_attachedDoc->GetAnimationSet());
    m_attachedDoc = imp;
    m_animationSet = imp ? imp->GetAnimationSet() : nullptr;
    if (imp)
        PropertyBarImpl_attachDocument(m_propertyBarImpl, imp->GetSettingsMgr(), m_animationSet);
    // Every tab learns the new set, or null when no document is attached.
    handAnimationSetToTabs();
}

void PropertyBarController::handAnimationSetToTabs()
{
    PropertyBarWindow* w = barWindow();
    if (!w)
        return;
    // The four fixed tabs always get the set; curve tabs get it only when they are tab views.
    for (PropertyBarTabView* tab : std::initializer_list<PropertyBarTabView*>{w->cameraTab(), w->elementTab(),
                                                                             w->pegTab(), w->trajectoryTab()})
        tab->setAnimationSet(m_animationSet);
    for (int type = 0; type < PropertyBarWindow::kCurveCount; ++type) {
        if (PropertyBarTabView* curve = PropertyBarTabOf(w->curveTab(type)))
            curve->setAnimationSet(m_animationSet);
    }
}

void PropertyBarController::update()
{
    const int32_t kind = PropertyBarImpl_selectionKind();
    m_listeningOff = true;
    const int group = PropertyBarGroupForKind(kind);
    // A group equal to the shown one is ignored inside displayTabGroup.
    if (group >= 0)
        displayTabGroup(group);
    if (PropertyBarWindow* w = barWindow())
        refreshTabViewItem(w->selectedItem());
    m_listeningOff = false;
}

void PropertyBarController::refreshCurrentFrame()
{
    PropertyBarWindow* w = barWindow();
    PropertyBarTabView* tab = w ? PropertyBarTabOf(w->viewOfItem(w->selectedItem())) : nullptr;
    if (tab && tab->answersRefreshCurrentFrame())
        tab->refreshCurrentFrame();
}

void PropertyBarController::displayTabGroup(int group)
{
    PropertyBarWindow* w = barWindow();
    // Asking for the shown group does nothing, so the tab keeps its state and the switch is not
    // rebuilt.
    if (!w || group == m_tabDlgGroup)
        return;
    // The shown tab commits its typed text before anything is cleared.
    if (PropertyBarTabView* shown = PropertyBarTabOf(w->viewOfItem(w->selectedItem()));
        shown && shown->answersOnCloseTabView())
        shown->onCloseTabView();
    w->tabSwitch()->clear();
    m_tabDlgGroup = group;
    // No tab view on screen while the items are reassigned.
    w->setViewOfItem(PropertyBarWindow::kItemCount - 1, new QWidget);
    w->selectItem(PropertyBarWindow::kItemCount - 1);
    const PropertyBarGroup row = PropertyBarGroupOf(group, *w);
    if (row.message)
        w->emptyTab()->setText(PropertyBar_text(row.message));
    // Only the first views.size() items are set; higher items keep what they held.
    for (size_t i = 0; i < row.views.size(); ++i)
        w->setViewOfItem(static_cast<int>(i), row.views[i]);
    for (const char* title : row.titles)
        w->tabSwitch()->addItem(PropertyBar_text(title));
    // After clear() and addItem() the switch shows index 0, and item 0 is refreshed, fitted and
    // focused to match.
    onTabSwitchToItemAtIndex(0);
}

void PropertyBarController::onTabSwitchToItemAtIndex(int index)
{
    PropertyBarWindow* w = barWindow();
    if (!w)
        return;
    // The tab is reloaded first and then sized and shown.
    refreshTabViewItem(index);
    updateSizeAndSelectTabViewItem(index);
    // The key focus goes to the tab's first control.
    QWidget* view = w->viewOfItem(index);
    QWidget* first = view ? view->nextInFocusChain() : nullptr;
    // Focus moves only when the next widget in the chain lies inside the view; a tab without
    // focusable controls leaves focus where it was.
    if (first && view->isAncestorOf(first))
        first->setFocus(Qt::TabFocusReason);
}

void PropertyBarController::refreshTabViewItem(int item)
{
    PropertyBarWindow* w = barWindow();
    if (PropertyBarTabView* tab = w ? PropertyBarTabOf(w->viewOfItem(item)) : nullptr)
        tab->refresh();
}

void PropertyBarController::updateSizeAndSelectTabViewItem(int item)
{
    PropertyBarWindow* w = barWindow();
    if (!w)
        return;
    // A running fit is settled first, so `frame` is the final frame and the earlier tab is back in
    // its item.
    finishAnimation();
    const QRect frame = w->geometry();
    QPointer<QWidget> view = w->viewOfItem(item);
    EmptyTabView* empty = w->emptyTab();
    // There is no animation when animation is turned off or the item holds no view.
    const bool animate = m_resizeWithAnimation && view;
    if (animate) {
        // The empty tab's text is cleared only when it stands in for another tab; as the item's
        // own view it keeps its message.
        if (view != empty)
            empty->setText(QString());
        // The empty tab stands in while the window changes its size.
        w->setViewOfItem(item, empty);
    }
    w->selectItem(item);
    // The items' size as laid out now, also before the window is first shown.
    w->layout()->invalidate();
    w->layout()->activate();
    PropertyBarTabView* tab = PropertyBarTabOf(view);
    // A view that is not a tab reports the current size, so the difference is 0 and the frame
    // stays.
    const QSize minimal = tab ? tab->minimalSize() : w->tabView()->size();
    const QSize shown = w->tabView()->size();
    m_diffSize = QSize(minimal.width() - shown.width(), minimal.height() - shown.height());
    // Qt's y runs downwards: the window grows to the left and downwards and
    // its top-right corner stays.
    m_newFrame = QRect(frame.x() - m_diffSize.width(), frame.y(), frame.width() + m_diffSize.width(),
                       frame.height() + m_diffSize.height());
    if (!animate) {
        w->setGeometry(m_newFrame);
        return;
    }
    // Remembered so finishAnimation can put the real view back after the empty tab has stood in.
    m_restoreItem = item;
    m_restoreView = view;
    // Parented to the controller; the finished connection settles the geometry and restores the
    // view.
    m_animation = new QPropertyAnimation(w, "geometry", this);
    m_animation->setDuration(150);
    m_animation->setStartValue(frame);
    m_animation->setEndValue(m_newFrame);
    QObject::connect(m_animation, &QPropertyAnimation::finished, this, [this] { finishAnimation(); });
    m_animation->start();
}

void PropertyBarController::finishAnimation()
{
    if (QPropertyAnimation* animation = m_animation) {
        // Clearing m_animation first makes a second call skip this part. deleteLater is used
        // because the call can come from the animation's own finished signal.
        m_animation = nullptr;
        animation->stop();
        animation->deleteLater();
        if (PropertyBarWindow* w = barWindow())
            w->setGeometry(m_newFrame);
    }
    // The tab goes back into its item once the window has its size.
    PropertyBarWindow* w = barWindow();
    // The view is restored only while the empty tab still holds the item, so a view set meanwhile
    // stays; a deleted view has turned the QPointer null.
    if (w && m_restoreView && w->viewOfItem(m_restoreItem) == w->emptyTab())
        w->setViewOfItem(m_restoreItem, m_restoreView);
    m_restoreView = nullptr;
}

void PropertyBarController::fitWithoutAnimation()
{
    PropertyBarWindow* w = barWindow();
    if (!w)
        return;
    // Animation is left on afterwards whatever it was before. Since the member starts false, fits
    // animate only after the first such call.
    m_resizeWithAnimation = false;
    updateSizeAndSelectTabViewItem(w->selectedItem());
    m_resizeWithAnimation = true;
}

void PropertyBarController::putWindowFront(QObject* sender, bool display)
{
    window();
    fitWithoutAnimation();
    KivoWindowController::putWindowFront(sender, display);
}

void PropertyBarController::onChangeKivoMode(const std::string& mode)
{
    // Only scene-planning mode resets the bar; every other mode is ignored.
    if (mode != "ScenePlanningMode")
        return;
    m_resizeWithAnimation = false;
    // Shows the empty group at once, without animation.
    displayTabGroup(0);
    m_resizeWithAnimation = true;
}

void PropertyBarController_register()
{
    // Registered under these names so the registry can find the controller and its window.
    ClassRegistry_add<PropertyBarController>("PropertyBarController");
    ClassRegistry_add<PropertyBarWindow>("PropertyBarWindow");
}
