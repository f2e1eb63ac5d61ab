/*
 * Keeps the class registry in three function-local maps: registration by class id, id by the
 * typeid name, and id by persistent name. Register fills all three with emplace, so a key that is
 * already present keeps its first value. Lookups return null or nullopt for anything unknown.
 */
#include "Archive/CPersistentType.h"

#include "Archive/CPersistentObjBase.h"
#include "String/UT_String.h"

#include <map>

namespace {

// Made on first use, so that registrations may run in any order.
std::map<uint16_t, const CPersistentTypeBase*>& TypesById()
{
    static std::map<uint16_t, const CPersistentTypeBase*> map;
    return map;
}

std::map<UT_String, uint16_t>& IdsByTypeName()
{
    static std::map<UT_String, uint16_t> map;
    return map;
}

std::map<UT_String, uint16_t>& IdsByPersistentName()
{
    static std::map<UT_String, uint16_t> map;
    return map;
}

// A map lookup that returns nullopt instead of an iterator.
std::optional<uint16_t> Find(const std::map<UT_String, uint16_t>& map, const UT_String& key)
{
    const auto it = map.find(key);
    if (it == map.end())
        return std::nullopt;
    return it->second;
}

} // namespace

void CPersistentTypeBase::Register(const char* persistentName, uint16_t classId, const std::type_info& type,
                                   const CPersistentTypeBase* registration)
{
    TypesById().emplace(classId, registration);
    // The key is the type's typeid name, which lets FindIdByObject find the most-derived class
    // through typeid of a reference.
    IdsByTypeName().emplace(UT_String(type.name()), classId);
    // A class registered without a persistent name cannot be found from the name tags that
    // version-25 archives use.
    if (persistentName)
        IdsByPersistentName().emplace(UT_String(persistentName), classId);
}

const CPersistentTypeBase* CPersistentTypeBase::FindById(uint16_t classId)
{
    const auto& map = TypesById();
    const auto it = map.find(classId);
    return it == map.end() ? nullptr : it->second;
}

std::optional<uint16_t> CPersistentTypeBase::FindIdByType(const std::type_info& type)
{
    return Find(IdsByTypeName(), UT_String(type.name()));
}

std::optional<uint16_t> CPersistentTypeBase::FindIdByObject(const CPersistentObjBase& object)
{
    return FindIdByType(typeid(object));
}

std::optional<uint16_t> CPersistentTypeBase::FindIdByPersistentName(const UT_String& persistentName)
{
    return Find(IdsByPersistentName(), persistentName);
}
