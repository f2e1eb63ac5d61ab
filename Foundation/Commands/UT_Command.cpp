/*
 * Defaults for commands: a fixed memory cost and context and broadcast hooks that do nothing.
 */
#include "Commands/UT_Command.h"

UT_Command::~UT_Command() = default;

uint32_t UT_Command::GetMemoryCost() const { return kDefaultMemoryCost; }

void UT_Command::ActivateContext() {}

void UT_Command::OnHistoryBroadcast() {}
