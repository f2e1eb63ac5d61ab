#pragma once

// Told whenever the pixels of a persistent bitmap are replaced; the renderer
// derives one to drop what it cached for the bitmap.
class BM_ZVXBitmapHook {
public:
    virtual ~BM_ZVXBitmapHook() = 0;
    virtual void OnBitmapChanged() {}
};

inline BM_ZVXBitmapHook::~BM_ZVXBitmapHook() = default;
