#include "CanvasViews/BaseCanvasView.h"

#include "CanvasViews/CanvasKeyForwarding.h"
#include "CanvasViews/CanvasMouseTracking.h"
#include "CanvasViews/CanvasScrollStrip.h"
#include "CanvasViews/CanvasViewState.h"
#include "CanvasViews/ValidatedItem.h"

#include "Cursors/NSCursorRef.h"
#include "Events/NSEvent.h"
#include "Events/NSEventModifiers.h"
#include "GraphicsContexts/NSViewGraphics.h"
#include "Interface/BaseResponder.h"
#include "Interface/CCmdUI.h"
#include "Objects/NSObjectRef.h"
#include "QtEventSnapshot.h"
#include "QtViewFocus.h"
#include "QtResponderChain.h"
#include "QtViewHandles.h"
#include "Responder/NSApplicationRef.h"
#include "Shell/CCorvaneApp.h"
#include "Shell/ShellDocument.h"
#include "View/BaseCanvasViewCallbacks.h"
#include "View/CCanvasViewEntryPoints.h"
#include "Views/NSViewRef.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTabletEvent>
#include <QWheelEvent>

#include <cairo.h>
#include <cmath>

namespace {

// The view's member of the responder chain: answers what the view answers
// and validates through the view's bridge.
class BaseCanvasViewResponder final : public BaseResponder {
public:
    explicit BaseCanvasViewResponder(BaseCanvasView* view)
        : m_view(view)
    {
    }
    bool respondsToAction(const std::string& action) const override
    {
        return m_view && m_view->respondsToAction(action);
    }
    bool performAction(const std::string& action, NSValidatedUserInterfaceItem* sender) override
    {
        return m_view && m_view->performAction(action, sender);
    }
    std::string className() const override { return "BaseCanvasView"; }
    void forget() { m_view = nullptr; }

protected:
    bool validateUserInterfaceItemBridge(CCmdUI* cmdui, const std::string& action) override
    {
        return m_view && m_view->validateUserInterfaceItemBridge(cmdui, action);
    }

private:
    BaseCanvasView* m_view;
};

BaseCanvasView* BaseCanvasViewOf(NSViewRef view)
{
    return dynamic_cast<BaseCanvasView*>(QtViewWidget(view));
}

void BaseCanvasViewHost_updateScrollersDisplay(NSViewRef view, bool display)
{
    if (BaseCanvasView* canvas = BaseCanvasViewOf(view))
        canvas->updateScrollersDisplay(display);
}

void BaseCanvasViewHost_preEstablishResponderChain(NSViewRef view)
{
    if (BaseCanvasView* canvas = BaseCanvasViewOf(view))
        canvas->preEstablishResponderChain();
}

void BaseCanvasViewHost_preCleanUpResponderChain(NSViewRef view)
{
    if (BaseCanvasView* canvas = BaseCanvasViewOf(view))
        canvas->preCleanUpResponderChain();
}

// The engine views call back into whichever window-side view hosts them.
void BaseCanvasViewHost_install()
{
    static const bool installed = [] {
        BaseCanvasViewCallbacks callbacks;
        callbacks.updateScrollersDisplay = &BaseCanvasViewHost_updateScrollersDisplay;
        callbacks.preEstablishResponderChain = &BaseCanvasViewHost_preEstablishResponderChain;
        callbacks.preCleanUpResponderChain = &BaseCanvasViewHost_preCleanUpResponderChain;
        BaseCanvasView_installCallbacks(callbacks);
        return true;
    }();
    (void)installed;
}

} // namespace

BaseCanvasView::BaseCanvasView(QWidget* parent)
    : QtOpenGLView(parent)
    , m_responder(new BaseCanvasViewResponder(this))
{
    BaseCanvasViewHost_install();
    setFocusPolicy(Qt::StrongFocus);
    // The view answers first; the responders its engine puts behind it
    // (tool manager, document, drawing aids) come after it.
    QtResponderChain_setViewResponder(this, m_responder);
    drawHandler = [this] { drawRect(RECT {0, 0, width(), height()}); };
    watchParent(parent);
}

