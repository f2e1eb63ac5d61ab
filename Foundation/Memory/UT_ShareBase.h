#pragma once

#include "Archive/CPersistentObjBase.h"

#include <cstdint>

// A stored object that several owners hold at once through UT_SharePtr. The
// share count is never stored.
class UT_ShareBase : public CPersistentObjBase {
public:
    void AddShare() { ++m_shareCount; }
    // Never deletes: the last holder does.
    void RemoveShare() { --m_shareCount; }
    int32_t GetShareCount() const { return m_shareCount; }

private:
    int32_t m_shareCount = 0;
};
