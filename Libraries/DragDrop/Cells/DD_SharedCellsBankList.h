#pragma once

#include <cstdint>
#include <map>
#include <string>

class DD_SharedCellsBank;
class UT_String;

// The banks of one paste or drop, found by name; those added as owned go
// with the list.
class DD_SharedCellsBankList {
public:
    DD_SharedCellsBankList() = default;
    virtual ~DD_SharedCellsBankList();
    DD_SharedCellsBankList(const DD_SharedCellsBankList&) = delete;
    DD_SharedCellsBankList& operator=(const DD_SharedCellsBankList&) = delete;

    // A bank of the same name is no longer found (still deleted when owned).
    void Add(DD_SharedCellsBank* bank, bool owns);
    DD_SharedCellsBank* Find(const UT_String& name) const;

private:
    std::map<std::string, DD_SharedCellsBank*> m_byName;
    std::map<DD_SharedCellsBank*, int32_t> m_owned;
};
