/*
 * Implements the pasteboard interface by forwarding each call to its promised-types bookkeeping,
 * so its data lives only in memory.
 */
#include "Pasteboard/DD_MemoryPasteboard.h"

void DD_MemoryPasteboard::DeclareTypes(const std::vector<std::string>& types, DD_PasteboardOwner* owner)
{
    m_promised.DeclareTypes(types, owner);
}

void DD_MemoryPasteboard::AddTypes(const std::vector<std::string>& types, DD_PasteboardOwner* owner)
{
    m_promised.AddTypes(types, owner);
}

bool DD_MemoryPasteboard::SetData(const DD_PasteboardBytes& bytes, const std::string& type)
{
    return m_promised.SetData(bytes, type);
}

std::optional<DD_PasteboardBytes> DD_MemoryPasteboard::DataForType(const std::string& type)
{
    // Passes this pasteboard along, so an owner that answers with SetData stores the bytes in the
    // same bookkeeping.
    return m_promised.DataForType(*this, type);
}

std::vector<std::string> DD_MemoryPasteboard::Types() const { return m_promised.Types(); }
