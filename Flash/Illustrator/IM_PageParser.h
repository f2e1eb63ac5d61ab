#pragma once

#include "Illustrator/IM_PageToken.h"

#include <vector>

class IM_PageActions;
class IM_PageScanner;

// The grammar of an Illustrator layer section: layers of colour, width,
// group and path operations, ended by the page trailer. It reads the
// scanner's tokens once, runs the actions of each rule as the rule is
// complete, and stops at the first token that does not fit. It keeps no
// stack of its own that could fill up: the nesting of the layer rule is a
// count, so any number of layers is read.
class IM_PageParser
{
public:
    enum Result { kAccepted = 0, kSyntaxError = 1 };

    IM_PageParser(IM_PageScanner& scanner, IM_PageActions& actions);
    Result Parse();

private:
    IM_PageToken Next();
    bool Layer();
    bool LayerInfoNumbers(const IM_PageToken& first);
    bool Path(double x, double y);
    bool Operands(std::vector<float>& values, IM_PageToken& after, size_t most);

    IM_PageScanner& m_scanner;
    IM_PageActions& m_actions;
};
