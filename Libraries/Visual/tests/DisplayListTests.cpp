// Display lists: the bytes of every record kind, the command buffer's growth,
// the byte size the cache budgets with, and replay into a recording canvas.

#include "support/RecordingCanvas.h"

#include "Color/GR_GraphicOpsWashColorTransform.h"
#include "DisplayList/VS_Opcodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>

namespace RL = VS_RecordLayout;

namespace {

using ListPtr = std::unique_ptr<VS_CanvasObj>;

ListPtr Recorded(RecordingCanvas& canvas, const std::function<void(RecordingCanvas&)>& draw)
{
    // Opens a list on the canvas, runs the drawing code, and detaches the list. The caller then
    // owns it.
    canvas.BeginCanvasObj();
    draw(canvas);
    return ListPtr(canvas.DetachCanvasObj());
}

// A record as the walker finds it: opcode and total length from the header, plus a pointer to its
// first byte. The pointer is only valid until the buffer grows.
struct RecordRef
{
    uint16_t op;
    uint16_t length;
    const uint8_t* bytes;
};

std::vector<RecordRef> Records(const VS_CanvasObj& list)
{
    std::vector<RecordRef> out;
    const VS_CommandBuffer& b = list.Buffer();
    for (uint32_t at = 0; at < b.Size();) {
        // The length at offset 2 includes the 4-byte header, so a header-only record such as
        // Marker has length 4.
        RecordRef r{b.Read<uint16_t>(at), b.Read<uint16_t>(at + 2), b.Data() + at};
        out.push_back(r);
        at += r.length;
    }
    return out;
}

template <typename T>
T Field(const RecordRef& r, uint32_t offset)
{
    // Offsets count from the start of the record, header included, so a record's first argument
    // sits at offset 4.
    return VS_ReadField<T>(r.bytes, offset);
}

UT_Matrix4 ListTranslation(double x, double y)
{
    UT_Matrix4 m;
    m.SetTranslation(x, y, 0.0);
    return m;
}

GR_BezierPath2d Square()
{
    // A closed unit square: five points, the last repeating the first, and every point an anchor.
    GR_BezierPath2d p;
    p.points = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    p.anchors = {0, 1, 2, 3, 4};
    return p;
}

// Compares points and anchors only; other path members are not checked.
bool SamePaths(const VS_PathList& a, const VS_PathList& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].points != b[i].points || a[i].anchors != b[i].anchors)
            return false;
    }
    return true;
}

const uint32_t kListRed = VS_MakeColorWord(255, 0, 0, 255);
const uint32_t kGreen = VS_MakeColorWord(0, 255, 0, 255);

} // namespace

TEST(DisplayListRecords, LengthsFollowTheAddressWidth)
{
    // The numbers match a 4-byte header followed by pointers. Plain records hold four (vertices,
    // colours, texture coordinates, texture): 4 + 4·8 = 36 or 4 + 4·4 = 20. Indexed records add an
    // index pointer: 4 + 5·8 = 44 or 4 + 5·4 = 24.
    if (sizeof(void*) == 8) {
        EXPECT_EQ(RL::kIndexedLength, 44u);
        EXPECT_EQ(RL::kPlainLength, 36u);
        EXPECT_EQ(RL::kPathLength, 116u);
    } else {
        EXPECT_EQ(RL::kIndexedLength, 24u);
        EXPECT_EQ(RL::kPlainLength, 20u);
        EXPECT_EQ(RL::kPathLength, 96u);
    }
}

