// Feeds arbitrary bytes, as a window's toolbar dictionary (a bundle
// resource of type "toolbar"), to the toolbar controller: it makes the
// toolbar and every item the dictionary allows, with their views and menu
// forms, on a window. A dictionary that is no toolbar makes none or is
// refused with the shell's assertion. A crash, leak or overflow is a
// finding.

#include "AppFuzzSupport.h"

#include "Shell/Toolbars/ToolbarController.h"

#include <QWidget>

#include <memory>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    AppFuzz_start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static AppFuzzBundle bundle;
    bundle.Replace("FuzzedToolbar.toolbar", data, size);
    // No configuration the toolbar saved for an earlier input.
    AppFuzz_freshDefaults();
    {
        auto window = std::make_unique<QWidget>();
        ToolbarController controller("FuzzedToolbar", "FuzzedToolbarIdentifier");
        try {
            controller.setupToolbarToWindow(window.get());
            if (QtToolbar* toolbar = controller.toolbar()) {
                for (const std::string& identifier : controller.allowedItemIdentifiers(toolbar))
                    delete controller.itemForItemIdentifier(toolbar, identifier, false);
            }
        } catch (const ShellAssertion&) {
        }
    }
    AppFuzz_settle();
    return 0;
}
