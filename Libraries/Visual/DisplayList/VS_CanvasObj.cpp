/*
 * Holds a display list as variable-length records in a command buffer, each opening with a 16-bit
 * opcode and a 16-bit length; arrays, textures, path lists and colour references live off the
 * buffer, owned by the record that points to them. Replay and ReplayWithColorTransform walk the
 * records and forward each to the owner canvas, skipping the contents of boxes that fail the
 * visibility test; path records keep device-space paths rebuilt when the device matrix changes.
 * The destructor and ByteSize walk the same layout to free and count what records own, and
 * Recolored rewrites colour words in place, moving the content to a new list.
 */
#include "DisplayList/VS_CanvasObj.h"

#include <algorithm>

#include "Canvas/VS_Canvas.h"
#include "DisplayList/VS_Opcodes.h"

namespace RL = VS_RecordLayout;

// ---- path records ----

uint16_t VS_CanvasObj::BaseBezierPathPrimitive::Opcode() const
{
    return VS_ReadField<uint16_t>(m_record, 0);
}

VS_GradientData VS_CanvasObj::BaseBezierPathPrimitive::GetPaint() const
{
    // The paint is rebuilt from four fields: colour word, tag, a pointer to a heap-held colour
    // reference (null leaves the paint's reference empty) and the source.
    VS_GradientData paint(VS_ReadField<uint32_t>(m_record, RL::kPaintColor));
    paint.SetGradientFlag(VS_ReadField<uint32_t>(m_record, RL::kPaintTag));
    if (auto* ref = VS_ReadField<GR_ColorRef*>(m_record, RL::kPaintRef))
        paint.SetColorRef(*ref);
    paint.SetSource(VS_ReadField<CGraphicOps*>(m_record, RL::kPaintSource));
    return paint;
}

void VS_CanvasObj::BaseBezierPathPrimitive::SetPaint(const VS_GradientData& paint)
{
    VS_WriteField<uint32_t>(m_record, RL::kPaintTag, paint.GetTag());
    VS_WriteField<uint32_t>(m_record, RL::kPaintColor, VS_ColorWord(paint));
    // The record owns one share of the colour reference, kept off the
    // buffer so that the buffer can move by byte copy.
    delete VS_ReadField<GR_ColorRef*>(m_record, RL::kPaintRef);
    // An empty reference is stored as null rather than a heap object, so GetPaint and Release both
    // read null as no reference.
    GR_ColorRef* ref = paint.GetColorRef() ? new GR_ColorRef(paint.GetColorRef()) : nullptr;
    VS_WriteField<GR_ColorRef*>(m_record, RL::kPaintRef, ref);
    VS_WriteField<CGraphicOps*>(m_record, RL::kPaintSource, paint.GetSource());
}

UT_Matrix4 VS_CanvasObj::BaseBezierPathPrimitive::GetDeviceMatrix() const
{
    UT_Matrix4 m;
    // The device matrix lies in the record as 64 bytes copied straight from the matrix's element
    // array, so a matrix read back holds the same bytes as the one written.
    std::memcpy(m.m, m_record + RL::kDeviceMatrix, 64);
    return m;
}

void VS_CanvasObj::BaseBezierPathPrimitive::SetDeviceMatrix(const UT_Matrix4& m)
{
    std::memcpy(m_record + RL::kDeviceMatrix, m.m, 64);
}

VS_PathList* VS_CanvasObj::BaseBezierPathPrimitive::GetPathList() const
{
    return VS_ReadField<VS_PathList*>(m_record, RL::kPathList);
}

void VS_CanvasObj::BaseBezierPathPrimitive::SetPathList(VS_PathList* list)
{
    VS_WriteField(m_record, RL::kPathList, list);
}

VS_PathList* VS_CanvasObj::BaseBezierPathPrimitive::GetDevicePathList() const
{
    return VS_ReadField<VS_PathList*>(m_record, RL::kDevicePathList);
}

void VS_CanvasObj::BaseBezierPathPrimitive::SetDevicePathList(VS_PathList* list)
{
    VS_WriteField(m_record, RL::kDevicePathList, list);
}

