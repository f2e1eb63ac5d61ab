#pragma once

#include "Interface/BaseResponder.h"

#include <string>

class CAnimationSetObj;

// The Element menu's commands on the open project: in drawing mode a new,
// duplicated or deleted drawing at the current cell, in scene-planning mode
// a new peg and the selected level hung on a peg or taken off it. Each runs
// as one undoable step of the project's history. The responder announces
// itself, so the application keeps it in its chain for the project's life.
class ElementCommandResponder : public BaseResponder {
public:
    explicit ElementCommandResponder(CAnimationSetObj* animationSet);

    std::string className() const override { return "ElementCommandResponder"; }

protected:
    bool validateUserInterfaceItemBridge(CCmdUI* cmdui, const std::string& action) override;

private:
    void newDrawing();
    void duplicateDrawing();
    void deleteDrawing();
    void newPeg();
    void attachToPeg();
    void detachFromPeg();

    CAnimationSetObj* m_animationSet;
};
