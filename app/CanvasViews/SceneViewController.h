#pragma once

#include "CanvasViews/DrawingViewController.h"

#include <cstdint>

// Drives one of the scene-planning windows: the camera, side or top view,
// as its window-list entry's "scene_view" says. Document binding and the
// per-window view state are the drawing window's.
class SceneViewController : public DrawingViewController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit SceneViewController(QObject* parent = nullptr);

    // 0 camera, 1 side, 2 top.
    int32_t viewKind() const { return m_viewKind; }

    std::optional<std::string> toolbarDictionaryName() const override;
    std::optional<std::string> toolbarIdentifier() const override;

protected:
    void applyInitialSettings(const PlistValue& dictionary) override;

private:
    int32_t m_viewKind = 0;
};
