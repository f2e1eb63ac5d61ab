/*
 * Runs the timeline window: it takes its views from the loaded window, wires buttons, zoom sliders
 * and menus, and puts a TimelineResponder in the responder chain so commands reach this
 * controller. When a document is born it creates the timeline and the outline's data source and
 * hands their implementations to the outline, rulers and tracks; when the document dies it takes
 * them back and destroys both. setDocument and the scene-planning mode changes bind the timeline
 * to the engine's animation set and settings, or unbind it. Notifications from the views keep
 * selection, vertical scroll, current frame and title in step. Commands go to TimelineCommands,
 * which calls back through the TimelineCommandHost methods; the one shared colour panel edits for
 * whichever controller owns it.
 */
#include "TimeLine/TimelineController.h"

#include "TimeLine/TimelineSplitRules.h"
#include "TimeLine/TimelineWindow.h"
#include "Shell/KivoWindowControllerOwner.h"

#include "Document/CCorvaneDocImp.h"
#include "DopeSheet/Dialogs/AddLevelController.h"
#include "DopeSheet/Dialogs/AnnotationController.h"
#include "DopeSheet/Dialogs/ExposureController.h"
#include "DopeSheet/Dialogs/RenameElementController.h"
#include "Shell/CCorvaneApp.h"
#include "Shell/CCorvaneDoc.h"
#include "Shell/ClassRegistry.h"
#include "Shell/Controls/PopupButton.h"
#include "Shell/IntegerDialogController.h"
#include "Shell/MenuFromDictionary.h"
#include "Shell/Preferences/SharedColorPanel.h"
#include "Shell/ZVApplication.h"

#include "Bundle/NSBundleRef.h"
#include "PropertyList/PlistXml.h"
#include "Responder/NSResponder.h"
#include "String/UT_String.h"

#include "Document/TL_LayerListCommandEntryPoints.h"
#include "Document/TL_LayerListEntryPoints.h"
#include "Timeline/TL_TimelineEntryPoints.h"

#include "ExtentedOutlineView.h"
#include "QtCommandRouting.h"
#include "QtResponderChain.h"
#include "TL_DataSource.h"
#include "TL_EyesView.h"
#include "TL_OutlineScroller.h"
#include "TL_TimelineNotifications.h"
#include "TL_TimelineRuler.h"
#include "TL_TracksScroller.h"
#include "TL_TracksView.h"

#include <QAbstractButton>
#include <QAction>
#include <QColorDialog>
#include <QMenu>
#include <QScrollBar>
#include <QSlider>

namespace {

const char kToolbarUpdate[] = "ToolbarUpdateNotification";
const char kOutlineDidAcceptDrop[] = "TL_OutlineDidAcceptedDrop";

// Looks the key up in the bundle's localized strings and converts the UTF-8 result to a QString.
QString TimelineText(const char* key)
{
    // A key the table lacks reads as empty, never as the key itself.
    return QString::fromStdString(NSBundle_lookUpLocalizedString(key).value_or(std::string()));
}

// Null when there is no application object as well as when it has no current document.
ShellDocument* CurrentDocument()
{
    CCorvaneApp* app = CCorvaneApp::theApp();
    return app ? app->currentDocument() : nullptr;
}

// A document that is not a CCorvaneDoc, or null, yields null rather than failing.
CCorvaneDocImp* EngineOf(ShellDocument* document)
{
    auto* doc = dynamic_cast<CCorvaneDoc*>(document);
    return doc ? doc->docImp() : nullptr;
}

// With no engine both arguments are null, so the timeline is detached instead of keeping a stale
// document.
void BindTimeline(TL_Timeline* timeline, ShellDocument* document)
{
    CCorvaneDocImp* engine = EngineOf(document);
    TL_Timeline_setDocument(timeline, engine ? engine->GetAnimationSet() : nullptr,
                            engine ? engine->GetSettingsMgr() : nullptr);
}

// A missing resource and a file that fails to parse both give an empty value; makeMenus then finds
// no entries and every menu it sets is null.
PlistValue TimelineMenusResource()
{
    const std::filesystem::path path = NSBundle_pathForResource("TimeLineMenus", "plist");
    if (path.empty())
        return {};
    try {
        return PlistXml_ReadFile(path);
    } catch (const PlistError&) {
        return {};
    }
}

// Example: 0.5 gives 127.5, stored as 127; 1.0 gives 255; a value below zero or above one is
// clamped to 0 or 255.
uint8_t ColorByte(double channel)
{
    // Truncated toward zero and kept to one byte.
    return static_cast<uint8_t>(std::clamp(static_cast<int>(channel * 255.0), 0, 255));
}

} // namespace

