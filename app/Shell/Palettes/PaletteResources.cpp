/*
 * Reads sizes, names, help keys and action targets from palette item dictionaries, and finds their
 * images and tool-tip texts in the bundle.
 */
#include "Shell/Palettes/PaletteResources.h"

#include "Shell/CCorvaneApp.h"

#include "Bundle/NSBundleRef.h"

#include <cstdlib>
#include <filesystem>

QPixmap PaletteResources_image(const std::string& name)
{
    // The first extension found wins, so a png shadows a tiff or svg of the same name.
    for (const char* extension : {"png", "tiff", "svg"}) {
        const std::filesystem::path path = NSBundle_pathForResource(name, extension);
        if (!path.empty())
            return QPixmap(QString::fromStdString(path.string()));
    }
    return {};
}

QString PaletteResources_toolTip(const std::string& key)
{
    return QString::fromStdString(NSBundle_lookUpLocalizedString(key, "ToolbarTips").value_or(std::string()));
}

const std::string* PaletteResources_string(const PlistValue& item, std::string_view key)
{
    return item.FindString(key);
}

std::optional<double> PaletteResources_number(const PlistValue& item, std::string_view key)
{
    const PlistValue* value = item.Find(key);
    if (!value)
        return std::nullopt;
    if (const auto number = value->Number())
        return static_cast<double>(*number);
    if (const std::string* text = value->AsString())
        return std::strtod(text->c_str(), nullptr);
    return std::nullopt;
}

int PaletteResources_integer(const PlistValue& item, std::string_view key)
{
    const std::optional<double> number = PaletteResources_number(item, key);
    // A resource is ours, but a number no int holds must still not overflow.
    if (!number || !(*number > -2147483648.0 && *number < 2147483648.0))
        return 0;
    return static_cast<int>(*number);
}

NSResponder* PaletteResources_target(const PlistValue& item)
{
    CCorvaneApp* app = CCorvaneApp::theApp();
    // Without an application there is no target.
    return app ? app->actionTargetWithName(PaletteResources_string(item, "target")) : nullptr;
}
