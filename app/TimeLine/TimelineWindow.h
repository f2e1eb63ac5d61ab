#pragma once

#include <QMainWindow>
#include <QSplitter>

#include <functional>

class ExtentedOutlineView;
class PopupButton;
class QAbstractButton;
class TL_EyesView;
class TL_HeaderView;
class TL_OutlineScroller;
class TL_TimelineRuler;
class TL_TracksScroller;
class TL_TracksView;

// The timeline window's side-by-side panes. The split view keeps every pane
// at least 200 points wide where it can and lets the last pane take a
// change of the window's width first.
class TimelineSplitView : public QSplitter {
    Q_OBJECT
public:
    using QSplitter::QSplitter;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// The timeline window's views, laid out: the scene pop-up, the solo and
// delete buttons above; the outline with the eyes and header on the left;
// the extra tracks pane (ruler over tracks) and the main one on the right. A
// main window, so that it carries the program's menu bar and with it the
// key equivalents of the commands the timeline answers (undo, select all).
class TimelineWindow : public QMainWindow {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TimelineWindow(QWidget* parent = nullptr);
    ~TimelineWindow() override;

    ExtentedOutlineView* layersOutline() const { return m_layersOutline; }
    TL_OutlineScroller* outlineScroller() const { return m_outlineScroller; }
    TimelineSplitView* splitView() const { return m_splitView; }
    QWidget* lastSplitterView() const { return m_lastSplitterView; }
    TL_EyesView* eyesView() const { return m_eyesView; }
    TL_HeaderView* headerView() const { return m_headerView; }
    TL_TimelineRuler* rulerView() const { return m_rulerView; }
    TL_TracksView* tracksView() const { return m_tracksView; }
    TL_TracksScroller* tracksScrollView() const { return m_tracksScrollView; }
    TL_TimelineRuler* extraRulerView() const { return m_extraRulerView; }
    TL_TracksView* extraTracksView() const { return m_extraTracksView; }
    TL_TracksScroller* extraTracksScrollView() const { return m_extraTracksScrollView; }
    PopupButton* sceneListButton() const { return m_sceneListButton; }
    QAbstractButton* soloModeButton() const { return m_soloModeButton; }
    QAbstractButton* deleteElementButton() const { return m_deleteElementButton; }

    // Told when the pointer enters or leaves the window.
    std::function<void(bool inside)> mouseInside;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    ExtentedOutlineView* m_layersOutline;
    TL_OutlineScroller* m_outlineScroller = nullptr;
    TimelineSplitView* m_splitView;
    QWidget* m_lastSplitterView;
    TL_EyesView* m_eyesView;
    TL_HeaderView* m_headerView;
    TL_TimelineRuler* m_rulerView;
    TL_TracksView* m_tracksView;
    TL_TracksScroller* m_tracksScrollView;
    TL_TimelineRuler* m_extraRulerView;
    TL_TracksView* m_extraTracksView;
    TL_TracksScroller* m_extraTracksScrollView;
    PopupButton* m_sceneListButton;
    QAbstractButton* m_soloModeButton;
    QAbstractButton* m_deleteElementButton;
};