void VS_CanvasObj::BaseBezierPathPrimitive::Initialise()
{
    // The reference slot is nulled first because SetPaint deletes whatever pointer it finds there,
    // and a freshly appended record's bytes are not known to be zero.
    VS_WriteField<GR_ColorRef*>(m_record, RL::kPaintRef, nullptr);
    SetPaint(VS_GradientData());
    SetDeviceMatrix(UT_Matrix4::Identity());
    SetPathList(nullptr);
    SetDevicePathList(nullptr);
}

void VS_CanvasObj::BaseBezierPathPrimitive::Release()
{
    // Each pointer is nulled after its delete, so a second Release finds nothing left to free.
    delete VS_ReadField<GR_ColorRef*>(m_record, RL::kPaintRef);
    VS_WriteField<GR_ColorRef*>(m_record, RL::kPaintRef, nullptr);
    delete GetPathList();
    delete GetDevicePathList();
    SetPathList(nullptr);
    SetDevicePathList(nullptr);
}

// ---- the list ----

VS_CanvasObj::VS_CanvasObj(VS_Canvas* owner) : m_owner(owner) {}

// Frees what each record owns by kind: indexed and plain primitives their texture and arrays, path
// records their colour reference and both path lists; records of other kinds own nothing.
VS_CanvasObj::~VS_CanvasObj()
{
    uint8_t* data = m_buffer.Data();
    for (uint32_t at = 0; at < m_buffer.Size();) {
        uint8_t* record = data + at;
        const uint16_t op = VS_ReadField<uint16_t>(record, 0);
        const uint16_t length = VS_ReadField<uint16_t>(record, 2);
        if (RL::IsIndexed(op)) {
            delete VS_ReadField<VS_CanvasTextureObj*>(record, RL::kIndexedTexture);
            delete VS_ReadField<VS_TexCoordArray*>(record, RL::kIndexedTexCoords);
            delete VS_ReadField<VS_IndexArray*>(record, RL::kIndexedIndices);
            delete VS_ReadField<VS_ColorArray*>(record, RL::kIndexedColors);
            delete VS_ReadField<VS_VertexArray*>(record, RL::kIndexedVertices);
        } else if (RL::IsPlain(op)) {
            delete VS_ReadField<VS_CanvasTextureObj*>(record, RL::kPlainTexture);
            delete VS_ReadField<VS_TexCoordArray*>(record, RL::kPlainTexCoords);
            delete VS_ReadField<VS_ColorArray*>(record, RL::kPlainColors);
            delete VS_ReadField<VS_VertexArray*>(record, RL::kPlainVertices);
        } else if (RL::IsPath(op)) {
            BaseBezierPathPrimitive(record).Release();
        }
        // A length shorter than a header would never advance (at 0) or would land inside the
        // header, so the walk stops there instead.
        if (length < RL::kHeader)
            break;
        at += length;
    }
}

void VS_CanvasObj::AppendIndexedPrimitive(uint16_t opcode, VS_VertexArray* vertices, VS_ColorArray* colors,
                                          VS_IndexArray* indices, VS_TexCoordArray* texCoords,
                                          VS_CanvasTextureObj* texture)
{
    // Fields are written relative to the returned offset rather than through an address, since a
    // later append can move the buffer.
    const uint32_t at = m_buffer.Append(opcode, RL::kIndexedLength);
    m_buffer.Write(at + RL::kIndexedVertices, vertices);
    m_buffer.Write(at + RL::kIndexedColors, colors);
    m_buffer.Write(at + RL::kIndexedIndices, indices);
    m_buffer.Write(at + RL::kIndexedTexCoords, texCoords);
    m_buffer.Write(at + RL::kIndexedTexture, texture);
}

void VS_CanvasObj::AppendPrimitive(uint16_t opcode, VS_VertexArray* vertices, VS_ColorArray* colors,
                                   VS_TexCoordArray* texCoords, VS_CanvasTextureObj* texture)
{
    const uint32_t at = m_buffer.Append(opcode, RL::kPlainLength);
    m_buffer.Write(at + RL::kPlainVertices, vertices);
    m_buffer.Write(at + RL::kPlainColors, colors);
    m_buffer.Write(at + RL::kPlainTexCoords, texCoords);
    m_buffer.Write(at + RL::kPlainTexture, texture);
}

