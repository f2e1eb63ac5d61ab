#include "RecordingImages.h"

#include "Images/NSImages.h"

#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace {

RecordingImage*& Focus()
{
    static RecordingImage* focus = nullptr;
    return focus;
}

} // namespace

// Weak: where the Qt layer's images are linked too, theirs are the ones used.

[[gnu::weak]] NSImageRef NSImageRef_imageNamed(const char* name)
{
    // Owned by the registry for the life of the program, as the bundle's;
    // never destroyed, so the images stay reachable when the leak check
    // runs at exit.
    static auto* registry = new std::map<std::string, RecordingImage*>;
    RecordingImage*& image = (*registry)[name];
    if (!image)
        image = new RecordingImage(name, 16, 16);
    return image;
}

[[gnu::weak]] NSImageRef NSImageRef_imageWithSize(float width, float height) { return new RecordingImage("", width, height); }

// A file's image is named "file " and its path; a missing or empty file
// gives none, as an unreadable one does.
[[gnu::weak]] NSImageRef NSImageRef_imageWithContentsOfFile(const char* path)
{
    struct stat info {};
    if (!path || ::stat(path, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0)
        return nullptr;
    return new RecordingImage(std::string("file ") + path, 1, 1);
}

[[gnu::weak]] void NSImageRef_lockFocus(NSImageRef image)
{
    Focus() = RecordingImage_of(image);
    ++Focus()->focusLocks;
}

[[gnu::weak]] void NSImageRef_unlockFocus(NSImageRef) { Focus() = nullptr; }

[[gnu::weak]] void NSImageRef_compositeToPoint(NSImageRef image, float x, float y, int operation)
{
    if (Focus() && image)
        Focus()->drawn.push_back({RecordingImage_of(image)->name, x, y, operation});
}
