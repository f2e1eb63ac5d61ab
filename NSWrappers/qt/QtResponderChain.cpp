/*
 * Builds the responder chain that the application asks for through
 * `NSApplicationRef_setResponderChainProvider`. A widget can own one hidden child object holding a
 * retained responder, and responders put behind that view are linked from it through
 * `nextResponder`. Window controllers live as raw pointers in a dynamic property on the top-level
 * widget, while the document, the delegate and the engine list sit in one function-static struct.
 * `QtResponderChain_build` walks from the focus widget up to its window, adding each view
 * responder and everything linked behind it, then the controller, and then the global responders
 * unless a modal widget is active.
 */
#include "QtResponderChain.h"

#include "QtViewHandles.h"

#include "Responder/NSApplicationRef.h"
#include "Responder/NSResponder.h"
#include "Views/NSViewRef.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace {

// Object name used to find the holder among a widget's direct children.
const char kViewResponderName[] = "quenloViewResponder";
// Dynamic property name that stores a top-level window's controller as a `void*`.
const char kWindowControllerProperty[] = "quenloWindowController";

// The responder that stands for a widget in the chain; it answers nothing
// itself and carries the responders put behind the widget.
class ViewResponder : public NSResponder {
public:
    std::string className() const override { return "QtViewResponder"; }
};

// Keeps a widget's responder (one reference) and goes with the widget.
class ViewResponderHolder : public QObject {
public:
    // Parented to the widget, so it is destroyed with the widget and releases its responder then.
    explicit ViewResponderHolder(QWidget* view)
        : QObject(view)
    {
        setObjectName(QString::fromLatin1(kViewResponderName));
    }
    ~ViewResponderHolder() override { m_responder->release(); }
    NSResponder* responder() const { return m_responder; }
    // The responders behind the old one follow the new one.
    void replace(NSResponder* responder)
    {
        responder->retain();
        responder->setNextResponder(m_responder->nextResponder());
        m_responder->setNextResponder(nullptr);
        m_responder->release();
        m_responder = responder;
    }

private:
    NSResponder* m_responder = new ViewResponder;
};

// With `make` false this only looks, so building the chain never adds holders to the widgets it
// walks.
ViewResponderHolder* ViewResponderHolderOf(QWidget* view, bool make)
{
    auto* holder
        = view->findChild<ViewResponderHolder*>(QString::fromLatin1(kViewResponderName), Qt::FindDirectChildrenOnly);
    if (!holder && make)
        holder = new ViewResponderHolder(view);
    return holder;
}

NSResponder* ViewResponderOf(QWidget* view, bool make)
{
    ViewResponderHolder* holder = ViewResponderHolderOf(view, make);
    return holder ? holder->responder() : nullptr;
}

struct ChainGlobalResponders {
    NSResponder* document = nullptr;
    NSResponder* delegate = nullptr;
    std::vector<NSResponder*> engine;
};

ChainGlobalResponders& ChainGlobals()
{
    static ChainGlobalResponders globals;
    return globals;
}

NSResponder* WindowControllerOf(QWidget* window)
{
    // A missing property yields a null `void*`, so a window without a controller gives null.
    return static_cast<NSResponder*>(window->property(kWindowControllerProperty).value<void*>());
}

void AppendResponderIfAny(std::vector<NSResponder*>& chain, NSResponder* responder)
{
    if (responder)
        chain.push_back(responder);
}

} // namespace

NSResponder* NSViewRef_responder(NSViewRef view)
{
    QWidget* w = QtViewWidget(view);
    // Creates the widget's holder on first use; a handle with no widget gives null.
    return w ? ViewResponderOf(w, true) : nullptr;
}

void QtResponderChain_setViewResponder(QWidget* view, NSResponder* responder)
{
    if (view && responder)
        ViewResponderHolderOf(view, true)->replace(responder);
}

void NSViewRef_insertResponder(NSViewRef view, NSResponder* responder)
{
    // Goes through the view's responder, creating it if needed, so the inserted responder ends up
    // reachable from that view.
    if (NSResponder* start = NSViewRef_responder(view))
        NSResponder_insertResponder(responder, nullptr, start);
}

void NSViewRef_removeResponder(NSViewRef view, NSResponder* responder)
{
    if (NSResponder* start = NSViewRef_responder(view))
        NSResponder_replaceResponder(responder, nullptr, start);
}

std::vector<NSResponder*> QtResponderChain_build()
{
    std::vector<NSResponder*> chain;
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* start = QApplication::focusWidget();
    if (!start)
        start = QApplication::activeWindow();
    // While a modal dialog runs, only its own part of the chain answers.
    if (modal && start != modal && !(start && modal->isAncestorOf(start)))
        start = modal;
    if (start) {
        for (QWidget* w = start; w; w = w->parentWidget()) {
            // Each widget's own responder comes first, followed by every responder linked behind
            // it.
            for (NSResponder* r = ViewResponderOf(w, false); r; r = r->nextResponder())
                chain.push_back(r);
            // The walk stops at the top-level widget, so a parent window's views never join a
            // child window's chain.
            if (w->isWindow())
                break;
        }
        AppendResponderIfAny(chain, WindowControllerOf(start->window()));
    }
    // During a modal session the document, the delegate and the engine responders are left out.
    if (modal)
        return chain;
    AppendResponderIfAny(chain, ChainGlobals().document);
    // The delegate, then the responders linked in behind it.
    for (NSResponder* r = ChainGlobals().delegate; r; r = r->nextResponder())
        chain.push_back(r);
    chain.insert(chain.end(), ChainGlobals().engine.begin(), ChainGlobals().engine.end());
    return chain;
}

void QtResponderChain_install() { NSApplicationRef_setResponderChainProvider(QtResponderChain_build); }

void QtResponderChain_setWindowController(QWidget* window, NSResponder* controller)
{
    if (window)
        window->setProperty(kWindowControllerProperty, QVariant::fromValue(static_cast<void*>(controller)));
}

void QtResponderChain_setDocument(NSResponder* document) { ChainGlobals().document = document; }
void QtResponderChain_setApplicationDelegate(NSResponder* delegate) { ChainGlobals().delegate = delegate; }

void QtResponderChain_addEngineResponder(NSResponder* responder)
{
    auto& engine = ChainGlobals().engine;
    // Null and already-registered responders are ignored, so each one appears once.
    if (responder && std::find(engine.begin(), engine.end(), responder) == engine.end())
        engine.push_back(responder);
}

void QtResponderChain_removeEngineResponder(NSResponder* responder)
{
    auto& engine = ChainGlobals().engine;
    // Removes every occurrence; a responder that is not registered leaves the list unchanged.
    engine.erase(std::remove(engine.begin(), engine.end(), responder), engine.end());
}
