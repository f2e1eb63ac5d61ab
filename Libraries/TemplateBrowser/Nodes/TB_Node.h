#pragma once

#include "Archive/CPersistentObjBase.h"
#include "Dates/TB_Date.h"
#include "Images/NSImageRef.h"
#include "String/UT_String.h"

#include <cstdint>

class DD_DragObject;

// A node of the template library's tree: a catalog (folder), a template or
// a media file. Changes are deferred: a node has the name it has on disk
// (as of the last commit) and the name shown, and renames, additions and
// removals reach the disk only when the tree is committed, after the
// project is saved.
class TB_Node : public CPersistentObjBase {
public:
    TB_Node() = default;
    TB_Node(const UT_String& name, bool modified);
    TB_Node(TB_Node* parent, const UT_String& name, const UT_String& artist, const UT_String& copyright,
            uint32_t size, const TB_Date& date, const UT_String& typeText, bool modified);
    TB_Node(TB_Node* parent, const UT_String& name, const TB_Date& date, const UT_String& typeText, bool modified);
    ~TB_Node() override = default;
    TB_Node(const TB_Node&) = delete;
    TB_Node& operator=(const TB_Node&) = delete;

    // Disk name, artist, copyright, date as six components, type text, size,
    // read-only byte, name, extension. A node read back is marked modified,
    // so the next commit writes whatever of it is missing on disk.
    void Load(DB_Archive& archive) override;
    // Clears the modified flag: the snapshot holds the change now.
    void Save(DB_Archive& archive) const override;

    // A name that keeps the node's extension; false when it differs from the
    // current one only in letter case, or the file system refused it.
    virtual bool Rename(const UT_String& newName);
    // Where the node's file is on disk now.
    virtual UT_String GetDiskPath() const;
    // The node's identity in the tree, with any pending rename.
    virtual UT_String GetPath() const;
    virtual TB_Node* GetRoot();
    virtual TB_Node* GetParent() const { return m_parent; }
    virtual DD_DragObject* MakeDragObject();
    virtual UT_String GetVersion() const { return UT_String(); }
    // The small icon, not retained for the caller.
    virtual NSImageRef GetIcon();
    virtual bool IsDeferred() const;
    virtual bool HasPendingChanges() const { return m_modified; }
    virtual void Commit() {}
    // Deletes the node's file (a pending deletion being committed).
    virtual void RemoveFromDisk();
    virtual void SetParent(TB_Node* parent) { m_parent = parent; }
    // The node takes the place of `withdrawn`, a pending deletion of the
    // same disk path that will not happen: the file there is its own.
    virtual void TakeDiskFileOf(const TB_Node& /*withdrawn*/) {}

    bool IsRenamePending() const { return m_diskName.CompareNoCase(m_name) != 0; }
    void SetModified(bool modified) { m_modified = modified; }
    int32_t GetDepth() const;

    UT_String GetDiskName() const { return m_diskName; }
    UT_String GetName() const { return m_name; }
    UT_String GetArtist() const { return m_artist; }
    UT_String GetCopyright() const { return m_copyright; }
    UT_String GetTypeText() const { return m_typeText; }
    TB_Date GetDate() const { return m_date; }
    uint32_t GetSize() const { return m_size; }
    bool IsModified() const { return m_modified; }
    bool IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    UT_String GetExtension() const { return m_extension; }

    // `folder` + "/" + `name`, with one separator under "/".
    static UT_String JoinPath(const UT_String& folder, const UT_String& name);
    // The text after the last full stop of the last component.
    static UT_String ExtensionOf(const UT_String& name);
    // A name the library may give a file or folder in the user's folders:
    // one component that stays where it is and stays visible to a scan (no
    // "/" or NUL, not "." or "..", no leading full stop).
    static bool IsAcceptableName(const UT_String& name);
    // The critical alert of the library with the node's name as argument.
    void Alert(const char* title, const char* message) const;

protected:
    // The folder the node's file is in now (the parent's disk path).
    UT_String GetDiskFolder() const;
    void SetDiskName(const UT_String& name) { m_diskName = name; }
    void SetName(const UT_String& name) { m_name = name; }
    void SetArtist(const UT_String& artist) { m_artist = artist; }
    void SetCopyright(const UT_String& copyright) { m_copyright = copyright; }
    void SetTypeText(const UT_String& typeText) { m_typeText = typeText; }
    void SetDate(const TB_Date& date) { m_date = date; }
    void SetSize(uint32_t size) { m_size = size; }

private:
    UT_String m_diskName;
    TB_Node* m_parent = nullptr;
    UT_String m_artist;
    UT_String m_copyright;
    UT_String m_typeText;
    TB_Date m_date;
    UT_String m_name;
    uint32_t m_size = 0;
    // A snapshot being taken clears it.
    mutable bool m_modified = false;
    bool m_readOnly = false;
    UT_String m_extension;
};
