/*
 * Builds the drawing-mode engine view from the document's animation set and its grid, onion-skin
 * and light-table controls. It attaches that engine view and links its responders into the chain.
 * Two static tables map action names either to direct engine calls or to reset actions that are
 * re-sent along the responder chain. Keys are looked up in the mode's shortcut table and sent as
 * actions. On ShortcutOverride a key is claimed ahead of the menus only when its action validates.
 * Centre changes pass through a nesting counter.
 */
#include "CanvasViews/DrawingView.h"

#include "CanvasViews/CanvasShortcuts.h"
#include "CanvasViews/ValidatedItem.h"
#include "Shell/CCorvaneDoc.h"
#include "Shell/ShellAssertion.h"

#include "Document/CCorvaneDocImp.h"
#include "Events/NSEventModifiers.h"
#include "QtEventModifiers.h"
#include "Responder/NSApplicationRef.h"
#include "Responder/NSValidatedUserInterfaceItem.h"
#include "View/CDrawingViewEntryPoints.h"

#include <QKeyEvent>

#include <exception>
#include <functional>
#include <map>

namespace {

using DrawingViewAction = void (*)(CCanvasViewRef);

// Each action here calls its engine entry point with the attached engine view as its argument. The
// table is built on first use and shared by every drawing view.
const std::map<std::string, DrawingViewAction, std::less<>>& DrawingView_ownActions()
{
    static const std::map<std::string, DrawingViewAction, std::less<>> actions = {
        {"onZoomIn:", &CDrawingView_zoomIn},
        {"onZoomOut:", &CDrawingView_zoomOut},
        {"onRotateClockwise:", &CDrawingView_rotateClockwise},
        {"onRotateCounterClockwise:", &CDrawingView_rotateCounterClockwise},
        {"onCommandShowStroke:", &CDrawingView_toggleStroke},
        {"onCenterOnMouse:", &CDrawingView_centerOnMouse},
    };
    return actions;
}

// View-menu actions that the view re-sends as the reset the responders know.
const std::map<std::string, std::string, std::less<>>& DrawingView_redirects()
{
    static const std::map<std::string, std::string, std::less<>> redirects = {
        {"viewRecenter:", "onResetCanvasCenter:"},
        {"viewResetRotation:", "onResetCanvasRotation:"},
        {"viewResetZoom:", "onResetCanvasZoom:"},
    };
    return redirects;
}

} // namespace

DrawingView::DrawingView(QWidget* parent) : BaseCanvasView(parent) {}

BaseCanvasView::EngineRef DrawingView::createEngineView(ShellDocument* document)
{
    auto* doc = dynamic_cast<CCorvaneDoc*>(document);
    CCorvaneDocImp* imp = doc ? doc->docImp() : nullptr;
    // Without a Corvane document that has an animation set there is no engine view, and
    // reinitWithDocument then attaches nothing.
    if (!imp || !imp->GetAnimationSet())
        return nullptr;
    return CDrawingView_create(imp->GetAnimationSet(), imp->GetGridControl(), imp->GetOnionSkinControl(),
                               imp->GetAutoLightTableControl());
}

std::span<const CanvasShortcut> DrawingView::shortcuts() const { return CanvasShortcuts_drawingView(); }

void DrawingView::reinitWithDocument(ShellDocument* document)
{
    // The previous engine view must already be released through releaseContent before a new one is
    // made.
    ShellAssert(attachedView() == nullptr, "[DrawingView reinitWithDocument:] -- view implementation still exists.");
    if (EngineRef engine = createEngineView(document)) {
        attachView(engine);
        // This hook is virtual, so a subclass can keep the engine's responders out of this view's
        // chain.
        if (establishesResponderChain())
            establishResponderChain();
    }
    // The base initialisation runs whether or not an engine view was attached.
    BaseCanvasView::reinitWithDocument(document);
}

void DrawingView::releaseContent()
{
    // A second call returns here, because detachView has already cleared the attached view.
    if (!attachedView())
        return;
    // The base release and the chain clean-up both run while the engine view is still attached;
    // detaching comes last.
    BaseCanvasView::releaseContent();
    cleanUpResponderChain();
    detachView();
}