// The window's commands in the responder chain, standing for the controller.
class TimelineResponder : public NSResponder {
public:
    // Holds a plain pointer; the controller clears it with forget() before releasing this object.
    explicit TimelineResponder(TimelineController* controller) : m_controller(controller) {}

    // After this every query answers false, so a responder kept past the controller's release
    // never calls into it.
    void forget() { m_controller = nullptr; }
    bool respondsToAction(const std::string& action) const override
    {
        return m_controller && m_controller->respondsToAction(action);
    }
    bool performAction(const std::string& action, NSValidatedUserInterfaceItem* sender) override
    {
        return m_controller && m_controller->performAction(action, sender);
    }
    // Always true, so menu validation asks this responder and, through it, the controller.
    bool respondsToValidation() const override { return true; }
    bool validateUserInterfaceItem(NSValidatedUserInterfaceItem* item) override
    {
        return m_controller && m_controller->validateUserInterfaceItem(item);
    }
    std::string className() const override { return "TimelineController"; }

private:
    TimelineController* m_controller;
};

// m_commands gets this object as its TimelineCommandHost, so every command reaches the window
// through the overrides below.
TimelineController::TimelineController(QObject* parent)
    : KivoWindowController(parent), m_commands(*this), m_responder(new TimelineResponder(this))
{
}

TimelineController::~TimelineController()
{
    // m_observing's address is the token for all of this window's observations, so one call drops
    // them before any member is torn down.
    NSNotificationCenterRef::defaultCenter().removeObserver(&m_observing);
    // Only when this controller owns the panel; another window's editing is left alone.
    if (SharedColorPanel_owner() == this)
        releaseColorPanel();
    if (isWindowLoaded())
        QtResponderChain_setWindowController(window(), nullptr);
    // A document the program never closed: its timeline goes with us.
    if (m_timelineImpl) {
        TL_Timeline_setDocument(m_timelineImpl, nullptr, nullptr);
        TL_Timeline_destroy(m_timelineImpl);
        m_timelineImpl = nullptr;
    }
    // forget() comes before release so the responder, should anything still hold it, no longer
    // reaches this destroyed controller.
    static_cast<TimelineResponder*>(m_responder)->forget();
    m_responder->release();
}

TimelineWindow* TimelineController::timelineWindow() const
{
    // window() is not const, hence the cast; the result is null while the window is not loaded or
    // is not a TimelineWindow.
    return isWindowLoaded() ? qobject_cast<TimelineWindow*>(const_cast<TimelineController*>(this)->window())
                            : nullptr;
}

// Window set-up

void TimelineController::windowDidLoad()
{
    // The title comes from the scene and frame, not from the window list.
    auto* views = qobject_cast<TimelineWindow*>(window());
    // Installed before the type check, so the chain knows this controller even when the views
    // cannot be taken.
    QtResponderChain_setWindowController(window(), m_responder);
    if (!views)
        return;
    // The program's menu bar, whose key equivalents reach the timeline's own
    // commands while it is the active window.
    if (KivoWindowControllerOwner* owner = kivoOwner())
        owner->installMenuBar(views);
    m_layersOutline = views->layersOutline();
    m_outlineScroller = views->outlineScroller();
    m_splitView = views->splitView();
    m_lastSplitterView = views->lastSplitterView();
    m_eyesView = views->eyesView();
    m_rulerView = views->rulerView();
    m_tracksView = views->tracksView();
    m_tracksScrollView = views->tracksScrollView();
    m_extraRulerView = views->extraRulerView();
    m_extraTracksView = views->extraTracksView();
    m_extraTracksScrollView = views->extraTracksScrollView();
    m_sceneListButton = views->sceneListButton();
    m_soloModeButton = views->soloModeButton();
    m_deleteElementButton = views->deleteElementButton();
    // The eyes view is told on each enter and leave; the check covers a callback arriving before
    // the views are taken.
    views->mouseInside = [this](bool inside) {
        if (m_eyesView)
            m_eyesView->OnIdle(inside);
    };
    // The scene pop-up needs a menu of its own; windowDidUpdateNotification fills it and returns
    // early without one.
    if (!m_sceneListButton->popupMenu())
        m_sceneListButton->setPopupMenu(new QMenu(m_sceneListButton));
    m_sceneListButton->setText(TimelineText("TL_SceneButton"));
    m_soloModeButton->setText(TimelineText("TL_SoloButton"));
    m_deleteElementButton->setText(TimelineText("TL_DeleteButton"));
    // Both buttons send their action through the responder, so they pass the same validation and
    // guards as menu items.
    QtButton_setSelector(m_soloModeButton, "onSolo:", m_responder);
    QtButton_setSelector(m_deleteElementButton, "onDopeSheetDeleteElement:", m_responder);
    // Each zoom callback captures its own scroller, which onScaleChanged uses to pick the tracks
    // view to resize.
    for (TL_TracksScroller* scroller : {m_tracksScrollView, m_extraTracksScrollView})
        scroller->SetZoomAction([this, scroller](int value) { onScaleChanged(scroller, value); });
    makeMenus();
    // The delete key deletes the selected layers, under the command's guard.
    m_layersOutline->deletePressed = [this] { performAction("onDelete:", nullptr); };
    // The window starts with one tracks pane.
    toggleExtraTracks();
}

