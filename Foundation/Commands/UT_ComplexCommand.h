#pragma once

#include "Commands/UT_Command.h"

#include <vector>

// Several commands undone and redone as one step. Its inverse holds the
// children's inverses newest edit first, so undoing a group runs the undo
// commands newest first and redoing it runs the edits oldest first.
class UT_ComplexCommand : public UT_Command {
public:
    UT_ComplexCommand();
    ~UT_ComplexCommand() override;

    // Appends a child and takes it; null is ignored.
    void Add(std::unique_ptr<UT_Command> command);
    bool IsEmpty() const { return m_children.empty(); }

    // Runs the children last to first; never null, even when no child left an
    // inverse.
    std::unique_ptr<UT_Command> Execute() override;
    // Sum of the children's costs.
    uint32_t GetMemoryCost() const override;
    // Every child's context in order, so the last child's stays active.
    void ActivateContext() override;

private:
    std::vector<std::unique_ptr<UT_Command>> m_children;
};