TEST(DisplayListRecords, StateRecordsHoldTheirArguments)
{
    UT_Matrix4 m = ListTranslation(3, 4);
    // An off-diagonal entry, so the stored 64 bytes must match more than the translation column.
    m.m[1] = 0.25f;
    struct Case
    {
        const char* name;
        std::function<void(RecordingCanvas&)> call;
        uint16_t op;
        uint16_t length;
        std::function<void(const RecordRef&)> check;
    };
    // Records of length 8 carry one 32-bit argument at offset 4.
    auto word = [](int32_t v) { return [v](const RecordRef& r) { EXPECT_EQ(Field<int32_t>(r, 4), v); }; };
    auto none = [](const RecordRef&) {};
    // Matrix records are 68 bytes: the header plus the 16 floats copied as they stand.
    auto matrix = [m](const RecordRef& r) { EXPECT_EQ(std::memcmp(r.bytes + 4, m.m, 64), 0); };
    // Box records are 28 bytes: the header plus both corners, six floats in order.
    auto box = [](const RecordRef& r) {
        float f[6];
        std::memcpy(f, r.bytes + 4, sizeof(f));
        EXPECT_EQ(std::vector<float>(f, f + 6), (std::vector<float>{1, 2, 3, 4, 5, 6}));
    };
    const UT_Vector3 a(1, 2, 3), b(4, 5, 6);
    const std::vector<Case> cases = {
        {"IsBoxVisible", [&](RecordingCanvas& c) { EXPECT_TRUE(c.IsBoxVisible(a, b)); }, 1, 28, box},
        {"Marker", [](RecordingCanvas& c) { c.Marker(); }, 2, 4, none},
        {"PushMatrices", [](RecordingCanvas& c) { c.PushMatrices(); }, 3, 4, none},
        {"PopMatrices", [](RecordingCanvas& c) { c.PopMatrices(); }, 4, 4, none},
        {"MultModelView", [&](RecordingCanvas& c) { c.MultModelViewMatrix(m); }, 5, 68, matrix},
        {"SetModelView", [&](RecordingCanvas& c) { c.SetModelViewMatrix(m); }, 6, 68, matrix},
        {"MultProjection", [&](RecordingCanvas& c) { c.MultProjectionMatrix(m); }, 7, 68, matrix},
        {"SetProjection", [&](RecordingCanvas& c) { c.SetProjectionMatrix(m); }, 8, 68, matrix},
        {"PushState", [](RecordingCanvas& c) { c.PushState(); }, 9, 4, none},
        {"PopState", [](RecordingCanvas& c) { c.PopState(); }, 10, 4, none},
        {"SetDepthFunc", [](RecordingCanvas& c) { c.SetDepthFunc(3); }, 11, 8, word(3)},
        {"SetBlending", [](RecordingCanvas& c) { c.SetBlending(1); }, 12, 8, word(1)},
        {"SetExtraFlag", [](RecordingCanvas& c) { c.SetExtraFlag(7); }, 13, 8, word(7)},
        {"SetLineWidth", [](RecordingCanvas& c) { c.SetLineWidth(-3); }, 14, 8, word(-3)},
        {"SetLineWidthInPixels", [](RecordingCanvas& c) { c.SetLineWidthInPixels(2.5f); }, 15, 8,
         [](const RecordRef& r) { EXPECT_EQ(Field<float>(r, 4), 2.5f); }},
        {"SetPointSize", [](RecordingCanvas& c) { c.SetPointSize(5); }, 16, 8, word(5)},
        {"SetAntialiasing (builder)", [](RecordingCanvas& c) { c.VS_CanvasObjBuilder::SetAntialiasing(1); }, 17, 8,
         word(1)},
        {"SetAntialiasing (canvas)", [](RecordingCanvas& c) { static_cast<VS_Canvas&>(c).SetAntialiasing(1); }, 17,
         8, word(1)},
        {"SetBlending (canvas)", [](RecordingCanvas& c) { static_cast<VS_Canvas&>(c).SetBlending(0); }, 12, 8,
         word(0)},
        {"BeginDepthMask", [](RecordingCanvas& c) { c.BeginDepthMask(); }, 18, 4, none},
        {"UseDepthMask", [](RecordingCanvas& c) { c.UseDepthMask(); }, 19, 4, none},
        {"EndDepthMask", [&](RecordingCanvas& c) { c.EndDepthMask(a, b); }, 20, 28, box},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        RecordingCanvas canvas;
        ListPtr list = Recorded(canvas, k.call);
        // Every one of these calls, including the canvas-level SetAntialiasing and SetBlending
        // casts, must only append to the list. The table's width of -3 is stored unclamped.
        EXPECT_TRUE(canvas.log.empty()) << "recording must not reach the canvas";
        const auto records = Records(*list);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].op, k.op);
        EXPECT_EQ(records[0].length, k.length);
        k.check(records[0]);
    }
}

TEST(DisplayListRecords, PrimitiveRecordsTakeOverTheArrays)
{
    struct Case
    {
        std::function<void(RecordingCanvas&)> begin;
        uint16_t op;
        bool indexed;
    };
    const std::vector<Case> cases = {
        {[](RecordingCanvas& c) { c.BeginIndexedTriangles(); }, 22, true},
        {[](RecordingCanvas& c) { c.BeginIndexedTriangleFan(); }, 23, true},
        {[](RecordingCanvas& c) { c.BeginIndexedTriangleStrip(); }, 24, true},
        {[](RecordingCanvas& c) { c.BeginIndexedLines(); }, 25, true},
        {[](RecordingCanvas& c) { c.BeginTriangles(); }, 27, false},
        {[](RecordingCanvas& c) { c.BeginTriangleFan(); }, 28, false},
        {[](RecordingCanvas& c) { c.BeginTriangleStrip(); }, 29, false},
        {[](RecordingCanvas& c) { c.BeginLines(); }, 30, false},
        {[](RecordingCanvas& c) { c.BeginLineStrip(); }, 31, false},
        {[](RecordingCanvas& c) { c.BeginPoints(); }, 32, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.op);
        RecordingCanvas canvas;
        ListPtr list = Recorded(canvas, [&](RecordingCanvas& c) {
            k.begin(c);
            // This colour, given before the first vertex, pairs with vertex 0 and also becomes the
            // paint the other two vertices take.
            c.Color(VS_Color(255, 0, 0, 255));
            c.Vertex(UT_Vector3(0, 0, 0));
            c.Vertex(UT_Vector3(1, 0, 0));
            c.Vertex(UT_Vector3(0, 1, 0));
            if (k.indexed) {
                // Only the indices given are stored: two of them, not a full triangle.
                c.Index(0);
                c.Index(2);
            }
            c.End();
        });
        EXPECT_EQ(canvas.GetPrimitiveKind(), 0);
        const auto records = Records(*list);
        ASSERT_EQ(records.size(), 1u);
        const RecordRef& r = records[0];
        EXPECT_EQ(r.op, k.op);
        EXPECT_EQ(r.length, k.indexed ? RL::kIndexedLength : RL::kPlainLength);
        // The vertex array pointer sits right after the header, and the colour array pointer one
        // pointer width later.
        const auto* v = Field<VS_VertexArray*>(r, 4);
        const auto* col = Field<VS_ColorArray*>(r, 4 + RL::kPtr);
        ASSERT_NE(v, nullptr);
        ASSERT_NE(col, nullptr);
        EXPECT_EQ(v->size(), 3u);
        // One colour given, two filled in from the paint.
        EXPECT_EQ(*col, (VS_ColorArray{kListRed, kListRed, kListRed}));
        if (k.indexed) {
            const auto* idx = Field<VS_IndexArray*>(r, RL::kIndexedIndices);
            ASSERT_NE(idx, nullptr);
            EXPECT_EQ(*idx, (VS_IndexArray{0, 2}));
            EXPECT_EQ(Field<void*>(r, RL::kIndexedTexCoords), nullptr);
            EXPECT_EQ(Field<void*>(r, RL::kIndexedTexture), nullptr);
        } else {
            EXPECT_EQ(Field<void*>(r, RL::kPlainTexCoords), nullptr);
            EXPECT_EQ(Field<void*>(r, RL::kPlainTexture), nullptr);
        }
    }
}

