// Feeds arbitrary bytes, as the user-defaults file, to the database: every
// value is read back through each typed read, the way the program's readers
// ask for them (a number kept as text, a string where a dictionary was),
// and a changed database must write a file that reads back to the same
// values. A crash, leak or overflow is a finding.

#include "Defaults/NSUserDefaultsRef.h"
#include "PropertyList/PlistXml.h"
#include "ScratchFolder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

void UserDefaultsFileFuzzReadAll(const NSUserDefaultsRef& defaults)
{
    for (const auto& [key, value] : defaults.dictionaryRepresentation()) {
        (void)defaults.stringForKey(key);
        (void)defaults.integerForKey(key);
        (void)defaults.doubleForKey(key);
        (void)defaults.boolForKey(key);
        (void)defaults.dictionaryForKey(key);
        (void)defaults.arrayForKey(key);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const ScratchFolder folder;
    const std::filesystem::path file = std::filesystem::path(folder.Path()) / "Quenlo.plist";
    std::error_code ec;
    std::filesystem::remove(file.string() + ".corrupt", ec);
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    PlistValue::Dictionary read;
    {
        NSUserDefaultsRef defaults(file);
        UserDefaultsFileFuzzReadAll(defaults);
        read = defaults.dictionaryRepresentation();
        // A change makes the database write the file anew.
        defaults.setObject(PlistValue(std::string("fuzz")), "UserDefaultsFileFuzz");
        if (!defaults.synchronize()) {
            std::fprintf(stderr, "defaults fuzzer: a changed database was not written\n");
            std::abort();
        }
    }
    NSUserDefaultsRef again(file);
    PlistValue::Dictionary reread = again.dictionaryRepresentation();
    reread.erase("UserDefaultsFileFuzz");
    read.erase("UserDefaultsFileFuzz");
    // NaN never equals itself: compare the texts written.
    if (PlistXml_Write(PlistValue(std::move(reread))) != PlistXml_Write(PlistValue(std::move(read)))) {
        std::fprintf(stderr, "defaults fuzzer: the written file reads back otherwise\n");
        std::abort();
    }
    return 0;
}
