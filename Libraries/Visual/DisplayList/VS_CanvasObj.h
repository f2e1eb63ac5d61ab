#pragma once

#include "Canvas/VS_CanvasArrays.h"
#include "Canvas/VS_Color.h"
#include "Color/CM_RGBA.h"
#include "DisplayList/VS_CommandBuffer.h"
#include "Geometry/UT_Matrix4.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

class GR_GraphicOpsColorTransform;
class VS_Canvas;

// One recorded display list: the records a canvas's builder appended while
// the list was open, and everything those records own.
class VS_CanvasObj
{
public:
    // A path record (fill or stroke) at its place in the command buffer.
    // Valid until the next record is appended; it does not own the record.
    class BaseBezierPathPrimitive
    {
    public:
        BaseBezierPathPrimitive() = default;
        explicit BaseBezierPathPrimitive(uint8_t* record) : m_record(record) {}

        bool IsNull() const { return m_record == nullptr; }
        uint8_t* Address() const { return m_record; }
        uint16_t Opcode() const;

        VS_GradientData GetPaint() const;
        void SetPaint(const VS_GradientData& paint);
        UT_Matrix4 GetDeviceMatrix() const;
        void SetDeviceMatrix(const UT_Matrix4& m);
        VS_PathList* GetPathList() const;
        void SetPathList(VS_PathList* list);
        VS_PathList* GetDevicePathList() const;
        void SetDevicePathList(VS_PathList* list);

        // Writes the fresh record's fields: default paint, identity device
        // matrix, no path lists.
        void Initialise();
        // Releases what the record owns.
        void Release();

    private:
        uint8_t* m_record = nullptr;
    };

    // A colour transform applied to the recorded colours at replay.
    class ColorTransformBase
    {
    public:
        virtual ~ColorTransformBase() = default;
        virtual void TransformColors(const VS_ColorArray& in, VS_ColorArray& out) = 0;
    };

    template <typename Transform>
    class ColorTransformAdapter;

    explicit VS_CanvasObj(VS_Canvas* owner);
    VS_CanvasObj(const VS_CanvasObj&) = delete;
    VS_CanvasObj& operator=(const VS_CanvasObj&) = delete;
    virtual ~VS_CanvasObj();

    virtual void DrawPathRecord(VS_Canvas* canvas, BaseBezierPathPrimitive& record);
    virtual void DrawPathRecordTransformed(VS_Canvas* canvas, ColorTransformBase& transform,
                                           BaseBezierPathPrimitive& record);
    // Appends a path record for opcode 34 or 35 and points `out` at it;
    // other opcodes leave `out` alone.
    virtual void NewPathRecord(BaseBezierPathPrimitive& out, int32_t opcode);

    void Replay(VS_Canvas* canvas);
    void ReplayWithColorTransform(VS_Canvas* canvas, ColorTransformBase& transform);
    // Memory the list holds, counted once: the list is complete by then.
    uint32_t ByteSize();
    static void TransformColors(ColorTransformBase& transform, const VS_ColorArray& in, VS_ColorArray& out)
    {
        transform.TransformColors(in, out);
    }

    // Where the list's colours came from, noted by the renderer that recorded
    // it: the palette colours its primitives hold, and those whose opacity
    // shaped the list without being drawn. With them a palette change patches
    // the colours rather than recording the list again.
    struct ColorSource
    {
        uint64_t colorId = 0;
        // The colour word the list was recorded with (made opaque when
        // forcedOpaque says the canvas drew without blending).
        uint32_t word = 0;
        bool forcedOpaque = false;
        // No primitive holds the word; only the list's shape depends on
        // whether the colour is opaque.
        bool shapeOnly = false;
        friend bool operator==(const ColorSource&, const ColorSource&) = default;
    };
    struct ColorSources
    {
        std::vector<ColorSource> sources;
        // Words recorded from no palette colour.
        std::vector<uint32_t> fixedWords;
    };
    // resolve(colorId, word): the palette colour's word now, as the renderer
    // records it; false for a colour it would not record as a plain word.
    using ColorResolver = std::function<bool(uint64_t colorId, uint32_t& word)>;
    enum class Recolor { kUnchanged, kPatched, kMustRecord };