void VS_CanvasObj::NewPathRecord(BaseBezierPathPrimitive& out, int32_t opcode)
{
    if (!RL::IsPath(static_cast<uint32_t>(opcode)))
        return;
    const uint32_t at = m_buffer.Append(static_cast<uint16_t>(opcode), RL::kPathLength);
    // `out` points into the buffer at this offset; Initialise has to run before anything reads the
    // record, since GetPaint and Release follow its pointer fields.
    out = BaseBezierPathPrimitive(m_buffer.Data() + at);
    out.Initialise();
}

uint32_t VS_CanvasObj::ByteSize()
{
    // Cached after the first count; a list whose total is 0 is counted again on each call.
    if (m_byteSize != 0)
        return m_byteSize;
    const uint8_t* data = m_buffer.Data();
    uint32_t total = 0;
    for (uint32_t at = 0; at < m_buffer.Size();) {
        const uint8_t* record = data + at;
        const uint16_t op = VS_ReadField<uint16_t>(record, 0);
        const uint16_t length = VS_ReadField<uint16_t>(record, 2);
        // Records with opcodes 1 to 21 are counted by their length alone, ahead of the kind tests
        // below.
        if (op >= 1 && op <= 21) {
            total += length;
        } else if (RL::IsIndexed(op)) {
            total += length;
            // Arrays are charged per element: 12 bytes per vertex, 4 per colour, 2 per index, 8
            // per texture coordinate; textures add nothing. Example: 100 vertices with 100 colours
            // add 1200 + 400 = 1600 bytes to the record length.
            if (auto* v = VS_ReadField<VS_VertexArray*>(record, RL::kIndexedVertices))
                total += 12 * v->size();
            if (auto* c = VS_ReadField<VS_ColorArray*>(record, RL::kIndexedColors))
                total += 4 * c->size();
            if (auto* i = VS_ReadField<VS_IndexArray*>(record, RL::kIndexedIndices))
                total += 2 * i->size();
            if (auto* t = VS_ReadField<VS_TexCoordArray*>(record, RL::kIndexedTexCoords))
                total += 8 * t->size();
        } else if (RL::IsPlain(op)) {
            total += length;
            if (auto* v = VS_ReadField<VS_VertexArray*>(record, RL::kPlainVertices))
                total += 12 * v->size();
            if (auto* c = VS_ReadField<VS_ColorArray*>(record, RL::kPlainColors))
                total += 4 * c->size();
            if (auto* t = VS_ReadField<VS_TexCoordArray*>(record, RL::kPlainTexCoords))
                total += 8 * t->size();
        } else if (RL::IsPath(op)) {
            // Path records count only their own bytes; their path lists and colour reference are
            // not added.
            total += length;
        }
        if (length < RL::kHeader)
            break;
        at += length;
    }
    m_byteSize = total;
    return total;
}

// ---- colour changes ----

