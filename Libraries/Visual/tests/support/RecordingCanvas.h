/*
 * Declares RecordedDraw, one record per draw call, and RecordingCanvas, a VS_Canvas whose state
 * sits in public fields that tests both set and read. Every array-draw override funnels into the
 * private Draw, and DrawPath builds its own record. Calls that would need pixels, textures or a
 * saved background answer empty: BeginTexture false, EndTexture and GetNativeContext null,
 * ReadPixel and GetBackgroundColor 0. Describe prints a matrix for assertion messages.
 */
#pragma once

// A canvas that draws nothing: it keeps the state a back end would keep and
// logs every virtual call, so that tests can see what the builder and the
// replay asked of the canvas, in order.

#include "Canvas/VS_Canvas.h"

#include <optional>
#include <string>
#include <vector>

// Which fields are filled depends on op. DrawPath fills paths, pathList, paint and stroke. Array
// draws fill vertices, colors, the two array pointers, modelView and, for indexed ops only,
// indices.
struct RecordedDraw
{
    std::string op;
    VS_VertexArray vertices;
    VS_ColorArray colors;
    VS_IndexArray indices;
    // These pointers are for comparing which array objects were passed, for example whether two
    // draws shared one. They are not for reading afterwards, because the record does not hold the
    // objects behind them.
    const VS_ColorArray* colorArray = nullptr;
    const VS_VertexArray* vertexArray = nullptr;
    VS_PathList paths;
    const VS_PathList* pathList = nullptr;
    VS_GradientData paint;
    // Stays -1 for every draw except DrawPath.
    int32_t stroke = -1;
    UT_Matrix4 modelView;
};

class RecordingCanvas : public VS_Canvas
{
public:
    RecordingCanvas();

    // One text entry per logged call, in call order: the bare op name for array draws, and the
    // name with its arguments for most set-calls.
    std::vector<std::string> log;
    std::vector<RecordedDraw> draws;
    // Written by SetModelViewMatrixNow and SetProjectionMatrixNow. Returned by the Get…Matrix
    // overrides and combined by GetDeviceMatrix.
    UT_Matrix4 modelView;
    UT_Matrix4 projection;
    // When set, the device matrix; otherwise model-view · projection ·
    // the viewport's normalised-to-device mapping.
    std::optional<UT_Matrix4> deviceOverride;
    // SetDepthTest sets depthTest and depthCompare together. IsDepthTestEnabled and
    // IsDepthCompareEnabled answer them back.
    int32_t depthTest = 0;
    int32_t depthCompare = 0;
    int32_t lineWidth = 1;
    int32_t pointSize = 1;
    // x, y, width, height. Used by GetDeviceMatrix until SetViewport changes it.
    int32_t viewport[4] = {0, 0, 200, 200};
    // GetCanvasKind answers this value, so a test sets it to choose which kind of canvas the code
    // under test sees.
    int32_t kind = 1;

    // The set-calls only, without matrices and draws.
    std::vector<std::string> StateCalls() const;
    // Lets tests set a protected base member that has no public setter.
    void SetCanSaveBackground(int32_t v) { m_canSaveBackground = v; }
    // A back end may make a gradient the current paint (the Quartz canvas
    // does, through SetColor); tests do it directly.
    void SetPaintForTest(const VS_GradientData& paint) { Paint() = paint; }
    // Makes the base's SetLayerRenderer callable from tests.
    void InstallLayerRenderer(GR_LayerRenderer* renderer) { SetLayerRenderer(renderer); }