TEST(DisplayListRecords, PathRecordHoldsPaintIdentityMatrixAndTwoCopiesOfThePaths)
{
    for (uint16_t op : {uint16_t(34), uint16_t(35)}) {
        RecordingCanvas canvas;
        ListPtr list = Recorded(canvas, [&](RecordingCanvas& c) {
            c.Color(VS_Color(0, 255, 0, 255));
            // Opcode 34 records a fill and 35 a stroke. Both share one record layout.
            op == 34 ? c.BeginPathFill() : c.BeginPathStroke();
            c.AddBezierPath(Square());
            c.End();
        });
        const auto records = Records(*list);
        ASSERT_EQ(records.size(), 1u);
        const RecordRef& r = records[0];
        EXPECT_EQ(r.op, op);
        EXPECT_EQ(r.length, RL::kPathLength);
        // A tag of 0 marks a flat colour paint. The green set before Begin is stored as its word.
        EXPECT_EQ(Field<uint32_t>(r, RL::kPaintTag), 0u);
        EXPECT_EQ(Field<uint32_t>(r, RL::kPaintColor), kGreen);
        UT_Matrix4 device;
        std::memcpy(device.m, r.bytes + RL::kDeviceMatrix, 64);
        // The device matrix is identity at record time. Replay later compares it with the current
        // view (see PathRecordsAreTransformedOnlyWhenTheViewChanges).
        EXPECT_TRUE(device == UT_Matrix4::Identity());
        const auto* model = Field<VS_PathList*>(r, RL::kPathList);
        const auto* deviceList = Field<VS_PathList*>(r, RL::kDevicePathList);
        ASSERT_NE(model, nullptr);
        ASSERT_NE(deviceList, nullptr);
        // Two separate lists: the model-space paths and a device-space copy. Replay rewrites the
        // copy and leaves the model paths as recorded.
        EXPECT_NE(model, deviceList);
        EXPECT_TRUE(SamePaths(*model, VS_PathList{Square()}));
        EXPECT_TRUE(SamePaths(*deviceList, VS_PathList{Square()}));
    }
}

TEST(DisplayListBuffer, CapacityGrowsFromZeroTo512ThenDoubles)
{
    VS_CommandBuffer b;
    EXPECT_EQ(b.Capacity(), 0u);
    std::vector<uint32_t> seen{b.Capacity()};
    // Appends 4-byte markers and notes each new capacity. The first append allocates 512 and each
    // later growth doubles.
    while (b.Size() < 1500) {
        b.Append(VS_OpMarker, 4);
        if (b.Capacity() != seen.back())
            seen.push_back(b.Capacity());
    }
    EXPECT_EQ(seen, (std::vector<uint32_t>{0, 512, 1024, 2048}));
}

TEST(DisplayListBuffer, GrowsWhenTheRecordWouldReachTheCapacity)
{
    VS_CommandBuffer b;
    for (int i = 0; i < 125; ++i)
        b.Append(VS_OpMarker, 4);
    ASSERT_EQ(b.Size(), 500u);
    ASSERT_EQ(b.Capacity(), 512u);
    // 500 + 68 = 568 would pass 512, so the buffer doubles to 1024.
    b.Append(VS_OpSetModelView, 68);
    EXPECT_EQ(b.Capacity(), 1024u);

    VS_CommandBuffer exact;
    for (int i = 0; i < 127; ++i)
        exact.Append(VS_OpMarker, 4);
    ASSERT_EQ(exact.Capacity(), 512u);
    // Growth happens when size plus length reaches the capacity, not only when it exceeds it.
    exact.Append(VS_OpMarker, 4); // 508 + 4 = 512 reaches the capacity
    EXPECT_EQ(exact.Capacity(), 1024u);
}

TEST(DisplayListBuffer, RecordsSurviveTheMoveWhenTheBufferGrows)
{
    RecordingCanvas canvas;
    ListPtr list = Recorded(canvas, [](RecordingCanvas& c) {
        // Each pass appends 8 + 68 = 76 bytes, 3040 in all, so the buffer grows several times
        // while earlier records are copied along.
        for (int i = 0; i < 40; ++i) {
            c.SetDepthFunc(i);
            c.SetModelViewMatrix(ListTranslation(i, 0));
        }
    });
    EXPECT_GT(list->Buffer().Capacity(), 512u);
    const auto records = Records(*list);
    ASSERT_EQ(records.size(), 80u);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(Field<int32_t>(records[2 * i], 4), i);
        // Matrix element 12 holds the x translation (the path test sets zoom.m[12] for the same
        // reason), so it must still read i after every move.
        EXPECT_EQ(Field<float>(records[2 * i + 1], 4 + 12 * 4), float(i));
    }
}