VS_CanvasObj::Recolor VS_CanvasObj::Recolored(const ColorResolver& resolve, std::unique_ptr<VS_CanvasObj>& patched)
{
    // With no noted sources there is nothing to compare against.
    if (!m_colorSources)
        return Recolor::kMustRecord;
    // Opaque means the word's top eight bits are 0xff.
    const auto opaque = [](uint32_t word) { return (word >> 24) == 0xffu; };
    // Changes go into a copy, so any early kMustRecord return leaves the noted sources as they
    // were.
    std::vector<ColorSource> now = m_colorSources->sources;
    // Old word -> new word of the colours that changed.
    std::vector<std::pair<uint32_t, uint32_t>> changes;
    for (ColorSource& source : now) {
        uint32_t word = 0;
        // One colour that cannot be resolved ends the call before anything has been changed.
        if (!resolve(source.colorId, word))
            return Recolor::kMustRecord;
        // Forced sources are compared after the same forcing as at record time, so a change of
        // alpha alone leaves their word equal and counts as no change.
        if (source.forcedOpaque)
            word |= 0xff000000u;
        // Going between opaque and translucent alters which primitives were recorded, which
        // rewriting words cannot reproduce.
        if (opaque(word) != opaque(source.word))
            return Recolor::kMustRecord;
        if (word == source.word)
            continue;
        // A shapeOnly source has no words in the arrays to rewrite, but its new word is still
        // stored for the next comparison.
        if (!source.shapeOnly)
            changes.emplace_back(source.word, word);
        source.word = word;
    }
    // Equal means every colour resolved to its recorded word; nothing moves and `patched` is left
    // untouched.
    if (now == m_colorSources->sources)
        return Recolor::kUnchanged;
    // A changed word that another colour (or a fixed one) was recorded in
    // too: whose vertices are whose cannot be told.
    const std::vector<ColorSource>& before = m_colorSources->sources;
    const std::vector<uint32_t>& fixed = m_colorSources->fixedWords;
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i].shapeOnly || before[i].word == now[i].word)
            continue;
        if (std::find(fixed.begin(), fixed.end(), before[i].word) != fixed.end())
            return Recolor::kMustRecord;
        // Example: sources A and B both recorded as word W and A now resolving to X; a vertex
        // holding W could belong to either.
        for (const ColorSource& other : before)
            if (!other.shapeOnly && other.colorId != before[i].colorId && other.word == before[i].word)
                return Recolor::kMustRecord;
    }
    uint8_t* data = m_buffer.Data();
    for (uint32_t at = 0; at < m_buffer.Size();) {
        uint8_t* record = data + at;
        const uint16_t op = VS_ReadField<uint16_t>(record, 0);
        const uint16_t length = VS_ReadField<uint16_t>(record, 2);
        VS_ColorArray* colors = RL::IsIndexed(op) ? VS_ReadField<VS_ColorArray*>(record, RL::kIndexedColors)
                                : RL::IsPlain(op) ? VS_ReadField<VS_ColorArray*>(record, RL::kPlainColors)
                                                  : nullptr;
        if (colors) {
            // The break stops a rewritten word from being matched again by a later change, so a
            // swap (A to B and B to A) turns A into B and B into A rather than back.
            for (uint32_t& word : *colors) {
                for (const auto& [from, to] : changes) {
                    if (word == from) {
                        word = to;
                        break;
                    }
                }
            }
        }
        if (length < RL::kHeader)
            break;
        at += length;
    }
    patched = std::make_unique<VS_CanvasObj>(m_owner);
    patched->m_buffer = std::move(m_buffer);
    // The moved-from buffer is reset explicitly, since the destructor and later walks of this list
    // read it.
    m_buffer = VS_CommandBuffer();
    // The cached byte size stays valid because patching only rewrites words and never resizes an
    // array.
    patched->m_byteSize = m_byteSize;
    patched->m_stale = m_stale;
    patched->m_useStamp = m_useStamp;
    // The new words become the recorded ones, so the next call compares against them.
    m_colorSources->sources = std::move(now);
    patched->m_colorSources = std::move(m_colorSources);
    return Recolor::kPatched;
}

// ---- replay ----

void VS_CanvasObj::Replay(VS_Canvas* canvas)
{
    Walk(canvas, nullptr);
}

void VS_CanvasObj::ReplayWithColorTransform(VS_Canvas* canvas, ColorTransformBase& transform)
{
    Walk(canvas, &transform);
}

