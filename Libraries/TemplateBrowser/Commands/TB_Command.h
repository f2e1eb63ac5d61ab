#pragma once

#include "Commands/TB_BaseCommand.h"
#include "Commands/UT_Command.h"

// A catalog edit that undoes by path alone (a deletion, a rename).
class TB_Command : public TB_BaseCommand, public UT_Command {
public:
    void ActivateContext() override { GetContext().Activate(); }

protected:
    using TB_BaseCommand::TB_BaseCommand;
};