TEST(DisplayListByteSize, CountsRecordsAndTheirArrays)
{
    RecordingCanvas canvas;
    ListPtr triangles = Recorded(canvas, [](RecordingCanvas& c) {
        c.BeginTriangles();
        for (int i = 0; i < 3; ++i)
            c.Vertex(UT_Vector3(i, 0, 0));
        c.End();
    });
    // Three vertices at 12 bytes each is 36, and three colours at 4 bytes each is 12. The colours
    // come from the paint, since no Color call was made.
    EXPECT_EQ(triangles->ByteSize(), RL::kPlainLength + 36 + 12);

    ListPtr indexed = Recorded(canvas, [](RecordingCanvas& c) {
        c.BeginIndexedTriangles();
        for (int i = 0; i < 4; ++i)
            c.Vertex(UT_Vector3(i, 0, 0));
        for (uint16_t i : {0, 1, 2, 0, 2, 3})
            c.Index(i);
        c.End();
    });
    // Four vertices give 48 bytes, four colours 16, and six 2-byte indices 12.
    EXPECT_EQ(indexed->ByteSize(), RL::kIndexedLength + 48 + 16 + 12);

    ListPtr path = Recorded(canvas, [](RecordingCanvas& c) {
        c.BeginPathFill();
        c.AddBezierPath(Square());
        c.End();
    });
    // Only the record's own length is counted for a path record; its path lists add nothing to the
    // budget.
    EXPECT_EQ(path->ByteSize(), RL::kPathLength);

    ListPtr state = Recorded(canvas, [](RecordingCanvas& c) {
        c.PushState();
        c.SetModelViewMatrix(UT_Matrix4::Identity());
        c.SetBlending(1);
        c.IsBoxVisible(UT_Vector3(0, 0, 0), UT_Vector3(1, 1, 0));
        c.Marker();
        c.PopState();
    });
    // State records add just their lengths: push 4, matrix 68, word 8, box 28, marker 4, pop 4.
    EXPECT_EQ(state->ByteSize(), 4u + 68 + 8 + 28 + 4 + 4);

    if (sizeof(void*) == 8) {
        // On 64-bit builds: 36 + 36 + 12 = 84 and 44 + 48 + 16 + 12 = 120.
        EXPECT_EQ(triangles->ByteSize(), 84u);
        EXPECT_EQ(indexed->ByteSize(), 120u);
    }
}

TEST(DisplayListByteSize, IsComputedOnceButAnEmptyListIsSummedAgain)
{
    VS_CanvasObj list(nullptr);
    // An empty list sums to 0, and that 0 is not kept, so the next call sums again.
    EXPECT_EQ(list.ByteSize(), 0u);
    list.AppendPrimitive(VS_OpLines, new VS_VertexArray(2), new VS_ColorArray(2), nullptr, nullptr);
    const uint32_t size = list.ByteSize();
    // Two vertices give 24 bytes and two colours give 8.
    EXPECT_EQ(size, RL::kPlainLength + 24 + 8);
    list.AppendPrimitive(VS_OpLines, new VS_VertexArray(2), new VS_ColorArray(2), nullptr, nullptr);
    // Once a non-zero size has been computed it is kept, so the second primitive does not change
    // it.
    EXPECT_EQ(list.ByteSize(), size);
}

namespace {

struct CountedTexture : VS_CanvasTextureObj
{
    // Counts texture destructions, so the test can check that each texture is deleted exactly
    // once.
    static int deleted;
    ~CountedTexture() override { ++deleted; }
};
int CountedTexture::deleted = 0;

} // namespace

TEST(DisplayListLifetime, DestructionReleasesEverythingOnce)
{
    CountedTexture::deleted = 0;
    GR_ColorRef ref(new GR_Color(42));
    {
        RecordingCanvas canvas;
        ListPtr list = Recorded(canvas, [&](RecordingCanvas& c) {
            VS_GradientData paint;
            paint.SetColorRef(ref);
            paint.SetGradientFlag(1);
            // The paint takes a share of the reference, and the path record takes another.
            c.SetPaintForTest(paint);
            c.BeginPathStroke();
            c.AddBezierPath(Square());
            c.End();
        });
        // The list takes ownership of every array and texture passed in, including a texture on an
        // indexed record that has no colour array.
        list->AppendPrimitive(VS_OpTexturedQuad, new VS_VertexArray(4), new VS_ColorArray(4),
                              new VS_TexCoordArray(4), new CountedTexture);
        list->AppendIndexedPrimitive(VS_OpIndexedTriangles, new VS_VertexArray(4), nullptr, new VS_IndexArray(6),
                                     nullptr, new CountedTexture);
        // Replacing the canvas paint releases the canvas's share, leaving the local ref and the
        // record's share.
        canvas.SetPaintForTest(VS_GradientData());
        EXPECT_EQ(ref->GetShareCount(), 2); // the record's share
    }
    EXPECT_EQ(CountedTexture::deleted, 2);
    // Destroying the list released the record's share and both textures.
    EXPECT_EQ(ref->GetShareCount(), 1);
}

// ---- replay ----

namespace {

// A drawing routine that uses most of the vocabulary; drawn at once or
// recorded and replayed, the canvas must see the same calls.
void DrawScene(VS_CanvasObjBuilder& c)
{
    c.PushState();
    c.MultModelViewMatrix(ListTranslation(1, 0));
    c.SetBlending(1);
    c.SetAntialiasing(1);
    // A zero width is clamped to 1 both when drawn directly and when replayed, so the two logs
    // still agree.
    c.SetLineWidth(0);
    c.SetPointSize(3);
    c.SetExtraFlag(1);
    c.SetDepthFunc(2);
    c.BeginLineStrip();
    c.Color(VS_Color(1, 2, 3, 4));
    c.Vertex(UT_Vector3(0, 0, 0));
    c.Vertex(UT_Vector3(0.5, 0.5, 0));
    c.End();
    // Opens a nested matrix scope inside the state scope. Both must be popped in order for the
    // depth checks at the end to hold.
    c.PushMatrices();
    c.SetModelViewMatrix(ListTranslation(0, 2));
    c.MultProjectionMatrix(ListTranslation(0.5, 0));
    c.BeginIndexedTriangleFan();
    c.Vertex(UT_Vector3(0, 0, 0));
    c.Color(VS_Color(9, 9, 9, 9));
    c.Vertex(UT_Vector3(1, 0, 0));
    c.Vertex(UT_Vector3(1, 1, 0));
    c.Index(0);
    c.Index(1);
    c.Index(2);
    c.End();
    c.PopMatrices();
    c.BeginPoints();
    c.Vertex(UT_Vector3(0.25, 0.25, 0));
    c.End();
    c.PopState();
}

} // namespace

