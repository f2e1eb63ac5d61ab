// Builds a template folder from the input (folders, files of any kind and
// bytes, and symbolic links, the library's aliases, that may point anywhere:
// at a parent, at each other, at nothing) and lets the library read it as it
// does a global or local template folder: each catalog scanned, aliases
// followed a few levels down as the browser opens them, every node asked for
// its path. Any folder must give a tree, never a crash, a leak or a hang.
//
// The input is a list of entries: a kind byte (0 folder, 1 file, 2 link,
// 3 back up one folder), a name length byte and the name, then for files and
// links a 16-bit length and the bytes (a link's bytes are its target).

#include "DragDrop_RegisterPersistentTypes.h"
#include "Interface/MessagePanel.h"
#include "Nodes/TB_CatalogAliasNode.h"
#include "Nodes/TB_CatalogNode.h"
#include "ScratchFolder.h"
#include "TemplateBrowser_RegisterPersistentTypes.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxEntries = 48;
constexpr int kMaxDepth = 4;

struct CatalogScanInput {
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    bool Has(size_t n) const { return size - at >= n; }
    uint8_t Byte() { return data[at++]; }
    std::string Bytes(size_t n)
    {
        std::string text(reinterpret_cast<const char*>(data + at), n);
        at += n;
        return text;
    }
};

// A name the folder can hold: no separator, no NUL, never "." or "..".
std::string CatalogScanName(std::string name)
{
    for (char& c : name)
        if (c == '/' || c == '\0')
            c = '_';
    if (name.empty() || name == "." || name == "..")
        name = "_" + name;
    return name;
}

// A link's target as written, unless it leads out of the folder built: the
// rest of the machine would make every run slow and different.
fs::path CatalogScanTarget(const std::string& bytes, const fs::path& folder, const fs::path& root)
{
    const fs::path target = bytes.substr(0, bytes.find('\0'));
    const fs::path resolved = (folder / target).lexically_normal();
    const fs::path inside = resolved.lexically_relative(root);
    if (target.empty() || target.is_absolute() || inside.empty() || *inside.begin() == "..")
        return ".";
    return target;
}

void CatalogScanBuild(CatalogScanInput& input, const fs::path& root)
{
    fs::path current = root;
    std::error_code ignored;
    for (size_t entries = 0; entries < kMaxEntries && input.Has(2); ++entries) {
        const uint8_t kind = input.Byte() % 4;
        if (kind == 3) {
            if (current != root)
                current = current.parent_path();
            continue;
        }
        const size_t length = input.Byte();
        if (!input.Has(length))
            return;
        const fs::path path = current / CatalogScanName(input.Bytes(length));
        if (kind == 0) {
            if (fs::create_directory(path, ignored) && std::distance(root.begin(), root.end()) + kMaxDepth >
                                                           std::distance(path.begin(), path.end()))
                current = path;
            continue;
        }
        if (!input.Has(2))
            return;
        const size_t size = input.Byte() | size_t(input.Byte()) << 8;
        const std::string bytes = input.Bytes(std::min(size, input.size - input.at));
        if (kind == 1)
            std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        else
            fs::create_symlink(CatalogScanTarget(bytes, current, root), path, ignored);
    }
}

// As the browser opens catalogs: one level at a time, aliases included.
void CatalogScanWalk(TB_CatalogNode& catalog, int depth)
{
    const int32_t count = catalog.GetChildCount();
    (void)catalog.MakeUniqueName(UT_String("New_Template"), UT_String(".zvx"));
    for (int32_t i = 0; i < count && i < catalog.GetLoadedChildCount(); ++i) {
        TB_Node* child = catalog.GetChildAt(i);
        if (!child)
            continue;
        const UT_String path = child->GetPath();
        if (catalog.FindNodeByPath(path) == nullptr)
            __builtin_trap();
        if (auto* inner = dynamic_cast<TB_CatalogNode*>(child); inner && depth < kMaxDepth)
            CatalogScanWalk(*inner, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = [] {
        DragDrop_RegisterPersistentTypes();
        TemplateBrowser_RegisterPersistentTypes();
        // The library tells the user of files it cannot take; nobody reads it.
        MessagePanel_SetPresenter([](const MessagePanelRequest&) { return 1; });
        return true;
    }();
    (void)registered;
    static const ScratchFolder scratch;
    const fs::path root = fs::path(scratch.Path()) / "Templates";
    std::error_code ignored;
    fs::remove_all(root, ignored);
    fs::create_directories(root);

    CatalogScanInput input{data, size};
    CatalogScanBuild(input, root);
    for (bool deferred : {false, true}) {
        TB_CatalogAliasNode library("Local", UT_String(root.c_str()), deferred);
        library.Rescan(false);
        CatalogScanWalk(library, 0);
        library.ScanTree();
        library.Rescan(true);
    }
    return 0;
}
