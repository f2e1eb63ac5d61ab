/*
 * Each drawing operation either records into the open display list or acts at once through the
 * canvas's virtual back-end methods. A primitive is built between a Begin call and End from
 * Vertex, Color and Index calls. While a list is open, End hands the arrays over to the list.
 * Otherwise it draws them and keeps them in the spent lists until ClearArrays. Push and Pop calls
 * share one state stack, and the depth mask is built from PushState, a projection that flattens
 * depth, and depth-function changes.
 */
#include "Canvas/VS_CanvasObjBuilder.h"

#include "Canvas/VS_Canvas.h"
#include "Renderers/GR_LayerRenderer.h"

#include <algorithm>

namespace RL = VS_RecordLayout;

VS_CanvasObjBuilder::VS_CanvasObjBuilder() = default;

VS_CanvasObjBuilder::~VS_CanvasObjBuilder()
{
    // The builder owns the open display list, the spent arrays and the layer renderer, and frees
    // all three here.
    delete m_canvasObj;
    ClearArrays();
    delete m_layerRenderer;
}

void VS_CanvasObjBuilder::SetLayerRenderer(GR_LayerRenderer* renderer)
{
    // Installing the renderer already held returns early, so it is not deleted while still in use.
    if (renderer == m_layerRenderer)
        return;
    delete m_layerRenderer;
    m_layerRenderer = renderer;
}

GR_LayerRenderer* VS_CanvasObjBuilder::GetLayerRenderer(CGraphicOps& ops)
{
    // A canvas made without a stroke drawer (an offscreen or recording
    // canvas) answers none; callers skip their strokes then.
    if (m_layerRenderer)
        m_layerRenderer->SetGraphicOps(&ops);
    return m_layerRenderer;
}

// ---- display lists ----

VS_CanvasObj* VS_CanvasObjBuilder::CreateCanvasObj()
{
    // The cast yields null when this builder is not part of a VS_Canvas.
    return new VS_CanvasObj(dynamic_cast<VS_Canvas*>(this));
}

// Returns 1 in every case.
int32_t VS_CanvasObjBuilder::BeginCanvasObj()
{
    // Callers open one list at a time; a forgotten one is not leaked.
    delete m_canvasObj;
    m_canvasObj = CreateCanvasObj();
    return 1;
}

VS_CanvasObj* VS_CanvasObjBuilder::DetachCanvasObj()
{
    VS_CanvasObj* list = m_canvasObj;
    m_canvasObj = nullptr;
    return list;
}

void VS_CanvasObjBuilder::DrawBitmapObject(BM_Bitmap& bitmap)
{
    // With no list open, a list is opened just for this bitmap, then detached, executed and freed
    // by the unique_ptr; with a list open, the bitmap only goes into it.
    const bool temporary = m_canvasObj == nullptr;
    if (temporary)
        BeginCanvasObj();
    DrawBitmap(bitmap);
    if (temporary) {
        std::unique_ptr<VS_CanvasObj> list(DetachCanvasObj());
        ExecuteCanvasObj(list.get());
    }
}

void VS_CanvasObjBuilder::ClearArrays()
{
    m_spentVertices.clear();
    m_spentColors.clear();
    m_spentIndices.clear();
}

// ---- recording helpers ----

void VS_CanvasObjBuilder::Record(uint16_t opcode, uint16_t length, const void* payload, uint32_t payloadSize)
{
    // Append reserves a header and the length, and returns the record's offset; the payload is
    // copied just after the header. Every caller checks m_canvasObj first.
    VS_CommandBuffer& buffer = m_canvasObj->Buffer();
    const uint32_t at = buffer.Append(opcode, length);
    if (payloadSize)
        std::memcpy(buffer.Data() + at + RL::kHeader, payload, payloadSize);
}

