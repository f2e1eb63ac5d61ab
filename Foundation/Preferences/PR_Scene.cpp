/*
 * Keeps the scene-planning defaults in the "Scene" dictionary as three numbers and a stored unit
 * place. PR_Scene::Load fails when the dictionary is absent and leaves its members as they were. A
 * registry reload then stores those members, so the dictionary exists afterwards.
 */
#include "Preferences/PR_Scene.h"

#include "Preferences/PR_CoordinateUnitMapping.h"
#include "Preferences/PR_DictionaryAccess.h"

#include "Points/FloatNarrowing.h"

namespace {

constexpr const char* kSceneDictionary = "Scene";

} // namespace

bool PR_SceneBridge_Load(PR_SceneRecord* record)
{
    const std::optional<PlistValue::Dictionary> dict = PR_UserDictionary(kSceneDictionary);
    if (!dict)
        return false;
    if (const std::optional<double> n = PR_NumberEntry(*dict, "Tension"))
        record->tension = NarrowToFloat(*n);
    if (const std::optional<double> n = PR_NumberEntry(*dict, "Continuity"))
        record->continuity = NarrowToFloat(*n);
    if (const std::optional<double> n = PR_NumberEntry(*dict, "Bias"))
        record->bias = NarrowToFloat(*n);
    // Places 0 to 3 are accepted, with 3 meaning "none". A stored 4 or -1 leaves the record's unit
    // unchanged, which in Load is 3.
    if (const std::optional<int32_t> unit = PR_IntegerEntry(*dict, "CurrentCoordinateUnit"); unit && *unit >= 0 && *unit <= 3)
        record->storedUnit = *unit;
    return true;
}

bool PR_SceneBridge_Store(const PR_SceneRecord& record)
{
    PlistValue::Dictionary dict{
        {"Tension", static_cast<double>(record.tension)},
        {"Continuity", static_cast<double>(record.continuity)},
        {"Bias", static_cast<double>(record.bias)},
        {"CurrentCoordinateUnit", record.storedUnit},
    };
    return PR_ReplaceUserValue(kSceneDictionary, std::move(dict));
}

bool PR_Scene::Load()
{
    PR_SceneRecord record{0.0f, 0.0f, 0.0f, 3};
    if (!PR_SceneBridge_Load(&record))
        return false;
    m_tension = record.tension;
    m_continuity = record.continuity;
    m_bias = record.bias;
    // Converts the stored place back to a UT_NumberConverter unit through the mapping that
    // PR_Units also uses.
    m_coordinateUnit = PR_UnitFromStoredIndex(record.storedUnit, m_coordinateUnit);
    return true;
}

bool PR_Scene::Store()
{
    return PR_SceneBridge_Store({m_tension, m_continuity, m_bias, PR_StoredIndexFromUnit(m_coordinateUnit)});
}
