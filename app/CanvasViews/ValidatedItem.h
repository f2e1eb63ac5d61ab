#pragma once

#include "Objects/NSObjectRef.h"
#include "Responder/NSValidatedUserInterfaceItem.h"

#include <string>

// The sender of an action a canvas view re-sends along the responder chain
// (a keyboard shortcut or a reset command): just an action and a tag.
class ValidatedItem : public NSObject, public NSValidatedUserInterfaceItem {
public:
    ValidatedItem(std::string action, int tag)
        : m_action(std::move(action))
        , m_tag(tag)
    {
    }

    std::string action() const override { return m_action; }
    void setAction(std::string action) { m_action = std::move(action); }
    int tag() const override { return m_tag; }
    bool setTag(int tag) override
    {
        m_tag = tag;
        return true;
    }

protected:
    ~ValidatedItem() override = default;

private:
    std::string m_action;
    int m_tag;
};