// Builds the outline's row and empty-selection menus and the tracks menu from the TimeLineMenus
// property list; a missing entry leaves that menu null.
void TimelineController::makeMenus()
{
    const PlistValue resource = TimelineMenusResource();
    QWidget* owner = window();
    auto menu = [&](const char* name) -> QMenu* {
        const PlistValue* found = resource.Find(name);
        if (!found)
            return nullptr;
        QMenu* made = Menu_withDictionary(found);
        // Reparented to the window, keeping the menu's window flags, so the menu lives as long as
        // the window.
        made->setParent(owner, made->windowFlags());
        return made;
    };
    m_layersOutline->setRowMenu(menu("outline"));
    m_layersOutline->setEmptySelectionMenu(menu("emptySelection"));
    // One menu object serves both tracks panes.
    QMenu* tracks = menu("tracks");
    m_tracksView->SetContextMenu(tracks);
    m_extraTracksView->SetContextMenu(tracks);
}

// Documents

void TimelineController::documentDidBorn(ShellDocument*)
{
    // Called for its side effect on the window; m_layersOutline is set only by windowDidLoad, so a
    // null outline below means there are no views to wire.
    window();
    // A timeline that already exists is kept, so a second birth notice creates no second timeline.
    if (!m_layersOutline || m_timelineImpl)
        return;
    // These slider values are set before any tracks view has an implementation, so onScaleChanged
    // cannot apply them yet; the calls at the end do.
    for (TL_TracksScroller* scroller : {m_tracksScrollView, m_extraTracksScrollView})
        scroller->ZoomSlider()->setValue(kInitialZoom);
    m_timelineImpl = TL_Timeline_create(this);
    m_dataSource = std::make_unique<TL_DataSource>();
    m_layersOutline->setImplementation(TL_Timeline_outlineViewImpl(m_timelineImpl));
    m_dataSource->setPelmoLayerList(TL_Timeline_layerList(m_timelineImpl));
    m_layersOutline->setDataSource(m_dataSource.get());
    m_tracksView->SetImplementation(TL_Timeline_tracksViewImpl(m_timelineImpl));
    // Each ruler shares the implementation of the tracks view beneath it.
    m_rulerView->SetImplementation(TL_Timeline_tracksViewImpl(m_timelineImpl));
    m_extraTracksView->SetImplementation(TL_Timeline_extraTracksViewImpl(m_timelineImpl));
    m_extraRulerView->SetImplementation(TL_Timeline_extraTracksViewImpl(m_timelineImpl));
    m_tracksView->SetDataSource(m_dataSource.get());
    m_extraTracksView->SetDataSource(m_dataSource.get());
    // The zoom the sliders start at.
    onScaleChanged(m_tracksScrollView, kInitialZoom);
    onScaleChanged(m_extraTracksScrollView, kInitialZoom);
}

// Undoes documentDidBorn: the extra pane is hidden, the views lose their data source and
// implementations, and only then is the timeline destroyed and the data source freed.
void TimelineController::documentDidDie(ShellDocument*)
{
    if (!m_layersOutline)
        return;
    // Hiding first stores the extra pane's offset and gives its width back while its views are
    // still wired.
    if (isExtraTracksShown())
        toggleExtraTracks();
    m_tracksView->SetDataSource(nullptr);
    m_extraTracksView->SetDataSource(nullptr);
    m_layersOutline->setImplementation(nullptr);
    m_rulerView->SetImplementation(nullptr);
    m_extraRulerView->SetImplementation(nullptr);
    m_tracksView->SetImplementation(nullptr);
    m_extraTracksView->SetImplementation(nullptr);
    m_layersOutline->setDataSource(nullptr);
    if (m_timelineImpl) {
        TL_Timeline_setDocument(m_timelineImpl, nullptr, nullptr);
        TL_Timeline_destroy(m_timelineImpl);
        m_timelineImpl = nullptr;
    }
    m_dataSource.reset();
}

