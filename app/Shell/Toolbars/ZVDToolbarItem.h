#pragma once

#include "QtToolbar.h"

// The item that toolbar dictionaries name: a view item hands validation to
// its view and keeps its label and menu form in step with it.
class ZVDToolbarItem : public QtToolbarItem {
public:
    explicit ZVDToolbarItem(std::string identifier = {}) : QtToolbarItem(std::move(identifier)) {}

    void validate() override;
};
