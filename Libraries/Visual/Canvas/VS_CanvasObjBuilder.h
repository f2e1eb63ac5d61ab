#pragma once

#include "Canvas/VS_CanvasArrays.h"
#include "Canvas/VS_CanvasState.h"
#include "Canvas/VS_Color.h"
#include "DisplayList/VS_CanvasObj.h"
#include "DisplayList/VS_Opcodes.h"
#include "Geometry/UT_Matrix4.h"
#include "Geometry/UT_Vector3.h"

#include <cstdint>
#include <memory>
#include <vector>

class BM_Bitmap;
class CGraphicOps;
class GR_LayerRenderer;

// The drawing vocabulary of every canvas. Each non-virtual operation records
// into the display list open on the canvas, or, when none is open, acts at
// once through the canvas's virtual operations.
class VS_CanvasObjBuilder
{
public:
    // Holder of the primitive that End hands to RecordPathPrimitive.
    class Primitive
    {
    public:
        virtual ~Primitive() = default;
    };
    template <typename Record>
    class PrimitiveAdapter : public Primitive
    {
    public:
        explicit PrimitiveAdapter(Record record) : m_record(record) {}
        Record& Get() { return m_record; }

    private:
        Record m_record;
    };

    VS_CanvasObjBuilder();
    VS_CanvasObjBuilder(const VS_CanvasObjBuilder&) = delete;
    VS_CanvasObjBuilder& operator=(const VS_CanvasObjBuilder&) = delete;
    virtual ~VS_CanvasObjBuilder();

    // Operations 1-39, in slot order.
    virtual void AddBezierPath(const GR_BezierPath2d& path);
    virtual void ClearBezierPaths();
    virtual void SetDepthTest(int32_t enable, int32_t compare) = 0;
    virtual bool BeginTexture() = 0;
    virtual VS_CanvasTextureObj* EndTexture() = 0;
    virtual void FillVertexColors();
    virtual void RecordPathPrimitive(Primitive& p);
    virtual VS_CanvasObj* CreateCanvasObj();
    virtual void DrawBezierPaths() {}
    virtual void DrawBitmap(BM_Bitmap&) {}
    virtual void SetColor(const VS_Color& c);
    virtual void ExecuteCanvasObj(VS_CanvasObj*) {}
    virtual void DrawIndexedTriangles(VS_VertexArray* v, VS_ColorArray* c, VS_IndexArray* i, VS_TexCoordArray* t,
                                      VS_CanvasTextureObj* tex) = 0;
    virtual void DrawIndexedTriangleFan(VS_VertexArray* v, VS_ColorArray* c, VS_IndexArray* i, VS_TexCoordArray* t,
                                        VS_CanvasTextureObj* tex) = 0;
    virtual void DrawIndexedTriangleStrip(VS_VertexArray* v, VS_ColorArray* c, VS_IndexArray* i,
                                          VS_TexCoordArray* t, VS_CanvasTextureObj* tex) = 0;
    virtual void DrawIndexedLines(VS_VertexArray* v, VS_ColorArray* c, VS_IndexArray* i) = 0;
    virtual void DrawTriangles(VS_VertexArray* v, VS_ColorArray* c, VS_TexCoordArray* t,
                               VS_CanvasTextureObj* tex) = 0;
    virtual void DrawTriangleFan(VS_VertexArray* v, VS_ColorArray* c, VS_TexCoordArray* t,
                                 VS_CanvasTextureObj* tex) = 0;
    virtual void DrawTriangleStrip(VS_VertexArray* v, VS_ColorArray* c, VS_TexCoordArray* t,
                                   VS_CanvasTextureObj* tex) = 0;
    virtual void DrawLines(VS_VertexArray* v, VS_ColorArray* c) = 0;
    virtual void DrawLineStrip(VS_VertexArray* v, VS_ColorArray* c) = 0;
    virtual void DrawPoints(VS_VertexArray* v, VS_ColorArray* c) = 0;
    // Fills (stroke 0) or strokes (stroke 1) the paths with the paint.
    virtual void DrawPath(VS_PathList* paths, const VS_GradientData& paint, int32_t stroke) = 0;
    virtual void SetProjectionMatrixNow(const UT_Matrix4& m) = 0;
    virtual void SetModelViewMatrixNow(const UT_Matrix4& m) = 0;
    virtual void SetDepthFuncNow(int32_t code) = 0;
    virtual void SetAntialiasingNow(int32_t flag) = 0;
    virtual void SetBlendingNow(int32_t flag) = 0;
    virtual void SetExtraFlagNow(int32_t flag) = 0;
    virtual void SetLineWidthNow(int32_t width) = 0;
    virtual void SetPointSizeNow(int32_t size) = 0;
    virtual void GetProjectionMatrix(UT_Matrix4& out) = 0;
    virtual void GetModelViewMatrix(UT_Matrix4& out) = 0;
    virtual void GetDeviceMatrix(UT_Matrix4& out) = 0;
    virtual int32_t IsDepthTestEnabled() = 0;
    virtual int32_t IsDepthCompareEnabled() = 0;
    virtual int32_t GetAntialiasing() = 0;
    virtual int32_t GetBlending() = 0;
    virtual int32_t GetDepthFunc() = 0;

    // Display lists.
    int32_t BeginCanvasObj();
    VS_CanvasObj* DetachCanvasObj();
    bool IsRecording() const { return m_canvasObj != nullptr; }
    void DrawBitmapObject(BM_Bitmap& bitmap);
    // Frees the arrays drawn during the frame; the back ends call it when
    // the frame ends.
    void ClearArrays();