void TimelineController::setDocument(ShellDocument* document)
{
    // The base class is set first; the rest only changes this window's own binding and
    // observations.
    KivoWindowController::setDocument(document);
    window();
    if (!m_layersOutline)
        return;
    NSNotificationCenterRef& center = NSNotificationCenterRef::defaultCenter();
    // Clearing first means a repeated setDocument never registers the view observers twice.
    if (m_observing) {
        // Only the window's own observations: the base class observes the
        // documents and the modes on behalf of `this`.
        center.removeObserver(&m_observing);
        m_observing = false;
    }
    // With no document, or no timeline yet, the colour panel is let go whoever owns it and any
    // binding is cleared.
    if (!document || !m_timelineImpl) {
        releaseColorPanel();
        TL_Timeline_setDocument(m_timelineImpl, nullptr, nullptr);
        return;
    }
    BindTimeline(m_timelineImpl, document);
    // Binding may change the timeline's layer list, so the data source is given the current one.
    m_dataSource->setPelmoLayerList(TL_Timeline_layerList(m_timelineImpl));
    observeViews();
    update();
    // A null sender counts as the extra pane in currentFrameDidChanged, which takes the frames,
    // reloads both rulers and sets the title.
    currentFrameDidChanged(nullptr);
}

// Every observer is registered under &m_observing, which is what setDocument and the destructor
// remove, and m_observing becomes true to mark them registered.
void TimelineController::observeViews()
{
    NSNotificationCenterRef& center = NSNotificationCenterRef::defaultCenter();
    auto observe = [&](const char* name, const void* sender, void (TimelineController::*handler)(const void*)) {
        center.addObserver(
            &m_observing, [this, handler](const NSNotification& note) { (this->*handler)(note.sender); }, name,
            sender);
    };
    // Selection and scroll notices are taken from the outline and from both tracks views; each
    // handler gets the posting view as sender to know which ones to update.
    for (const void* view : {static_cast<const void*>(m_layersOutline), static_cast<const void*>(m_tracksView),
                             static_cast<const void*>(m_extraTracksView)}) {
        observe(kTL_TrackSelectionDidChanged, view, &TimelineController::trackSelectionDidChanged);
        observe(kTL_TracksDidScrolled, view, &TimelineController::tracksDidScrolled);
    }
    center.addObserver(
        &m_observing,
        [this](const NSNotification&) {
            if (m_tracksView)
                m_tracksView->ReloadData();
            if (m_extraTracksView)
                m_extraTracksView->ReloadData();
        },
        kOutlineDidAcceptDrop, m_layersOutline);
    // A double click on the eyes toggles the visibility of all layers and reloads every view.
    center.addObserver(
        &m_observing, [this](const NSNotification&) { TL_LayerList_toggleAllVisible(TL_Timeline_layerList(m_timelineImpl)); update(); },
        kTL_EyesDoubleClicked, m_eyesView);
    observe(kTL_CurrentFrameDidChanged, m_rulerView, &TimelineController::currentFrameDidChanged);
    observe(kTL_CurrentFrameDidChanged, m_extraRulerView, &TimelineController::currentFrameDidChanged);
    // Each toolbar update from the application rebuilds the scene menu and revalidates the
    // buttons.
    center.addObserver(
        &m_observing, [this](const NSNotification&) { windowDidUpdateNotification(); }, kToolbarUpdate, ZVApplication::shared());
    m_observing = true;
}

// Switching to any other mode detaches the timeline from its document before the switch.
void TimelineController::modeWillSet(const std::string& modeName)
{
    if (m_timelineImpl && modeName != kScenePlanningMode)
        TL_Timeline_setDocument(m_timelineImpl, nullptr, nullptr);
}

// Entering scene planning binds to the application's current document, not necessarily the one
// this controller was given.
void TimelineController::modeDidSet(const std::string& modeName)
{
    if (m_timelineImpl && modeName == kScenePlanningMode)
        BindTimeline(m_timelineImpl, CurrentDocument());
}

// The engine's requests

void TimelineController::reloadViews()
{
    if (m_layersOutline)
        m_layersOutline->reloadData();
    if (m_extraTracksView)
        m_extraTracksView->ReloadData();
    if (m_tracksView)
        m_tracksView->ReloadData();
    if (m_rulerView)
        m_rulerView->ReloadData();
    if (m_extraRulerView)
        m_extraRulerView->ReloadData();
}

// The layer list is handed again before the reload, since the timeline may have replaced it.
void TimelineController::update()
{
    if (m_dataSource)
        m_dataSource->setPelmoLayerList(TL_Timeline_layerList(m_timelineImpl));
    reloadViews();
}

// m_tracksView stands for all four views here, since windowDidLoad sets them together.
void TimelineController::updateTrackViews()
{
    if (!m_tracksView)
        return;
    m_extraTracksView->UpdateCurrentFrame();
    m_tracksView->UpdateCurrentFrame();
    m_rulerView->UpdateCurrentFrame();
    m_extraRulerView->UpdateCurrentFrame();
    updateWindowTitle(TL_LayerList_currentScene(TL_Timeline_layerList(m_timelineImpl)));
}