BaseCanvasView::~BaseCanvasView()
{
    releaseContent();
    // A subclass that kept its engine view gives it back here at the latest.
    if (m_canvasView)
        detachView();
    removeScrollers();
    if (m_watchedParent)
        m_watchedParent->removeEventFilter(this);
    // The chain keeps its reference until the widget goes.
    static_cast<BaseCanvasViewResponder*>(m_responder)->forget();
    m_responder->release();
}

// ---- document and engine view ----

void BaseCanvasView::setDocument(ShellDocument* document)
{
    releaseContent();
    if (document)
        reinitWithDocument(document);
}

void BaseCanvasView::reinitWithDocument(ShellDocument*) { m_hasDocument = true; }

void BaseCanvasView::releaseContent() { m_hasDocument = false; }

void BaseCanvasView::attachView(EngineRef engine)
{
    CCanvasView_attachView(engine, QtViewRef(this));
    CCanvasView_initialize(engine);
    CCanvasView_frameChanged(engine);
    m_canvasView = engine;
    enableScrollers(true);
}

void BaseCanvasView::detachView()
{
    enableScrollers(false);
    EngineRef engine = m_canvasView;
    m_canvasView = nullptr;
    CCanvasView_detachView(engine);
    CCanvasView_delete(engine);
}

void BaseCanvasView::establishResponderChain() { CCanvasView_establishResponderChain(m_canvasView); }

void BaseCanvasView::cleanUpResponderChain() { CCanvasView_cleanUpResponderChain(m_canvasView); }

void BaseCanvasView::preEstablishResponderChain()
{
    CCorvaneApp* app = CCorvaneApp::theApp();
    NSResponder* document = app ? dynamic_cast<NSResponder*>(app->currentDocument()) : nullptr;
    if (!document || document == m_documentResponder)
        return;
    NSViewRef_insertResponder(QtViewRef(this), document);
    m_documentResponder = document;
}

void BaseCanvasView::preCleanUpResponderChain()
{
    if (!m_documentResponder)
        return;
    NSViewRef_removeResponder(QtViewRef(this), m_documentResponder);
    m_documentResponder = nullptr;
}

// ---- drawing ----

void BaseCanvasView::drawRect(RECT rect)
{
    CCanvasView_draw(m_canvasView, rect.left, rect.top, rect.right, rect.bottom);
    // A Cairo engine draws into the focus's retained picture, which the
    // focus shows in place of paintGL: this view's filter must see paints
    // before the focus's own to draw a frame the picture lacks.
    removeEventFilter(this);
    installEventFilter(this);
}

bool BaseCanvasView::wantBitmappedScrolling() const { return CCanvasView_usesCoreGraphics(m_canvasView); }

void BaseCanvasView::resizeGL(int, int)
{
    CCanvasView_frameChanged(m_canvasView);
}

// ---- mouse ----

POINT BaseCanvasView::viewPoint(NSEvent* event) const
{
    const NSPoint at = event->locationInWindow();
    const QPointF local = mapFrom(window(), QPointF(at.x, at.y));
    return POINT {static_cast<int32_t>(local.x()), static_cast<int32_t>(local.y())};
}

void BaseCanvasView::mousePressEvent(QMouseEvent* event)
{
    if (!m_canvasView || m_tracking)
        return;
    if (NSEvent* down = QtEventSnapshot_make(this, event)) {
        pressEvent(down);
        down->release();
    }
}