    void SetDepthTest(int32_t enable, int32_t compare) override;
    // Answering false tells callers that no texture can be made on this canvas.
    bool BeginTexture() override { return false; }
    VS_CanvasTextureObj* EndTexture() override { return nullptr; }
    void DrawIndexedTriangles(VS_VertexArray* v, VS_ColorArray* c, VS_IndexArray* i, VS_TexCoordArray* t,
                              VS_CanvasTextureObj* tex) override;
    void DrawIndexedTriangleFan(VS_VertexArray* v, VS_ColorArray* c, VS_IndexArray* i, VS_TexCoordArray* t,
                                VS_CanvasTextureObj* tex) override;
    void DrawIndexedTriangleStrip(VS_VertexArray* v, VS_ColorArray* c, VS_IndexArray* i, VS_TexCoordArray* t,
                                  VS_CanvasTextureObj* tex) override;
    void DrawIndexedLines(VS_VertexArray* v, VS_ColorArray* c, VS_IndexArray* i) override;
    void DrawTriangles(VS_VertexArray* v, VS_ColorArray* c, VS_TexCoordArray* t, VS_CanvasTextureObj* tex) override;
    void DrawTriangleFan(VS_VertexArray* v, VS_ColorArray* c, VS_TexCoordArray* t,
                         VS_CanvasTextureObj* tex) override;
    void DrawTriangleStrip(VS_VertexArray* v, VS_ColorArray* c, VS_TexCoordArray* t,
                           VS_CanvasTextureObj* tex) override;
    void DrawLines(VS_VertexArray* v, VS_ColorArray* c) override;
    void DrawLineStrip(VS_VertexArray* v, VS_ColorArray* c) override;
    void DrawPoints(VS_VertexArray* v, VS_ColorArray* c) override;
    void DrawPath(VS_PathList* paths, const VS_GradientData& paint, int32_t stroke) override;
    void SetProjectionMatrixNow(const UT_Matrix4& m) override;
    void SetModelViewMatrixNow(const UT_Matrix4& m) override;
    void SetDepthFuncNow(int32_t code) override;
    void SetAntialiasingNow(int32_t flag) override;
    void SetBlendingNow(int32_t flag) override;
    void SetExtraFlagNow(int32_t flag) override;
    void SetLineWidthNow(int32_t width) override;
    void SetPointSizeNow(int32_t size) override;
    void GetProjectionMatrix(UT_Matrix4& out) override { out = projection; }
    void GetModelViewMatrix(UT_Matrix4& out) override { out = modelView; }
    void GetDeviceMatrix(UT_Matrix4& out) override;
    int32_t IsDepthTestEnabled() override { return depthTest; }
    int32_t IsDepthCompareEnabled() override { return depthCompare; }
    int32_t GetDepthFunc() override { return m_depthFunc; }

    void AttachToView(void* view) override { m_view = view; }
    void SetViewport(int32_t x, int32_t y, int32_t w, int32_t h) override;
    void GetViewport(int32_t* x, int32_t* y, int32_t* w, int32_t* h) override;
    // Always succeeds without keeping the arguments.
    bool AttachToBitmap(int32_t, int32_t, int32_t) override { return true; }
    bool BeginDrawing(const RECT*, int32_t) override;
    void EndDrawing(int32_t) override;
    void SetBackgroundColor(const uint8_t*) override {}
    uint32_t GetBackgroundColor() override { return 0; }
    int32_t SetXorMode(int32_t) override { return 0; }
    void* GetNativeContext() override { return nullptr; }
    void Reserved() override {}
    void ReadPixels(VS_PixelRecord&) override {}
    void FreePixels(VS_PixelRecord&) override {}
    void SetPixelSpace(int32_t) override {}
    uint32_t ReadPixel(int32_t, int32_t) override { return 0; }
    // Stored only, not logged.
    void EnableStencil(int32_t flag) override { m_stencil = flag; }
    void SaveBackground() override {}
    void SaveBackgroundRect(const RECT&) override {}
    void RestoreBackground() override {}
    void DiscardBackground() override {}
    void CopyToView() override {}
    int32_t GetCanvasKind() override { return kind; }

private:
    // The index array defaults to null so the non-indexed draws can leave it out.
    void Draw(const std::string& op, VS_VertexArray* v, VS_ColorArray* c, VS_IndexArray* i = nullptr);
};

std::string Describe(const UT_Matrix4& m);