TEST(DisplayListReplay, ReplayMakesTheSameCallsAsDrawingDirectly)
{
    RecordingCanvas direct;
    DrawScene(direct);

    RecordingCanvas replayed;
    ListPtr list = Recorded(replayed, [](RecordingCanvas& c) { DrawScene(c); });
    // While the list is open, the canvas must see no calls at all.
    ASSERT_TRUE(replayed.log.empty());
    list->Replay(&replayed);

    EXPECT_EQ(replayed.log, direct.log);
    ASSERT_EQ(replayed.draws.size(), direct.draws.size());
    for (size_t i = 0; i < direct.draws.size(); ++i) {
        SCOPED_TRACE(direct.draws[i].op);
        EXPECT_EQ(replayed.draws[i].vertices, direct.draws[i].vertices);
        EXPECT_EQ(replayed.draws[i].colors, direct.draws[i].colors);
        EXPECT_EQ(replayed.draws[i].indices, direct.draws[i].indices);
        EXPECT_TRUE(replayed.draws[i].modelView == direct.draws[i].modelView);
    }
    // Everything pushed was popped.
    EXPECT_EQ(replayed.StateDepth(), 0u);
    EXPECT_TRUE(replayed.modelView == UT_Matrix4::Identity());
}

TEST(DisplayListReplay, ZeroAndNegativeLineWidthsBecomeOneAtReplay)
{
    RecordingCanvas canvas;
    ListPtr list = Recorded(canvas, [](RecordingCanvas& c) {
        c.SetLineWidth(0);
        c.SetLineWidth(-3);
        c.SetLineWidth(4);
    });
    list->Replay(&canvas);
    // The list stored 0, -3 and 4 unchanged; replay raises the first two to 1.
    EXPECT_EQ(canvas.log, (std::vector<std::string>{"SetLineWidth(1)", "SetLineWidth(1)", "SetLineWidth(4)"}));
}

TEST(DisplayListReplay, InvisibleBoxSkipsItsContentNestedBoxesIncluded)
{
    const UT_Vector3 offA(5, 5, 0), offB(6, 6, 0); // right of the clip square
    const UT_Vector3 onA(-0.5, -0.5, 0), onB(0.5, 0.5, 0);
    auto content = [](RecordingCanvas& c, float x) {
        c.BeginPoints();
        c.Vertex(UT_Vector3(x, 0, 0));
        c.End();
    };
    RecordingCanvas canvas;
    ListPtr list = Recorded(canvas, [&](RecordingCanvas& c) {
        // Replay skips everything after an invisible box up to its matching Marker, counting boxes
        // nested inside as it goes. Box 1 is off, so contents 1 to 4 are skipped. Inside it, box 2
        // is closed by the second Marker after content 3, and box 1 by the third. Contents 5, 6
        // and 7 are drawn; the visible box's Marker and the extra Marker do nothing.
        c.IsBoxVisible(offA, offB);
        content(c, 1);
        c.IsBoxVisible(onA, onB);
        content(c, 2);
        c.IsBoxVisible(offA, offB);
        content(c, 3);
        c.Marker();
        c.Marker();
        content(c, 4);
        c.Marker(); // closes the outer box
        content(c, 5);
        c.IsBoxVisible(onA, onB);
        content(c, 6);
        c.Marker();
        c.Marker(); // a marker without a box does nothing
        content(c, 7);
    });
    list->Replay(&canvas);
    std::vector<float> drawn;
    for (const RecordedDraw& d : canvas.draws)
        drawn.push_back(d.vertices.at(0).x);
    EXPECT_EQ(drawn, (std::vector<float>{5, 6, 7}));
}

TEST(DisplayListReplay, BoxVisibilityInImmediateModeIncludesTouchingEdges)
{
    RecordingCanvas canvas;
    EXPECT_FALSE(canvas.IsBoxVisible(UT_Vector3(1.5, 0, 0), UT_Vector3(2, 1, 0)));
    // A box whose edge touches x = 1 counts as visible, but one starting at 1.5 does not.
    EXPECT_TRUE(canvas.IsBoxVisible(UT_Vector3(1, 0, 0), UT_Vector3(2, 1, 0)));
    EXPECT_FALSE(canvas.IsBoxVisible(UT_Vector3(-3, -3, 0), UT_Vector3(-2, 3, 0)));
    // The box goes through model-view and projection.
    canvas.modelView = ListTranslation(-1.5, 0);
    // Translating by -1.5 moves the box to x from 0 to 0.5.
    EXPECT_TRUE(canvas.IsBoxVisible(UT_Vector3(1.5, 0, 0), UT_Vector3(2, 1, 0)));
    canvas.projection.SetScaling(0.1);
    // With the -1.5 translation still in place, x from 5 to 6 becomes 3.5 to 4.5, and scaling by
    // 0.1 makes it 0.35 to 0.45, inside the square.
    EXPECT_TRUE(canvas.IsBoxVisible(UT_Vector3(5, 5, 0), UT_Vector3(6, 6, 0)));
}