void BaseCanvasView::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void BaseCanvasView::tabletEvent(QTabletEvent* event)
{
    // Every pen event becomes a snapshot: the snapshots follow the pen's
    // buttons, which tell its presses from its moves.
    NSEvent* pen = QtEventSnapshot_make(this, event);
    const NSEventType type = pen ? pen->type() : NSEventType(0);
    const bool press = type == NSLeftMouseDown || type == NSRightMouseDown || type == NSOtherMouseDown;
    // A press is followed like the mouse's, with the pen's pressure; taking
    // it keeps Qt from making a mouse press of it too. Everything else is
    // left to Qt, which makes mouse events of it (a pen moved above the
    // tablet moves the cursor).
    event->setAccepted(press && m_canvasView && !m_tracking);
    if (event->isAccepted())
        pressEvent(pen);
    if (pen)
        pen->release();
}

void BaseCanvasView::pressEvent(NSEvent* down)
{
    // A click that brings the window forward acts only when the
    // application lets clicks through.
    if (!isActiveWindow()) {
        CCorvaneApp* app = CCorvaneApp::theApp();
        if (app && !app->wantsClickThrough()) {
            activateWindow();
            return;
        }
    }
    trackMouse(down);
}

void BaseCanvasView::trackMouse(NSEvent* down)
{
    if (!isActiveWindow())
        activateWindow();
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    // A Cairo engine draws through the focus: hold it for the whole press
    // and show every pass at once. (An OpenGL engine draws through its
    // context and flushes by itself.)
    bool locked = false;
    if (wantBitmappedScrolling() && QtViews_focusView() != this) {
        locked = NSViewRef_lockFocusIfCanDraw(QtViewRef(this)) != nullptr;
        if (locked)
            m_isNeedFlushOnEndDraw = true;
    }

    CanvasTrackingCalls calls;
    calls.mouseDown = [this](std::uint32_t f, POINT p, float pr) { CCanvasView_mouseDown(m_canvasView, f, p.x, p.y, pr); };
    calls.mouseDoubleClick = [this](std::uint32_t f, POINT p) { CCanvasView_mouseDoubleClick(m_canvasView, f, p.x, p.y); };
    calls.mouseDragged
        = [this](std::uint32_t f, POINT p, float pr) { CCanvasView_mouseDragged(m_canvasView, f, p.x, p.y, pr); };
    calls.mouseUp = [this](std::uint32_t f, POINT p) { CCanvasView_mouseUp(m_canvasView, f, p.x, p.y); };
    calls.keyUp = [this](NSEvent* e) { keyUp(e); };
    calls.flagsChanged = [this](NSEvent* e) { flagsChanged(e); };
    calls.viewPoint = [this](NSEvent* e) { return viewPoint(e); };

    m_tracking = true;
    CanvasMouseTracking tracking(std::move(calls));
    tracking.Start(down);
    // The press belongs to this loop until its release: every event of the
    // window is taken meanwhile, and what the press has no use for is lost.
    for (bool ended = false; !ended;) {
        NSAutoreleasePoolRef pool = NSAutoreleasePoolRef_create();
        NSEventRef next = NSViewRef_nextEventMatchingMask(QtViewRef(this), NSAnyEventMask, kNSWaitUntilAnEventComes, 1);
        ended = !next || tracking.Handle(next);
        NSObjectRef_release(pool);
    }
    m_tracking = false;

    if (locked) {
        NSViewRef_unlockFocus(QtViewRef(this));
        m_isNeedFlushOnEndDraw = false;
    }
}

void BaseCanvasView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_insideTrackingRect || event->buttons() != Qt::NoButton)
        return;
    const QPointF at = event->position();
    CCanvasView_updateCursor(m_canvasView, QtViewRef(this), int32_t(at.x()), int32_t(at.y()));
}

void BaseCanvasView::enterEvent(QEnterEvent*)
{
    if (isActiveWindow())
        mouseEntered();
}

void BaseCanvasView::leaveEvent(QEvent*) { mouseExited(); }

void BaseCanvasView::mouseEntered()
{
    setMouseTracking(true);
    m_insideTrackingRect = true;
    const QPoint at = mapFromGlobal(QCursor::pos());
    CCanvasView_updateCursor(m_canvasView, QtViewRef(this), at.x(), at.y());
}

