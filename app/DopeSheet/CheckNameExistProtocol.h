#pragma once

class QString;

// What the add-element dialog asks its owner before it takes a name.
class CheckNameExistProtocol {
public:
    // True when an element of the current scene already has that name
    // (letter case ignored).
    virtual bool checkLevelName(const QString& name) = 0;

protected:
    ~CheckNameExistProtocol() = default;
};
