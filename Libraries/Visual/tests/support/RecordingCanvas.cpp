/*
 * Implements the recording canvas. Each set-call stores its new value in a public field and
 * appends a text entry to log. Each array draw goes through the private Draw, which stores the
 * arrays' values, the pointers and the current model-view in a RecordedDraw. Both matrices start
 * as identity, so GetDeviceMatrix called before any set-call maps through the viewport alone.
 * Tests read draws from these records rather than from the canvas's own arrays, which EndDrawing
 * passes to ClearArrays.
 */
#include "RecordingCanvas.h"

#include <sstream>

RecordingCanvas::RecordingCanvas()
{
    modelView.SetIdentity();
    projection.SetIdentity();
}

// Joins the 16 entries of m.m in index order with commas and no spaces, so matrices can be
// compared as text. The stream's default precision of 6 significant digits applies, so a third
// prints as 0.333333.
std::string Describe(const UT_Matrix4& m)
{
    std::ostringstream s;
    for (int i = 0; i < 16; ++i)
        s << (i ? "," : "") << m.m[i];
    return s.str();
}

std::vector<std::string> RecordingCanvas::StateCalls() const
{
    std::vector<std::string> out;
    for (const std::string& s : log) {
        // rfind(prefix, 0) == 0 is a starts-with test, because it only looks at position 0. So
        // "DrawPath(1)" and "SetModelViewMatrixNow" are dropped, while "SetDepthTest(1,0)" and
        // "SetBlending(0)" are kept.
        if (s.rfind("Draw", 0) != 0 && s.rfind("SetProjection", 0) != 0 && s.rfind("SetModelView", 0) != 0)
            out.push_back(s);
    }
    return out;
}

void RecordingCanvas::SetDepthTest(int32_t enable, int32_t compare)
{
    depthTest = enable;
    depthCompare = compare;
    // Both values go into one entry, for example "SetDepthTest(1,0)", so a test can check them in
    // one comparison.
    log.push_back("SetDepthTest(" + std::to_string(enable) + "," + std::to_string(compare) + ")");
}

void RecordingCanvas::Draw(const std::string& op, VS_VertexArray* v, VS_ColorArray* c, VS_IndexArray* i)
{
    RecordedDraw d;
    d.op = op;
    // A null array leaves the record's array default-constructed. The pointer fields below still
    // record the null, so a test can tell an absent array from an empty one.
    if (v)
        d.vertices = *v;
    if (c)
        d.colors = *c;
    if (i)
        d.indices = *i;
    d.vertexArray = v;
    d.colorArray = c;
    // The model-view in force at the moment of the draw, so a test can check that a matrix change
    // came before the draw it was meant for.
    d.modelView = modelView;
    draws.push_back(d);
    log.push_back(op);
}

void RecordingCanvas::DrawIndexedTriangles(VS_VertexArray* v, VS_ColorArray* c, VS_IndexArray* i,
                                           VS_TexCoordArray*, VS_CanvasTextureObj*)
{
    Draw("DrawIndexedTriangles", v, c, i);
}

void RecordingCanvas::DrawIndexedTriangleFan(VS_VertexArray* v, VS_ColorArray* c, VS_IndexArray* i,
                                             VS_TexCoordArray*, VS_CanvasTextureObj*)
{
    Draw("DrawIndexedTriangleFan", v, c, i);
}

void RecordingCanvas::DrawIndexedTriangleStrip(VS_VertexArray* v, VS_ColorArray* c, VS_IndexArray* i,
                                               VS_TexCoordArray*, VS_CanvasTextureObj*)
{
    Draw("DrawIndexedTriangleStrip", v, c, i);
}

void RecordingCanvas::DrawIndexedLines(VS_VertexArray* v, VS_ColorArray* c, VS_IndexArray* i)
{
    Draw("DrawIndexedLines", v, c, i);
}

// The non-indexed draws pass no index array, so indices stays default-constructed. The texture
// arguments are ignored here as in the indexed draws.
void RecordingCanvas::DrawTriangles(VS_VertexArray* v, VS_ColorArray* c, VS_TexCoordArray*, VS_CanvasTextureObj*)
{
    Draw("DrawTriangles", v, c);
}

void RecordingCanvas::DrawTriangleFan(VS_VertexArray* v, VS_ColorArray* c, VS_TexCoordArray*, VS_CanvasTextureObj*)
{
    Draw("DrawTriangleFan", v, c);
}