    // Recordable state.
    bool IsBoxVisible(const UT_Vector3& a, const UT_Vector3& b);
    void Marker();
    void PushMatrices();
    void PopMatrices();
    void PushState();
    void PopState();
    void MultModelViewMatrix(const UT_Matrix4& m);
    void SetModelViewMatrix(const UT_Matrix4& m);
    void MultProjectionMatrix(const UT_Matrix4& m);
    void SetProjectionMatrix(const UT_Matrix4& m);
    void SetDepthFunc(int32_t code);
    void SetBlending(int32_t flag);
    void SetExtraFlag(int32_t flag);
    void SetLineWidth(int32_t width);
    // A width in model units as whole pixels under the device matrix.
    void SetLineWidthInPixels(float width);
    // The pixels SetLineWidthInPixels gives a width under `device`: the
    // length of the diagonal of that width with the matrix's x and y scales
    // made equal (the smaller wins), whole, at least 1.
    static int32_t LineWidthInPixels(const UT_Matrix4& device, float width);
    void SetPointSize(int32_t size);
    void SetAntialiasing(int32_t flag);
    // A mask lets each pixel take ink once between BeginDepthMask and
    // EndDepthMask: the shapes write a depth nearer than anything before
    // them and are depth tested against it. The nearest depth is then reset
    // over the box a-b to the depth of its own plane, unless the back end
    // gave the mask a depth level of its own (TakeMaskDepth), which needs
    // no reset. Masks do not nest.
    void BeginDepthMask();
    void UseDepthMask();
    void EndDepthMask(const UT_Vector3& a, const UT_Vector3& b);

    // Primitives.
    void BeginIndexedTriangles() { BeginIndexed(VS_OpIndexedTriangles); }
    void BeginIndexedTriangleFan() { BeginIndexed(VS_OpIndexedTriangleFan); }
    void BeginIndexedTriangleStrip() { BeginIndexed(VS_OpIndexedTriangleStrip); }
    void BeginIndexedLines() { BeginIndexed(VS_OpIndexedLines); }
    void BeginTriangles() { BeginPlain(VS_OpTriangles); }
    void BeginTriangleFan() { BeginPlain(VS_OpTriangleFan); }
    void BeginTriangleStrip() { BeginPlain(VS_OpTriangleStrip); }
    void BeginLines() { BeginPlain(VS_OpLines); }
    void BeginLineStrip() { BeginPlain(VS_OpLineStrip); }
    void BeginPoints() { BeginPlain(VS_OpPoints); }
    void BeginPathFill() { BeginPath(VS_OpPathFill); }
    void BeginPathStroke() { BeginPath(VS_OpPathStroke); }
    void Vertex(const UT_Vector3& p) { m_vertices->push_back(p); }
    void Color(const VS_Color& c) { SetColor(c); }
    // Gives the vertices of the open primitive that have no colour yet the
    // colour c, as Color(c) before each of them would have: one primitive
    // then carries many colours at the cost of one call each.
    void ColorVertices(const VS_Color& c);
    void Index(uint16_t i) { m_indices->push_back(i); }
    void End();

    // Hands the caller's view state to the canvas's layer renderer; null
    // when the canvas has none.
    GR_LayerRenderer* GetLayerRenderer(CGraphicOps& ops);

    // State the back ends share with the builder.
    const VS_GradientData& GetPaint() const { return m_paint; }
    int32_t GetPrimitiveKind() const { return m_primitive; }
    size_t StateDepth() const { return m_stateStack.size(); }

protected:
    // Installs the back end's renderer, deleting one installed before.
    void SetLayerRenderer(GR_LayerRenderer* renderer);
    VS_GradientData& Paint() { return m_paint; }
    // The arrays of the primitive being built (null when none is open).
    VS_VertexArray* CurrentVertices() { return m_vertices.get(); }
    VS_ColorArray* CurrentColors() { return m_colors.get(); }
    VS_PathList* CurrentPaths() { return m_paths.get(); }

    // A depth (0 to 1) for the mask about to begin, each one nearer than
    // every depth in the buffer; false when the mask must use the nearest
    // depth and reset it afterwards.
    virtual bool TakeMaskDepth(float& /*depth*/) { return false; }
    // Whether the open mask has a depth level of its own.
    bool InLevelledMask() const { return m_levelledMask; }

    int32_t m_depthFunc = 1;

    // The display list being recorded, if any.
    VS_CanvasObj* OpenCanvasObj() const { return m_canvasObj; }

private:
    void Record(uint16_t opcode, uint16_t length, const void* payload = nullptr, uint32_t payloadSize = 0);
    void RecordBox(uint16_t opcode, const UT_Vector3& a, const UT_Vector3& b);
    void BeginIndexed(int32_t kind);
    void BeginPlain(int32_t kind);
    void BeginPath(int32_t kind);
    void DrawPrimitiveNow();
    void RetireArrays();
    void DropArrays();

    VS_CanvasObj* m_canvasObj = nullptr;
    std::unique_ptr<VS_VertexArray> m_vertices;
    std::unique_ptr<VS_ColorArray> m_colors;
    std::unique_ptr<VS_IndexArray> m_indices;
    std::vector<std::unique_ptr<VS_VertexArray>> m_spentVertices;
    std::vector<std::unique_ptr<VS_ColorArray>> m_spentColors;
    std::vector<std::unique_ptr<VS_IndexArray>> m_spentIndices;
    std::unique_ptr<VS_PathList> m_paths;
    VS_GradientData m_paint;
    int32_t m_primitive = 0;
    std::vector<VS_CanvasState> m_stateStack;
    GR_LayerRenderer* m_layerRenderer = nullptr;
    bool m_levelledMask = false;
};