template <class F> void DrawingView::guardedCentreChange(F&& change)
{
    // A centre change may cause one more (the scrollers answer it); deeper
    // nesting would not end.
    if (m_lockCounter > 1)
        return;
    ++m_lockCounter;
    // An exception derived from std::exception is swallowed, so the counter still comes back down.
    // For example, the first change takes the counter from 0 to 1, the scrollers' nested change
    // from 1 to 2, and a third nested call sees 2 and returns.
    try {
        change();
    } catch (const std::exception&) {
    }
    --m_lockCounter;
}

void DrawingView::setHorizontalCenter(float centre, bool scrollImage)
{
    guardedCentreChange([&] { BaseCanvasView::setHorizontalCenter(centre, scrollImage); });
}

void DrawingView::setVerticalCenter(float centre, bool scrollImage)
{
    guardedCentreChange([&] { BaseCanvasView::setVerticalCenter(centre, scrollImage); });
}

bool DrawingView::respondsToAction(const std::string& action) const
{
    // Redirected names count as answered too, even though performAction only re-sends them.
    return DrawingView_ownActions().contains(action) || DrawingView_redirects().contains(action);
}

bool DrawingView::performAction(const std::string& action, NSValidatedUserInterfaceItem*)
{
    if (auto own = DrawingView_ownActions().find(action); own != DrawingView_ownActions().end()) {
        // The engine call goes straight to the attached engine view, without passing through the
        // responder chain.
        own->second(reinterpret_cast<CCanvasViewRef>(attachedView()));
        return true;
    }
    if (auto redirect = DrawingView_redirects().find(action); redirect != DrawingView_redirects().end()) {
        // The result of redirectAction is ignored: once the name is re-sent, the action counts as
        // performed.
        redirectAction(redirect->second);
        return true;
    }
    return false;
}

bool DrawingView::validateUserInterfaceItemBridge(CCmdUI* item, const std::string& action)
{
    auto engine = reinterpret_cast<CCanvasViewRef>(attachedView());
    // Without an engine view the item stays as the handle started: disabled.
    if (action == "onCommandShowStroke:")
        CDrawingView_updateShowStroke(engine, item);
    else if (action == "onZoomIn:")
        CDrawingView_updateZoomIn(engine, item);
    else if (action == "onZoomOut:")
        CDrawingView_updateZoomOut(engine, item);
    else
        return BaseCanvasView::validateUserInterfaceItemBridge(item, action);
    return true;
}

bool DrawingView::performShortcut(const QKeyEvent& event)
{
    // The Qt modifiers are converted to the NS...KeyMask flags the shortcut table is matched
    // against.
    const std::uint32_t flags = NSEventRef_modifierFlagsFromHost(QtHostModifiers(event.modifiers()));
    const char* action = CanvasShortcuts_action(shortcuts(), CanvasShortcuts_character(event), flags);
    // False either when the key maps to nothing or when redirectAction reports that nobody took
    // the action.
    return action && redirectAction(action);
}

void DrawingView::keyPressEvent(QKeyEvent* event)
{
    // A key that is unmapped, or whose action nobody took, goes on to the base key handling.
    if (!performShortcut(*event))
        BaseCanvasView::keyPressEvent(event);
}

bool DrawingView::event(QEvent* event)
{
    // A shortcut of the view comes before the menus' key equivalents (the
    // digits with Command are also window-menu keys): the view takes the key
    // when its action would be taken.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const std::uint32_t flags = NSEventRef_modifierFlagsFromHost(QtHostModifiers(key->modifiers()));
        if (const char* action = CanvasShortcuts_action(shortcuts(), CanvasShortcuts_character(*key), flags)) {
            // A throwaway item carrying the action with tag 0 is validated. Only a positive answer
            // accepts the ShortcutOverride, and Qt then delivers the key as a key press to this
            // view instead of firing the menu equivalent.
            auto* item = new ValidatedItem(action, 0);
            item->autorelease();
            if (NSValidatedUserInterfaceItemRef_validate(item, nullptr)) {
                event->accept();
                return true;
            }
        }
    }
    return BaseCanvasView::event(event);
}
