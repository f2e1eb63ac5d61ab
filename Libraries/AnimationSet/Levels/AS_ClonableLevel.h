#pragma once

#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"
#include "Levels/AS_ClonableBase.h"

#include <cstdint>
#include <memory>

// A level over shared data of class Common (an AS_CommonLevel): clones point
// to one Common, which counts them, numbers them and is deleted with the last.
// The shared data is stored as a shared object of the archive, so clones
// written together come back as clones.
//
// Use counts are not taken from the file: a stored count lower than the
// levels that refer to the object would delete it while still in use, a
// higher one would never free it. Each level that reads the object counts
// itself instead.
template <class Common, class Base = AS_ClonableBase> class AS_ClonableLevel : public Base {
public:
    ~AS_ClonableLevel() override { ReleaseShared(); }

    AS_ClonableLevel(const AS_ClonableLevel&) = delete;
    AS_ClonableLevel& operator=(const AS_ClonableLevel&) = delete;

    // Level id, note, clone number, then the shared data. The level kinds
    // read and write their own data after this part.
    void Load(DB_Archive& archive) override
    {
        ReleaseShared();
        LoadLevelPart(archive);
        ReadShared(archive);
    }

    // A level without shared data has nothing to write for it, and a hole
    // would leave the reader misaligned.
    void Save(DB_Archive& archive) const override
    {
        if (!m_shared)
            throw DB_Exception();
        SaveLevelPart(archive);
        archive.WriteSharedObject(m_shared);
    }

    // Levels without shared data (only between LoadWithoutShared and
    // AttachSharedDataOf) answer an empty name and count as unshared.
    UT_String GetName() const override { return m_shared ? m_shared->GetName() : UT_String(); }

    UT_String GetDisplayName() const override
    {
        if (!m_shared)
            return UT_String();
        if (m_shared->GetShareCount() < 2)
            return m_shared->GetName();
        return UT_String::Formatted("%s(%i)", m_shared->GetName().c_str(), m_cloneIndex);
    }

    void SetName(const UT_String& name) override
    {
        if (m_shared)
            m_shared->SetName(name);
    }

    bool IsUnshared() const override { return !m_shared || m_shared->GetShareCount() < 2; }
    int32_t GetShareCount() const override { return m_shared ? m_shared->GetShareCount() : 0; }

    // Level kinds add their own data after this part.
    void SaveWithoutShared(DB_Archive& archive) const override { SaveLevelPart(archive); }

    void LoadWithoutShared(DB_Archive& archive) override
    {
        ReleaseShared();
        LoadLevelPart(archive);
    }

    bool SharesDataWith(const AS_ClonableBase* other) const override
    {
        const auto* same = dynamic_cast<const AS_ClonableLevel*>(other);
        return same && m_shared && same->m_shared == m_shared;
    }

    void AttachSharedDataOf(AS_ClonableBase* other) override
    {
        auto* same = dynamic_cast<AS_ClonableLevel*>(other);
        if (m_shared || !same || !same->m_shared)
            return;
        m_shared = same->m_shared;
        m_shared->AddShare();
    }

    Common* GetSharedData() const { return m_shared; }
    Common* GetCommon() const { return m_shared; }
    int32_t GetCloneIndex() const { return m_cloneIndex; }

protected:
    // Takes the next clone number of the shared data and counts this level.
    AS_ClonableLevel(int32_t levelId, int32_t kind, Common* shared) : Base(levelId, kind), m_shared(shared)
    {
        if (m_shared) {
            m_cloneIndex = m_shared->TakeCloneIndex();
            m_shared->AddShare();
        }
    }

private:
    void SaveLevelPart(DB_Archive& archive) const
    {
        AS_DopeSheetLevelObj::Save(archive);
        archive << m_cloneIndex;
    }

    void LoadLevelPart(DB_Archive& archive)
    {
        AS_DopeSheetLevelObj::Load(archive);
        archive >> m_cloneIndex;
    }

    void ReleaseShared()
    {
        Common* shared = m_shared;
        m_shared = nullptr;
        if (shared && shared->RemoveShare() <= 0)
            delete shared;
    }

    // First occurrence: flag 1 and the tagged object, which this level then
    // holds alone; later ones: flag 0 and the number of an object a level
    // read before. Anything that is not a Common is refused.
    void ReadShared(DB_Archive& archive)
    {
        int16_t flag = 0;
        archive >> flag;
        if (flag != 0) {
            std::unique_ptr<CPersistentObjBase> object(archive.ReadNewObject());
            auto* shared = dynamic_cast<Common*>(object.get());
            if (!shared)
                archive.ThrowUnexpectedData();
            object.release();
            shared->SetShareCount(1);
            m_shared = shared;
            archive.RegisterObject(shared);
            return;
        }
        auto* shared = dynamic_cast<Common*>(archive.ReadObjectRef());
        // Count 0: an object nobody holds, which this level would otherwise
        // end up deleting under its owner.
        if (!shared || shared->GetShareCount() < 1)
            archive.ThrowUnexpectedData();
        shared->AddShare();
        m_shared = shared;
    }

    Common* m_shared = nullptr;
    int32_t m_cloneIndex = 0;
};
