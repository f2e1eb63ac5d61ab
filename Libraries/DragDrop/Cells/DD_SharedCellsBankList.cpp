/*
 * Keeps banks by name, and by pointer with an owned flag. A later bank with the same name replaces
 * the earlier one in lookups, and the destructor deletes only the banks flagged as owned.
 */
#include "Cells/DD_SharedCellsBankList.h"

#include "Cells/DD_SharedCellsBank.h"

DD_SharedCellsBankList::~DD_SharedCellsBankList()
{
    for (const auto& [bank, owned] : m_owned) {
        if (owned == 1)
            delete bank;
    }
}

void DD_SharedCellsBankList::Add(DD_SharedCellsBank* bank, bool owns)
{
    m_byName[bank->GetName().str()] = bank;
    m_owned[bank] = owns ? 1 : 0;
}

DD_SharedCellsBank* DD_SharedCellsBankList::Find(const UT_String& name) const
{
    const auto it = m_byName.find(name.str());
    return it == m_byName.end() ? nullptr : it->second;
}
