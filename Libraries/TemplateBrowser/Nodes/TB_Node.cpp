/*
 * Implements the shared naming, path and persistence behaviour of library nodes. Each node keeps a
 * disk name and a shown name, and paths are built by walking up the parents: GetDiskPath joins
 * disk names and GetPath joins shown names. Rename checks the new name and keeps the node's
 * extension. In a deferred tree it records only the shown name for a later commit; otherwise it
 * moves the file at once. Load and Save exchange the fields in one fixed order, and the modified
 * flag is set on Load and cleared on Save.
 */
#include "Nodes/TB_Node.h"

#include "Archive/DB_Archive.h"
#include "FileManager/NSFileManagerRef.h"
#include "Interface/MessagePanel.h"
#include "Thumbnails/TB_ThumbnailComposer.h"

#include <string>

// A node made from a name alone has no parent, is dated now, and has the same disk and shown name.
TB_Node::TB_Node(const UT_String& name, bool modified)
    : m_diskName(name), m_date(TB_Date::Now()), m_name(name), m_modified(modified), m_extension(ExtensionOf(name))
{
}

TB_Node::TB_Node(TB_Node* parent, const UT_String& name, const UT_String& artist, const UT_String& copyright,
                 uint32_t size, const TB_Date& date, const UT_String& typeText, bool modified)
    : m_diskName(name), m_parent(parent), m_artist(artist), m_copyright(copyright), m_typeText(typeText),
      m_date(date), m_name(name), m_size(size), m_modified(modified), m_extension(ExtensionOf(name))
{
}

TB_Node::TB_Node(TB_Node* parent, const UT_String& name, const TB_Date& date, const UT_String& typeText,
                 bool modified)
    : TB_Node(parent, name, UT_String(), UT_String(), 0, date, typeText, modified)
{
}

// Examples: "Walk.zvx" gives "zvx", "a.tar.gz" gives "gz", and "dir.x/Walk" gives an empty string
// because only the last component is searched.
UT_String TB_Node::ExtensionOf(const UT_String& name)
{
    const UT_String last = name.GetLastPathComponent();
    const int dot = last.ReverseFind('.');
    return dot < 0 ? UT_String() : last.Mid(dot + 1);
}

// Example: ("/", "Lib") gives "/Lib" and ("/Users/a", "Lib") gives "/Users/a/Lib". An empty folder
// gives "/Lib".
UT_String TB_Node::JoinPath(const UT_String& folder, const UT_String& name)
{
    UT_String path = folder;
    if (folder != "/")
        path += "/";
    path += name;
    return path;
}

bool TB_Node::IsAcceptableName(const UT_String& name)
{
    const std::string& text = name.str();
    // The leading full stop test also rejects "." and "..".
    return !text.empty() && text.find('/') == std::string::npos && text.find('\0') == std::string::npos &&
           text.front() != '.';
}

void TB_Node::Load(DB_Archive& archive)
{
    UT_String diskName, artist, copyright, typeText, name, extension;
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    uint32_t size = 0;
    bool readOnly = false;
    // The read order must match Save field for field.
    archive >> diskName >> artist >> copyright;
    archive >> year >> month >> day >> hour >> minute >> second;
    archive >> typeText >> size >> readOnly >> name >> extension;
    m_diskName = diskName;
    m_artist = artist;
    m_copyright = copyright;
    // Month through minute are narrowed to int8_t, while year and second stay 32-bit.
    m_date = TB_Date(year, static_cast<int8_t>(month), static_cast<int8_t>(day), static_cast<int8_t>(hour),
                     static_cast<int8_t>(minute), second);
    m_typeText = typeText;
    m_size = size;
    m_readOnly = readOnly;
    m_name = name;
    m_extension = extension;
    // Brought back by an undo or redo: whatever of it is missing on disk
    // must be written by the next commit.
    m_modified = true;
}

