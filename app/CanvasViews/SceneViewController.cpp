/*
 * Reads which of the three scene windows this controller drives from its window-list settings, and
 * maps that kind to a toolbar dictionary name and a toolbar identifier. The kind is an index into
 * kSceneViewControllerKinds, so applyInitialSettings has to run before the toolbar getters answer
 * for the right view.
 */
#include "CanvasViews/SceneViewController.h"

#include "Shell/ShellAssertion.h"

namespace {

struct SceneViewControllerKind {
    const char* name;
    const char* toolbar;
    const char* identifier;
};

// Rows are in kind order (0 camera, 1 side, 2 top), and m_viewKind indexes them directly.
constexpr SceneViewControllerKind kSceneViewControllerKinds[] = {
    {"camera_view", "ScenePlanningModeCameraView", "ZVDSceneplanningCameraView Toolbar Identifier"},
    {"side_view", "ScenePlanningModeSideView", "ZVDSceneplanningSideView Toolbar Identifier"},
    {"top_view", "ScenePlanningModeTopView", "ZVDSceneplanningTopView Toolbar Identifier"},
};

} // namespace

SceneViewController::SceneViewController(QObject* parent) : DrawingViewController(parent) {}

void SceneViewController::applyInitialSettings(const PlistValue& dictionary)
{
    DrawingViewController::applyInitialSettings(dictionary);
    const PlistValue* value = dictionary.Find("scene_view");
    // A window without a "scene_view" entry is the camera view.
    if (!value) {
        m_viewKind = 0;
        return;
    }
    const std::string* name = value->AsString();
    // A non-string or unmatched value asserts and leaves m_viewKind as it was.
    for (int32_t kind = 0; kind < 3; ++kind) {
        if (name && *name == kSceneViewControllerKinds[kind].name) {
            m_viewKind = kind;
            return;
        }
    }
    ShellAssert(false, "Unknown scene view kind");
}

std::optional<std::string> SceneViewController::toolbarDictionaryName() const
{
    if (m_viewKind < 0 || m_viewKind > 2)
        return std::nullopt;
    return kSceneViewControllerKinds[m_viewKind].toolbar;
}

std::optional<std::string> SceneViewController::toolbarIdentifier() const
{
    if (m_viewKind < 0 || m_viewKind > 2)
        return std::nullopt;
    return kSceneViewControllerKinds[m_viewKind].identifier;
}
