/*
 * Controls the drawing window. It finds the canvas view through the loaded CanvasWindow and
 * registers itself on the window as its "windowController" property. When the document changes, it
 * saves the view's state into the old document under internalName() and restores the state stored
 * in the new one. When the window is minimized, it copies the engine drawing to the view.
 */
#include "CanvasViews/DrawingViewController.h"

#include "CanvasViews/BaseCanvasView.h"
#include "CanvasViews/CanvasWindow.h"
#include "Shell/CCorvaneDoc.h"

#include "View/CCanvasViewEntryPoints.h"

#include <QEvent>
#include <QVariant>

DrawingViewController::DrawingViewController(QObject* parent) : KivoWindowController(parent) {}

BaseCanvasView* DrawingViewController::drawingView() const
{
    // Never forces the window to load; the result stays null until it has loaded.
    if (!isWindowLoaded())
        return nullptr;
    auto* window = qobject_cast<CanvasWindow*>(const_cast<DrawingViewController*>(this)->window());
    return window ? window->canvasView() : nullptr;
}

__CCanvasViewOpaqueType* DrawingViewController::attachedEngineView() const
{
    BaseCanvasView* view = drawingView();
    return view ? view->attachedView() : nullptr;
}

void DrawingViewController::windowDidLoad()
{
    KivoWindowController::windowDidLoad();
    // The view asks its window which controller drives it.
    window()->setProperty("windowController", QVariant::fromValue<QObject*>(this));
    if (BaseCanvasView* view = drawingView())
        view->setFocus();
}

void DrawingViewController::setDocument(ShellDocument* document)
{
    // The save has to happen before the base switches documents, while this->document() still
    // returns the old one.
    if (auto* old = dynamic_cast<CCorvaneDoc*>(this->document())) {
        if (BaseCanvasView* view = drawingView())
            if (std::optional<PlistValue> state = view->state())
                old->setObject(*state, internalName());
    }
    KivoWindowController::setDocument(document);
    auto* doc = dynamic_cast<CCorvaneDoc*>(document);
    if (doc) {
        // Called only for its side effect, ahead of the view lookup below, which returns null
        // unless the window is loaded.
        window();
        if (BaseCanvasView* view = drawingView()) {
            view->setDocument(doc);
            const std::optional<PlistValue> stored = doc->objectForKey(internalName());
            // When no state is stored, adoptState gets null instead of a value.
            view->adoptState(stored ? &*stored : nullptr);
        }
    } else if (BaseCanvasView* view = drawingView()) {
        // A non-Corvane or null document unbinds the view, and nothing is restored.
        view->setDocument(nullptr);
    }
}

QString DrawingViewController::windowTitleForDocumentDisplayName(const QString& displayName) const
{
    // For example, a localized name of "Drawing" with the display name "Scene 1" gives "Drawing -
    // Scene 1".
    return QStringLiteral("%1 - %2").arg(localizedName(), displayName);
}

bool DrawingViewController::eventFilter(QObject* watched, QEvent* event)
{
    // The miniature shows the drawing as it is.
    if (event->type() == QEvent::WindowStateChange && isWindowLoaded() && watched == window()
        && window()->isMinimized()) {
        if (BaseCanvasView* view = drawingView())
            CCanvasView_copyToView(reinterpret_cast<CCanvasViewRef>(view->attachedView()));
    }
    // The base filter still sees every event, the minimize included.
    return KivoWindowController::eventFilter(watched, event);
}
