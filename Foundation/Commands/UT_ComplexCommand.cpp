/*
 * Holds child commands in order and runs them as one step, collecting their inverses into a new
 * group.
 */
#include "Commands/UT_ComplexCommand.h"

UT_ComplexCommand::UT_ComplexCommand() = default;

UT_ComplexCommand::~UT_ComplexCommand()
{
    // Children go in the order they were added.
    for (auto& child : m_children)
        child.reset();
}

void UT_ComplexCommand::Add(std::unique_ptr<UT_Command> command)
{
    if (command)
        m_children.push_back(std::move(command));
}

std::unique_ptr<UT_Command> UT_ComplexCommand::Execute()
{
    auto inverse = std::make_unique<UT_ComplexCommand>();
    // With children A, B, C this runs C, B, A and collects C', B', A'. Executing that group then
    // runs A' first. Add drops null inverses.
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it)
        inverse->Add((*it)->Execute());
    return inverse;
}

uint32_t UT_ComplexCommand::GetMemoryCost() const
{
    uint32_t cost = 0;
    for (const auto& child : m_children)
        cost += child->GetMemoryCost();
    return cost;
}

void UT_ComplexCommand::ActivateContext()
{
    for (auto& child : m_children)
        child->ActivateContext();
}
