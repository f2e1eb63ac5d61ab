#include <cstddef>
#include <cstdint>

#include "Records/flaPath.h"
#include "Records/flaPathStyle.h"
#include "Records/flaReader.h"
#include "Records/flaShape.h"
#include "Records/flaStyle.h"

namespace {

// Every path style of a group refers to styles of that group only (the
// group owns them; a style of another group would be deleted twice).
bool ShapeFuzzOwnsItsStyles(const flaShapeGroup& group)
{
    auto owned = [&group](const flaStyle* style) {
        if (!style)
            return true;
        for (const flaStyle* s : group.GetFillStyles())
            if (s == style)
                return true;
        for (const flaStyle* s : group.GetLineStyles())
            if (s == style)
                return true;
        return false;
    };
    if (group.GetPaths().size() != group.GetPathStyles().size())
        return false;
    for (const flaPathStyle* ps : group.GetPathStyles())
        if (!owned(ps->GetFill0()) || !owned(ps->GetFill1()) || !owned(ps->GetLine()))
            return false;
    for (const flaPath* path : group.GetPaths())
        if (path->GetPointCount() < 2)
            return false;
    for (const flaShapeGroup* nested : group.GetGroups())
        if (!ShapeFuzzOwnsItsStyles(*nested))
            return false;
    return true;
}

} // namespace

// The body of a DefineShape, 2 or 3 tag after its character id; the first
// byte says whether colours carry alpha.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    flaReader reader;
    reader.SetBuffer(data + 1, std::uint32_t(size - 1));
    reader.SetWidth(640);
    flaShape shape;
    const bool whole = shape.Read(reader, (data[0] & 1) != 0);
    if (reader.GetPosition() > reader.GetBufferSize() || (whole && reader.Overrun()) ||
        !ShapeFuzzOwnsItsStyles(shape))
        __builtin_trap();
    return 0;
}
