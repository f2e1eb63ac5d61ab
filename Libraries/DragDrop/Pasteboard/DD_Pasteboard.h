#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class DD_Pasteboard;

using DD_PasteboardBytes = std::vector<uint8_t>;

// Whoever declared a type without data fulfils the promise when a reader
// asks, by setting the data on the pasteboard.
class DD_PasteboardOwner {
public:
    virtual void ProvideDataForType(DD_Pasteboard& pasteboard, const std::string& type) = 0;

protected:
    ~DD_PasteboardOwner() = default;
};

// The drag pasteboard as the drag-and-drop engine sees it: types declared or
// added by an owner, data set at once or promised. Implemented in memory
// (tests, drags inside the engine) and over the toolkit's drag data.
class DD_Pasteboard {
public:
    virtual ~DD_Pasteboard() = default;

    // Replaces every type (and its data) by these.
    virtual void DeclareTypes(const std::vector<std::string>& types, DD_PasteboardOwner* owner) = 0;
    // Adds to the types already there.
    virtual void AddTypes(const std::vector<std::string>& types, DD_PasteboardOwner* owner) = 0;
    // False when the type was neither declared nor added.
    virtual bool SetData(const DD_PasteboardBytes& bytes, const std::string& type) = 0;
    // The bytes of the type, asking its owner once when they were promised;
    // empty when the type is absent or the promise was not kept.
    virtual std::optional<DD_PasteboardBytes> DataForType(const std::string& type) = 0;
    virtual std::vector<std::string> Types() const = 0;
};
