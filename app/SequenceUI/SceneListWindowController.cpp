/*
 * Drives the scene list tool window. It reaches the list by casting the controller's window, and
 * attaches the current document's animation set to it, or detaches it from a loaded list when
 * there is none. It turns a stored state without visibility into a hidden one, and registers both
 * classes under the names the window list uses.
 */
#include "SequenceUI/SceneListWindowController.h"

#include "Document/CCorvaneDocImp.h"
#include "Shell/CCorvaneDoc.h"
#include "Shell/ClassRegistry.h"

#include "SQ_SceneListController.h"

SceneListWindowController::SceneListWindowController(QObject* parent) : KivoWindowController(parent) {}

SQ_SceneListController* SceneListWindowController::sceneList()
{
    // Null when the window is not an SQ_SceneListController.
    return dynamic_cast<SQ_SceneListController*>(window());
}

void SceneListWindowController::windowDidLoad()
{
    // A tool window beside the document's windows.
    window()->setWindowFlag(Qt::Tool, true);
    KivoWindowController::windowDidLoad();
}

void SceneListWindowController::setDocument(ShellDocument* document)
{
    KivoWindowController::setDocument(document);
    auto* doc = dynamic_cast<CCorvaneDoc*>(document);
    // Null when the document is not a CCorvaneDoc, has no implementation, or the implementation
    // has no set.
    CAnimationSetObj* set = doc && doc->docImp() ? doc->docImp()->GetAnimationSet() : nullptr;
    if (set) {
        if (SQ_SceneListController* list = sceneList())
            list->setAnimationSet(set);
    } else if (isWindowLoaded()) {
        if (SQ_SceneListController* list = sceneList())
            list->setAnimationSet(nullptr);
    }
}

void SceneListWindowController::adoptNamedState(const PlistValue::Dictionary& state)
{
    // Without a stored visibility the list starts hidden, not shown.
    if (state.find("visible") == state.end() && state.find("modes") == state.end()) {
        PlistValue::Dictionary hidden = state;
        hidden["visible"] = "NO";
        KivoWindowController::adoptNamedState(hidden);
        return;
    }
    KivoWindowController::adoptNamedState(state);
}

void SceneListWindowController_register()
{
    // The controller and the list window are added under separate names.
    ClassRegistry_add<SceneListWindowController>("SceneListWindowController");
    ClassRegistry_add<SQ_SceneListController>("SceneListWindow");
}
