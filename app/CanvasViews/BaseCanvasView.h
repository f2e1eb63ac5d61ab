#pragma once

#include "CanvasViews/CanvasScrollAxis.h"
#include "GraphicsContexts/NSFocusStack.h"
#include "PropertyList/PlistValue.h"
#include "QtOpenGLView.h"
#include "Types/WinRect.h"

#include <optional>
#include <string>

class CCmdUI;
struct CanvasViewState;
class NSEvent;
class NSResponder;
class NSValidatedUserInterfaceItem;
class QScrollBar;
class ShellDocument;
struct __CCanvasViewOpaqueType;

// The window-side view of every canvas the user works in: an OpenGL widget
// (compatibility profile) that hosts one engine view and reaches it only
// through its plain entry points. It hands drawing, frame changes, mouse
// presses (followed to their release in a nested event loop), keys, modifier
// changes and key-window changes to the engine, converting points (integer
// view coordinates, origin top left) and key states on the way; lets the
// engine choose the cursor while the mouse is over it in the main window;
// keeps two scroll bars beside it in its parent in step with the engine's
// scroll model; validates and re-sends actions along the responder chain;
// and saves and restores its zoom, rotation and centre.
//
// Subclasses make their engine view in reinitWithDocument (then call the
// base) and give it back in releaseContent.
class BaseCanvasView : public QtOpenGLView, public NSExplicitFocusFlags {
public:
    using EngineRef = __CCanvasViewOpaqueType*;

    explicit BaseCanvasView(QWidget* parent = nullptr);
    ~BaseCanvasView() override;

    // Document binding: the old content goes before the new comes.
    void setDocument(ShellDocument* document);
    virtual void reinitWithDocument(ShellDocument* document);
    virtual void releaseContent();

    // Hands the engine view this view, initialises it, tells it the frame
    // and turns the scrollers on. The view owns it until detachView.
    void attachView(EngineRef engine);
    EngineRef attachedView() const { return m_canvasView; }
    void detachView();
    void establishResponderChain();
    void cleanUpResponderChain();
    // The current document's responder right behind this view, and out.
    void preEstablishResponderChain();
    void preCleanUpResponderChain();

    // The focus flags the platform layer's drawing locks use.
    bool isExplicitlyLocked() const override { return m_isExplicitlyLocked; }
    void setExplicitlyLocked(bool flag) override { m_isExplicitlyLocked = flag; }
    bool isNeedFlushOnEndDraw() const override { return m_isNeedFlushOnEndDraw; }
    void setNeedFlushOnEndDraw(bool flag) { m_isNeedFlushOnEndDraw = flag; }

    // Draws the rectangle (view coordinates) through the engine now.
    void drawRect(RECT rect);
    // The engine draws through Cairo: scrolling moves the pixels on screen.
    bool wantBitmappedScrolling() const;

    // The view's responder (behind the view's place in the chain).
    NSResponder* responder() const;
    // Enabled exactly when the view itself answers the action; subclasses
    // answer theirs through the engine. True when it decided.
    virtual bool validateUserInterfaceItemBridge(CCmdUI* item, const std::string& action);
    virtual bool respondsToAction(const std::string& action) const;
    virtual bool performAction(const std::string& action, NSValidatedUserInterfaceItem* sender);
    // Sends the action (with a ValidatedItem of tag 0 as the sender) to the
    // target, or along the responder chain for none; false when no one
    // answers it or its validation refuses it.
    bool redirectAction(const std::string& action, NSResponder* target = nullptr);

    // The view's state; empty without an engine view.
    std::optional<PlistValue> state();
    // Applies a state made by state(); anything else, or no engine view,
    // changes nothing. The zoom is set before the centre.
    void adoptState(const PlistValue* state);

    // Scrollers.
    void enableScrollers(bool enable);
    bool usesScrollers() const { return m_usesScrollers; }
    void updateScrollersDisplay(bool display);
    void applyNewScrollerSettingsDisplay(bool display);
    void setHScrollRangeMin(float min, float max) { m_h.SetRange(min, max); }
    void setVScrollRangeMin(float min, float max) { m_v.SetRange(min, max); }
    void setHScrollPosition(float position, float page) { m_h.SetPosition(position, page); }
    void setVScrollPosition(float position, float page) { m_v.SetPosition(position, page); }
    const CanvasScrollAxis& horizontalAxis() const { return m_h; }
    const CanvasScrollAxis& verticalAxis() const { return m_v; }
    virtual void setHorizontalCenter(float centre, bool scrollImage);
    virtual void setVerticalCenter(float centre, bool scrollImage);
    float lineScrollAmount() const;
    float pageScrollAmount() const;
    // A scroller's part was hit (or its knob dragged to `value`, 0 to 1).
    void scrollAction(QScrollBar* scroller, CanvasScrollAxis::Part part, float value);
    QScrollBar* horizontalScroller() const { return m_hScroller; }
    QScrollBar* verticalScroller() const { return m_vScroller; }
    // The scroll bars' value range: a scroller at value v shows v × this.
    static constexpr int kScrollerSteps = 100000;
    // Lays out the scrollers and the view in the parent.
    void adjustScrollersSize();

protected:
    // The zoom part of the state. The base keeps the engine's zoom and sets
    // it back as it is; a view whose engine zooms in steps keeps its step.
    virtual void saveZoom(CanvasViewState& state);
    virtual void adoptZoom(const CanvasViewState& state);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void tabletEvent(QTabletEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeGL(int width, int height) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The engine's handlers of the platform's events.
    // A mouse or pen press: followed to its release unless the window only
    // comes forward.
    void pressEvent(NSEvent* down);
    void trackMouse(NSEvent* down);
    // The view's window became the key window, or stopped being it.
    void windowActivationChanged(bool active);
    void keyDown(NSEvent* event);
    void keyUp(NSEvent* event);
    void flagsChanged(NSEvent* event);
    void mouseEntered();
    void mouseExited();
    void resetCursorRects();
    POINT viewPoint(NSEvent* event) const;

private:
    void setUpScrollers();
    void removeScrollers();
    void setScroller(QScrollBar* scroller, const CanvasScrollAxis& axis, bool display);
    // Moves the centre along one axis; with scrollImage the pixels already
    // drawn move with it and only the uncovered strip is drawn again.
    void moveCenter(bool horizontal, float centre, bool scrollImage);
    void scrollImageAndDrawStrip(int dx, int dy, RECT strip);
    void watchParent(QWidget* parent);

    QScrollBar* m_hScroller = nullptr;
    QScrollBar* m_vScroller = nullptr;
    EngineRef m_canvasView = nullptr;
    CanvasScrollAxis m_h;
    CanvasScrollAxis m_v;
    bool m_usesScrollers = false;
    bool m_insideTrackingRect = false;
    bool m_isExplicitlyLocked = false;
    bool m_isNeedFlushOnEndDraw = false;
    bool m_tracking = false;
    int m_overrideIncrementDirection = 0;
    bool m_hasDocument = false;
    QWidget* m_watchedParent = nullptr;
    NSResponder* m_responder = nullptr;
    NSResponder* m_documentResponder = nullptr;
};
