/*
 * Controls the exposure-sheet window. When the window loads, it picks up the window's views; it
 * creates and deletes the sheet's engine as documents are born and die, and forwards the engine's
 * window requests to the grid and element list. Commands live in a map from selector to perform
 * and update functions, which are reached through a responder object that the destructor cuts off
 * before releasing it. A repeating timer, started by thumbnails or an opened drawer, queues a
 * coalesced idle notification that the constructor's observer turns into thumbnail refreshes. The
 * shared colour panel is claimed while an element colour is edited and is given up when the
 * document or controller goes.
 */
#include "DopeSheet/DopeSheetViewController.h"

#include "DopeSheet/DopeSheetPaintTrace.h"
#include "DopeSheet/DopeSheetWindow.h"

#include "CanvasViews/CStaticLightMatrix.h"
#include "Document/CCorvaneDocImp.h"
#include "Shell/CCorvaneDoc.h"
#include "Shell/ClassRegistry.h"
#include "Shell/Controls/PopupButton.h"
#include "Shell/Preferences/SharedColorPanel.h"
#include "Shell/ZVApplication.h"

#include "Bundle/NSBundleRef.h"
#include "Images/NSImages.h"
#include "Notifications/NSNotificationQueueRef.h"
#include "Responder/ExtendedValidatedUIItem.h"
#include "Responder/NSApplicationRef.h"
#include "Responder/NSResponder.h"
#include "String/UT_String.h"

#include "Bridge/DS_SoundCellData.h"
#include "Sheet/DS_DopeSheetViewImplEntryPoints.h"

#include "CPelmoGrid.h"
#include "CPelmoTable.h"
#include "DopeSheetDrawer.h"
#include "PelmoCellData.h"
#include "QtCommandRouting.h"
#include "QtImage.h"
#include "QtResponderChain.h"
#include "ZVMatrix.h"

#include <QAbstractButton>
#include <QAction>
#include <QColorDialog>
#include <QIcon>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

namespace {

const char kToolbarUpdate[] = "ToolbarUpdateNotification";
const char kTableDoubleClicked[] = "ExtendedTableViewDoubleClicked";

// Reads the string's bytes as UTF-8.
QString Q(const UT_String& text)
{
    return QString::fromUtf8(text.c_str());
}

QString LocalizedText(const char* key)
{
    // A key the table lacks reads as empty, never as the key itself.
    const std::string text = NSBundle_localizedString(key, "Localizable");
    return text == key ? QString() : QString::fromStdString(text);
}

// Null when the document is not a CCorvaneDoc or has no implementation; callers then show no
// sheet.
CAnimationSetObj* AnimationSetOf(ShellDocument* document)
{
    auto* doc = dynamic_cast<CCorvaneDoc*>(document);
    return doc && doc->docImp() ? doc->docImp()->GetAnimationSet() : nullptr;
}

// With no shared application, the program counts as not modal.
bool ApplicationIsModal()
{
    ZVApplication* app = ZVApplication::shared();
    return app && app->inModalMode();
}

} // namespace

// The window's commands in the responder chain, standing for the controller.
class DopeSheetViewResponder : public NSResponder {
public:
    explicit DopeSheetViewResponder(DopeSheetViewController* controller) : m_controller(controller) {}

    // Called by the controller's destructor before release, so a responder still held elsewhere
    // answers false instead of reaching a destroyed controller.
    void forget() { m_controller = nullptr; }
    bool respondsToAction(const std::string& action) const override
    {
        return m_controller && m_controller->respondsToAction(action);
    }
    bool performAction(const std::string& action, NSValidatedUserInterfaceItem* sender) override
    {
        return m_controller && m_controller->performAction(action, sender);
    }
    // Always asks for validation, so items bound to it go through validateUserInterfaceItem.
    bool respondsToValidation() const override { return true; }
    bool validateUserInterfaceItem(NSValidatedUserInterfaceItem* item) override
    {
        return m_controller && m_controller->validateUserInterfaceItem(item);
    }
    // Reports the controller's class name, not the responder's.
    std::string className() const override { return "DopeSheetViewController"; }

private:
    DopeSheetViewController* m_controller;
};

