#pragma once

#include "PropertyList/PlistValue.h"

#include <memory>

class UIlessTarget;

// Turns a connection of the definitions list into a target server (already
// in the chain). The application is the binder's resolver.
class UIResolverProtocol {
public:
    virtual ~UIResolverProtocol() = default;
    virtual std::shared_ptr<UIlessTarget> serverForTargetDescription(const PlistValue::Dictionary& description) = 0;
};
