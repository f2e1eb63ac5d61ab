#pragma once

// What the shell's fuzzers share: the application object on the platform of
// the environment (offscreen under scripts/fuzz), the program's own bundle
// but for the one resource a fuzzer replaces, and user defaults of their
// own. Everything lives in a scratch folder that goes at exit.

#include "Shell/ShellAssertion.h"
#include "Shell/ShellClasses.h"
#include "Shell/ZVApplication.h"

#include "QtCommandRouting.h"
#include "QtResponderChain.h"

#include "Bundle/NSBundleRef.h"
#include "Defaults/NSUserDefaultsRef.h"
#include "PropertyList/PlistXml.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "ScratchFolder.h"

// Qt's first use of the system fonts leaves fontconfig blocks no pointer
// reaches (fontconfig's own, once per process); nothing of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

// The scratch folder of the run, made on first use.
inline const std::filesystem::path& AppFuzz_scratch()
{
    static const ScratchFolder folder;
    static const std::filesystem::path path = folder.Path();
    return path;
}

// The application object and what the program installs before anything
// reads a resource; called from LLVMFuzzerInitialize.
inline void AppFuzz_start(int* argc, char*** argv)
{
    // The per-user folders the program makes (templates, say) go with the
    // scratch folder.
    ::setenv("XDG_DATA_HOME", (AppFuzz_scratch() / "data").c_str(), 1);
    static ZVApplication* application = new ZVApplication(*argc, *argv);
    (void)application;
    QtResponderChain_install();
    QtCommandRouting_install();
    ShellClasses_register();
    // The fonts are looked up once, before the first input measures its
    // leaks.
    (void)QFontMetrics(QFont()).horizontalAdvance(QStringLiteral("Quenlo"));
    NSUserDefaultsRef::setStandardUserDefaultsFile(AppFuzz_scratch() / "defaults.plist");
}

// User defaults that start empty: the last input's database writes what it
// holds elsewhere first. `settings`, when given, is the file a former run
// left.
inline void AppFuzz_freshDefaults(const uint8_t* settings = nullptr, size_t size = 0)
{
    const std::filesystem::path file = AppFuzz_scratch() / "defaults.plist";
    NSUserDefaultsRef::setStandardUserDefaultsFile(AppFuzz_scratch() / "previous.plist");
    std::error_code ec;
    std::filesystem::remove(file, ec);
    std::filesystem::remove(file.string() + ".corrupt", ec);
    if (settings)
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(settings), std::streamsize(size));
    NSUserDefaultsRef::setStandardUserDefaultsFile(file);
}

// Objects the shell let go of with deleteLater go before the next input.
inline void AppFuzz_settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The program's bundle, each resource a link to the real one, in which a
// fuzzer replaces one resource with its input.
class AppFuzzBundle {
public:
    AppFuzzBundle() : m_folder(AppFuzz_scratch() / "Resources")
    {
        const std::filesystem::path real = NSBundle_resourcesPath();
        if (real.empty()) {
            std::fprintf(stderr, "shell fuzzer: the program's Resources folder is not found\n");
            std::abort();
        }
        std::filesystem::create_directories(m_folder);
        for (const auto& entry : std::filesystem::directory_iterator(real))
            std::filesystem::create_symlink(entry.path(), m_folder / entry.path().filename());
        NSBundle_setResourcesPath(m_folder);
    }

    // `name` (with its extension) now holds the bytes; the bundle's caches
    // start afresh.
    void Replace(const std::string& name, const uint8_t* data, size_t size)
    {
        const std::filesystem::path file = m_folder / name;
        std::error_code ec;
        std::filesystem::remove(file, ec);
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
        NSBundle_setResourcesPath(m_folder);
    }

private:
    std::filesystem::path m_folder;
};

// The bytes as a property list; none when they are no property list.
inline std::optional<PlistValue> AppFuzz_read(const uint8_t* data, size_t size)
{
    try {
        return PlistXml_Read(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const PlistError&) {
        return std::nullopt;
    }
}