DopeSheetViewController::DopeSheetViewController(QObject* parent)
    : KivoWindowController(parent), m_responder(new DopeSheetViewResponder(this))
{
    // The last argument limits the observer to notifications sent by this controller, so another
    // sheet's timer does not refresh this one.
    NSNotificationCenterRef::defaultCenter().addObserver(
        this, [this](const NSNotification&) { onIdle(); }, kIdleNotification, this);
    // Window commands come first; the sheet's commands registered next overwrite any selector of
    // the same name.
    registerWindowCommands();
    registerCommands();
}

DopeSheetViewController::~DopeSheetViewController()
{
    NSNotificationCenterRef::defaultCenter().removeObserver(this);
    // Removes idle notifications that onTimeOut queued but were not yet posted, so none is
    // delivered after destruction.
    NSNotificationQueueRef::defaultQueue().dequeueNotificationsMatching(
        NSNotification{kIdleNotification, this, {}}, NSNotificationQueueRef::CoalescingOnName
                                                         | NSNotificationQueueRef::CoalescingOnSender);
    stopRefreshTimer();
    // The shared panel is released only if this controller is its owner.
    if (SharedColorPanel_owner() == this)
        SharedColorPanel_setOwner(nullptr);
    if (isWindowLoaded())
        QtResponderChain_setWindowController(window(), nullptr);
    // The responder is cut off before its release, so any later call through it returns false.
    static_cast<DopeSheetViewResponder*>(m_responder)->forget();
    m_responder->release();
    // The sheet's engine goes with its document (documentDidDie); one still
    // held here belongs to a document the program never closed.
    m_pImpl = nullptr;
}

NSResponder* DopeSheetViewController::responder() const
{
    return m_responder;
}

// Window set-up