void BaseCanvasView::mouseExited()
{
    setMouseTracking(false);
    m_insideTrackingRect = false;
    NSCursorRef_set(NSCursorRef_arrowCursor());
}

void BaseCanvasView::resetCursorRects()
{
    m_insideTrackingRect = false;
    // Only the main window's canvas follows the mouse.
    if (isActiveWindow() && rect().contains(mapFromGlobal(QCursor::pos())))
        mouseEntered();
    else
        mouseExited();
}

void BaseCanvasView::windowActivationChanged(bool active)
{
    if (active)
        CCanvasView_becomeKey(m_canvasView);
    else
        CCanvasView_resignKey(m_canvasView);
    resetCursorRects();
}

// ---- keys ----

void BaseCanvasView::keyDown(NSEvent* event)
{
    CCanvasView_keyDown(m_canvasView, event->keyCode(), CanvasKeyForwarding_repeatCount(event), event->modifierFlags());
}

void BaseCanvasView::keyUp(NSEvent* event)
{
    CCanvasView_keyUp(m_canvasView, event->keyCode(), CanvasKeyForwarding_repeatCount(event), event->modifierFlags());
}

void BaseCanvasView::flagsChanged(NSEvent* event)
{
    if (CanvasKeyForwarding_isModifierRelease(event->keyCode(), event->modifierFlags()))
        CCanvasView_keyUp(m_canvasView, event->keyCode(), 0, event->modifierFlags());
    else
        CCanvasView_keyDown(m_canvasView, event->keyCode(), 0, event->modifierFlags());
}

void BaseCanvasView::keyPressEvent(QKeyEvent* event)
{
    NSEvent* snapshot = QtEventSnapshot_make(this, event);
    if (!snapshot)
        return;
    if (snapshot->type() == NSFlagsChanged)
        flagsChanged(snapshot);
    else
        keyDown(snapshot);
    snapshot->release();
}

void BaseCanvasView::keyReleaseEvent(QKeyEvent* event)
{
    // Auto-repeat sends a release before every repeated press; the engine
    // hears of the key once it is really let go.
    if (event->isAutoRepeat())
        return;
    NSEvent* snapshot = QtEventSnapshot_make(this, event);
    if (!snapshot)
        return;
    if (snapshot->type() == NSFlagsChanged)
        flagsChanged(snapshot);
    else
        keyUp(snapshot);
    snapshot->release();
}

// ---- validation and actions ----

NSResponder* BaseCanvasView::responder() const { return m_responder; }

bool BaseCanvasView::respondsToAction(const std::string&) const { return false; }

bool BaseCanvasView::performAction(const std::string&, NSValidatedUserInterfaceItem*) { return false; }

bool BaseCanvasView::validateUserInterfaceItemBridge(CCmdUI* item, const std::string& action)
{
    ValidatedUIItem_enable(item, respondsToAction(action));
    return true;
}

bool BaseCanvasView::redirectAction(const std::string& action, NSResponder* target)
{
    auto* item = new ValidatedItem(action, 0);
    item->autorelease();
    if (!NSValidatedUserInterfaceItemRef_validate(item, target))
        return false;
    NSApplicationRef_sendAction(action, target, item);
    return true;
}

// ---- state ----

std::optional<PlistValue> BaseCanvasView::state()
{
    if (!m_canvasView)
        return std::nullopt;
    CanvasViewState state;
    CCanvasView_getCanvasCenter(m_canvasView, &state.centreHorizontal, &state.centreVertical);
    state.rotation = CCanvasView_getRotation(m_canvasView);
    saveZoom(state);
    return state.ToPlist();
}

void BaseCanvasView::adoptState(const PlistValue* value)
{
    if (!m_canvasView)
        return;
    const std::optional<CanvasViewState> state = CanvasViewState::FromPlist(value);
    if (!state)
        return;
    CCanvasView_setRotation(m_canvasView, state->rotation);
    adoptZoom(*state);
    CCanvasView_setCanvasCenter(m_canvasView, std::trunc(state->centreHorizontal), std::trunc(state->centreVertical));
}

