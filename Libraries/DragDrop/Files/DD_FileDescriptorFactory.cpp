/*
 * Maps a file to a new descriptor of its kind, either from a path's extension or from an existing
 * descriptor's class. Both functions return null for anything outside the four known kinds, and
 * the caller owns what is returned.
 */
#include "Files/DD_FileDescriptorFactory.h"

#include "Files/DD_DragFileDescriptorKinds.h"
#include "String/UT_String.h"

#include <initializer_list>

namespace {

// Case-insensitive membership test; an empty extension matches none of the listed names.
bool ExtensionIsOneOf(const UT_String& extension, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        if (extension.CompareNoCase(name) == 0)
            return true;
    }
    return false;
}

} // namespace

DD_DragFileDescriptor* DD_CreateFileDescriptor(const UT_String& path)
{
    // For "Shot.JPG" the dot is at 4 and the extension "JPG" matches "jpg", which gives an image
    // descriptor. A path with no dot gets an empty extension and so null.
    const int dot = path.ReverseFind('.');
    const UT_String extension = dot < 0 ? UT_String() : path.Mid(dot + 1);
    if (ExtensionIsOneOf(extension, {"zvx"}))
        return new DD_DragTemplateFileDescriptor();
    if (ExtensionIsOneOf(extension, {"bmp", "tga", "jpg", "tif", "jpeg", "tiff"}))
        return new DD_DragImageFileDescriptor();
    if (ExtensionIsOneOf(extension, {"wav", "mp3", "pcm", "aiff", "aif"}))
        return new DD_DragSoundFileDescriptor();
    if (ExtensionIsOneOf(extension, {"swf"}))
        return new DD_DragMovieFileDescriptor();
    return nullptr;
}

DD_DragFileDescriptor* DD_CopyFileDescriptor(const DD_DragFileDescriptor* descriptor)
{
    if (!descriptor)
        return nullptr;
    if (descriptor->IsA(DD_DragTemplateFileDescriptor::GetClassType()))
        return new DD_DragTemplateFileDescriptor();
    if (descriptor->IsA(DD_DragMovieFileDescriptor::GetClassType()))
        return new DD_DragMovieFileDescriptor();
    if (descriptor->IsA(DD_DragSoundFileDescriptor::GetClassType()))
        return new DD_DragSoundFileDescriptor();
    if (descriptor->IsA(DD_DragImageFileDescriptor::GetClassType()))
        return new DD_DragImageFileDescriptor();
    return nullptr;
}