void RecordingCanvas::DrawTriangleStrip(VS_VertexArray* v, VS_ColorArray* c, VS_TexCoordArray*,
                                        VS_CanvasTextureObj*)
{
    Draw("DrawTriangleStrip", v, c);
}

void RecordingCanvas::DrawLines(VS_VertexArray* v, VS_ColorArray* c)
{
    Draw("DrawLines", v, c);
}

void RecordingCanvas::DrawLineStrip(VS_VertexArray* v, VS_ColorArray* c)
{
    Draw("DrawLineStrip", v, c);
}

void RecordingCanvas::DrawPoints(VS_VertexArray* v, VS_ColorArray* c)
{
    Draw("DrawPoints", v, c);
}

void RecordingCanvas::DrawPath(VS_PathList* paths, const VS_GradientData& paint, int32_t stroke)
{
    RecordedDraw d;
    d.op = "DrawPath";
    if (paths)
        d.paths = *paths;
    d.pathList = paths;
    d.paint = paint;
    d.stroke = stroke;
    draws.push_back(d);
    // The log entry carries only the stroke argument, for example "DrawPath(1)". The paths and the
    // paint appear only in draws.
    log.push_back("DrawPath(" + std::to_string(stroke) + ")");
}

void RecordingCanvas::SetProjectionMatrixNow(const UT_Matrix4& m)
{
    projection = m;
    log.push_back("SetProjectionMatrixNow");
}

void RecordingCanvas::SetModelViewMatrixNow(const UT_Matrix4& m)
{
    modelView = m;
    log.push_back("SetModelViewMatrixNow");
}

void RecordingCanvas::SetDepthFuncNow(int32_t code)
{
    m_depthFunc = code;
    log.push_back("SetDepthFunc(" + std::to_string(code) + ")");
}

void RecordingCanvas::SetAntialiasingNow(int32_t flag)
{
    m_antialiasing = flag;
    log.push_back("SetAntialiasing(" + std::to_string(flag) + ")");
}

void RecordingCanvas::SetBlendingNow(int32_t flag)
{
    m_blending = flag;
    log.push_back("SetBlending(" + std::to_string(flag) + ")");
}

void RecordingCanvas::SetExtraFlagNow(int32_t flag)
{
    // The flag is only logged, not stored.
    log.push_back("SetExtraFlag(" + std::to_string(flag) + ")");
}

void RecordingCanvas::SetLineWidthNow(int32_t width)
{
    lineWidth = width;
    log.push_back("SetLineWidth(" + std::to_string(width) + ")");
}

void RecordingCanvas::SetPointSizeNow(int32_t size)
{
    pointSize = size;
    log.push_back("SetPointSize(" + std::to_string(size) + ")");
}

void RecordingCanvas::GetDeviceMatrix(UT_Matrix4& out)
{
    // A test-set device matrix wins over the viewport and the current matrices.
    if (deviceOverride) {
        out = *deviceOverride;
        return;
    }
    UT_Matrix4 toDevice;
    toDevice.SetIdentity();
    // With the default viewport {0, 0, 200, 200}, the factors are scale (100, -100, 1) and offset
    // (100, 100, 0). The negative y factor flips y between normalised space and device rows.
    toDevice.Scale(viewport[2] * 0.5, -viewport[3] * 0.5, 1.0);
    toDevice.Translate(UT_Vector3(viewport[0] + viewport[2] * 0.5, viewport[1] + viewport[3] * 0.5, 0.0));
    out = modelView * projection * toDevice;
}

void RecordingCanvas::SetViewport(int32_t x, int32_t y, int32_t w, int32_t h)
{
    viewport[0] = x;
    viewport[1] = y;
    viewport[2] = w;
    viewport[3] = h;
}

void RecordingCanvas::GetViewport(int32_t* x, int32_t* y, int32_t* w, int32_t* h)
{
    *x = viewport[0];
    *y = viewport[1];
    *w = viewport[2];
    *h = viewport[3];
}

bool RecordingCanvas::BeginDrawing(const RECT*, int32_t)
{
    // m_frameCount lets a test count frames. Answering true lets every frame proceed.
    ++m_frameCount;
    return true;
}

void RecordingCanvas::EndDrawing(int32_t)
{
    ClearArrays();
}
