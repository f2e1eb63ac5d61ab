/*
 * Builds a scene-planning canvas view on top of DrawingView. It makes a CSceneView engine of the
 * kind its window's SceneViewController names, and uses the scene shortcut table with its own
 * action and redirect tables. Zoom is saved and restored as an integer step, because the engine
 * zooms only relative to its current zoom. The view needs that controller as its window's
 * "windowController" property, both before it starts and when it makes its engine.
 */
#include "CanvasViews/SceneView.h"

#include "CanvasViews/CanvasShortcuts.h"
#include "CanvasViews/CanvasViewState.h"
#include "CanvasViews/CanvasWindow.h"
#include "CanvasViews/SceneViewController.h"
#include "Shell/CCorvaneDoc.h"
#include "Shell/ShellAssertion.h"

#include "Document/CCorvaneDocImp.h"
#include "SceneView/CSceneView.h"
#include "View/CCanvasViewEntryPoints.h"
#include "Views/AS_View.h"

#include <QTimer>

#include <map>

namespace {

using SceneViewAction = void (*)(CCanvasViewRef);

// These tables replace DrawingView's outright, so rotation and show-stroke are not answered by a
// scene view.
const std::map<std::string, SceneViewAction, std::less<>>& SceneView_ownActions()
{
    static const std::map<std::string, SceneViewAction, std::less<>> actions = {
        {"onZoomIn:", &CSceneView_zoomIn},
        {"onZoomOut:", &CSceneView_zoomOut},
        {"onSceneSnapToCamera:", &CSceneView_snapToCamera},
        {"onSceneSwitchViews:", &CSceneView_switchViews},
        {"onCenterOnMouse:", &CSceneView_centerOnMouse},
    };
    return actions;
}

const std::map<std::string, std::string, std::less<>>& SceneView_redirects()
{
    // Recentre and zoom reset share the drawing view's targets; the view menu's rotation reset has
    // no entry here.
    static const std::map<std::string, std::string, std::less<>> redirects = {
        {"viewSwitchView:", "onSceneSwitchViews:"},
        {"viewResetView:", "onSceneSnapToCamera:"},
        {"viewRecenter:", "onResetCanvasCenter:"},
        {"viewResetZoom:", "onResetCanvasZoom:"},
    };
    return redirects;
}

CSceneView* SceneView_engine(BaseCanvasView::EngineRef engine)
{
    // Null when the attached engine view is not a CSceneView, null included.
    return dynamic_cast<CSceneView*>(reinterpret_cast<CCanvasView*>(engine));
}

SceneViewController* SceneView_controller(const QWidget* view)
{
    auto* window = qobject_cast<CanvasWindow*>(view->window());
    // Null when the window is not a CanvasWindow, or when its "windowController" property is
    // missing or not a SceneViewController.
    return window ? qobject_cast<SceneViewController*>(window->property("windowController").value<QObject*>())
                  : nullptr;
}

} // namespace

SceneView::SceneView(QWidget* parent) : DrawingView(parent) {}

void SceneView::reinitWithDocument(ShellDocument* document)
{
    // Checked up front, because createEngineView gives up without the controller.
    ShellAssert(SceneView_controller(this) != nullptr, "invalid controller class");
    DrawingView::reinitWithDocument(document);
    // The window may have become the key window before its view had an
    // engine, and each scene view that starts makes itself the tool
    // manager's current view: once the mode's windows have all started, the
    // view of the key window is made current again, so that its chain holds
    // the tool manager's responder.
    QTimer::singleShot(0, this, [this] {
        // Runs on a later pass of the event loop and is dropped if this view is destroyed first.
        // It checks again that an engine is attached and that the window is active.
        if (attachedView() && isActiveWindow())
            CCanvasView_becomeKey(attachedView());
    });
}

BaseCanvasView::EngineRef SceneView::createEngineView(ShellDocument* document)
{
    auto* doc = dynamic_cast<CCorvaneDoc*>(document);
    CCorvaneDocImp* imp = doc ? doc->docImp() : nullptr;
    SceneViewController* controller = SceneView_controller(this);
    if (!imp || !imp->GetAnimationSet() || !controller)
        return nullptr;
    // The controller's viewKind chooses which scene view the engine makes.
    return CSceneView_create(imp->GetAnimationSet(), imp->GetSettingsMgr(), controller->viewKind());
}

std::span<const CanvasShortcut> SceneView::shortcuts() const { return CanvasShortcuts_sceneView(); }

bool SceneView::respondsToAction(const std::string& action) const
{
    return SceneView_ownActions().contains(action) || SceneView_redirects().contains(action);
}

bool SceneView::performAction(const std::string& action, NSValidatedUserInterfaceItem*)
{
    if (auto own = SceneView_ownActions().find(action); own != SceneView_ownActions().end()) {
        own->second(reinterpret_cast<CCanvasViewRef>(attachedView()));
        return true;
    }
    if (auto redirect = SceneView_redirects().find(action); redirect != SceneView_redirects().end()) {
        redirectAction(redirect->second);
        return true;
    }
    return false;
}

bool SceneView::validateUserInterfaceItemBridge(CCmdUI* item, const std::string& action)
{
    // Skips DrawingView's handling, so show-stroke and zoom-in/out items go straight to the base
    // validation.
    return BaseCanvasView::validateUserInterfaceItemBridge(item, action);
}

void SceneView::saveZoom(CanvasViewState& state)
{
    // The base saves the zoom first; the step is added only when the engine has an inner view.
    BaseCanvasView::saveZoom(state);
    if (CSceneView* scene = SceneView_engine(attachedView()); scene && scene->GetView())
        state.zoomStep = scene->GetView()->GetZoomStep();
}

void SceneView::adoptZoom(const CanvasViewState& state)
{
    // The engine sets the zoom only relative to the current one: the step
    // puts it back exactly.
    CSceneView* scene = SceneView_engine(attachedView());
    // Without a saved step the engine keeps its current zoom, and the base adoptZoom is not
    // called, so the saved absolute zoom is never applied.
    if (scene && scene->GetView() && state.zoomStep) {
        scene->GetView()->SetZoomStep(*state.zoomStep);
        // The engine is invalidated so it redraws at the restored step.
        scene->Invalidate();
    }
}