    void SetColorSources(std::unique_ptr<ColorSources> sources) { m_colorSources = std::move(sources); }
    const ColorSources* GetColorSources() const { return m_colorSources.get(); }
    // Brings the list's colours to what `resolve` answers now. kPatched: the
    // content, its colours changed, has moved to `patched`, a new list equal
    // to what recording it anew would give, and this list is left empty.
    // kMustRecord (nothing moved): without noted sources, or when a change
    // would record a different list (a colour's opacity changed, a colour
    // became a gradient) or cannot be told apart in the words (two sources,
    // or a source and a fixed colour, recorded as the same word).
    Recolor Recolored(const ColorResolver& resolve, std::unique_ptr<VS_CanvasObj>& patched);

    VS_Canvas* GetOwnerCanvas() const { return m_owner; }
    VS_CommandBuffer& Buffer() { return m_buffer; }
    const VS_CommandBuffer& Buffer() const { return m_buffer; }

    // Words that belong to the display-list cache.
    int32_t IsStale() const { return m_stale; }
    void SetStale(int32_t stale) { m_stale = stale; }
    uint32_t GetUseStamp() const { return m_useStamp; }
    void SetUseStamp(uint32_t stamp) { m_useStamp = stamp; }

    // Appends a primitive record that takes over the given arrays.
    void AppendIndexedPrimitive(uint16_t opcode, VS_VertexArray* vertices, VS_ColorArray* colors,
                                VS_IndexArray* indices, VS_TexCoordArray* texCoords, VS_CanvasTextureObj* texture);
    void AppendPrimitive(uint16_t opcode, VS_VertexArray* vertices, VS_ColorArray* colors,
                         VS_TexCoordArray* texCoords, VS_CanvasTextureObj* texture);

private:
    void Walk(VS_Canvas* canvas, ColorTransformBase* transform);
    void UpdateDevicePaths(VS_Canvas* canvas, BaseBezierPathPrimitive& record);

    int32_t m_stale = 0;
    uint32_t m_useStamp = 0;
    VS_Canvas* m_owner = nullptr;
    VS_CommandBuffer m_buffer;
    uint32_t m_byteSize = 0;
    std::unique_ptr<ColorSources> m_colorSources;
};

// Replays through a colour transform of the vector-graphics library. One
// adapter serves one replay, during which the transform does not change:
// recorded primitives mostly repeat one colour for every vertex, and
// neighbouring primitives share it, so each run of equal colours is
// transformed once and the last result is kept between primitives.
template <typename Transform>
class VS_CanvasObj::ColorTransformAdapter : public VS_CanvasObj::ColorTransformBase
{
public:
    explicit ColorTransformAdapter(Transform* transform) : m_transform(transform) {}
    void TransformColors(const VS_ColorArray& in, VS_ColorArray& out) override;

private:
    uint32_t Transformed(uint32_t word);

    Transform* m_transform;
    std::vector<CM_RGBA> m_from;
    std::vector<CM_RGBA> m_to;
    bool m_known = false;
    uint32_t m_lastIn = 0;
    uint32_t m_lastOut = 0;
};

template <typename Transform>
uint32_t VS_CanvasObj::ColorTransformAdapter<Transform>::Transformed(uint32_t word)
{
    if (m_known && word == m_lastIn)
        return m_lastOut;
    // Colour words and CM_RGBA share their byte layout.
    m_from.resize(1);
    std::memcpy(static_cast<void*>(m_from.data()), &word, 4);
    m_transform->TransformColorList(m_from, m_to);
    uint32_t out = word;
    if (!m_to.empty())
        std::memcpy(&out, static_cast<const void*>(m_to.data()), 4);
    m_known = true;
    m_lastIn = word;
    m_lastOut = out;
    return out;
}

template <typename Transform>
void VS_CanvasObj::ColorTransformAdapter<Transform>::TransformColors(const VS_ColorArray& in, VS_ColorArray& out)
{
    out.resize(in.size());
    for (size_t i = 0; i < in.size(); ++i)
        out[i] = Transformed(in[i]);
}