TEST(DisplayListReplay, PathRecordsAreTransformedOnlyWhenTheViewChanges)
{
    RecordingCanvas canvas;
    ListPtr list = Recorded(canvas, [](RecordingCanvas& c) {
        c.BeginPathFill();
        c.AddBezierPath(Square());
        c.End();
    });
    // The square's corners as the device sees them.
    auto square = [](float scale, float dx) {
        GR_BezierPath2d p = Square();
        for (UT_Point2f& q : p.points)
            q = UT_Point2f{q.x * scale + dx, q.y * scale};
        return VS_PathList{p};
    };

    canvas.deviceOverride = UT_Matrix4::Identity();
    list->Replay(&canvas);
    ASSERT_EQ(canvas.draws.size(), 1u);
    EXPECT_TRUE(SamePaths(canvas.draws[0].paths, VS_PathList{Square()}));
    // The path list drawn under the identity view, kept to compare against the list drawn after
    // the view changes.
    const VS_PathList* identityCopy = canvas.draws[0].pathList;

    UT_Matrix4 zoom;
    zoom.SetScaling(2.0);
    // Element 12 is the x translation, so each corner (x, y) maps to (2x + 10, 2y).
    zoom.m[12] = 10.0f;
    canvas.deviceOverride = zoom;
    list->Replay(&canvas);
    // The second replay with the same view must reuse the device-space copy without transforming
    // it again.
    list->Replay(&canvas);
    ASSERT_EQ(canvas.draws.size(), 3u);
    EXPECT_TRUE(SamePaths(canvas.draws[1].paths, square(2, 10)));
    EXPECT_NE(canvas.draws[1].pathList, identityCopy);
    // Same view: the device-space copy is reused as it is.
    EXPECT_EQ(canvas.draws[2].pathList, canvas.draws[1].pathList);
    EXPECT_TRUE(SamePaths(canvas.draws[2].paths, square(2, 10)));

    // A new view transforms the model-space paths, not the previous copy.
    UT_Matrix4 other;
    other.SetScaling(3.0);
    canvas.deviceOverride = other;
    // Had the copy been reused as input, this would give 3·(2x + 10). The expected 3x shows the
    // model paths are transformed instead.
    list->Replay(&canvas);
    EXPECT_TRUE(SamePaths(canvas.draws[3].paths, square(3, 0)));
    EXPECT_EQ(canvas.draws[3].stroke, 0);
}

namespace {

// Swaps red and blue of every colour.
class SwapRedBlue : public VS_CanvasObj::ColorTransformBase
{
public:
    void TransformColors(const VS_ColorArray& in, VS_ColorArray& out) override
    {
        // Counts calls, so a test can see which records went through the transform.
        ++calls;
        out.clear();
        for (uint32_t w : in) {
            uint8_t b[4];
            // The word's bytes in memory order are rebuilt with the first and third swapped. The
            // tests expect red to come out blue, so they rely on VS_MakeColorWord placing red in
            // the first byte.
            std::memcpy(b, &w, 4);
            out.push_back(VS_MakeColorWord(b[2], b[1], b[0], b[3]));
        }
    }
    int calls = 0;
};

} // namespace

// A replay through a document colour transform gives every vertex the
// transform's own colour, across runs of equal colours and neighbouring
// primitives that share one.
TEST(DisplayListReplay, DocumentTransformColoursEveryVertexAsItsOwnListWould)
{
    const VS_Color red(255, 0, 0, 255), green(0, 200, 0, 255), blue(10, 20, 250, 128);
    // Neighbouring primitives share a colour: green ends the first and starts the second, blue
    // ends the second and starts the third. A colour carried over from one primitive must not
    // change the next.
    const std::vector<std::vector<VS_Color>> primitives = {{red, red, green}, {green, green, blue}, {blue, red, blue}};
    RecordingCanvas canvas;
    ListPtr list = Recorded(canvas, [&](RecordingCanvas& c) {
        for (const auto& colours : primitives) {
            c.BeginTriangles();
            for (const VS_Color& colour : colours) {
                c.Color(colour);
                c.Vertex(UT_Vector3(0, 0, 0));
            }
            c.End();
        }
    });
    GR_GraphicOpsWashColorTransform wash(0.6);
    VS_CanvasObj::ColorTransformAdapter<GR_GraphicOpsWashColorTransform> adapter(&wash);
    list->ReplayWithColorTransform(&canvas, adapter);
    ASSERT_EQ(canvas.draws.size(), primitives.size());
    for (size_t p = 0; p < primitives.size(); ++p) {
        // The expected colours are each primitive's own recorded array put through the wash by
        // itself, as if it were the only list.
        const auto records = Records(*list);
        const VS_ColorArray& recorded = *Field<VS_ColorArray*>(records[p], RL::kPlainColors);
        std::vector<CM_RGBA> in(recorded.size()), expected;
        // Copies the words straight into CM_RGBA values, so both types must be 4 bytes with the
        // same layout.
        std::memcpy(static_cast<void*>(in.data()), recorded.data(), recorded.size() * 4);
        wash.TransformColorList(in, expected);
        VS_ColorArray words(expected.size());
        std::memcpy(words.data(), static_cast<const void*>(expected.data()), expected.size() * 4);
        EXPECT_EQ(canvas.draws[p].colors, words) << "primitive " << p;
        EXPECT_NE(canvas.draws[p].colors, recorded) << "primitive " << p;
    }
}

