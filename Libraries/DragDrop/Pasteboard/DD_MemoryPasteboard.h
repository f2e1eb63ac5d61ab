#pragma once

#include "Pasteboard/DD_Pasteboard.h"
#include "Pasteboard/DD_PromisedTypes.h"

// A pasteboard in memory: the engine's own drags between its views, and the
// tests.
class DD_MemoryPasteboard : public DD_Pasteboard {
public:
    void DeclareTypes(const std::vector<std::string>& types, DD_PasteboardOwner* owner) override;
    void AddTypes(const std::vector<std::string>& types, DD_PasteboardOwner* owner) override;
    bool SetData(const DD_PasteboardBytes& bytes, const std::string& type) override;
    std::optional<DD_PasteboardBytes> DataForType(const std::string& type) override;
    std::vector<std::string> Types() const override;

    // How often an owner was asked to fulfil a promise.
    int GetPromiseRequests() const { return m_promised.GetPromiseRequests(); }

private:
    DD_PromisedTypes m_promised;
};