// newName is written from the dialog whether it was confirmed or cancelled; only the return value
// says which.
bool TimelineController::askForNewLevelName(UT_String& newName, const UT_String& title, const UT_String& oldName)
{
    auto dialog = RenameElementController::newWithName(oldName.c_str(), title.c_str(), window());
    const bool ok = dialog->runModal() == DialogController::kOK;
    newName = UT_String(dialog->newName().c_str());
    return ok;
}

// value is both the starting number and the result; a null value starts at 0 and receives nothing,
// and the result is written even on cancel.
bool TimelineController::askForInteger(int* value, const UT_String& title, const UT_String& caption, int minValue,
                                       int maxValue)
{
    auto dialog = IntegerDialogController::newWithTitle(title.c_str(), caption.c_str(), value ? *value : 0, minValue,
                                                        maxValue, window());
    const bool ok = dialog->runModal() == DialogController::kOK;
    if (value)
        *value = dialog->integer();
    return ok;
}

bool TimelineController::askForExposure(int* newExposure, int oldExposure)
{
    // Zeroed first, so a cancelled dialog leaves 0 and false.
    if (newExposure)
        *newExposure = 0;
    // Without a loaded window the dialog has no parent.
    auto dialog = ExposureController::newWithExposure(oldExposure, isWindowLoaded() ? window() : nullptr);
    if (dialog->runModal() != DialogController::kOK)
        return false;
    if (newExposure)
        *newExposure = dialog->exposure();
    return true;
}

// Example: with the format "Scene %@, frame %i", scene "A" and current frame 0, the title becomes
// "Scene A, frame 1"; the frame is shown from one.
void TimelineController::updateWindowTitle(int scenePosition)
{
    if (!isWindowLoaded())
        return;
    UT_String name;
    TL_LayerList_getSceneName(TL_Timeline_layerList(m_timelineImpl), scenePosition, &name);
    QString title = TimelineText("TL_WINDOWTITLE");
    const QString scene = QString::fromUtf8(name.c_str());
    const QString frame = QString::number(TL_Timeline_currentFrame(m_timelineImpl) + 1);
    // The format's two arguments: the scene's name, then the frame.
    const int first = title.indexOf(QLatin1String("%@"));
    // Without a %@ the scene name is appended; without a %i a space and the frame number are
    // appended.
    if (first >= 0)
        title.replace(first, 2, scene);
    else
        title += scene;
    const int second = title.indexOf(QLatin1String("%i"));
    if (second >= 0)
        title.replace(second, 2, frame);
    else
        title += QLatin1Char(' ') + frame;
    window()->setWindowTitle(title);
}

void TimelineController::setupPlayBackRange()
{
    TL_Timeline_setupPlaybackRange(m_timelineImpl);
}

bool TimelineController::checkLevelName(const QString& name)
{
    return TL_Timeline_checkLevelName(m_timelineImpl, name.toUtf8().constData()) != 0;
}

// Notifications

void TimelineController::trackSelectionDidChanged(const void* sender)
{
    if (!m_timelineImpl)
        return;
    if (m_tracksView && sender != m_tracksView)
        m_tracksView->ReloadData();
    if (m_extraTracksView && sender != m_extraTracksView)
        m_extraTracksView->ReloadData();
    if (sender != m_layersOutline)
        synchronizeOutline();
    TL_LayerList_selectionDidChange(TL_Timeline_layerList(m_timelineImpl));
    // The colour panel follows the selection while it edits for us.
    QColorDialog* panel = SharedColorPanel_dialog();
    // The command is run again with no sender so the open panel shows the newly selected layer's
    // colour; the property stored by openColorPanel tells bar from background.
    if (SharedColorPanel_owner() == this && panel->isVisible()) {
        const bool background = panel->property("timelineBackground").toBool();
        performAction(background ? "onChangeBackgroundColor:" : "onChangeBarColor:", nullptr);
    }
}

// Outline offsets come from its scroll bar, tracks offsets from their scrollers; any other view
// reads as 0.
int TimelineController::verticalOffsetOf(QWidget* view) const
{
    if (view == m_layersOutline)
        return m_layersOutline->verticalScrollBar()->value();
    if (view == m_tracksView)
        return m_tracksScrollView->Offset().y();
    if (view == m_extraTracksView)
        return m_extraTracksScrollView->Offset().y();
    return 0;
}

