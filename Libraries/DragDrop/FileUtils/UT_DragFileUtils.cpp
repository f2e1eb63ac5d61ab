/*
 * Names and classifies levels and files through their drag descriptors, and builds a drag object
 * for one file. Level titles match the descriptor's exact class against a table that maps each
 * kind to a localization key. File kinds come from the descriptor the factory makes for a path,
 * tested in a fixed order. The drag object pairs a descriptor list and a data list holding one
 * entry each, and each list owns its entry.
 */
#include "FileUtils/UT_DragFileUtils.h"

#include "Descriptors/DD_DragObject.h"
#include "Descriptors/DD_DragObjectDescriptorList.h"
#include "Files/DD_DragFile.h"
#include "Files/DD_DragFileDescriptorKinds.h"
#include "Files/DD_FileDescriptorFactory.h"
#include "Levels/DD_DragLevelDescriptorKinds.h"
#include "Payload/DD_DragObjectDataList.h"
#include "String/UT_String.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

const char* LevelKindKey(const DD_DragLevelDescriptor& descriptor)
{
    struct Entry {
        const DD_DragObjectType& kind;
        const char* key;
    };
    const Entry entries[] = {
        {DD_DragVectorLevelDescriptor::GetClassType(), "IDS_VECTOR"},
        {DD_DragBitmapLevelDescriptor::GetClassType(), "IDS_BITMAP_BMP"},
        {DD_DragMediaLinkLevelDescriptor::GetClassType(), "IDS_MEDIA_LINK_LEVEL"},
        {DD_DragSoundLevelDescriptor::GetClassType(), "IDS_SOUND"},
        {DD_DragCameraLevelDescriptor::GetClassType(), "IDS_CAMERA"},
        {DD_DragPegLevelDescriptor::GetClassType(), "IDS_PEG"},
    };
    for (const Entry& entry : entries) {
        // IsA is an exact-class test, so a subclass of a listed kind matches no row and gets no
        // name.
        if (descriptor.IsA(entry.kind))
            return entry.key;
    }
    return nullptr;
}

} // namespace

UT_String UT_LevelDescriptorTitle(const DD_DragLevelDescriptor& descriptor, int32_t levelCount)
{
    // Depths come from template files; a damaged one must not make a huge
    // string.
    constexpr int32_t kMaxIndent = 64;
    // With levelCount 3 and depth 5, the depth clamps to 3, giving 12 blanks. With no count and
    // depth 1000, it clamps to 65, giving 384 blanks. A depth of 0 or less gives none.
    const int32_t deepest = levelCount > 0 ? levelCount : kMaxIndent + 1;
    const int32_t depth = std::clamp(descriptor.GetDepth(), int32_t(1), deepest);
    std::string indent(static_cast<size_t>(depth - 1) * 6, ' ');
    UT_String name(indent.c_str());
    if (const char* key = LevelKindKey(descriptor))
        name = name + UT_String::Localized(key);
    return name;
}

UT_String UT_GetLevelDescriptorName(const DD_DragLevelDescriptor& descriptor)
{
    // With no count given, the depth is capped at 65.
    return UT_LevelDescriptorTitle(descriptor);
}

int UT_GetFileKind(const UT_String& path)
{
    const std::unique_ptr<DD_DragFileDescriptor> descriptor(DD_CreateFileDescriptor(path));
    if (!descriptor)
        return 0;
    // Again an exact-class test, so a subclass of one of these kinds yields 0.
    if (descriptor->IsA(DD_DragTemplateFileDescriptor::GetClassType()))
        return 1;
    if (descriptor->IsA(DD_DragImageFileDescriptor::GetClassType()))
        return 2;
    if (descriptor->IsA(DD_DragMovieFileDescriptor::GetClassType()))
        return 3;
    if (descriptor->IsA(DD_DragSoundFileDescriptor::GetClassType()))
        return 4;
    return 0;
}

DD_DragObject* UT_MakeFileDragObject(const UT_String& path, const DD_DragFile& source,
                                     DD_DragFileDescriptor* descriptor)
{
    // Taking the descriptor first frees it on every early exit, including the empty source and an
    // exception from a DD_DragFile constructor.
    std::unique_ptr<DD_DragFileDescriptor> ownedDescriptor(descriptor);
    if (source.GetSize() == 0)
        return nullptr;
    std::unique_ptr<DD_DragFile> file;
    if (source.HasContents())
        file = std::make_unique<DD_DragFile>(path, source.CopyContents(), source.GetSize(), true);
    else
        file = std::make_unique<DD_DragFile>(source.GetPath(), true);
    auto descriptors = std::make_unique<DD_DragObjectDescriptorList>();
    descriptors->Add(ownedDescriptor.release(), true);
    auto data = std::make_unique<DD_DragObjectDataList>();
    data->Add(file.release(), true);
    // The unique pointers hold each piece until it is handed on, and the caller receives the only
    // pointer to the whole object.
    return new DD_DragObject(data.release(), descriptors.release(), DD_OperationAll);
}
