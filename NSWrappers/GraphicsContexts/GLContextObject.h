#pragma once

#include "GraphicsContexts/GLContext.h"

// The base of every OpenGL context behind a GLContextRef: off screen (EGL)
// and on screen (the window side). Only implementations include this.
class GLContextObject {
public:
    GLContextObject() = default;
    GLContextObject(const GLContextObject&) = delete;
    GLContextObject& operator=(const GLContextObject&) = delete;
    virtual ~GLContextObject();

    virtual bool MakeCurrent() = 0;
    virtual void Flush() = 0;
    virtual void Update() {}
    virtual void SetOffScreen(void* buffer, int width, int height, int rowBytes) {}
    // Gives up being current in the underlying system (before another
    // context is made current or this one ends).
    virtual void DoneCurrent() {}
};
