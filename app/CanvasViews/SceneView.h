#pragma once

#include "CanvasViews/DrawingView.h"

// The canvas view of a scene window (camera, side or top view, as its
// controller says). It shares the drawing view's shortcut handling and
// centre guard but answers the scene commands through the scene engine,
// keeps its zoom as the engine's zoom step, and puts no responders into its
// own chain: the three scene views share one tool manager, whose responder
// follows the current view.
class SceneView : public DrawingView {
public:
    explicit SceneView(QWidget* parent = nullptr);

    void reinitWithDocument(ShellDocument* document) override;

    bool respondsToAction(const std::string& action) const override;
    bool performAction(const std::string& action, NSValidatedUserInterfaceItem* sender) override;
    bool validateUserInterfaceItemBridge(CCmdUI* item, const std::string& action) override;

protected:
    EngineRef createEngineView(ShellDocument* document) override;
    bool establishesResponderChain() const override { return false; }
    std::span<const CanvasShortcut> shortcuts() const override;
    void saveZoom(CanvasViewState& state) override;
    void adoptZoom(const CanvasViewState& state) override;
};
