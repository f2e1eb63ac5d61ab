#pragma once

#include "Persistent/BM_ZVXBitmapHook.h"

#include <cstdint>

// The hook a bitmap drawing installs in its bitmap: the bitmap's owner id
// in the display-list cache. A change of the pixels, and the bitmap's end,
// mark the bitmap's cached lists stale; the next direct drawing pass on a
// canvas removes them there.
class VS_ZVXBitmapHook : public BM_ZVXBitmapHook
{
public:
    VS_ZVXBitmapHook();
    ~VS_ZVXBitmapHook() override;

    void OnBitmapChanged() override { NotifyChanged(); }
    void NotifyChanged();
    uint32_t GetOwnerId() const { return m_ownerId; }

private:
    uint32_t m_ownerId = 0;
};
