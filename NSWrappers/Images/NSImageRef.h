#pragma once

// An image of the window system as the engine sees it: an opaque, reference
// counted object. The Qt side derives its images from it; the engine only
// holds, retains and releases them.
class NSImageObject {
public:
    NSImageObject() = default;
    NSImageObject(const NSImageObject&) = delete;
    NSImageObject& operator=(const NSImageObject&) = delete;

    void Retain() { ++m_references; }
    // Drops one reference; the last one destroys the object.
    void Release();
    int GetReferenceCount() const { return m_references; }

protected:
    virtual ~NSImageObject() = default;

private:
    int m_references = 1;
};

using NSImageRef = NSImageObject*;

// Drops one reference of `object` (null is ignored).
void BM_NSObjectRelease(NSImageObject* object);
