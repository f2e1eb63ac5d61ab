#pragma once

#include "CanvasViews/BaseCanvasView.h"

#include <span>

struct CanvasShortcut;

// The canvas view of drawing mode: one drawing of the current scene, with
// the grid, onion skin and automatic light table of the open document. It
// answers zoom, rotate, show-stroke and centre-on-mouse through its engine
// view and turns the mode's single-key shortcuts into actions along the
// responder chain; a key whose action nobody takes goes to the engine.
class DrawingView : public BaseCanvasView {
public:
    explicit DrawingView(QWidget* parent = nullptr);

    void reinitWithDocument(ShellDocument* document) override;
    void releaseContent() override;

    void setHorizontalCenter(float centre, bool scrollImage) override;
    void setVerticalCenter(float centre, bool scrollImage) override;

    bool respondsToAction(const std::string& action) const override;
    bool performAction(const std::string& action, NSValidatedUserInterfaceItem* sender) override;
    bool validateUserInterfaceItemBridge(CCmdUI* item, const std::string& action) override;

    // Sends the action the key maps to; false when it maps to none or
    // nobody took it.
    bool performShortcut(const QKeyEvent& event);

protected:
    // The engine view for the document; null when it cannot be made.
    virtual EngineRef createEngineView(ShellDocument* document);
    // Whether the engine's responders go into this view's chain.
    virtual bool establishesResponderChain() const { return true; }
    virtual std::span<const CanvasShortcut> shortcuts() const;

    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Runs a centre change unless two are already running.
    template <class F> void guardedCentreChange(F&& change);
    int m_lockCounter = 0;
};
