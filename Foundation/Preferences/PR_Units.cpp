/*
 * Keeps the coordinate unit as one index, "CurrentCoordinateUnit", in the user-defaults dictionary
 * "Units", checked against the bundle's list of coordinate units.
 */
#include "Preferences/PR_Units.h"

#include "Preferences/PR_CoordinateUnitMapping.h"
#include "Preferences/PR_DictionaryAccess.h"
#include "Preferences/PR_InitData.h"

namespace {

constexpr const char* kUnitsDictionary = "Units";

} // namespace

bool PR_UnitsBridge_Load(PR_UnitsRecord* record)
{
    const std::optional<PlistValue::Array> units = PR_InitDataList("Units", "CoordinateUnits");
    const std::optional<PlistValue::Dictionary> dict = PR_UserDictionary(kUnitsDictionary);
    if (!units || !dict)
        return false;
    const std::optional<int32_t> stored = PR_IntegerEntry(*dict, "CurrentCoordinateUnit");
    // The index must be a place in that list. With three units, 0 to 2 load, while 3 or -1 make
    // Load fail, which keeps the current unit and, during a registry reload, stores it.
    if (!stored || *stored < 0 || static_cast<std::size_t>(*stored) >= units->size())
        return false;
    record->storedUnit = *stored;
    return true;
}

bool PR_UnitsBridge_Store(const PR_UnitsRecord& record)
{
    return PR_ReplaceUserValue(kUnitsDictionary, PlistValue::Dictionary{{"CurrentCoordinateUnit", record.storedUnit}});
}

bool PR_Units::Load()
{
    PR_UnitsRecord record{3};
    if (!PR_UnitsBridge_Load(&record))
        return false;
    m_coordinateUnit = PR_UnitFromStoredIndex(record.storedUnit, m_coordinateUnit);
    return true;
}

bool PR_Units::Store() { return PR_UnitsBridge_Store({PR_StoredIndexFromUnit(m_coordinateUnit)}); }
