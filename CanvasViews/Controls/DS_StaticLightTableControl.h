#pragma once

#include <cstdint>

// The static light table: drawings pinned behind the drawing view. One is
// shared by whoever holds a reference; it is made by the first Acquire and
// deleted by the Release that drops the last reference. Main thread only.
class DS_StaticLightTableControl {
public:
    static DS_StaticLightTableControl* Acquire();
    static void Release();
    // The number of references held (0 when none exists).
    static int32_t GetReferenceCount();

    virtual ~DS_StaticLightTableControl();
    DS_StaticLightTableControl(const DS_StaticLightTableControl&) = delete;
    DS_StaticLightTableControl& operator=(const DS_StaticLightTableControl&) = delete;

private:
    DS_StaticLightTableControl() = default;
};
