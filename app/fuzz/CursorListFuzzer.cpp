// Feeds arbitrary bytes, as the bundle's cursor list (the list the
// Info.plist names under "KivoCursors"), to the cursor registry: every
// entry becomes a system cursor, a cursor from a bundle image or nothing,
// and the registry is emptied again. A list that is no dictionary is
// refused with the shell's assertion. A crash, leak or overflow is a
// finding.

#include "AppFuzzSupport.h"

#include "Shell/BundleLists.h"
#include "Shell/CursorList.h"

#include "Cursors/CursorRegistry.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    AppFuzz_start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static AppFuzzBundle bundle;
    bundle.Replace("CursorList.list", data, size);
    try {
        const PlistValue::Array cursors = fetchInfoArray("kivo_cursors", "KivoCursors");
        CursorList_load(cursors);
        for (const PlistValue& entry : cursors)
            if (const auto id = entry.FindInteger("id"))
                (void)NSCursorRef_cursorWithID(static_cast<std::uint32_t>(*id));
        CursorList_unload();
    } catch (const ShellAssertion&) {
    }
    AppFuzz_settle();
    return 0;
}