void BaseCanvasView::saveZoom(CanvasViewState& state) { state.zoom = CCanvasView_getZoom(m_canvasView); }

void BaseCanvasView::adoptZoom(const CanvasViewState& state)
{
    if (state.zoom && *state.zoom > 0.0)
        CCanvasView_setZoom(m_canvasView, *state.zoom);
}

// ---- scrollers ----

void BaseCanvasView::enableScrollers(bool enable)
{
    if (enable) {
        if (!m_usesScrollers)
            setUpScrollers();
        float min = 0, max = 0;
        CCanvasView_getWorldHorizontalRange(m_canvasView, &min, &max);
        setHScrollRangeMin(min, max);
        min = max = 0;
        CCanvasView_getWorldVerticalRange(m_canvasView, &min, &max);
        setVScrollRangeMin(min, max);
    } else if (m_usesScrollers) {
        removeScrollers();
    }
    m_usesScrollers = enable;
    adjustScrollersSize();
}

void BaseCanvasView::setUpScrollers()
{
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    m_vScroller = new QScrollBar(Qt::Vertical, parent);
    m_hScroller = new QScrollBar(Qt::Horizontal, parent);
    for (QScrollBar* scroller : {m_vScroller, m_hScroller}) {
        scroller->setRange(0, kScrollerSteps);
        scroller->setEnabled(false);
        QObject::connect(scroller, &QAbstractSlider::actionTriggered, this, [this, scroller](int action) {
            CanvasScrollAxis::Part part = CanvasScrollAxis::kNoPart;
            switch (action) {
            case QAbstractSlider::SliderSingleStepAdd: part = CanvasScrollAxis::kIncrementLine; break;
            case QAbstractSlider::SliderSingleStepSub: part = CanvasScrollAxis::kDecrementLine; break;
            case QAbstractSlider::SliderPageStepAdd: part = CanvasScrollAxis::kIncrementPage; break;
            case QAbstractSlider::SliderPageStepSub: part = CanvasScrollAxis::kDecrementPage; break;
            case QAbstractSlider::SliderMove: part = CanvasScrollAxis::kKnob; break;
            default: break;
            }
            // A drag reports where the knob is now; a click, where it was.
            const int at = part == CanvasScrollAxis::kKnob ? scroller->sliderPosition() : scroller->value();
            scrollAction(scroller, part, float(at) / float(kScrollerSteps));
        });
        scroller->show();
    }
}

void BaseCanvasView::removeScrollers()
{
    delete m_hScroller;
    delete m_vScroller;
    m_hScroller = nullptr;
    m_vScroller = nullptr;
}

void BaseCanvasView::watchParent(QWidget* parent)
{
    if (m_watchedParent == parent)
        return;
    if (m_watchedParent)
        m_watchedParent->removeEventFilter(this);
    m_watchedParent = parent;
    if (parent)
        parent->installEventFilter(this);
}

bool BaseCanvasView::event(QEvent* event)
{
    // A window's activation reaches its child widgets as these two events
    // only (the activation change goes to the window itself).
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        windowActivationChanged(event->type() == QEvent::WindowActivate);
    if (event->type() == QEvent::ParentChange) {
        watchParent(parentWidget());
        adjustScrollersSize();
    }
    return QtOpenGLView::event(event);
}

bool BaseCanvasView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedParent && event->type() == QEvent::Resize)
        adjustScrollersSize();
    // A Cairo engine draws into the retained picture (any view kind, with
    // bitmapped scrolling or not): a repaint after the view was invalidated
    // draws a frame first; one asked for by a pass's flush only shows it.
    if (watched == this && event->type() == QEvent::Paint) {
        const QtViewFocus* focus = QtViewFocus::Existing(this);
        if (focus && !focus->Backing().isNull() && focus->NeedsDraw())
            drawRect(RECT {0, 0, width(), height()});
        return false;
    }
    return QtOpenGLView::eventFilter(watched, event);
}

