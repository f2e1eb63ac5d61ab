#pragma once

#include "Pasteboard/DD_Pasteboard.h"

#include <optional>
#include <string>
#include <vector>

// The types of a pasteboard in the order they were declared, each with the
// owner that promised it and the bytes once known. Every pasteboard that
// keeps its own data shares this bookkeeping: a promise is fulfilled the
// first time a reader asks, and the answer is kept for later readers.
class DD_PromisedTypes {
public:
    // Replaces every type (and its data) by these.
    void DeclareTypes(const std::vector<std::string>& types, DD_PasteboardOwner* owner);
    // A type added again is promised afresh by its new owner.
    void AddTypes(const std::vector<std::string>& types, DD_PasteboardOwner* owner);
    // False when the type was neither declared nor added.
    bool SetData(const DD_PasteboardBytes& bytes, const std::string& type);
    // The bytes of the type, asking its owner once (with `pasteboard` to set
    // them on) when they were promised.
    std::optional<DD_PasteboardBytes> DataForType(DD_Pasteboard& pasteboard, const std::string& type);
    std::vector<std::string> Types() const;

    // The source must not answer once its drag is over.
    void ForgetOwners();
    // How often an owner was asked to fulfil a promise.
    int GetPromiseRequests() const { return m_promiseRequests; }

private:
    struct Entry {
        std::string type;
        DD_PasteboardOwner* owner = nullptr;
        std::optional<DD_PasteboardBytes> data;
        bool asked = false;
    };
    Entry* Find(const std::string& type);

    std::vector<Entry> m_entries;
    int m_promiseRequests = 0;
};
