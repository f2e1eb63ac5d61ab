#pragma once

#include "Archive/DB_ClassIds.h"

#include <cstdint>
#include <optional>
#include <typeinfo>

class CPersistentObjBase;
class UT_String;

// The registration of one stored class: the archive creates objects of the
// class from the id it reads. The registry is filled once at start-up and
// never shrinks; a key already present keeps its first registration.
class CPersistentTypeBase {
public:
    // A new, empty object of the class, owned by the caller.
    virtual CPersistentObjBase* CreateObject() const = 0;

    static void Register(const char* persistentName, uint16_t classId, const std::type_info& type,
                         const CPersistentTypeBase* registration);

    static const CPersistentTypeBase* FindById(uint16_t classId);
    static std::optional<uint16_t> FindIdByType(const std::type_info& type);
    // The id of the object's most-derived class.
    static std::optional<uint16_t> FindIdByObject(const CPersistentObjBase& object);
    static std::optional<uint16_t> FindIdByPersistentName(const UT_String& persistentName);

protected:
    ~CPersistentTypeBase() = default;
};

// One per stored class, made by its library's registration function:
//     void AnimationSet_RegisterPersistentTypes()
//     {
//         static const CPersistentType<CDopeSheetObj> dopeSheet("DopeSheet");
//     }
// The id comes from DB_ClassId<T>. Static libraries drop object files that
// nothing references, so registrations are never left to static
// initialisation: the program and the tests call every library's function.
template <class T> class CPersistentType final : public CPersistentTypeBase {
public:
    explicit CPersistentType(const char* persistentName)
    {
        Register(persistentName, DB_ClassId<T>::value, typeid(T), this);
    }

    CPersistentObjBase* CreateObject() const override { return static_cast<CPersistentObjBase*>(new T()); }
};
