// Feeds arbitrary bytes, as the bundle's window list (the list the
// Info.plist names under "KivoWindows"), to the window controllers made
// from it: each entry names its controller class, its window, its modes,
// its menu items and its stored state. A list that is no dictionary is
// refused with the shell's assertion. A crash, leak or overflow is a
// finding.

#include "AppFuzzSupport.h"

#include "Shell/BundleLists.h"
#include "Shell/KivoWindowController.h"

#include <QAction>

#include <memory>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    AppFuzz_start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static AppFuzzBundle bundle;
    bundle.Replace("WindowList.list", data, size);
    AppFuzz_freshDefaults();
    try {
        const PlistValue::Array windows = fetchInfoArray("kivo_windows", "KivoWindows");
        std::vector<std::unique_ptr<KivoWindowController>> controllers =
            KivoWindowController::makeWindowsWithArray(windows);
        for (const auto& controller : controllers) {
            (void)controller->localizedName();
            (void)controller->sortingHint();
            for (const char* mode : {"OffMode", "DrawingMode", "ScenePlanningMode"}) {
                (void)controller->isValidForModeNamed(mode);
                for (const char* menu : {"WindowMenu", "ViewMenu"}) {
                    if (!controller->needsMenuItemForMenuNamed(menu, mode))
                        continue;
                    QAction item;
                    controller->processMenuItemBeforeInstantiating(&item, menu, mode);
                }
            }
            if (controller->hasStorableState()) {
                PlistValue::Dictionary state;
                controller->populateState(state);
                controller->adoptState(state);
            }
        }
    } catch (const ShellAssertion&) {
    }
    AppFuzz_settle();
    return 0;
}