void DopeSheetViewController::windowDidLoad()
{
    // If the window is not a DopeSheetWindow, the base setup and the responder still run, but
    // every view stays null and the rest is skipped.
    auto* sheet = qobject_cast<DopeSheetWindow*>(window());
    if (sheet) {
        m_pelmoGrid = sheet->grid();
        m_ZVMatrix = sheet->elementList();
        m_SLTMatrix = sheet->lightTable();
        m_scrollView = sheet->listScrollView();
        m_drawerList = sheet->listDrawer();
        m_drawerSLT = sheet->lightTableDrawer();
        m_toolButton1 = sheet->sceneButton();
        m_toolButton2 = sheet->toolButton();
        sheet->didResize = [this] { windowDidResize(); };
        sheet->didResignKey = [this] { windowDidResignKey(); };
    }
    KivoWindowController::windowDidLoad();
    QtResponderChain_setWindowController(window(), m_responder);
    if (!sheet)
        return;
    // The same empty-grid defaults that documentDidDie restores.
    m_pelmoGrid->setRowHeight(kPlainRowHeight);
    m_pelmoGrid->setNumberOfRows(kEmptyGridRows);
    // The grid's table takes the keys first.
    window()->setFocusProxy(&m_pelmoGrid->table());
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Keeps the element list as wide as the scroll area's viewport.
    m_ZVMatrix->followWidthOf(m_scrollView->viewport());
    m_drawerSLT->didOpen = [this] { drawerDidOpen(); };
    m_drawerSLT->didClose = [this] { drawerDidClose(); };
    // Creates a menu only when the button lacks one, so rebuildSceneMenu finds one to fill.
    if (!m_toolButton1->popupMenu())
        m_toolButton1->setPopupMenu(new QMenu(m_toolButton1));
    m_toolButton1->setText(LocalizedText("DS_SceneButton"));
    // The thumbnails button shows its picture and, checked, that the sheet
    // shows thumbnails (its validation sets the state); its name is its tip.
    m_toolButton2->setText(LocalizedText("DS_ThumbnailsButton"));
    m_toolButton2->setToolTip(m_toolButton2->text());
    m_toolButton2->setCheckable(true);
    if (const QtImage* face = QtImage_from(NSImageRef_imageNamed("DS_Thumbnails"))) {
        m_toolButton2->setIcon(QIcon(QPixmap::fromImage(face->PreferredBitmap())));
        if (auto* tool = qobject_cast<QToolButton*>(m_toolButton2))
            tool->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    // The button's click runs the onDopeSheetShowBmp: command through the responder, and its
    // validation sets the checked state.
    QtButton_setSelector(m_toolButton2, "onDopeSheetShowBmp:", m_responder);
    sheet->listDrawerButton()->setText(LocalizedText("DS_ListDrawerButton"));
    sheet->lightTableDrawerButton()->setText(LocalizedText("DS_LightTableDrawerButton"));
    QtButton_setSelector(sheet->listDrawerButton(), "onHideZVXListBox:", m_responder);
    QtButton_setSelector(sheet->lightTableDrawerButton(), "onHideStaticLigthTable:", m_responder);
    m_pelmoGrid->awakeFromNib(makeGridMenus());
    // The callback captures the grid pointer itself rather than the controller.
    DopeSheetPaintTrace_install(&m_pelmoGrid->table(), [grid = m_pelmoGrid] { return grid->numberOfColumns(); });
}

bool DopeSheetViewController::eventFilter(QObject* watched, QEvent* event)
{
    return KivoWindowController::eventFilter(watched, event);
}

// Documents

void DopeSheetViewController::attachImpl()
{
    // Does nothing until both the engine and the grid exist; m_ZVMatrix is set together with
    // m_pelmoGrid in windowDidLoad.
    if (m_pImpl && m_pelmoGrid)
        DS_DopeSheetViewImpl_setDocument(m_pImpl, m_pelmoGrid->observable(), m_ZVMatrix->observable());
}

void DopeSheetViewController::detachImpl()
{
    if (m_pImpl && m_pelmoGrid)
        DS_DopeSheetViewImpl_detach(m_pImpl, m_pelmoGrid->observable(), m_ZVMatrix->observable());
}

void DopeSheetViewController::documentDidBorn(ShellDocument* born)
{
    // The result is unused; the call loads the window so that m_pelmoGrid can be checked. No
    // engine is made without a grid.
    window();
    if (!m_pelmoGrid)
        return;
    // A second born document replaces the engine: the old engine is detached, the grid's columns
    // are cleared and the engine is deleted before the new one is created.
    if (m_pImpl) {
        detachImpl();
        m_pelmoGrid->setNumberOfColumns(0);
        DS_DopeSheetViewImpl_delete(m_pImpl);
        m_pImpl = nullptr;
    }
    CAnimationSetObj* set = AnimationSetOf(born);
    if (!set)
        return;
    m_pImpl = DS_DopeSheetViewImpl_create(this, set);
    attachImpl();
    m_pelmoGrid->table().reloadData();
    // Selects the single cell at the top left, one column by one row.
    m_pelmoGrid->setSelection(RECT{0, 0, 1, 1});
}

void DopeSheetViewController::setDocument(ShellDocument* newDocument)
{
    window();
    NSNotificationCenterRef& center = NSNotificationCenterRef::defaultCenter();
    // Old observers are dropped before the base switches documents, so each switch leaves one
    // registration of each notification.
    if (m_observingDocumentNotifications) {
        center.removeObserver(this, kToolbarUpdate);
        center.removeObserver(this, kTableDoubleClicked);
        m_observingDocumentNotifications = false;
    }
    KivoWindowController::setDocument(newDocument);
    if (m_SLTMatrix)
        m_SLTMatrix->setDocument(AnimationSetOf(newDocument));
    if (newDocument) {
        center.addObserver(this, [this](const NSNotification&) { onSelectSound(); }, kTableDoubleClicked);
        // Toolbar updates are taken only when the shared application sends them.
        center.addObserver(
            this, [this](const NSNotification&) { windowDidUpdateNotification(); }, kToolbarUpdate,
            ZVApplication::shared());
        m_observingDocumentNotifications = true;
        attachImpl();
        if (m_pImpl) {
            // The title follows the engine's current scene; the engine exists only if a document
            // was born while the grid existed.
            updateWindowTitle(DS_DopeSheetViewImpl_getCurrentSceneIndex(m_pImpl));
            // A mode switch gives the document again: the timer already held
            // must not be left running unstopped.
            if (DS_DopeSheetViewImpl_isShowingThumbnails(m_pImpl))
                startRefreshTimer();
        }
    } else {
        // Losing the document closes the colour panel if this sheet holds it, and cuts its
        // connection to this controller.
        if (SharedColorPanel_owner() == this) {
            QColorDialog* panel = SharedColorPanel_dialog();
            panel->disconnect(this);
            panel->hide();
            SharedColorPanel_setOwner(nullptr);
        }
        // The engine is detached but kept; only documentDidDie deletes it.
        detachImpl();
        stopRefreshTimer();
    }
}

void DopeSheetViewController::documentDidDie(ShellDocument*)
{
    if (m_drawerList)
        m_drawerList->close();
    if (m_drawerSLT)
        m_drawerSLT->close();
    // Detaches the engine before deleting it, then resets the grid to the empty layout that
    // windowDidLoad sets.
    if (m_pImpl) {
        detachImpl();
        DS_DopeSheetViewImpl_delete(m_pImpl);
        m_pImpl = nullptr;
    }
    if (m_pelmoGrid) {
        m_pelmoGrid->setNumberOfColumns(0);
        m_pelmoGrid->setNumberOfRows(kEmptyGridRows);
        m_pelmoGrid->setRowHeight(kPlainRowHeight);
    }
}

// Window, drawers and notifications

void DopeSheetViewController::windowDidResize()
{
    if (m_pelmoGrid)
        m_pelmoGrid->tile();
}

void DopeSheetViewController::windowDidResignKey()
{
    if (!m_pelmoGrid)
        return;
    // An edit in progress is dropped when the window stops being key, and the table is repainted.
    m_pelmoGrid->table().abortEditing();
    m_pelmoGrid->table().update();
}

void DopeSheetViewController::windowDidUpdateNotification()
{
    rebuildSceneMenu();
    if (m_toolButton2)
        QtButton_validate(m_toolButton2);
}

void DopeSheetViewController::rebuildSceneMenu()
{
    if (!m_toolButton1 || !m_toolButton1->popupMenu())
        return;
    QMenu* menu = m_toolButton1->popupMenu();
    menu->clear();
    // Rebuilt on every toolbar update, so the menu always matches the engine's current scene list.
    const int count = DS_DopeSheetViewImpl_getSceneCount(m_pImpl);
    const int current = DS_DopeSheetViewImpl_getCurrentSceneIndex(m_pImpl);
    for (int i = 0; i < count; ++i) {
        UT_String name;
        DS_DopeSheetViewImpl_getSceneName(m_pImpl, i, &name);
        QAction* item = menu->addAction(Q(name));
        // The index given with the selector is what the onSelectScene: command reads as the item's
        // tag.
        QtAction_setSelector(item, "onSelectScene:", i);
        item->setCheckable(true);
        item->setChecked(i == current);
    }
}

void DopeSheetViewController::onSelectSound()
{
    // Goes through the command map; without an onSelectSoundXXX: command nothing happens.
    performAction("onSelectSoundXXX:", nullptr);
}

void DopeSheetViewController::onHideZVXListBox()
{
    // The other drawer is passed along, so the two are not left open together.
    if (m_drawerList && m_drawerSLT)
        m_drawerList->toggleClosing(*m_drawerSLT);
}

void DopeSheetViewController::onHideStaticLigthTable()
{
    if (m_drawerList && m_drawerSLT)
        m_drawerSLT->toggleClosing(*m_drawerList);
}

bool DopeSheetViewController::onUpdateHideZVXListBox(NSValidatedUserInterfaceItem* item)
{
    // A missing list drawer counts as closed. The item shows mixed while the drawer is moving and
    // off otherwise, and it is always enabled.
    const DopeSheetDrawer::State state = m_drawerList ? m_drawerList->state() : DopeSheetDrawer::kClosed;
    const bool moving = state == DopeSheetDrawer::kOpening || state == DopeSheetDrawer::kClosing;
    if (item)
        item->setState(moving ? NSMixedState : NSOffState);
    return true;
}

void DopeSheetViewController::drawerDidOpen()
{
    // Any opened drawer restarts the refresh, which also serves the static light table.
    startRefreshTimer();
}

void DopeSheetViewController::drawerDidClose()
{
    // The timer stops only when thumbnails are off; with no engine it keeps running.
    if (m_pImpl && !DS_DopeSheetViewImpl_isShowingThumbnails(m_pImpl))
        stopRefreshTimer();
}

// Refresh timer

void DopeSheetViewController::startRefreshTimer()
{
    // Each start deletes the previous timer first, so repeated starts never stack timers.
    stopRefreshTimer();
    m_timer = new QTimer(this);
    m_timer->setInterval(kRefreshIntervalMs);
    connect(m_timer, &QTimer::timeout, this, [this] { onTimeOut(); });
    m_timer->start();
}

void DopeSheetViewController::stopRefreshTimer()
{
    if (!m_timer)
        return;
    m_timer->stop();
    // Deleting the timer also drops its connection to onTimeOut.
    delete m_timer;
    m_timer = nullptr;
}

void DopeSheetViewController::onTimeOut()
{
    // The refresh waits while a modal dialog runs its own loop.
    if (ApplicationIsModal())
        return;
    // Coalescing on the name folds ticks that arrive before the queue goes idle into one
    // notification, which the constructor's observer turns into onIdle.
    NSNotificationQueueRef::defaultQueue().enqueueNotification(
        NSNotification{kIdleNotification, this, {}}, NSNotificationQueueRef::PostWhenIdle,
        NSNotificationQueueRef::CoalescingOnName);
}

void DopeSheetViewController::onIdle()
{
    if (m_pImpl && DS_DopeSheetViewImpl_isShowingThumbnails(m_pImpl))
        DS_DopeSheetViewImpl_onIdle(m_pImpl);
    // Light-table thumbnails refresh whenever it has items, even while the grid's thumbnails are
    // off.
    if (m_SLTMatrix && m_SLTMatrix->count() > 0)
        m_SLTMatrix->updateThumbnails();
}

void DopeSheetViewController::onDopeSheetShowBmp()
{
    if (!m_pImpl || !m_pelmoGrid)
        return;
    // The toggle comes first, so the state read below is the new one; the edit is dropped because
    // the row height changes.
    DS_DopeSheetViewImpl_toggleThumbnails(m_pImpl);
    m_pelmoGrid->table().abortEditing();
    if (DS_DopeSheetViewImpl_isShowingThumbnails(m_pImpl)) {
        m_pelmoGrid->setRowHeight(kThumbnailRowHeight);
        startRefreshTimer();
    } else {
        m_pelmoGrid->setRowHeight(kPlainRowHeight);
        stopRefreshTimer();
    }
}

// Scenes, title and element colour

void DopeSheetViewController::onSelectScene(int index)
{
    // The title uses the same index the engine was given.
    DS_DopeSheetViewImpl_selectScene(m_pImpl, index);
    updateWindowTitle(index);
}

void DopeSheetViewController::updateWindowTitle(int sceneIndex)
{
    if (!isWindowLoaded())
        return;
    UT_String name;
    DS_DopeSheetViewImpl_getSceneName(m_pImpl, sceneIndex, &name);
    QString format = LocalizedText("DopeSheetWindowTitle");
    // The format's one argument is the scene's name.
    QString title = format.contains(QLatin1String("%@")) ? format.replace(QLatin1String("%@"), Q(name))
                                                           : format + Q(name);
    window()->setWindowTitle(title);
}

void DopeSheetViewController::onColorUIChange()
{
    if (!m_pImpl)
        return;
    QColorDialog* panel = SharedColorPanel_dialog();
    // Drops a connection left by an earlier open, so one change maps to one changeColorUI call.
    panel->disconnect(this);
    panel->setOption(QColorDialog::ShowAlphaChannel, false);
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    DS_DopeSheetViewImpl_getElementColor(m_pImpl, &red, &green, &blue);
    SharedColorPanel_setOwner(this);
    // Taken before the colour is set: the panel reports that change too, and
    // it must not go back to the element as an edit.
    panel->setCurrentColor(QColor::fromRgbF(red / 255.0f, green / 255.0f, blue / 255.0f, 1.0f));
    connect(panel, &QColorDialog::currentColorChanged, this, [this](const QColor& color) { changeColorUI(color); });
    panel->show();
    panel->raise();
}

void DopeSheetViewController::changeColorUI(const QColor& color)
{
    const QColor rgb = color.toRgb();
    // Truncated toward zero and kept to one byte each.
    const auto byte = [](double channel) { return static_cast<uint8_t>(static_cast<int>(channel * 255.0) & 0xff); };
    DS_DopeSheetViewImpl_setElementColor(m_pImpl, byte(rgb.redF()), byte(rgb.greenF()), byte(rgb.blueF()));
}

void DopeSheetViewController::onDefaultElementColor()
{
    DS_DopeSheetViewImpl_resetElementColor(m_pImpl);
}

// Commands and their validation

void DopeSheetViewController::registerWindowCommands()
{
    addCommand("onHideZVXListBox:", [this](NSValidatedUserInterfaceItem*) { onHideZVXListBox(); },
               [this](NSValidatedUserInterfaceItem* item) { return onUpdateHideZVXListBox(item); });
    addCommand("onHideStaticLigthTable:", [this](NSValidatedUserInterfaceItem*) { onHideStaticLigthTable(); });
    // Scene items carry their index as the tag; a call with no sender does nothing.
    addCommand("onSelectScene:", [this](NSValidatedUserInterfaceItem* item) {
        if (item)
            onSelectScene(item->tag());
    });
    addCommand("onColorUIChange:", [this](NSValidatedUserInterfaceItem*) { onColorUIChange(); },
               [this](NSValidatedUserInterfaceItem*) { return m_pImpl != nullptr; });
    addCommand("onDefaultElementColor:", [this](NSValidatedUserInterfaceItem*) { onDefaultElementColor(); },
               [this](NSValidatedUserInterfaceItem*) { return m_pImpl != nullptr; });
    addCommand("onDopeSheetShowBmp:", [this](NSValidatedUserInterfaceItem*) { onDopeSheetShowBmp(); },
               [this](NSValidatedUserInterfaceItem* item) {
                   // The thumbnails button is checked while the engine shows thumbnails, and
                   // disabled with no engine.
                   if (item)
                       item->setState(DS_DopeSheetViewImpl_isShowingThumbnails(m_pImpl) ? NSOnState : NSOffState);
                   return m_pImpl != nullptr;
               });
}

void DopeSheetViewController::addCommand(const std::string& selector, Perform perform, Update update)
{
    // Registering a selector again replaces its perform and update functions.
    m_commands[selector] = Command{std::move(perform), std::move(update)};
}

bool DopeSheetViewController::respondsToAction(const std::string& selector) const
{
    return m_commands.find(selector) != m_commands.end();
}

bool DopeSheetViewController::performAction(const std::string& selector, NSValidatedUserInterfaceItem* sender)
{
    auto found = m_commands.find(selector);
    // A command registered without a perform function counts as not performed.
    if (found == m_commands.end() || !found->second.perform)
        return false;
    found->second.perform(sender);
    return true;
}

bool DopeSheetViewController::validateUserInterfaceItem(NSValidatedUserInterfaceItem* item)
{
    // Every item is disabled while a modal dialog runs, and a null item is refused.
    if (ApplicationIsModal() || !item)
        return false;
    auto found = m_commands.find(item->action());
    if (found == m_commands.end())
        return false;
    // A command with no update function is always enabled.
    if (!found->second.update)
        return true;
    // The update functions receive the item wrapped in ExtendedValidatedUIItem, not the raw item.
    ExtendedValidatedUIItem wrapped(item);
    return found->second.update(&wrapped);
}

// The window requests of the sheet's engine

void DopeSheetViewController::setNumberOfRows(int rows)
{
    // The engine's requests reach the grid unchecked. An engine exists only once the grid does,
    // because documentDidBorn returns before creating one without it.
    m_pelmoGrid->setNumberOfRows(rows);
}

int DopeSheetViewController::numberOfRows()
{
    return m_pelmoGrid->numberOfRows();
}

void DopeSheetViewController::setNumberOfColumns(int columns)
{
    m_pelmoGrid->setNumberOfColumns(columns);
}

int DopeSheetViewController::numberOfColumns()
{
    return m_pelmoGrid->numberOfColumns();
}

void DopeSheetViewController::addColumnWithIdentifier(const char* identifier)
{
    m_pelmoGrid->addColumnWithIdentifier(QString::fromUtf8(identifier));
}

void DopeSheetViewController::removeColumnAtIndex(int column)
{
    m_pelmoGrid->removeColumnAtIndex(column);
}

void DopeSheetViewController::resetContentForColumn(int column)
{
    m_pelmoGrid->resetContentForColumn(column);
}

void DopeSheetViewController::setColumnType(int column, int type)
{
    m_pelmoGrid->setColumnType(column, type);
}

void DopeSheetViewController::setTitleForColumnAtIndex(const UT_String& title, int column)
{
    m_pelmoGrid->setTitleForColumnAtIndex(Q(title), column);
}

void DopeSheetViewController::setLabelForColumn(const UT_String& label, int column)
{
    m_pelmoGrid->setLabelForColumn(Q(label), column);
}

void DopeSheetViewController::changeColumnColor(int column, const DS_WindowColor& c)
{
    // QColor's float form takes each channel in the range 0 to 1.
    m_pelmoGrid->changeColumnColor(column,
                                   QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha)));
}