TEST(DisplayListReplay, ColourTransformReplayLeavesTheRecordedColoursAlone)
{
    RecordingCanvas canvas;
    GR_ColorRef gradientRef(new GR_Color(7));
    ListPtr list = Recorded(canvas, [&](RecordingCanvas& c) {
        c.BeginTriangles();
        c.Color(VS_Color(255, 0, 0, 255));
        // The red given here is also the paint, so the flat path fill below records red.
        c.Vertex(UT_Vector3(0, 0, 0));
        c.Vertex(UT_Vector3(1, 0, 0));
        c.Vertex(UT_Vector3(0, 1, 0));
        c.End();
        c.BeginPathFill();
        c.AddBezierPath(Square());
        c.End();
        VS_GradientData gradient(0, 0, 0, 255);
        gradient.SetColorRef(gradientRef);
        gradient.SetGradientFlag(1);
        // From here on the paint carries a gradient flag and a colour reference, so the stroke
        // records a gradient paint.
        c.SetPaintForTest(gradient);
        c.BeginPathStroke();
        c.AddBezierPath(Square());
        c.End();
    });
    const auto records = Records(*list);
    const VS_ColorArray* recorded = Field<VS_ColorArray*>(records[0], RL::kPlainColors);
    const VS_ColorArray before = *recorded;

    SwapRedBlue swap;
    list->ReplayWithColorTransform(&canvas, swap);
    ASSERT_EQ(canvas.draws.size(), 3u);
    const uint32_t blue = VS_MakeColorWord(0, 0, 255, 255);
    EXPECT_EQ(canvas.draws[0].colors, (VS_ColorArray{blue, blue, blue}));
    // The transform writes into a different array, so the recorded one is never overwritten.
    EXPECT_NE(canvas.draws[0].colorArray, recorded);
    EXPECT_EQ(*recorded, before);
    // The flat path paint is transformed (red → blue)...
    EXPECT_EQ(canvas.draws[1].paint.GetTag(), 0u);
    EXPECT_EQ(VS_ColorWord(canvas.draws[1].paint), blue);
    // ...the gradient paint is not, and keeps its colour reference.
    EXPECT_EQ(canvas.draws[2].paint.GetTag(), 1u);
    EXPECT_EQ(canvas.draws[2].paint.GetColorRef(), gradientRef);
    EXPECT_EQ(canvas.draws[2].stroke, 1);
    // One call for the triangle colours and one for the flat path paint. The gradient path never
    // reaches the transform.
    EXPECT_EQ(swap.calls, 2);

    // A plain replay draws the recorded colours themselves.
    canvas.draws.clear();
    list->Replay(&canvas);
    // A plain replay passes the recorded array itself, and the flat paint comes back as the
    // recorded red.
    EXPECT_EQ(canvas.draws[0].colorArray, recorded);
    EXPECT_EQ(VS_ColorWord(canvas.draws[1].paint), kListRed);
}

TEST(DisplayListReplay, DepthMaskCallOrderAndStateRestoredAfterwards)
{
    const UT_Vector3 a(-1, -1, 0), b(1, 1, 0);
    auto maskedDrawing = [&](VS_CanvasObjBuilder& c) {
        c.BeginDepthMask();
        c.BeginTriangles();
        c.Vertex(UT_Vector3(0, 0, 0));
        c.Vertex(UT_Vector3(1, 0, 0));
        c.Vertex(UT_Vector3(0, 1, 0));
        c.End();
        c.UseDepthMask();
        c.BeginLines();
        c.Vertex(UT_Vector3(0, 0, 0));
        c.Vertex(UT_Vector3(1, 1, 0));
        c.End();
        c.EndDepthMask(a, b);
    };
    const std::vector<std::string> expected = {
        // BeginDepthMask
        "SetProjectionMatrixNow", "SetBlending(1)", "SetDepthTest(1,1)", "SetDepthFunc(0)",
        "DrawTriangles",
        // UseDepthMask
        "SetDepthFunc(2)",
        "DrawLines",
        // EndDepthMask: back to the state before the mask...
        "SetModelViewMatrixNow", "SetProjectionMatrixNow", "SetDepthTest(0,0)", "SetBlending(0)", "SetDepthFunc(1)",
        "SetAntialiasing(0)",
        // ...then the depth reset over the rectangle...
        "SetBlending(1)", "SetDepthTest(1,1)", "SetDepthFunc(3)", "DrawTriangles",
        // ...and back again.
        "SetModelViewMatrixNow", "SetProjectionMatrixNow", "SetDepthTest(0,0)", "SetBlending(0)", "SetDepthFunc(1)",
        "SetAntialiasing(0)"};

    RecordingCanvas direct;
    maskedDrawing(direct);
    // Drawing directly and replaying must give this same sequence, including the two full restores
    // in EndDepthMask.
    EXPECT_EQ(direct.log, expected);

    RecordingCanvas replayed;
    ListPtr list = Recorded(replayed, maskedDrawing);
    list->Replay(&replayed);
    EXPECT_EQ(replayed.log, expected);

    // The mask projection sends depth to -1 and keeps x and y.
    UT_Matrix4 f = UT_Matrix4::Identity();
    // With element 10 at 0 the input z has no effect, and element 14 puts a constant -1 in its
    // place: (0.3, -0.7, 0.4) maps to (0.3, -0.7, -1).
    f.m[10] = 0.0f;
    f.m[14] = -1.0f;
    const UT_Vector3 p = f.TransformPoint(UT_Vector3(0.3, -0.7, 0.4));
    EXPECT_FLOAT_EQ(p.x, 0.3f);
    EXPECT_FLOAT_EQ(p.y, -0.7f);
    EXPECT_FLOAT_EQ(p.z, -1.0f);

    const RecordedDraw& reset = replayed.draws.back();
    // Two triangles cover the rectangle between a and b: one through the corner (a.x, b.y), the
    // other through (b.x, a.y).
    const VS_VertexArray corners = {a, b, UT_Vector3(a.x, b.y, a.z), a, UT_Vector3(b.x, a.y, a.z), b};
    EXPECT_EQ(reset.vertices, corners);
    EXPECT_EQ(reset.colors, VS_ColorArray(6, VS_MakeColorWord(0, 0, 0, 0)));
    EXPECT_EQ(replayed.GetBlending(), 0);
    EXPECT_EQ(replayed.GetDepthFunc(), 1);
    // Every state pushed by the mask calls has been popped, and the depth function is back at its
    // starting 1.
    EXPECT_EQ(replayed.StateDepth(), 0u);
}

TEST(DisplayListReplay, UnknownOpcodesArePassedOverByTheirLength)
{
    RecordingCanvas canvas;
    ListPtr list = Recorded(canvas, [](RecordingCanvas& c) { c.SetPointSize(2); });
    // Neither 26 nor 99 is in the record tables above. Replay passes over each by its length
    // without calling the canvas.
    const uint32_t at = list->Buffer().Append(26, 12);
    list->Buffer().Append(99, 8);
    (void)at;
    list->Buffer().Append(VS_OpPointSize, 8);
    // Size() - 4 is the argument slot of the record just appended, so that record carries a point
    // size of 6.
    list->Buffer().Write<int32_t>(list->Buffer().Size() - 4, 6);
    list->Replay(&canvas);
    EXPECT_EQ(canvas.log, (std::vector<std::string>{"SetPointSize(2)", "SetPointSize(6)"}));
}

