#pragma once

#include "Canvas/VS_CanvasObjBuilder.h"

#include <cstdint>

class GR_PixelBuffer;
struct RECT;

// Pixels read back from a canvas; the canvas allocates and frees them.
struct VS_PixelRecord
{
    uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;
    int32_t bytesPerRow = 0;
};

// The one drawing interface of the engine. Back ends derive from it
// virtually; users hold a pointer to this part.
class VS_Canvas : public VS_CanvasObjBuilder
{
public:
    enum Kind : int32_t { kOpenGL = 1, kQuartz = 2 };

    VS_Canvas() = default;
    ~VS_Canvas() override;

    // Operations 40-65, in slot order.
    virtual void AttachToView(void* view) = 0;
    virtual void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual void GetViewport(int32_t* x, int32_t* y, int32_t* width, int32_t* height) = 0;
    virtual bool AttachToBitmap(int32_t width, int32_t height, int32_t depth) = 0;
    // False: the caller draws nothing and does not call EndDrawing.
    virtual bool BeginDrawing(const RECT* rect, int32_t clear) = 0;
    virtual void EndDrawing(int32_t swap) = 0;
    virtual void SetBackgroundColor(const uint8_t* rgba) = 0;
    virtual uint32_t GetBackgroundColor() = 0;
    virtual int32_t SetXorMode(int32_t flag) = 0;
    virtual void* GetNativeContext() = 0;
    virtual void Reserved() = 0;
    virtual void ReadPixels(VS_PixelRecord& out) = 0;
    virtual void FreePixels(VS_PixelRecord& pixels) = 0;
    virtual void SetPixelSpace(int32_t flag) = 0;
    // Recordable: these go through the builder.
    virtual void SetAntialiasing(int32_t flag);
    virtual void SetBlending(int32_t flag);
    virtual uint32_t ReadPixel(int32_t x, int32_t y) = 0;
    // Puts the far depth back everywhere without touching the colours.
    virtual void ClearDepth();
    virtual int32_t SupportsBackgroundRestore();
    virtual void EnableStencil(int32_t flag) = 0;
    virtual void SaveBackground() = 0;
    virtual void SaveBackgroundRect(const RECT& rect) = 0;
    virtual void RestoreBackground() = 0;
    virtual void DiscardBackground() = 0;
    virtual void CopyToView() = 0;
    virtual int32_t GetCanvasKind() = 0;

    int32_t GetAntialiasing() override { return m_antialiasing; }
    int32_t GetBlending() override { return m_blending; }

    void SetHasCachedObjects() { m_hasCachedObjects = 1; }
    int32_t HasCachedObjects() const { return m_hasCachedObjects; }
    void GetViewportSize(int32_t* width, int32_t* height);

    // The process-wide pool of scratch pixel buffers.
    static GR_PixelBuffer* AcquireScratchPixelBuffer();
    static void ReleaseScratchPixelBuffer(GR_PixelBuffer* buffer);

    void* GetAttachedView() const { return m_view; }
    uint32_t GetFrameCount() const { return m_frameCount; }
    int32_t IsBackgroundSaved() const { return m_backgroundSaved; }
    int32_t CanSaveBackground() const { return m_canSaveBackground; }

protected:
    void* m_view = nullptr;
    int32_t m_hasCachedObjects = 0;
    uint32_t m_frameCount = 0;
    int32_t m_antialiasing = 0;
    int32_t m_blending = 0;
    int32_t m_backgroundSaved = 0;
    int32_t m_stencil = 0;
    int32_t m_canSaveBackground = 1;
};