void DopeSheetViewController::setAnnotStatusForColumn(bool status, int column)
{
    m_pelmoGrid->setAnnotStatusForColumn(status, column);
}

void DopeSheetViewController::setTextImageForCell(const UT_String* text, NSImageRef image, POINT cell)
{
    // The text is optional, but the image is always set; a missing picture stores an empty QImage.
    // The cell's y is the row and its x is the column.
    if (text)
        m_pelmoGrid->setTextForRowColumn(Q(*text), cell.y, cell.x);
    const QtImage* picture = QtImage_from(image);
    m_pelmoGrid->setImageForRowColumn(picture ? picture->PreferredBitmap() : QImage(), cell.y, cell.x);
}

void DopeSheetViewController::setSoundDataForColumnRow(const _SoundCellData& data, int column, int row)
{
    // A new cell object for each call, shared with the grid.
    auto cellData = std::make_shared<PelmoCellData>();
    cellData->setSoundData(&data);
    m_pelmoGrid->setUserDataForRowColumn(cellData, row, column);
}

void DopeSheetViewController::setAnnotStatusForColumnRow(bool status, int column, int row)
{
    m_pelmoGrid->setAnnotStatus(status, column, row);
}

void DopeSheetViewController::setLockForColumnRow(bool lock, int column, int row)
{
    m_pelmoGrid->setLock(lock, column, row);
}

