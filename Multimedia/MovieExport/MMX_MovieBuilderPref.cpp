/*
 * Reads and writes export-component settings as data entries of one dictionary in the user
 * defaults, keyed per subtype or by a caller's key. Loading copies the stored bytes into a new
 * block only when they parse as a settings container. Saving reads the whole dictionary, replaces
 * one entry, writes it all back and synchronizes at once.
 */
#include "MovieExport/MMX_MovieBuilderPref.h"

#include "Defaults/NSUserDefaultsRef.h"
#include "MovieExport/QT_Atoms.h"

#include <optional>

namespace {

constexpr const char* kMMX_ExportSettingsKey = "QTExportSettings";

std::optional<PlistValue::Dictionary> MMX_StoredDictionary()
{
    return NSUserDefaultsRef::standardUserDefaults().dictionaryForKey(kMMX_ExportSettingsKey);
}

const PlistValue::Data* MMX_StoredData(const PlistValue::Dictionary& stored, const std::string& key)
{
    const auto it = stored.find(key);
    return it == stored.end() ? nullptr : it->second.AsData();
}

bool MMX_IsContainer(const PlistValue::Data& data)
{
    // Wraps the stored bytes in a temporary block only to try parsing them as a container; the
    // block goes away on return.
    QT_Block block{data, false};
    return QT_ContainerFromBlock(&block).has_value();
}

} // namespace

std::string MMX_MovieExporterKeyForSubType(uint32_t subtype)
{
    std::string code;
    // Takes the bytes from the high byte down, and a zero byte stops early: a subtype whose top
    // two bytes are 'A' and 'B' and whose third is zero gives "Component Settings AB".
    for (int i = 0; i < 4; ++i) {
        const char c = char((subtype >> (24 - 8 * i)) & 0xff);
        if (c == 0)
            break;
        code.push_back(c);
    }
    return "Component Settings " + code;
}

bool MMX_MovieBuilderPref_hasSettings(uint32_t subtype)
{
    const std::optional<PlistValue::Dictionary> stored = MMX_StoredDictionary();
    if (!stored)
        return false;
    const PlistValue::Data* data = MMX_StoredData(*stored, MMX_MovieExporterKeyForSubType(subtype));
    return data && MMX_IsContainer(*data);
}

bool MMX_MovieBuilderPref_hasStoredSettings(uint32_t subtype) { return MMX_MovieBuilderPref_hasSettings(subtype); }

QT_BlockRef MMX_MovieBuilderPref_loadSettings(uint32_t subtype, const char* key)
{
    const std::optional<PlistValue::Dictionary> stored = MMX_StoredDictionary();
    if (!stored)
        return nullptr;
    const PlistValue::Data* data = MMX_StoredData(*stored, key ? std::string(key) : MMX_MovieExporterKeyForSubType(subtype));
    if (!data || !MMX_IsContainer(*data))
        return nullptr;
    QT_BlockRef block = QT_NewBlock(data->size());
    // The block stays locked while its bytes are filled in.
    QT_HandleLocker lock(block);
    block->bytes = *data;
    return block;
}

void MMX_MovieBuilderPref_saveSettings(QT_BlockRef settings, uint32_t subtype, const char* key)
{
    if (!settings)
        return;
    NSUserDefaultsRef& defaults = NSUserDefaultsRef::standardUserDefaults();
    PlistValue::Dictionary stored = MMX_StoredDictionary().value_or(PlistValue::Dictionary{});
    stored[key ? std::string(key) : MMX_MovieExporterKeyForSubType(subtype)] = PlistValue::Data(settings->bytes);
    defaults.setObject(PlistValue(std::move(stored)), kMMX_ExportSettingsKey);
    defaults.synchronize();
}
