#pragma once

#include "String/UT_String.h"

#include <cstdint>
#include <map>
#include <string>

// The memory of one paste into one level: which name each dragged drawing
// was given there, so that every later cell of the same dragged drawing
// shows the one drawing made for it. Lives for one operation; never stored.
class DD_SharedCellsBank {
public:
    DD_SharedCellsBank(int32_t levelId, const UT_String& name, const UT_String& secondName)
        : m_levelId(levelId), m_name(name), m_secondName(secondName)
    {
    }
    virtual ~DD_SharedCellsBank() = default;

    const int32_t& GetLevelId() const { return m_levelId; }
    UT_String GetName() const { return m_name; }
    UT_String GetSecondName() const { return m_secondName; }

    // Inserts or replaces.
    void SetMapping(const UT_String& key, const UT_String& value) { m_mappings[key.str()] = value; }
    // Empty when absent.
    UT_String GetMapping(const UT_String& key) const
    {
        const auto it = m_mappings.find(key.str());
        return it == m_mappings.end() ? UT_String() : it->second;
    }

private:
    int32_t m_levelId;
    UT_String m_name;
    UT_String m_secondName;
    // Byte-wise order of the source names.
    std::map<std::string, UT_String> m_mappings;
};
