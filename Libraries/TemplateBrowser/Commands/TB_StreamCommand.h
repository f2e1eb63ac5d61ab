#pragma once

#include "Commands/TB_BaseCommand.h"
#include "Commands/UT_StreamCommand.h"

// A catalog edit that carries a node's stored form (an entry to add back).
class TB_StreamCommand : public TB_BaseCommand, public UT_StreamCommand {
public:
    void ActivateContext() override { GetContext().Activate(); }

protected:
    using TB_BaseCommand::TB_BaseCommand;
};