void BaseCanvasView::adjustScrollersSize()
{
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    const QRect b = parent->rect();
    const int s = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (m_hScroller)
        m_hScroller->setGeometry(0, b.height() - s, b.width() - s, s);
    if (m_vScroller)
        m_vScroller->setGeometry(b.width() - s, 0, s, b.height() - s);
    // The bottom strip stays even without scrollers.
    setGeometry(0, 0, b.width() - (m_vScroller ? s : 0), b.height() - s);
}

void BaseCanvasView::updateScrollersDisplay(bool display)
{
    if (!m_usesScrollers)
        return;
    float width = 0, height = 0, h = 0, v = 0;
    CCanvasView_getCanvasSize(m_canvasView, &width, &height);
    CCanvasView_getCanvasCenter(m_canvasView, &h, &v);
    setVScrollPosition(v, height);
    setHScrollPosition(h, width);
    applyNewScrollerSettingsDisplay(display);
}

void BaseCanvasView::setScroller(QScrollBar* scroller, const CanvasScrollAxis& axis, bool display)
{
    if (!scroller)
        return;
    const CanvasScrollAxis::ScrollerSettings settings = axis.Settings();
    const QSignalBlocker blocker(scroller);
    // The knob shows the page's share of the range.
    const double knob = std::min(double(settings.knobProportion), 1.0);
    const int pageStep = knob >= 1.0 ? kScrollerSteps * 1000 : int(std::lround(kScrollerSteps * knob / (1.0 - knob)));
    scroller->setPageStep(std::max(pageStep, 1));
    scroller->setValue(int(std::lround(double(settings.value) * kScrollerSteps)));
    scroller->setEnabled(settings.enabled);
    if (display)
        scroller->repaint();
}

void BaseCanvasView::applyNewScrollerSettingsDisplay(bool display)
{
    if (m_usesScrollers) {
        if (m_v.IsChanged())
            setScroller(m_vScroller, m_v, display);
        if (m_h.IsChanged())
            setScroller(m_hScroller, m_h, display);
    }
    m_v.ClearChanged();
    m_h.ClearChanged();
}

float BaseCanvasView::lineScrollAmount() const
{
    const float vertical = CCanvasView_getVerticalLineScroll(m_canvasView);
    const float horizontal = CCanvasView_getHorizontalLineScroll(m_canvasView);
    return vertical < horizontal ? vertical : horizontal;
}

float BaseCanvasView::pageScrollAmount() const
{
    return std::min(m_h.Page(), m_v.Page());
}

void BaseCanvasView::scrollAction(QScrollBar* scroller, CanvasScrollAxis::Part part, float value)
{
    if (!scroller || (scroller != m_hScroller && scroller != m_vScroller))
        return;
    const bool horizontal = scroller == m_hScroller;
    const CanvasScrollAxis& axis = horizontal ? m_h : m_v;
    const float position
        = axis.NewPosition(value, part, m_overrideIncrementDirection, lineScrollAmount(), pageScrollAmount());
    // The scroller shows where the view went, not where the click put it.
    const float shown = CanvasScrollAxis::SettingsFor(axis.Page(), axis.Min(), axis.Size(), position).value;
    scroller->setSliderPosition(int(std::lround(double(shown) * kScrollerSteps)));
    if (horizontal)
        setHorizontalCenter(position, wantBitmappedScrolling());
    else
        setVerticalCenter(position, wantBitmappedScrolling());
}