// Only the vertical position changes; a tracks pane keeps its horizontal offset. Any other view is
// ignored.
void TimelineController::scrollVerticallyTo(QWidget* view, int offset)
{
    if (view == m_layersOutline) {
        if (m_outlineScroller)
            m_outlineScroller->ScrollToVerticalOffset(offset);
        else
            m_layersOutline->verticalScrollBar()->setValue(offset);
    } else if (view == m_tracksView) {
        m_tracksScrollView->ScrollToOffset(QPoint(m_tracksScrollView->Offset().x(), offset));
    } else if (view == m_extraTracksView) {
        m_extraTracksScrollView->ScrollToOffset(QPoint(m_extraTracksScrollView->Offset().x(), offset));
    }
}

void TimelineController::synchronizeVertically(QWidget* view, QWidget* withView)
{
    const int offset = verticalOffsetOf(withView);
    // Only when they differ: the scroll posts in turn, and the chain ends.
    if (verticalOffsetOf(view) != offset)
        scrollVerticallyTo(view, offset);
}

// The sender's two partners are scrolled to its offset, and the ruler of the affected pane is
// reloaded.
void TimelineController::tracksDidScrolled(const void* sender)
{
    if (!m_tracksView)
        return;
    if (sender == m_tracksView) {
        synchronizeVertically(m_extraTracksView, m_tracksView);
        synchronizeVertically(m_layersOutline, m_tracksView);
        m_rulerView->ReloadData();
    } else if (sender == m_extraTracksView) {
        synchronizeVertically(m_tracksView, m_extraTracksView);
        synchronizeVertically(m_layersOutline, m_extraTracksView);
        m_extraRulerView->ReloadData();
    } else if (sender == m_layersOutline) {
        synchronizeVertically(m_tracksView, m_layersOutline);
        synchronizeVertically(m_extraTracksView, m_layersOutline);
        m_extraRulerView->ReloadData();
    }
}

void TimelineController::currentFrameDidChanged(const void* sender)
{
    if (!m_timelineImpl || !m_tracksView)
        return;
    // Frames are taken from the main pane only when its ruler posted; the extra ruler, and a null
    // sender, select the extra pane.
    const uint8_t extra = sender != m_rulerView;
    TL_Timeline_takeCurrentFrame(m_timelineImpl, extra);
    TL_Timeline_takeStartFrame(m_timelineImpl, extra);
    TL_Timeline_takeEndFrame(m_timelineImpl, extra);
    m_extraTracksView->ReloadData();
    m_tracksView->ReloadData();
    // The ruler that posted already shows the new frame; with a null sender both reload.
    if (sender != m_rulerView)
        m_rulerView->ReloadData();
    if (sender != m_extraRulerView)
        m_extraRulerView->ReloadData();
    updateWindowTitle(TL_LayerList_currentScene(TL_Timeline_layerList(m_timelineImpl)));
}

// The menu is emptied and refilled on every toolbar update, one checkable item per scene with the
// current one checked; each item captures its scene index.
void TimelineController::windowDidUpdateNotification()
{
    if (!m_sceneListButton || !m_sceneListButton->popupMenu())
        return;
    QMenu* menu = m_sceneListButton->popupMenu();
    menu->clear();
    TL_PelmoLayerList* list = TL_Timeline_layerList(m_timelineImpl);
    const int count = TL_LayerList_countScenes(list);
    const int current = TL_LayerList_currentScene(list);
    for (int scene = 0; scene < count; ++scene) {
        UT_String name;
        TL_LayerList_getSceneName(list, scene, &name);
        QAction* item = menu->addAction(QString::fromUtf8(name.c_str()));
        QObject::connect(item, &QAction::triggered, this, [this, scene] { onSelectScene(scene); });
        item->setCheckable(true);
        item->setChecked(scene == current);
    }
    QtButton_validate(m_soloModeButton);
    QtButton_validate(m_deleteElementButton);
}

// The title is set from the chosen scene directly, without waiting for another notification.
void TimelineController::onSelectScene(int scene)
{
    TL_LayerList_setCurrentScene(TL_Timeline_layerList(m_timelineImpl), scene);
    updateWindowTitle(scene);
}

// Panes and zoom

bool TimelineController::isExtraTracksShown() const
{
    return m_lastSplitterView && m_splitView && m_lastSplitterView->parent() == m_splitView;
}

