#pragma once

// What the binder's fuzzers share: the bundle's own definitions list (the
// build tree's Resources), a user-defaults file of the fuzzer's own that
// starts empty for every input, and the check that every shortcut the binder
// holds is one its store form gives back unchanged.

#include "support/BindingFixture.h"

#include "UICategory.h"
#include "UICommand.h"

#include "Defaults/NSUserDefaultsRef.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

struct PreferencesFuzzBinder {
    // `settings`: the user-defaults file's bytes as a former run left them
    // (none: no file).
    explicit PreferencesFuzzBinder(const std::string* settings = nullptr)
    {
        static const ScratchFolder folder;
        defaultsFile = folder / "defaults.plist";
        // The last input's database writes what it holds elsewhere.
        NSUserDefaultsRef::setStandardUserDefaultsFile(folder / "previous.plist");
        std::error_code ec;
        std::filesystem::remove(defaultsFile, ec);
        std::filesystem::remove(defaultsFile + ".corrupt", ec);
        if (settings)
            std::ofstream(defaultsFile, std::ios::binary) << *settings;
        NSUserDefaultsRef::setStandardUserDefaultsFile(defaultsFile);
        binder = UIBinder::create(&resolver);
        if (!binder) {
            std::fprintf(stderr, "binder fuzzer: the bundle's definitions list did not build a binder\n");
            std::abort();
        }
    }

    // A shortcut must survive the store: what apply wrote is what the next
    // run reads.
    void CheckStoreForms() const
    {
        for (UICommand* command : binder->allCommands()) {
            if (command->shortcut().empty())
                continue;
            const std::string store =
                UIBinder::storeRepresentationOfShortcut(command->shortcut(), command->modifierFlags());
            std::uint32_t flags = 0;
            const std::string key = UIBinder::shortcutFromStoreRepresentation(store, &flags);
            if (key != command->shortcut() || flags != command->modifierFlags()) {
                std::fprintf(stderr, "binder fuzzer: %s: \"%s\" %#x stored as \"%s\" reads back as \"%s\" %#x\n",
                             command->name().c_str(), command->shortcut().c_str(), command->modifierFlags(),
                             store.c_str(), key.c_str(), flags);
                std::abort();
            }
        }
    }

    ChainResolver resolver;
    std::string defaultsFile;
    std::unique_ptr<UIBinder> binder;
};