void VS_CanvasObjBuilder::RecordBox(uint16_t opcode, const UT_Vector3& a, const UT_Vector3& b)
{
    const float corners[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
    Record(opcode, RL::kBoxLength, corners, sizeof(corners));
}

// ---- recordable state ----

bool VS_CanvasObjBuilder::IsBoxVisible(const UT_Vector3& a, const UT_Vector3& b)
{
    // While recording, visibility cannot be judged, so the box is stored and true is returned.
    if (m_canvasObj) {
        RecordBox(VS_OpBoxVisible, a, b);
        return true;
    }
    UT_Matrix4 projection;
    UT_Matrix4 modelView;
    GetProjectionMatrix(projection);
    GetModelViewMatrix(modelView);
    // The four corners of the box at z 0 go through modelView * projection, and their bounding
    // rectangle is tested for overlap with the square from -1 to 1.
    const UT_Matrix4 c = modelView * projection;
    const UT_Vector3 corners[4] = {UT_Vector3(a.x, a.y, 0.0), UT_Vector3(a.x, b.y, 0.0), UT_Vector3(b.x, a.y, 0.0),
                                   UT_Vector3(b.x, b.y, 0.0)};
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int i = 0; i < 4; ++i) {
        const UT_Vector3 p = c.TransformPoint(corners[i]);
        if (i == 0) {
            x0 = x1 = p.x;
            y0 = y1 = p.y;
        } else {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    }
    // Example: corners mapping to x from 0.5 to 2 and y from -3 to -0.5 overlap the square and
    // count as visible.
    return x1 >= -1.0f && x0 <= 1.0f && y1 >= -1.0f && y0 <= 1.0f;
}

void VS_CanvasObjBuilder::Marker()
{
    if (m_canvasObj)
        Record(VS_OpMarker, RL::kBareLength);
}

void VS_CanvasObjBuilder::PushMatrices()
{
    if (m_canvasObj)
        return Record(VS_OpPushMatrices, RL::kBareLength);
    VS_CanvasState state;
    // PushMatrices and PushState differ only in the flag passed to Capture; both push one stack,
    // so either Pop call undoes the latest push of either kind.
    state.Capture(*this, 1);
    m_stateStack.push_back(state);
}

void VS_CanvasObjBuilder::PopMatrices()
{
    if (m_canvasObj)
        return Record(VS_OpPopMatrices, RL::kBareLength);
    // A pop on an empty stack does nothing.
    if (m_stateStack.empty())
        return;
    const VS_CanvasState state = m_stateStack.back();
    m_stateStack.pop_back();
    state.Apply(*this);
}

void VS_CanvasObjBuilder::PushState()
{
    if (m_canvasObj)
        return Record(VS_OpPushState, RL::kBareLength);
    VS_CanvasState state;
    state.Capture(*this, 0);
    m_stateStack.push_back(state);
}

void VS_CanvasObjBuilder::PopState()
{
    if (m_canvasObj)
        return Record(VS_OpPopState, RL::kBareLength);
    if (m_stateStack.empty())
        return;
    const VS_CanvasState state = m_stateStack.back();
    m_stateStack.pop_back();
    state.Apply(*this);
}

void VS_CanvasObjBuilder::MultModelViewMatrix(const UT_Matrix4& m)
{
    // The matrix is recorded as its 64-byte m array.
    if (m_canvasObj)
        return Record(VS_OpMultModelView, RL::kMatrixLength, m.m, 64);
    UT_Matrix4 current;
    GetModelViewMatrix(current);
    // The new matrix is applied on the left of the current model view, whereas
    // MultProjectionMatrix applies it on the right.
    SetModelViewMatrixNow(m * current);
}

void VS_CanvasObjBuilder::SetModelViewMatrix(const UT_Matrix4& m)
{
    if (m_canvasObj)
        return Record(VS_OpSetModelView, RL::kMatrixLength, m.m, 64);
    SetModelViewMatrixNow(m);
}

void VS_CanvasObjBuilder::MultProjectionMatrix(const UT_Matrix4& m)
{
    if (m_canvasObj)
        return Record(VS_OpMultProjection, RL::kMatrixLength, m.m, 64);
    UT_Matrix4 current;
    GetProjectionMatrix(current);
    SetProjectionMatrixNow(current * m);
}

void VS_CanvasObjBuilder::SetProjectionMatrix(const UT_Matrix4& m)
{
    if (m_canvasObj)
        return Record(VS_OpSetProjection, RL::kMatrixLength, m.m, 64);
    SetProjectionMatrixNow(m);
}

void VS_CanvasObjBuilder::SetDepthFunc(int32_t code)
{
    if (m_canvasObj)
        return Record(VS_OpDepthFunc, RL::kWordLength, &code, 4);
    SetDepthFuncNow(code);
}

void VS_CanvasObjBuilder::SetBlending(int32_t flag)
{
    if (m_canvasObj)
        return Record(VS_OpBlending, RL::kWordLength, &flag, 4);
    SetBlendingNow(flag);
}

void VS_CanvasObjBuilder::SetExtraFlag(int32_t flag)
{
    if (m_canvasObj)
        return Record(VS_OpExtraFlag, RL::kWordLength, &flag, 4);
    SetExtraFlagNow(flag);
}

void VS_CanvasObjBuilder::SetLineWidth(int32_t width)
{
    // Recorded as given; the clamp happens when the record is replayed.
    if (m_canvasObj)
        return Record(VS_OpLineWidth, RL::kWordLength, &width, 4);
    // Immediately, a width of zero or less becomes 1.
    SetLineWidthNow(width > 0 ? width : 1);
}

void VS_CanvasObjBuilder::SetLineWidthInPixels(float width)
{
    // The float's bytes go into the 4-byte word without conversion.
    if (m_canvasObj)
        return Record(VS_OpLineWidthInPixels, RL::kWordLength, &width, 4);
    UT_Matrix4 d;
    GetDeviceMatrix(d);
    SetLineWidthNow(LineWidthInPixels(d, width));
}

int32_t VS_CanvasObjBuilder::LineWidthInPixels(const UT_Matrix4& device, float width)
{
    UT_Matrix4 d = device;
    // Make the x and y scales of the device matrix equal (the smaller one
    // wins) so that the width does not depend on the line's direction.
    const float r = d.m[0] / d.m[5];
    // Example: device diag(3, 6) gives r 0.5, so y is scaled down to diag(3, 3); width 2 then
    // gives p1 at about (4.24, 4.24), a length of about 5.999, truncated to 5.
    if (r > 1.0f)
        d.Scale(1.0 / r, 1.0, 1.0);
    else
        d.Scale(1.0, r, 1.0);
    const float k = 0.707f;
    const UT_Vector3 p0 = d.TransformPoint(UT_Vector3(0.0, 0.0, 0.0));
    const UT_Vector3 p1 = d.TransformPoint(UT_Vector3(k * width, k * width, 0.0));
    const float len = (p1 - p0).Length();
    // A length of 1 or less gives 1.
    return len > 1.0f ? static_cast<int32_t>(len) : 1;
}

void VS_CanvasObjBuilder::SetPointSize(int32_t size)
{
    if (m_canvasObj)
        return Record(VS_OpPointSize, RL::kWordLength, &size, 4);
    SetPointSizeNow(size);
}

void VS_CanvasObjBuilder::SetAntialiasing(int32_t flag)
{
    if (m_canvasObj)
        return Record(VS_OpAntialiasing, RL::kWordLength, &flag, 4);
    SetAntialiasingNow(flag);
}

void VS_CanvasObjBuilder::BeginDepthMask()
{
    if (m_canvasObj)
        return Record(VS_OpBeginDepthMask, RL::kBareLength);
    float depth = 0.0f;
    // The default TakeMaskDepth returns false and leaves depth at 0, so m[14] becomes -1.
    m_levelledMask = TakeMaskDepth(depth);
    // This PushState saves the state that the first PopState in EndDepthMask restores.
    PushState();
    // Sends every point to the mask's depth (z' = (2 depth - 1) w: the
    // nearest, -w, without a level) so that the mask shapes write it
    // wherever they cover.
    UT_Matrix4 f = UT_Matrix4::Identity();
    f.m[10] = 0.0f;
    f.m[14] = 2.0f * depth - 1.0f;
    MultProjectionMatrix(f);
    SetBlending(1);
    SetDepthTest(1, 1);
    SetDepthFunc(0);
}

void VS_CanvasObjBuilder::UseDepthMask()
{
    if (m_canvasObj)
        return Record(VS_OpUseDepthMask, RL::kBareLength);
    // Only the depth function changes here; the mask state set by BeginDepthMask stays in force.
    SetDepthFunc(2);
}

void VS_CanvasObjBuilder::EndDepthMask(const UT_Vector3& a, const UT_Vector3& b)
{
    if (m_canvasObj)
        return RecordBox(VS_OpEndDepthMask, a, b);
    // Undoes the PushState made in BeginDepthMask.
    PopState();
    if (m_levelledMask) {
        // The next mask's level lies nearer still: nothing to reset.
        m_levelledMask = false;
        return;
    }
    PushState();
    SetBlending(1);
    SetDepthTest(1, 1);
    SetDepthFunc(3);
    // Two transparent triangles push the stored depth back where the mask
    // wrote it, leaving the colours alone.
    BeginTriangles();
    // A single colour is enough: End's FillVertexColors pads the colour array to the six vertices
    // with the paint, which SetColor has just made transparent.
    Color(VS_Color(0, 0, 0, 0));
    // The triangles (a, b, a.x b.y) and (a, b.x a.y, b) split the box along its diagonal; the
    // added corners take a's z.
    Vertex(a);
    Vertex(b);
    Vertex(UT_Vector3(a.x, b.y, a.z));
    Vertex(a);
    Vertex(UT_Vector3(b.x, a.y, a.z));
    Vertex(b);
    End();
    PopState();
}

// ---- primitives ----

void VS_CanvasObjBuilder::DropArrays()
{
    m_vertices.reset();
    m_colors.reset();
    m_indices.reset();
    m_paths.reset();
}

void VS_CanvasObjBuilder::BeginIndexed(int32_t kind)
{
    // Any arrays left by a primitive that never reached End are dropped first.
    DropArrays();
    m_primitive = kind;
    m_vertices = std::make_unique<VS_VertexArray>();
    m_colors = std::make_unique<VS_ColorArray>();
    m_indices = std::make_unique<VS_IndexArray>();
}

// Plain primitives get no index array; only BeginIndexed creates one.
void VS_CanvasObjBuilder::BeginPlain(int32_t kind)
{
    DropArrays();
    m_primitive = kind;
    m_vertices = std::make_unique<VS_VertexArray>();
    m_colors = std::make_unique<VS_ColorArray>();
}

void VS_CanvasObjBuilder::BeginPath(int32_t kind)
{
    DropArrays();
    m_primitive = kind;
    // Path primitives get only a path list; with no colour array, SetColor changes just the paint.
    ClearBezierPaths();
}

void VS_CanvasObjBuilder::AddBezierPath(const GR_BezierPath2d& path)
{
    // Needs a path list, which BeginPath or ClearBezierPaths creates.
    m_paths->push_back(path);
}

void VS_CanvasObjBuilder::ClearBezierPaths()
{
    m_paths = std::make_unique<VS_PathList>();
}

void VS_CanvasObjBuilder::SetColor(const VS_Color& c)
{
    const uint32_t word = VS_ColorWord(c);
    // The paint always takes the colour, so it holds the last colour set, even outside a
    // primitive.
    if (m_colors)
        m_colors->push_back(word);
    m_paint.SetSolidColor(word);
}

void VS_CanvasObjBuilder::ColorVertices(const VS_Color& c)
{
    if (!m_vertices || !m_colors)
        return;
    const uint32_t word = VS_ColorWord(c);
    // Example: with 5 vertices and 2 colours, 3 copies of c are added; with colours already equal
    // to vertices, only the paint changes.
    if (m_colors->size() < m_vertices->size())
        m_colors->resize(m_vertices->size(), word);
    m_paint.SetSolidColor(word);
}

void VS_CanvasObjBuilder::FillVertexColors()
{
    if (!m_vertices || !m_colors)
        return;
    if (m_colors->size() < m_vertices->size())
        m_colors->resize(m_vertices->size(), VS_ColorWord(m_paint));
}

void VS_CanvasObjBuilder::End()
{
    // Runs first so the vertex and colour arrays that are recorded or drawn have equal lengths.
    FillVertexColors();
    const int32_t kind = m_primitive;
    if (m_canvasObj) {
        // release hands the arrays to the list, which then owns them; plain kinds are those whose
        // opcodes lie from VS_OpTriangles to VS_OpPoints.
        if (RL::IsIndexed(kind)) {
            m_canvasObj->AppendIndexedPrimitive(static_cast<uint16_t>(kind), m_vertices.release(),
                                                m_colors.release(), m_indices.release(), nullptr, nullptr);
        } else if (kind >= VS_OpTriangles && kind <= VS_OpPoints) {
            m_canvasObj->AppendPrimitive(static_cast<uint16_t>(kind), m_vertices.release(), m_colors.release(),
                                         nullptr, nullptr);
        } else if (RL::IsPath(kind)) {
            VS_CanvasObj::BaseBezierPathPrimitive record;
            m_canvasObj->NewPathRecord(record, kind);
            PrimitiveAdapter<VS_CanvasObj::BaseBezierPathPrimitive> adapter(record);
            // RecordPathPrimitive moves m_paths into the record along with the paint.
            RecordPathPrimitive(adapter);
        }
    } else {
        // DrawBezierPaths does nothing unless a back end overrides it; RetireArrays then moves the
        // arrays to the spent lists.
        DrawBezierPaths();
        DrawPrimitiveNow();
        RetireArrays();
    }
    // Kind 0 marks no open primitive; arrays not handed over are freed here.
    m_primitive = 0;
    DropArrays();
}

void VS_CanvasObjBuilder::DrawPrimitiveNow()
{
    VS_VertexArray* v = m_vertices.get();
    VS_ColorArray* c = m_colors.get();
    VS_IndexArray* i = m_indices.get();
    // Kind 0 or any kind not listed draws nothing.
    switch (m_primitive) {
    case VS_OpIndexedTriangles: DrawIndexedTriangles(v, c, i, nullptr, nullptr); break;
    case VS_OpIndexedTriangleFan: DrawIndexedTriangleFan(v, c, i, nullptr, nullptr); break;
    case VS_OpIndexedTriangleStrip: DrawIndexedTriangleStrip(v, c, i, nullptr, nullptr); break;
    case VS_OpIndexedLines: DrawIndexedLines(v, c, i); break;
    case VS_OpTriangles: DrawTriangles(v, c, nullptr, nullptr); break;
    case VS_OpTriangleFan: DrawTriangleFan(v, c, nullptr, nullptr); break;
    case VS_OpTriangleStrip: DrawTriangleStrip(v, c, nullptr, nullptr); break;
    case VS_OpLines: DrawLines(v, c); break;
    case VS_OpLineStrip: DrawLineStrip(v, c); break;
    case VS_OpPoints: DrawPoints(v, c); break;
    // For path kinds the arrays are null, and only the path list and paint are used.
    case VS_OpPathFill: DrawPath(m_paths.get(), m_paint, 0); break;
    case VS_OpPathStroke: DrawPath(m_paths.get(), m_paint, 1); break;
    default: break;
    }
}

void VS_CanvasObjBuilder::RetireArrays()
{
    // A back end may read the arrays until the frame ends.
    if (m_vertices)
        m_spentVertices.push_back(std::move(m_vertices));
    if (m_colors)
        m_spentColors.push_back(std::move(m_colors));
    if (m_indices)
        m_spentIndices.push_back(std::move(m_indices));
}

void VS_CanvasObjBuilder::RecordPathPrimitive(Primitive& p)
{
    auto* adapter = dynamic_cast<PrimitiveAdapter<VS_CanvasObj::BaseBezierPathPrimitive>*>(&p);
    // Anything but a path-record adapter, a null record or a non-path opcode is ignored, and End
    // then frees m_paths.
    if (!adapter)
        return;
    VS_CanvasObj::BaseBezierPathPrimitive& record = adapter->Get();
    if (record.IsNull() || !RL::IsPath(record.Opcode()))
        return;
    record.SetPaint(m_paint);
    // Lists the record held before are deleted, so afterwards it holds only the new ones.
    delete record.GetPathList();
    VS_PathList* paths = m_paths.release();
    record.SetPathList(paths);
    // The device-space copy starts in model coordinates with an identity
    // device matrix; the first drawing transforms it.
    delete record.GetDevicePathList();
    // With no paths, the device list is null too.
    record.SetDevicePathList(paths ? new VS_PathList(*paths) : nullptr);
}
