#pragma once

#include "Archive/CPersistentObjBase.h"
#include "String/UT_String.h"

#include <cstdint>

// The data that a level and its clones share: the level name, the last clone
// number handed out and the number of level objects using it. The level
// template (AS_ClonableLevel) keeps the two counters; this class stores them.
class AS_CommonLevel : public CPersistentObjBase {
public:
    AS_CommonLevel() = default;
    explicit AS_CommonLevel(const UT_String& name) : m_name(name) {}

    // Name, last clone number, use count.
    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;

    virtual void SetName(const UT_String& name) { m_name = name; }
    virtual const UT_String& GetName() const { return m_name; }

    // The sound level forwards the project's saved state here; nothing to do.
    void SetSaved(int32_t) {}

    int32_t GetLastCloneIndex() const { return m_lastCloneIndex; }
    // Hands out the next clone number.
    int32_t TakeCloneIndex() { return ++m_lastCloneIndex; }
    int32_t GetShareCount() const { return m_shareCount; }
    void AddShare() { ++m_shareCount; }
    // Returns the count left; the caller deletes the object at 0.
    int32_t RemoveShare() { return --m_shareCount; }
    // A level that reads this object from an archive counts itself instead of
    // trusting the stored count.
    void SetShareCount(int32_t count) { m_shareCount = count; }

protected:
    // The base part of every stored form.
    void LoadCommon(DB_Archive& archive);
    void SaveCommon(DB_Archive& archive) const;

private:
    int32_t m_lastCloneIndex = -1;
    int32_t m_shareCount = 0;
    UT_String m_name;
};

// Shared data of sound and media-link levels: only the name is used.
class AS_CommonSoundLevel : public AS_CommonLevel {
public:
    AS_CommonSoundLevel() = default;
    explicit AS_CommonSoundLevel(const UT_String& name) : AS_CommonLevel(name) {}
};

// Shared data of camera levels: only the name is used. A duplicated camera
// starts over on fresh data and names it itself, so the copying constructor
// takes nothing from its argument.
class AS_CommonCameraLevel : public AS_CommonLevel {
public:
    AS_CommonCameraLevel() = default;
    AS_CommonCameraLevel(const AS_CommonCameraLevel&) : AS_CommonLevel() {}
    AS_CommonCameraLevel& operator=(const AS_CommonCameraLevel&) = delete;
};
