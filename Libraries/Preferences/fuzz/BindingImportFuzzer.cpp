// Feeds arbitrary bytes, as a bindings file the user imports, to the binder
// built from the bundle's definitions: importing answers NO or adopts the
// file's shortcuts, which apply then stores and pushes to the menu items.
// A crash, leak, overflow or a shortcut its store form changes is a finding.

#include "PreferencesFuzzSupport.h"

#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PreferencesFuzzBinder fuzz;
    fuzz.binder->revert();
    static const ScratchFolder files;
    const std::string path = files / "import.plist";
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    if (fuzz.binder->importBindingsFromFile(path)) {
        fuzz.binder->apply();
        fuzz.CheckStoreForms();
        fuzz.binder->exportBindingsToFile(files / "export.plist");
    }
    return 0;
}
