#pragma once

// What the scene list's engine asks of its window: to read the scene list
// again. The window implements it; the engine holds it as an opaque owner.
class SQ_SceneListWindow {
public:
    virtual void refreshContent() = 0;

protected:
    ~SQ_SceneListWindow() = default;
};

// The one request of the engine to the window; a null window is ignored.
void SQ_SceneListController_refresh(SQ_SceneListWindow* controller);
