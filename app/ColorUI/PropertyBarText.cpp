/*
 * Looks up property-bar strings in the SceneUI or Localizable table; a lookup that returns the key
 * itself gives an empty QString.
 */
#include "ColorUI/PropertyBarText.h"

#include "Bundle/NSBundleRef.h"

namespace {

QString PropertyBarTextFrom(const char* key, const char* table)
{
    const std::string text = NSBundle_localizedString(key, table);
    return text == key ? QString() : QString::fromStdString(text);
}

} // namespace

QString PropertyBar_text(const char* key) { return PropertyBarTextFrom(key, "SceneUI"); }

QString PropertyBar_defaultText(const char* key) { return PropertyBarTextFrom(key, "Localizable"); }
