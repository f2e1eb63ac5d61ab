#include "Shared/AS_CommonDrawingLevel.h"

#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"
#include "Drawing/GR_DrawingObj.h"
#include "Files/CFileException.h"
#include "Storage/DB_DrawingFiles.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <limits>

namespace {

// Smallest stored entry: its key, two empty strings, the key again and two
// flags.
constexpr uint32_t kMinStoredEntry = 4 + 4 + 4 + 4 + 1 + 1;

// The leading number of a name as atoi reads it, kept within int32 so that
// hostile names cannot overflow the arithmetic that follows.
int64_t LeadingNumber(const UT_String& name)
{
    errno = 0;
    const long long value = std::strtoll(name.c_str(), nullptr, 10);
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return value;
}

} // namespace

void AS_CommonDrawingLevel::Load(DB_Archive& archive)
{
    m_palettes = static_cast<CM_PaletteList*>(archive.GetContext());
    LoadCommon(archive);
    archive >> m_keyCounter;
    int32_t count = 0;
    archive >> count;
    archive.CheckCount(count, kMinStoredEntry);
    for (int32_t i = 0; i < count; ++i) {
        int32_t key = 0;
        archive >> key;
        m_drawings[key].Load(archive);
    }
}

void AS_CommonDrawingLevel::Save(DB_Archive& archive) const
{
    SaveCommon(archive);
    archive << m_keyCounter << static_cast<uint32_t>(m_drawings.size());
    for (const auto& [key, drawing] : m_drawings) {
        archive << key;
        drawing.Save(archive);
    }
    if (archive.GetMode() != DB_Archive::kModeFile || !m_renamePending)
        return;
    // Renamed back to the name last saved under: the files just written are
    // the ones a removal would take.
    // A drawing that could not be read when the level was renamed (its file
    // missing or damaged) is still in its file: the file follows the name,
    // so that the reference finds it.
    if (m_savedName != GetName()) {
        for (const auto& [key, drawing] : m_drawings) {
            if (!drawing.HasFile())
                continue;
            const UT_String oldName = AS_DopeSheetDrawingObj_MakeFileName(m_savedName, drawing.GetName());
            if (drawing.IsLoaded())
                const_cast<AS_CommonDrawingLevel*>(this)->RemoveDrawingFile(oldName);
            else
                DB_RenameDrawingFile(GetDrawingPath(oldName), GetDrawingPath(drawing.GetFileName()));
        }
    }
}

void AS_CommonDrawingLevel::SetName(const UT_String& name)
{
    if (GetName() == name)
        return;
    if (!m_renamePending) {
        m_savedName = GetName();
        m_renamePending = 1;
    }
    // The entries find their files under the current name: load before renaming.
    for (auto& [key, drawing] : m_drawings) {
        GR_DrawingObj* content = nullptr;
        try {
            content = drawing.GetDrawing();
        } catch (const DB_Exception&) {
            // Left in its file, which the next save renames with the level.
        } catch (const CFileException&) {
        }
        if (content)
            content->SetModifiedFlag(true);
    }
    AS_CommonLevel::SetName(name);
}

AS_DopeSheetDrawingObj* AS_CommonDrawingLevel::FindDrawingByKey(int32_t key)
{
    const auto it = m_drawings.find(key);
    return it == m_drawings.end() ? nullptr : &it->second;
}

AS_DopeSheetDrawingObj* AS_CommonDrawingLevel::FindDrawingByName(const UT_String& name)
{
    for (auto& [key, drawing] : m_drawings) {
        if (drawing.GetName().CompareNoCase(name) == 0)
            return &drawing;
    }
    return nullptr;
}

UT_String AS_CommonDrawingLevel::NextDrawingName() const
{
    int64_t largest = 0;
    for (const auto& [key, drawing] : m_drawings)
        largest = std::max(largest, LeadingNumber(drawing.GetName()));
    return UT_String::Formatted("%" PRId64, largest + 1);
}

AS_DopeSheetDrawingObj& AS_CommonDrawingLevel::NewDrawing()
{
    ++m_keyCounter;
    const auto key = static_cast<int32_t>(m_keyCounter);
    AS_DopeSheetDrawingObj& drawing = m_drawings[key];
    drawing = AS_DopeSheetDrawingObj();
    drawing.SetKey(key);
    return drawing;
}

AS_DopeSheetDrawingObj& AS_CommonDrawingLevel::AddDrawing(int32_t key)
{
    AS_DopeSheetDrawingObj& drawing = m_drawings[key];
    drawing.SetCreator(this);
    drawing.SetKey(key);
    return drawing;
}

void AS_CommonDrawingLevel::RemoveDrawing(int32_t key) { m_drawings.erase(key); }

void AS_CommonDrawingLevel::RetractNewDrawing(int32_t key)
{
    m_drawings.erase(key);
    if (key > 0 && static_cast<uint32_t>(key) == m_keyCounter)
        --m_keyCounter;
}

void AS_CommonDrawingLevel::AttachCreator()
{
    for (auto& [key, drawing] : m_drawings)
        drawing.SetCreator(this);
}

void AS_CommonDrawingLevel::MarkFilesSaved()
{
    ClearModifiedFlags();
    m_renamePending = 0;
}

void AS_CommonDrawingLevel::ClearModifiedFlags()
{
    for (auto& [key, drawing] : m_drawings)
        drawing.ClearModified();
}

void AS_CommonDrawingLevel::RemoveDrawingFiles()
{
    for (auto& [key, drawing] : m_drawings) {
        const UT_String baseName = drawing.GetFileName();
        if (DrawingFileExists(baseName))
            RemoveDrawingFile(baseName);
    }
}

void AS_CommonDrawingLevel::ReleaseDrawings()
{
    for (auto& [key, drawing] : m_drawings)
        drawing.ClearDrawing();
}

UT_String AS_CommonDrawingLevel::GetDrawingPath(const UT_String& baseName) const
{
    // Level and drawing names come from project files and from the user; a
    // slash in one must not lead out of the level's folder. It is written as
    // a colon, the way the Finder shows slashes of file names. The extension
    // always follows, so "." and ".." never name a folder.
    std::string fileName = baseName.str();
    std::replace(fileName.begin(), fileName.end(), '/', ':');
    return m_folder.AppendingPathComponent(GetDefaultName())
        .AppendingPathComponent(UT_String(fileName.c_str()))
        .AppendingPathExtension(GetExtension());
}
