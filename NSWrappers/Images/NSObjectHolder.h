#pragma once

#include "Images/NSImageRef.h"

// Holds one reference to a window-system image and drops it when it goes or
// takes another.
class NSObjectHolder {
public:
    NSObjectHolder() = default;
    // Takes over the caller's reference.
    explicit NSObjectHolder(NSImageRef image) : m_image(image) {}
    NSObjectHolder(const NSObjectHolder&) = delete;
    NSObjectHolder& operator=(const NSObjectHolder&) = delete;
    ~NSObjectHolder() { BM_NSObjectRelease(m_image); }

    NSImageRef GetImage() const { return m_image; }
    // Takes over the caller's reference to `image`; the previous one is
    // released.
    void SetImage(NSImageRef image)
    {
        if (image == m_image)
            return;
        BM_NSObjectRelease(m_image);
        m_image = image;
    }

private:
    NSImageRef m_image = nullptr;
};