void TB_Node::Save(DB_Archive& archive) const
{
    archive << m_diskName << m_artist << m_copyright;
    archive << m_date.GetYear() << int32_t(m_date.GetMonth()) << int32_t(m_date.GetDay())
            << int32_t(m_date.GetHour()) << int32_t(m_date.GetMinute()) << m_date.GetSecond();
    archive << m_typeText << m_size << m_readOnly << m_name << m_extension;
    m_modified = false;
}

bool TB_Node::Rename(const UT_String& newName)
{
    // A separator or a leading full stop would move the file elsewhere or
    // hide it from the next scan.
    if (!IsAcceptableName(newName)) {
        Alert("IDS_RENAME_ERROR", "IDS_RENAME_BAD_NAME");
        return false;
    }
    UT_String candidate = newName;
    const UT_String extension = ExtensionOf(candidate);
    // Example with extension "zvx": "Walk" becomes "Walk.zvx", "Walk.txt" becomes "Walk.txt.zvx",
    // and "Walk.ZVX" is kept as given.
    if (!m_extension.IsEmpty() && (extension.IsEmpty() || extension.CompareNoCase(m_extension) != 0))
        candidate = candidate + "." + m_extension;
    // A name equal to the current one apart from letter case is refused.
    if (candidate.IsEmpty() || candidate.CompareNoCase(m_name) == 0)
        return false;
    // In a deferred tree only the shown name changes. The disk name stays, so IsRenamePending
    // stays true until Commit.
    if (IsDeferred()) {
        m_name = candidate;
        m_modified = true;
        return true;
    }
    // The target lies in the folder where the file is now, so only the last component changes.
    const UT_String target = JoinPath(GetDiskFolder(), candidate);
    if (!NSFileManagerRef_movePath(NSFileManagerRef_defaultManager(), GetDiskPath().str(), target.str())) {
        Alert("IDS_RENAME_ERROR", "IDS_NO_RENAME_TEMPLATE");
        return false;
    }
    // Both names are updated together, so no rename is left pending.
    m_diskName = candidate;
    m_name = candidate;
    m_modified = false;
    return true;
}

UT_String TB_Node::GetDiskFolder() const { return m_parent ? m_parent->GetDiskPath() : UT_String(); }

UT_String TB_Node::GetDiskPath() const
{
    return m_parent ? JoinPath(m_parent->GetDiskPath(), m_diskName) : m_diskName;
}

// Shown names all the way up, so a pending rename of any ancestor appears in the path.
UT_String TB_Node::GetPath() const { return m_parent ? JoinPath(m_parent->GetPath(), m_name) : m_name; }

TB_Node* TB_Node::GetRoot() { return m_parent ? m_parent->GetRoot() : this; }

DD_DragObject* TB_Node::MakeDragObject() { return nullptr; }

NSImageRef TB_Node::GetIcon()
{
    TB_ThumbnailComposer composer(GetDiskPath(), this);
    return composer.Compose(true, nullptr, nullptr);
}

// Deferral comes from the parent chain, so a node without a parent is not deferred unless a
// subclass overrides this.
bool TB_Node::IsDeferred() const { return m_parent && m_parent->IsDeferred(); }

void TB_Node::RemoveFromDisk()
{
    if (!IsDeferred())
        return;
    // What is on disk now: a pending rename of this node or of a folder
    // above it has not happened yet.
    const UT_String path = GetDiskPath();
    NSFileManagerRef manager = NSFileManagerRef_defaultManager();
    // A file that is already gone is not an error, and only a failed removal alerts.
    if (NSFileManagerRef_fileExistsAtPath(manager, path.str()) &&
        !NSFileManagerRef_removeFileAtPath(manager, path.str()))
        Alert("IDS_DELETE_ERROR", "IDS_NO_DELETE_TEMPLATE");
}

int32_t TB_Node::GetDepth() const
{
    int32_t depth = 0;
    // Counts the ancestors: the root has depth 0 and its children depth 1.
    for (const TB_Node* node = m_parent; node; node = node->GetParent())
        ++depth;
    return depth;
}

void TB_Node::Alert(const char* title, const char* message) const
{
    MessagePanel_runCriticalAlert(title, message, "OKButton", nullptr, nullptr, {m_name.str()});
}