namespace {

// A list of two line records, colours 1 1 2 and 3, whose sources say
// colour id 10 is word 1, id 20 word 2 (and `shared` more: id 30 also word
// 1), with word 3 recorded from no palette colour.
std::unique_ptr<VS_CanvasObj> DisplayListRecolorList(bool shared)
{
    auto list = std::make_unique<VS_CanvasObj>(nullptr);
    // The list holds two plain line records whose colour words are 1, 1, 2 and 3.
    list->AppendPrimitive(VS_OpLines, new VS_VertexArray(3), new VS_ColorArray{1, 1, 2}, nullptr, nullptr);
    list->AppendPrimitive(VS_OpLines, new VS_VertexArray(1), new VS_ColorArray{3}, nullptr, nullptr);
    auto sources = std::make_unique<VS_CanvasObj::ColorSources>();
    // Each source pairs a palette id with the word it was recorded as. Word 3 is listed as fixed,
    // recorded from no palette colour.
    sources->sources = {{10, 1, false, false}, {20, 2, false, false}};
    if (shared)
        sources->sources.push_back({30, 1, false, false});
    sources->fixedWords = {3};
    list->SetColorSources(std::move(sources));
    return list;
}

std::vector<uint32_t> DisplayListRecolorWords(VS_CanvasObj& list)
{
    std::vector<uint32_t> words;
    uint8_t* data = list.Buffer().Data();
    for (uint32_t at = 0; at < list.Buffer().Size();) {
        const uint16_t length = VS_ReadField<uint16_t>(data + at, 2);
        // Reads the plain colour field, so it only works on lists of plain records like the one
        // built above.
        for (uint32_t w : *VS_ReadField<VS_ColorArray*>(data + at, VS_RecordLayout::kPlainColors))
            words.push_back(w);
        at += length;
    }
    return words;
}

} // namespace

TEST(DisplayListRecolor, ChangedColoursArePatchedIntoANewListWhenTheyCanBeToldApart)
{
    const uint32_t opaque = 0xff000000u;
    struct Case {
        const char* what;
        bool shared;
        std::map<uint64_t, uint32_t> palette;
        VS_CanvasObj::Recolor outcome;
        std::vector<uint32_t> words;
    };
    // Patching replaces each old word once: in the third case 1 becomes 2 and 2 becomes 7, and the
    // new 2 is not turned into 7 again. Setting the top byte of a word, an id without a word, or a
    // changed id whose old word another id still uses all force a new recording. A source moving
    // onto a fixed word still patches, and the fixed 3 stays as it is.
    const Case cases[] = {
        {"nothing changed", false, {{10, 1}, {20, 2}}, VS_CanvasObj::Recolor::kUnchanged, {}},
        {"one colour changed", false, {{10, 5}, {20, 2}}, VS_CanvasObj::Recolor::kPatched, {5, 5, 2, 3}},
        {"both changed, one to the other's old word", false, {{10, 2}, {20, 7}}, VS_CanvasObj::Recolor::kPatched,
         {2, 2, 7, 3}},
        {"a colour made opaque", false, {{10, 1 | opaque}, {20, 2}}, VS_CanvasObj::Recolor::kMustRecord, {}},
        {"a colour without a plain word", false, {{20, 2}}, VS_CanvasObj::Recolor::kMustRecord, {}},
        {"a word two colours share", true, {{10, 6}, {20, 2}, {30, 1}}, VS_CanvasObj::Recolor::kMustRecord, {}},
        {"a word a fixed colour shares", false, {{10, 1}, {20, 3}}, VS_CanvasObj::Recolor::kPatched, {1, 1, 3, 3}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<VS_CanvasObj> list = DisplayListRecolorList(c.shared);
        std::unique_ptr<VS_CanvasObj> patched;
        const auto outcome = list->Recolored(
            [&c](uint64_t id, uint32_t& word) {
                const auto it = c.palette.find(id);
                if (it == c.palette.end())
                    return false;
                word = it->second;
                return true;
            },
            patched);
        EXPECT_EQ(outcome, c.outcome) << c.what;
        if (outcome != VS_CanvasObj::Recolor::kPatched) {
            EXPECT_EQ(patched, nullptr) << c.what;
            // When no patch is made, the output pointer stays null and the original list keeps its
            // content.
            EXPECT_EQ(DisplayListRecolorWords(*list), (std::vector<uint32_t>{1, 1, 2, 3})) << c.what;
            continue;
        }
        ASSERT_NE(patched, nullptr) << c.what;
        EXPECT_EQ(DisplayListRecolorWords(*patched), c.words) << c.what;
        // A patch moves the records into the new list and leaves the original empty.
        EXPECT_EQ(list->Buffer().Size(), 0u) << c.what << ": the content moved";
    }
    // A fixed colour's word changing from under it cannot be told apart.
    std::unique_ptr<VS_CanvasObj> list = DisplayListRecolorList(false);
    // Source 10 was recorded as 3, the same word as the fixed colour. Its change to 9 cannot be
    // applied to one without the other, so the list must be recorded again.
    list->SetColorSources(std::make_unique<VS_CanvasObj::ColorSources>(VS_CanvasObj::ColorSources{
        {{10, 3, false, false}}, {3}}));
    std::unique_ptr<VS_CanvasObj> patched;
    EXPECT_EQ(list->Recolored(
                  [](uint64_t, uint32_t& word) {
                      word = 9;
                      return true;
                  },
                  patched),
              VS_CanvasObj::Recolor::kMustRecord);
}
