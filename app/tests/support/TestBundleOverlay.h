#pragma once

#include "TestPaths.h"

#include "Bundle/NSBundleRef.h"
#include "ScratchFolder.h"

#include <filesystem>
#include <system_error>

// The program's bundle with the tests' own resources beside it (the test
// toolbar, its images and string table, kept in the tests' data folder so
// that the program never ships them): a scratch folder of links to every
// resource of both, made the bundle for as long as the overlay lives.
class TestBundleOverlay {
public:
    TestBundleOverlay()
    {
        const std::filesystem::path root(m_folder.Path());
        std::filesystem::create_directories(root / "Strings");
        link(std::filesystem::path(TestSourceDir()) / "Resources", root);
        link(std::filesystem::path(TestDataDir()), root);
        m_previous = NSBundle_resourcesPath();
        NSBundle_setResourcesPath(root);
    }
    ~TestBundleOverlay() { NSBundle_setResourcesPath(m_previous); }
    TestBundleOverlay(const TestBundleOverlay&) = delete;
    TestBundleOverlay& operator=(const TestBundleOverlay&) = delete;

private:
    // Links each entry of `from` into `to`; the string tables of both meet
    // in one Strings folder.
    static void link(const std::filesystem::path& from, const std::filesystem::path& to)
    {
        for (const auto& entry : std::filesystem::directory_iterator(from)) {
            const std::filesystem::path name = entry.path().filename();
            if (name == "Strings" && entry.is_directory()) {
                link(entry.path(), to / "Strings");
                continue;
            }
            std::error_code ec;
            std::filesystem::create_symlink(entry.path(), to / name, ec);
        }
    }

    ScratchFolder m_folder;
    std::filesystem::path m_previous;
};
