#include "Bundle/NSBundleRef.h"

#include <system_error>

namespace {

std::filesystem::path g_override;

// Walks up from the executable's folder to the first Resources folder that
// holds an Info.plist: the build tree links one at its top, an installed
// program keeps it beside or above its binary.
std::filesystem::path SearchResources()
{
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    for (int depth = 0; !ec && !dir.empty() && depth < 8; ++depth) {
        for (const char* candidate : {"Resources", "share/quenlo/Resources"}) {
            const std::filesystem::path resources = dir / candidate;
            if (std::filesystem::exists(resources / "Info.plist", ec))
                return resources;
        }
        if (dir == dir.parent_path())
            break;
        dir = dir.parent_path();
    }
    return {};
}

} // namespace

std::filesystem::path NSBundle_resourcesPath()
{
    if (!g_override.empty())
        return g_override;
    static const std::filesystem::path found = SearchResources();
    return found;
}

void NSBundle_setResourcesPath(const std::filesystem::path& path) { g_override = path; }

std::filesystem::path NSBundle_pathForResource(std::string_view name, std::string_view extension)
{
    const std::filesystem::path resources = NSBundle_resourcesPath();
    if (resources.empty())
        return {};
    std::string file(name);
    if (!extension.empty())
        file += "." + std::string(extension);
    std::error_code ec;
    const std::filesystem::path path = resources / file;
    return std::filesystem::exists(path, ec) ? path : std::filesystem::path();
}

std::string NSBundle_localizedString(std::string_view key, std::string_view /*table*/)
{
    // String tables are read once the property-list reader lands.
    return std::string(key);
}
