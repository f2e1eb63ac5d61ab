#pragma once

#include "GraphicsContexts/GLContextObject.h"

#include <memory>

// An OpenGL compatibility context of Mesa's surfaceless EGL platform that
// renders into a framebuffer object (RGBA8 colour, 24-bit depth) and copies
// it into the caller's memory when flushed. No display server is needed.
class EGLOffScreenContext final : public GLContextObject {
public:
    // Null when EGL, the surfaceless platform or desktop OpenGL is missing.
    static std::unique_ptr<EGLOffScreenContext> Create(void* buffer, int width, int height, int rowBytes);
    ~EGLOffScreenContext() override;

    bool MakeCurrent() override;
    void Flush() override;
    void SetOffScreen(void* buffer, int width, int height, int rowBytes) override;
    void DoneCurrent() override;

private:
    struct Handles;
    explicit EGLOffScreenContext(std::unique_ptr<Handles> handles);
    void ReplaceFramebuffer();
    void DeleteFramebuffer();

    std::unique_ptr<Handles> m_handles;
    void* m_buffer = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_rowBytes = 0;
};