void VS_CanvasObj::Walk(VS_Canvas* canvas, ColorTransformBase* transform)
{
    // Every drawing call goes to the owner canvas; `canvas` only supplies the device matrix for
    // path records.
    VS_Canvas& c = *m_owner;
    // One scratch array serves every transformed primitive; each draw call consumes it before the
    // next colorsOf call overwrites it.
    VS_ColorArray scratch;
    // Colours given to a drawing operation: the recorded ones, or their
    // transformed copy; the recorded colours are never changed.
    auto colorsOf = [&](VS_ColorArray* recorded) -> VS_ColorArray* {
        if (!transform || !recorded)
            return recorded;
        TransformColors(*transform, *recorded, scratch);
        return &scratch;
    };
    auto corner = [](const uint8_t* record, uint32_t offset) {
        float xyz[3];
        std::memcpy(xyz, record + offset, sizeof(xyz));
        return UT_Vector3(xyz[0], xyz[1], xyz[2]);
    };
    auto matrix = [](const uint8_t* record) {
        UT_Matrix4 m;
        std::memcpy(m.m, record + RL::kHeader, 64);
        return m;
    };

    // Depth of invisible boxes being skipped; 0 means records are drawn.
    int32_t skip = 0;
    for (uint32_t at = 0; at < m_buffer.Size();) {
        uint8_t* record = m_buffer.Data() + at;
        const uint16_t op = VS_ReadField<uint16_t>(record, 0);
        const uint16_t length = VS_ReadField<uint16_t>(record, 2);
        // Checked before advancing, so a corrupt length ends the walk instead of looping or
        // reading inside a header.
        if (length < RL::kHeader)
            break;
        // Advanced before dispatch, so skipped records and every case below move on without doing
        // it themselves.
        at += length;

        // Example: box A fails the test and sets skip to 1, nested box B raises it to 2, B's
        // marker lowers it to 1, A's marker to 0, and drawing resumes after it.
        if (skip > 0) {
            // Content of an invisible box, nested boxes included, up to its
            // own marker.
            if (op == VS_OpBoxVisible)
                ++skip;
            else if (op == VS_OpMarker)
                --skip;
            continue;
        }
        auto word = [record] { return VS_ReadField<int32_t>(record, RL::kHeader); };
        switch (op) {
        case VS_OpBoxVisible:
            // The box's two corners are three floats each at bytes 4 and 16 of the record; a
            // visible box's marker later reaches the default case and does nothing.
            if (!c.IsBoxVisible(corner(record, 4), corner(record, 16)))
                skip = 1;
            break;
        case VS_OpPushMatrices: c.PushMatrices(); break;
        case VS_OpPopMatrices: c.PopMatrices(); break;
        case VS_OpPushState: c.PushState(); break;
        case VS_OpPopState: c.PopState(); break;
        case VS_OpMultModelView: c.MultModelViewMatrix(matrix(record)); break;
        case VS_OpSetModelView: c.SetModelViewMatrix(matrix(record)); break;
        case VS_OpMultProjection: c.MultProjectionMatrix(matrix(record)); break;
        case VS_OpSetProjection: c.SetProjectionMatrix(matrix(record)); break;
        case VS_OpDepthFunc: c.SetDepthFunc(word()); break;
        // The qualified call runs VS_CanvasObjBuilder's SetBlending even if VS_Canvas overrides
        // it; the same holds for SetAntialiasing below.
        case VS_OpBlending: c.VS_CanvasObjBuilder::SetBlending(word()); break;
        case VS_OpExtraFlag: c.SetExtraFlag(word()); break;
        case VS_OpLineWidth: c.SetLineWidth(word()); break;
        case VS_OpLineWidthInPixels: c.SetLineWidthInPixels(VS_ReadField<float>(record, RL::kHeader)); break;
        case VS_OpPointSize: c.SetPointSize(word()); break;
        case VS_OpAntialiasing: c.VS_CanvasObjBuilder::SetAntialiasing(word()); break;
        case VS_OpBeginDepthMask: c.BeginDepthMask(); break;
        case VS_OpUseDepthMask: c.UseDepthMask(); break;
        case VS_OpEndDepthMask: c.EndDepthMask(corner(record, 4), corner(record, 16)); break;
        case VS_OpIndexedTriangles:
        case VS_OpIndexedTriangleFan:
        case VS_OpIndexedTriangleStrip:
        case VS_OpIndexedLines: {
            auto* v = VS_ReadField<VS_VertexArray*>(record, RL::kIndexedVertices);
            auto* col = colorsOf(VS_ReadField<VS_ColorArray*>(record, RL::kIndexedColors));
            auto* idx = VS_ReadField<VS_IndexArray*>(record, RL::kIndexedIndices);
            auto* tc = VS_ReadField<VS_TexCoordArray*>(record, RL::kIndexedTexCoords);
            auto* tex = VS_ReadField<VS_CanvasTextureObj*>(record, RL::kIndexedTexture);
            // Indexed lines are drawn without texture coordinates or texture.
            if (op == VS_OpIndexedTriangles)
                c.DrawIndexedTriangles(v, col, idx, tc, tex);
            else if (op == VS_OpIndexedTriangleFan)
                c.DrawIndexedTriangleFan(v, col, idx, tc, tex);
            else if (op == VS_OpIndexedTriangleStrip)
                c.DrawIndexedTriangleStrip(v, col, idx, tc, tex);
            else
                c.DrawIndexedLines(v, col, idx);
            break;
        }
        case VS_OpTriangles:
        case VS_OpTriangleFan:
        case VS_OpTriangleStrip:
        case VS_OpLines:
        case VS_OpLineStrip:
        case VS_OpPoints:
        case VS_OpTexturedQuad: {
            auto* v = VS_ReadField<VS_VertexArray*>(record, RL::kPlainVertices);
            auto* col = colorsOf(VS_ReadField<VS_ColorArray*>(record, RL::kPlainColors));
            auto* tc = VS_ReadField<VS_TexCoordArray*>(record, RL::kPlainTexCoords);
            auto* tex = VS_ReadField<VS_CanvasTextureObj*>(record, RL::kPlainTexture);
            switch (op) {
            case VS_OpTriangles: c.DrawTriangles(v, col, tc, tex); break;
            case VS_OpTriangleFan:
            // A textured quad replays as a triangle fan.
            case VS_OpTexturedQuad: c.DrawTriangleFan(v, col, tc, tex); break;
            case VS_OpTriangleStrip: c.DrawTriangleStrip(v, col, tc, tex); break;
            case VS_OpLines: c.DrawLines(v, col); break;
            case VS_OpLineStrip: c.DrawLineStrip(v, col); break;
            // Only VS_OpPoints reaches default, given the outer case labels.
            default: c.DrawPoints(v, col); break;
            }
            break;
        }
        case VS_OpPathFill:
        case VS_OpPathStroke: {
            BaseBezierPathPrimitive path(record);
            if (transform)
                DrawPathRecordTransformed(canvas, *transform, path);
            else
                DrawPathRecord(canvas, path);
            break;
        }
        default:
            break;
        }
    }
}

