#pragma once

#include "DopeSheet/CheckNameExistProtocol.h"
#include "Shell/KivoWindowController.h"
#include "TimeLine/TimelineCommands.h"

#ifndef Q_MOC_RUN
#include "Window/TimelineControllerRef.h"
#endif

#include <QRect>

#include <memory>

class ExtentedOutlineView;
class NSResponder;
class NSValidatedUserInterfaceItem;
class PopupButton;
class QAbstractButton;
class QColor;
class QMenu;
class QSlider;
class TL_DataSource;
class TL_EyesView;
class TL_OutlineScroller;
class TL_Timeline;
class TL_TimelineRuler;
class TL_TracksScroller;
class TL_TracksView;
class TimelineSplitView;
class TimelineWindow;
struct NSNotification;

// The timeline window: the layer outline, one or two panes of ruler over
// tracks, the scene pop-up and the solo and delete buttons. While a
// document lives it owns the document's timeline and the outline's data
// source; it binds the timeline to the document while the window is
// adopted in scene planning, keeps the views in step, answers the engine's
// requests and carries the window's commands.
class TimelineController : public KivoWindowController,
                           public TimelineControllerInterface,
                           public CheckNameExistProtocol,
                           public TimelineCommandHost {
    Q_OBJECT
public:
    static constexpr const char* kScenePlanningMode = "ScenePlanningMode";
    static constexpr int kInitialZoom = 50;

    Q_INVOKABLE explicit TimelineController(QObject* parent = nullptr);
    ~TimelineController() override;

    void setDocument(ShellDocument* document) override;

    // The views (null until the window is made).
    TimelineWindow* timelineWindow() const;
    ExtentedOutlineView* layersOutline() const { return m_layersOutline; }
    TL_TracksView* tracksView() const { return m_tracksView; }
    TL_TracksView* extraTracksView() const { return m_extraTracksView; }
    TL_TimelineRuler* rulerView() const { return m_rulerView; }
    TL_TimelineRuler* extraRulerView() const { return m_extraRulerView; }
    TimelineSplitView* splitView() const { return m_splitView; }
    QWidget* lastSplitterView() const { return m_lastSplitterView; }
    PopupButton* sceneListButton() const { return m_sceneListButton; }
    TL_DataSource* dataSource() const { return m_dataSource.get(); }
    TL_Timeline* timelineImpl() const { return m_timelineImpl; }
    NSResponder* responder() const { return m_responder; }
    TimelineCommands& commands() { return m_commands; }
    bool isExtraTracksShown() const;

    // Commands in the responder chain.
    bool respondsToAction(const std::string& action) const;
    bool performAction(const std::string& action, NSValidatedUserInterfaceItem* sender);
    bool validateUserInterfaceItem(NSValidatedUserInterfaceItem* item);

    // The window's own operations.
    void toggleExtraTracks();
    void onScaleChanged(TL_TracksScroller* scroller, int value);
    void onSelectScene(int scene);
    void windowDidUpdateNotification();
    void trackSelectionDidChanged(const void* sender);
    void tracksDidScrolled(const void* sender);
    void currentFrameDidChanged(const void* sender);
    void changeColorUI(const QColor& color);
    void changeColorBackUI(const QColor& color);

    // The engine's requests.
    bool askForNewLevelName(UT_String& newName, const UT_String& title, const UT_String& oldName) override;
    bool askForInteger(int* value, const UT_String& title, const UT_String& caption, int minValue,
                       int maxValue) override;
    void update() override;
    void updateTrackViews() override;
    bool askForExposure(int* newExposure, int oldExposure) override;
    void updateWindowTitle(int scenePosition) override;
    void setupPlayBackRange() override;
    bool checkLevelName(const QString& name) override;

    // What the commands ask of the window.
    TL_Timeline* timeline() override { return m_timelineImpl; }
    TimelineControllerRef controllerRef() override { return this; }
    bool inModalMode() override;
    void refresh() override { update(); }
    void deselectOutline() override;
    void synchronizeOutline() override;
    bool selectedRowExpandable() override;
    bool selectedRowExpanded() override;
    void collapseExpandSelectedRow() override;
    std::optional<TimelineAddElementsAnswer> runAddElementsDialog(const std::string& proposedName) override;
    std::optional<std::string> runAnnotationDialog(const std::string& note) override;
    void openColorPanel(bool background, uint8_t red, uint8_t green, uint8_t blue) override;
    void undo(NSValidatedUserInterfaceItem* sender) override;
    bool validateUndo(NSValidatedUserInterfaceItem* item) override;

protected:
    void windowDidLoad() override;
    void documentDidBorn(ShellDocument* document) override;
    void documentDidDie(ShellDocument* document) override;
    void modeWillSet(const std::string& modeName) override;
    void modeDidSet(const std::string& modeName) override;

private:
    void bindDocument(ShellDocument* document);
    void observeViews();
    void reloadViews();
    void synchronizeVertically(QWidget* view, QWidget* withView);
    int verticalOffsetOf(QWidget* view) const;
    void scrollVerticallyTo(QWidget* view, int offset);
    void releaseColorPanel();
    void makeMenus();

    ExtentedOutlineView* m_layersOutline = nullptr;
    TL_OutlineScroller* m_outlineScroller = nullptr;
    QWidget* m_lastSplitterView = nullptr;
    TimelineSplitView* m_splitView = nullptr;
    TL_EyesView* m_eyesView = nullptr;
    TL_TimelineRuler* m_rulerView = nullptr;
    TL_TracksView* m_tracksView = nullptr;
    TL_TracksScroller* m_tracksScrollView = nullptr;
    TL_TimelineRuler* m_extraRulerView = nullptr;
    TL_TracksView* m_extraTracksView = nullptr;
    TL_TracksScroller* m_extraTracksScrollView = nullptr;
    PopupButton* m_sceneListButton = nullptr;
    QAbstractButton* m_soloModeButton = nullptr;
    QAbstractButton* m_deleteElementButton = nullptr;

    TL_Timeline* m_timelineImpl = nullptr;
    std::unique_ptr<TL_DataSource> m_dataSource;
    TimelineCommands m_commands;
    NSResponder* m_responder = nullptr;
    bool m_observing = false;
    // The extra pane's vertical position while it is out of the split view.
    int m_extraVerticalOffset = 0;
};

// Registers the window and its controller under the names the window list
// gives them.
void TimelineController_register();
