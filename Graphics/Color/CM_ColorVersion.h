#pragma once

#include "Archive/DB_Archive.h"
#include "Color/CM_BaseColorObj.h"

#include <cstdint>
#include <vector>

// The stored form of one version's payload; each payload type provides both.
template <class Payload> void CM_SaveVersionPayload(DB_Archive& archive, const Payload& payload);
template <class Payload> void CM_LoadVersionPayload(DB_Archive& archive, Payload& payload);

// A colour with one payload per palette flavour; the palette decides which
// one is current.
template <class Payload> class CM_ColorVersion : public CM_BaseColorObj {
public:
    CM_ColorVersion() = default;
    CM_ColorVersion(const char* name, int32_t id, int32_t keepId) : CM_BaseColorObj(name, id, keepId) {}

    Payload& GetCurrentVersion() { return m_versions[m_currentVersion]; }
    const Payload& GetCurrentVersion() const { return m_versions[m_currentVersion]; }
    const Payload& GetVersion(uint32_t index) const { return m_versions[index]; }
    void SetCurrentVersion(uint32_t index) { m_currentVersion = index; }
    uint32_t GetCurrentVersionIndex() const { return m_currentVersion; }
    uint32_t GetVersionCount() const { return static_cast<uint32_t>(m_versions.size()); }

    void AddVersion(const Payload& payload) { m_versions.push_back(payload); }
    void AssignVersions(const CM_ColorVersion& other) { m_versions = other.m_versions; }
    void RemoveCurrentVersion()
    {
        m_versions.erase(m_versions.begin() + m_currentVersion);
        const uint32_t last = static_cast<uint32_t>(m_versions.size()) - 1u;
        if (m_currentVersion > last)
            m_currentVersion = last;
    }
    void ClearVersions()
    {
        m_versions.clear();
        m_currentVersion = 0;
    }

    void Load(DB_Archive& archive) override
    {
        archive >> m_currentVersion;
        int32_t count = 0;
        archive >> count;
        // A version is at least its 4-byte marker count.
        archive.CheckCount(count, 4);
        m_versions.resize(static_cast<size_t>(count));
        for (Payload& payload : m_versions)
            CM_LoadVersionPayload(archive, payload);
        // Every reader indexes the current version: a stored form without
        // one is damaged.
        if (m_versions.empty() || m_currentVersion >= m_versions.size())
            archive.ThrowUnexpectedData();
        CM_BaseColorObj::Load(archive);
    }

    void Save(DB_Archive& archive) const override
    {
        archive << m_currentVersion;
        archive << static_cast<int32_t>(m_versions.size());
        for (const Payload& payload : m_versions)
            CM_SaveVersionPayload(archive, payload);
        CM_BaseColorObj::Save(archive);
    }

private:
    uint32_t m_currentVersion = 0;
    std::vector<Payload> m_versions;
};
