#pragma once

#include "Interface/BaseResponder.h"

#include <string>

class DT_DrawingToolManager;

// The drawing view's place in the window's responder chain: the menu and
// toolbar actions of the drawing tools (tool choice, the tool cycles, the
// clipboard, arrange, select all, extract centre line, the view resets) go
// to the drawing tool manager, and the manager decides whether each item is
// enabled, marked or retitled. Holds the manager without owning it.
class DrawingToolManagerResponder : public BaseResponder {
public:
    explicit DrawingToolManagerResponder(DT_DrawingToolManager* manager);

    // A new responder with one reference for the caller.
    static DrawingToolManagerResponder* drawingToolManagerResponderWithManager(DT_DrawingToolManager* manager);
    // Makes every drawing tool manager hand out this responder, which the
    // drawing view then puts into its responder chain.
    static void install();

    std::string className() const override { return "DrawingToolManagerResponder"; }
    DT_DrawingToolManager* manager() const { return m_manager; }

protected:
    bool validateUserInterfaceItemBridge(CCmdUI* cmdui, const std::string& action) override;

private:
    DT_DrawingToolManager* m_manager;
};
