// Feeds arbitrary bytes, as the user-defaults file that holds the shortcut
// store ("CommandBinding"), to the binder built from the bundle's
// definitions: revert reads the store into the commands, apply writes it
// back and pushes the shortcuts to the menu items, and each shortcut is
// shown as the user reads it (through the bundle's replace table). A crash,
// leak, overflow or a shortcut its store form changes is a finding.

#include "PreferencesFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string settings(reinterpret_cast<const char*>(data), size);
    PreferencesFuzzBinder fuzz(&settings);
    fuzz.binder->revert();
    fuzz.CheckStoreForms();
    for (UICommand* command : fuzz.binder->allCommands()) {
        (void)UIBinder::userRepresentationOfShortcut(command->shortcut(), command->modifierFlags());
        (void)command->localizedName();
    }
    // What apply wrote reads back to the same shortcuts.
    std::vector<std::pair<std::string, std::uint32_t>> before;
    for (UICommand* command : fuzz.binder->allCommands())
        before.emplace_back(command->shortcut(), command->modifierFlags());
    NSUserDefaultsRef::setStandardUserDefaultsFile(fuzz.defaultsFile);
    fuzz.binder->revert();
    size_t i = 0;
    for (UICommand* command : fuzz.binder->allCommands()) {
        if (before[i] != std::make_pair(command->shortcut(), command->modifierFlags())) {
            std::fprintf(stderr, "binder fuzzer: %s changed between two runs\n", command->name().c_str());
            std::abort();
        }
        ++i;
    }
    return 0;
}
