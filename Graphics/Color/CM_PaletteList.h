#pragma once

#include <cstdint>
#include <map>

class CM_Color;

// The document's colours as far as drawing needs them: the registry that
// resolves a colour id to its palette colour. Colours are not owned.
class CM_PaletteList
{
public:
    // Id of the default colour: both 32-bit halves -1.
    static constexpr uint64_t kDefaultColorId = ~uint64_t(0);

    void RegisterColor(uint64_t id, CM_Color* color) { m_registry[id] = color; }
    void UnregisterColor(uint64_t id) { m_registry.erase(id); }
    CM_Color* FindColor(uint64_t id) const
    {
        auto it = m_registry.find(id);
        return it == m_registry.end() ? nullptr : it->second;
    }

private:
    std::map<uint64_t, CM_Color*> m_registry;
};