void TimelineController::toggleExtraTracks()
{
    if (!m_splitView || !m_lastSplitterView)
        return;
    // TimelineSplitRules turns the current widths and the handle width into the new widths for two
    // or three panes.
    const double divider = m_splitView->handleWidth();
    QList<int> sizes = m_splitView->sizes();
    if (isExtraTracksShown()) {
        // Saved so that showing the pane again can restore the vertical position.
        m_extraVerticalOffset = m_extraTracksScrollView->Offset().y();
        const TimelineSplitRules::Widths widths =
            TimelineSplitRules::hideExtra(sizes.value(0), sizes.value(1), sizes.value(2), divider);
        m_lastSplitterView->hide();
        // Detaching the widget is what makes isExtraTracksShown report false.
        m_lastSplitterView->setParent(nullptr);
        m_splitView->setSizes({static_cast<int>(widths.first), static_cast<int>(widths.last)});
        return;
    }
    const TimelineSplitRules::Widths widths = TimelineSplitRules::showExtra(sizes.value(0), sizes.value(1), divider);
    // Put back just before the last pane, so the layout becomes first, extra, last.
    m_splitView->insertWidget(m_splitView->count() - 1, m_lastSplitterView);
    m_lastSplitterView->show();
    m_splitView->setSizes(
        {static_cast<int>(widths.first), static_cast<int>(widths.extra), static_cast<int>(widths.last)});
    // Both panes at the vertical place the extra pane had.
    m_tracksScrollView->ScrollToOffset(QPoint(m_tracksScrollView->Offset().x(), m_extraVerticalOffset));
    m_tracksView->ReloadData();
}

// Converts the slider value to a column width and frames per column; before the tracks view has an
// implementation nothing is applied.
void TimelineController::onScaleChanged(TL_TracksScroller* scroller, int value)
{
    const TL_Zoom zoom = TL_ZoomForSliderValue(value);
    TL_TracksView* tracks = scroller == m_tracksScrollView ? m_tracksView : m_extraTracksView;
    if (!tracks || !tracks->Implementation())
        return;
    TL_TracksViewImpl_setFrameWidth(tracks->Implementation(), zoom.columnWidth);
    TL_TracksViewImpl_setFramesPerColumn(tracks->Implementation(), zoom.framesPerColumn);
    update();
}

// Commands

bool TimelineController::respondsToAction(const std::string& action) const
{
    // Actions the controller answers itself besides those TimelineCommands knows.
    static const std::vector<std::string> own = {"onShowHideExtraTracks:", "changeColorUI:", "changeColorBackUI:"};
    return m_commands.respondsToAction(action) || std::find(own.begin(), own.end(), action) != own.end();
}

bool TimelineController::performAction(const std::string& action, NSValidatedUserInterfaceItem* sender)
{
    // Handled here; every other action goes to TimelineCommands, which returns false for unknown
    // ones.
    if (action == "onShowHideExtraTracks:") {
        toggleExtraTracks();
        return true;
    }
    return m_commands.performAction(action, sender);
}

bool TimelineController::validateUserInterfaceItem(NSValidatedUserInterfaceItem* item)
{
    // The pane toggle is enabled only outside modal mode; every other item is validated by
    // TimelineCommands.
    if (item && item->action() == "onShowHideExtraTracks:")
        return !inModalMode();
    return m_commands.validateUserInterfaceItem(item);
}

bool TimelineController::inModalMode()
{
    ZVApplication* app = ZVApplication::shared();
    return app && app->inModalMode();
}

void TimelineController::deselectOutline()
{
    if (m_layersOutline && m_layersOutline->selectionModel())
        m_layersOutline->selectionModel()->clearSelection();
}

void TimelineController::synchronizeOutline()
{
    if (m_dataSource && m_layersOutline)
        m_dataSource->synchronize(m_layersOutline);
}

// Checks the first row of the selected range; its index's internal id is read as the layer whose
// children are counted, and first keeps -1 if the range is not set.
bool TimelineController::selectedRowExpandable()
{
    if (!m_dataSource)
        return false;
    int first = -1;
    int last = -1;
    TL_LayerList_getSelectedRowRange(TL_Timeline_layerList(m_timelineImpl), &first, &last);
    const QModelIndex item = m_dataSource->indexForRow(first, 0);
    return item.isValid() && m_dataSource->countChildrenForLayer(static_cast<int>(item.internalId())) > 0;
}

bool TimelineController::selectedRowExpanded()
{
    if (!m_dataSource || !m_layersOutline)
        return false;
    int first = -1;
    int last = -1;
    TL_LayerList_getSelectedRowRange(TL_Timeline_layerList(m_timelineImpl), &first, &last);
    const QModelIndex item = m_dataSource->indexForRow(first, 0);
    return item.isValid() && m_layersOutline->isExpanded(item);
}