bool DopeSheetViewController::isCellLocked(POINT cell) const
{
    // With no grid, no cell counts as locked.
    return m_pelmoGrid && m_pelmoGrid->isCellLocked(cell);
}

void DopeSheetViewController::redrawCellAtColumnRow(int column, int row)
{
    m_pelmoGrid->setNeedsDisplayCellAtRowColumn(row, column);
}

POINT DopeSheetViewController::currentCell()
{
    return m_pelmoGrid->currentCell();
}

RECT DopeSheetViewController::selection()
{
    return m_pelmoGrid->selection();
}

void DopeSheetViewController::setSelection(RECT selection)
{
    m_pelmoGrid->setSelection(selection);
    // The grid is repainted at once after the selection changes.
    m_pelmoGrid->update();
}

void DopeSheetViewController::setCellToolTip(const UT_String& text)
{
    m_pelmoGrid->setCellToolTip(Q(text));
}

void DopeSheetViewController::setShowToolTips(bool show)
{
    m_pelmoGrid->setShowToolTips(show);
}

void DopeSheetViewController::changeTimingAsBar()
{
    m_pelmoGrid->changeTimingAsBar();
}

void DopeSheetViewController::changeDisplayLevelName()
{
    m_pelmoGrid->changeDisplayLevelName();
}