void VS_CanvasObj::UpdateDevicePaths(VS_Canvas* canvas, BaseBezierPathPrimitive& record)
{
    UT_Matrix4 d;
    canvas->GetDeviceMatrix(d);
    // Device paths are rebuilt only when the device matrix differs from the one they were last
    // built for.
    if (record.GetDeviceMatrix() == d)
        return;
    // Always from the model-space paths, never from the previous copy.
    VS_PathList* source = record.GetPathList();
    // A copy of the model-space list is transformed path by path; a record with no model paths
    // gets a null device list.
    VS_PathList* device = source ? new VS_PathList(*source) : nullptr;
    if (device) {
        for (GR_BezierPath2d& path : *device)
            VS_TransformPath(d, path);
    }
    // The record owns its device list, so the old one is freed as it is replaced.
    delete record.GetDevicePathList();
    record.SetDevicePathList(device);
    // Stored last, so the stored matrix always describes the device list now held.
    record.SetDeviceMatrix(d);
}

void VS_CanvasObj::DrawPathRecord(VS_Canvas* canvas, BaseBezierPathPrimitive& record)
{
    const uint16_t op = record.Opcode();
    if (!RL::IsPath(op))
        return;
    UpdateDevicePaths(canvas, record);
    // The last argument is 1 for a stroke record and 0 for a fill.
    m_owner->DrawPath(record.GetDevicePathList(), record.GetPaint(), op == VS_OpPathStroke ? 1 : 0);
}

void VS_CanvasObj::DrawPathRecordTransformed(VS_Canvas* canvas, ColorTransformBase& transform,
                                             BaseBezierPathPrimitive& record)
{
    const uint16_t op = record.Opcode();
    if (!RL::IsPath(op))
        return;
    VS_GradientData paint = record.GetPaint();
    // Gradients are not colour-transformed.
    if (paint.GetTag() == 0) {
        // The plain colour goes through the same transform as vertex colours, as a one-element
        // array.
        VS_ColorArray in{VS_ColorWord(paint)};
        VS_ColorArray out;
        TransformColors(transform, in, out);
        // If the transform gave nothing back the original word is kept; the rebuilt paint is
        // plain, with no reference or source.
        paint = VS_GradientData(out.empty() ? in.front() : out.front());
    }
    UpdateDevicePaths(canvas, record);
    // The record's own paint stays unchanged; only this draw uses the transformed one.
    m_owner->DrawPath(record.GetDevicePathList(), paint, op == VS_OpPathStroke ? 1 : 0);
}