void BaseCanvasView::wheelEvent(QWheelEvent* event)
{
    const QPoint notches = event->angleDelta() / QWheelEvent::DefaultDeltasPerStep;
    // The wheel turned up (away from the user) scrolls toward the range's
    // minimum; Shift turns a vertical wheel into a horizontal one.
    int dx = -notches.x();
    int dy = -notches.y();
    if (event->modifiers() & Qt::ShiftModifier)
        std::swap(dx, dy);
    // Less than a whole notch moves nothing (the line step is the unit).
    if (dx != 0 && m_hScroller) {
        m_overrideIncrementDirection = dx;
        scrollAction(m_hScroller, CanvasScrollAxis::kNoPart, float(m_hScroller->value()) / kScrollerSteps);
        m_overrideIncrementDirection = 0;
    }
    if (dy != 0 && m_vScroller) {
        m_overrideIncrementDirection = dy;
        scrollAction(m_vScroller, CanvasScrollAxis::kNoPart, float(m_vScroller->value()) / kScrollerSteps);
        m_overrideIncrementDirection = 0;
    }
    event->accept();
}

namespace {

// A copy of what the view shows now; null when it cannot draw.
cairo_surface_t* BaseCanvasViewCopyShown(NSViewRef view)
{
    cairo_t* port = NSViewRef_lockFocusIfCanDraw(view);
    if (!port)
        return nullptr;
    cairo_surface_t* target = cairo_get_target(port);
    cairo_surface_flush(target);
    cairo_surface_t* copy = cairo_image_surface_create(cairo_image_surface_get_format(target),
        cairo_image_surface_get_width(target), cairo_image_surface_get_height(target));
    cairo_t* c = cairo_create(copy);
    cairo_set_source_surface(c, target, 0, 0);
    cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
    cairo_paint(c);
    cairo_destroy(c);
    NSViewRef_unlockFocus(view);
    return copy;
}

} // namespace

void BaseCanvasView::scrollImageAndDrawStrip(int dx, int dy, RECT strip)
{
    // The engine's Cairo canvas draws whole frames; what lies outside the
    // uncovered strip is put back from the moved picture afterwards, so the
    // view shows the old pixels moved and only the strip drawn anew.
    cairo_surface_t* shown = BaseCanvasViewCopyShown(QtViewRef(this));
    drawRect(strip);
    if (!shown)
        return;
    if (cairo_t* port = NSViewRef_lockFocusIfCanDraw(QtViewRef(this))) {
        cairo_save(port);
        cairo_identity_matrix(port);
        cairo_set_operator(port, CAIRO_OPERATOR_SOURCE);
        cairo_set_fill_rule(port, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_rectangle(port, 0, 0, width(), height());
        cairo_rectangle(port, strip.left, strip.top, strip.right - strip.left, strip.bottom - strip.top);
        cairo_clip(port);
        cairo_set_source_surface(port, shown, dx, dy);
        cairo_paint(port);
        cairo_restore(port);
        NSViewRef_unlockFocus(QtViewRef(this));
    }
    cairo_surface_destroy(shown);
}

void BaseCanvasView::setHorizontalCenter(float centre, bool scrollImage)
{
    moveCenter(true, centre, scrollImage);
}

void BaseCanvasView::setVerticalCenter(float centre, bool scrollImage)
{
    moveCenter(false, centre, scrollImage);
}

void BaseCanvasView::moveCenter(bool horizontal, float centre, bool scrollImage)
{
    if (!m_usesScrollers)
        return;
    const POINT before = scrollImage ? CCanvasView_worldToView(m_canvasView, 0, 0) : POINT {0, 0};
    if (horizontal)
        CCanvasView_setHorizontalCenter(m_canvasView, std::trunc(centre));
    else
        CCanvasView_setVerticalCenter(m_canvasView, std::trunc(centre));
    if (!scrollImage) {
        NSViewRef_setNeedsDisplay(QtViewRef(this), 1);
        return;
    }
    const POINT after = CCanvasView_worldToView(m_canvasView, 0, 0);
    const int dx = horizontal ? after.x - before.x : 0;
    const int dy = horizontal ? 0 : after.y - before.y;
    const CanvasScrollStrip move = horizontal ? CanvasScrollStrip::Horizontal(width(), height(), dx)
                                              : CanvasScrollStrip::Vertical(width(), height(), dy);
    if (move.movePixels)
        scrollImageAndDrawStrip(dx, dy, move.strip);
    else
        drawRect(move.strip);
    update();
}