void DopeSheetViewController::listResetContent()
{
    m_ZVMatrix->removeAllItems();
}

void DopeSheetViewController::listAddLevelVisible(const UT_String& name, bool visible)
{
    m_ZVMatrix->addItem(Q(name), visible);
}

void DopeSheetViewController::listResetLevelVisible(int index, bool visible)
{
    m_ZVMatrix->setValue(visible, index);
}

bool DopeSheetViewController::checkLevelName(const QString& name)
{
    // The engine's integer answer read as a boolean.
    return DS_DopeSheetViewImpl_checkLevelName(m_pImpl, name.toUtf8().constData()) != 0;
}

void DopeSheetViewController::pushRefreshTimer()
{
    DS_DopeSheetViewImpl_pushRefreshTimer(m_pImpl);
}

void DopeSheetViewController::popRefreshTimer()
{
    DS_DopeSheetViewImpl_popRefreshTimer(m_pImpl);
}

void DopeSheetViewController::dopeSheetListReorder(int from, int toColumn)
{
    DS_DopeSheetViewImpl_reorderElement(m_pImpl, from, toColumn);
}

void DopeSheetViewController_register()
{
    // Both names must match those the window list asks for, or the window cannot be made.
    ClassRegistry_add<DopeSheetViewController>("DopeSheetViewController");
    ClassRegistry_add<DopeSheetWindow>("DopeSheetWindow");
}
