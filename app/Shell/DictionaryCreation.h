#pragma once

class PlistValue;

// A class that resources name and that is built from a dictionary of the
// resource (a toolbar item's view, a menu form's builder): made by the
// class registry, then given its dictionary.
class DictionaryCreation {
public:
    virtual ~DictionaryCreation() = default;
    // `dictionary` may be null. False when nothing usable was made.
    virtual bool initWithDictionary(const PlistValue* dictionary) = 0;
};
