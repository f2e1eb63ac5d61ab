// Feeds arbitrary bytes, as the bundle's list of tool palettes (the list
// the Info.plist names under "KivoToolbars"), to the palette windows: each
// palette the list names lays out its buttons, pop-up buttons and camera
// lists, in a row and in a column. A list that is no dictionary is refused
// with the shell's assertion. A crash, leak or overflow is a finding.

#include "AppFuzzSupport.h"

#include "Shell/Palettes/ToolbarWindowController.h"

#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    AppFuzz_start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static AppFuzzBundle bundle;
    bundle.Replace("Toolbars.list", data, size);
    AppFuzz_freshDefaults();
    std::vector<std::string> names{"SamplePalette"};
    if (const std::optional<PlistValue> value = AppFuzz_read(data, size))
        if (const PlistValue::Dictionary* palettes = value->AsDictionary())
            for (const auto& [name, items] : *palettes)
                if (names.size() < 8 && name != names.front())
                    names.push_back(name);
    for (const std::string& name : names) {
        for (bool vertical : {false, true}) {
            PlistValue::Dictionary entry{{"controller_name", "ToolbarWindowController"},
                                         {"nib_name", "ToolbarWindow"},
                                         {"internal_name", name}};
            if (vertical)
                entry["vertical"] = "YES";
            auto palette = std::make_unique<ToolbarWindowController>();
            try {
                if (palette->initWithDictionary(PlistValue(std::move(entry))))
                    (void)palette->contentSize();
            } catch (const ShellAssertion&) {
            }
        }
    }
    AppFuzz_settle();
    return 0;
}