void TimelineController::collapseExpandSelectedRow()
{
    // Acts only on a single selected row that has children.
    if (!selectedRowExpandable() || !TL_LayerList_isSingleRowSelected(TL_Timeline_layerList(m_timelineImpl)))
        return;
    int row = -1;
    int last = -1;
    TL_LayerList_getSelectedRowRange(TL_Timeline_layerList(m_timelineImpl), &row, &last);
    const QModelIndex item = m_dataSource->indexForRow(row, 0);
    if (m_layersOutline->isExpanded(item)) {
        // The data source is told before the view so both agree on the row's state.
        m_dataSource->collapseItemAtRow(row);
        m_layersOutline->setExpanded(item, false);
    } else {
        m_dataSource->expandItemAtRow(row);
        // Expansion is allowed in the data source only for the span of this one setExpanded call.
        m_dataSource->setCanExpand(true);
        m_layersOutline->setExpanded(item, true);
        m_dataSource->setCanExpand(false);
    }
    // Posted as if from the outline, so both tracks views reload for the changed rows; the outline
    // is then synchronized directly.
    NSNotificationCenterRef::defaultCenter().postNotificationName(kTL_TrackSelectionDidChanged, m_layersOutline);
    m_dataSource->synchronize(m_layersOutline);
}

std::optional<TimelineAddElementsAnswer> TimelineController::runAddElementsDialog(const std::string& proposedName)
{
    // The dialog checks each name it is offered through checkLevelName on this timeline.
    auto dialog = AddLevelController::newWithLevelName(
        proposedName, [this](const std::string& name) { return checkLevelName(QString::fromStdString(name)); },
        window());
    if (dialog->runModal() != DialogController::kOK)
        return std::nullopt;
    // The answer's count, prefix, kind and frames come from the dialog's count to add, prefix,
    // level type and duration.
    return TimelineAddElementsAnswer{dialog->numberToAdd(), dialog->prefix(), dialog->levelType(),
                                     dialog->duration()};
}

std::optional<std::string> TimelineController::runAnnotationDialog(const std::string& note)
{
    auto dialog = AnnotationController::newWithAnnotation(note, window());
    if (dialog->runModal() != DialogController::kOK)
        return std::nullopt;
    return dialog->annotation();
}

// Channels are 0 to 255, scaled to 0 to 1 for the panel.
void TimelineController::openColorPanel(bool background, uint8_t red, uint8_t green, uint8_t blue)
{
    QColorDialog* panel = SharedColorPanel_dialog();
    // Cut from the previous owner before the colour is set: setting it
    // reports a change, which must not go back as an edit.
    QObject::disconnect(panel, &QColorDialog::currentColorChanged, nullptr, nullptr);
    SharedColorPanel_setOwner(nullptr);
    panel->setOption(QColorDialog::ShowAlphaChannel, false);
    panel->setCurrentColor(QColor::fromRgbF(red / 255.0f, green / 255.0f, blue / 255.0f, 1.0f));
    SharedColorPanel_setOwner(this);
    // Remembered on the panel so trackSelectionDidChanged knows which colour command to run again.
    panel->setProperty("timelineBackground", background);
    // Each colour change is routed to the bar or background edit chosen when the panel was opened.
    connect(panel, &QColorDialog::currentColorChanged, this, [this, background](const QColor& color) {
        if (background)
            changeColorBackUI(color);
        else
            changeColorUI(color);
    });
    panel->show();
    panel->raise();
}

// The panel's colour is converted to RGB and each channel is turned into one byte by ColorByte
// before TimelineCommands applies it as a bar colour.
void TimelineController::changeColorUI(const QColor& color)
{
    const QColor rgb = color.toRgb();
    m_commands.changeColor(false, ColorByte(rgb.redF()), ColorByte(rgb.greenF()), ColorByte(rgb.blueF()));
}

// As changeColorUI, but applied as the row's background colour.
void TimelineController::changeColorBackUI(const QColor& color)
{
    const QColor rgb = color.toRgb();
    m_commands.changeColor(true, ColorByte(rgb.redF()), ColorByte(rgb.greenF()), ColorByte(rgb.blueF()));
}

void TimelineController::releaseColorPanel()
{
    // Whoever it served: the panel goes with the document.
    QColorDialog* panel = SharedColorPanel_dialog();
    // Every connection to the panel's colour signal is cut, not only this controller's.
    QObject::disconnect(panel, &QColorDialog::currentColorChanged, nullptr, nullptr);
    panel->hide();
    SharedColorPanel_setOwner(nullptr);
}

// Undo is the application's; the sender is passed on so it can act and be validated there.
void TimelineController::undo(NSValidatedUserInterfaceItem* sender)
{
    if (CCorvaneApp* app = CCorvaneApp::theApp())
        app->performAction("undo:", sender);
}

bool TimelineController::validateUndo(NSValidatedUserInterfaceItem* item)
{
    CCorvaneApp* app = CCorvaneApp::theApp();
    return app && app->validateUserInterfaceItem(item);
}

// Both classes are registered under their own names.
void TimelineController_register()
{
    ClassRegistry_add<TimelineController>("TimelineController");
    ClassRegistry_add<TimelineWindow>("TimelineWindow");
}
