#pragma once

#include "Archive/CPersistentObjBase.h"
#include "String/UT_String.h"

#include <cstdint>

// The named, identified part of every palette colour. The id names the
// colour for its whole life in every drawing, palette and command.
class CM_BaseColorObj : public CPersistentObjBase {
public:
    // The id of the fixed colour "NoColor"; 1 names "EraserColor".
    static constexpr int64_t kNoColorId = -1;
    static constexpr int64_t kEraserColorId = 1;

    // Empty name, id "NoColor".
    CM_BaseColorObj();
    // With `keepId` the id is `id` widened with its sign; otherwise a fresh
    // time-stamp id.
    CM_BaseColorObj(const char* name, int32_t id, int32_t keepId);

    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;

    virtual bool IsSpecial() const = 0;
    virtual bool IsOpaque() const = 0;

    const UT_String& GetName() const { return m_name; }
    void SetName(const UT_String& name) { m_name = name; }
    int64_t GetId() const { return m_id; }
    void SetId(int64_t id) { m_id = id; }

private:
    UT_String m_name;
    int64_t m_id = kNoColorId;
};
