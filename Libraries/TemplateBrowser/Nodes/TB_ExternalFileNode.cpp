/*
 * A media file node either refers to a file already on disk or holds its bytes in `m_pending`
 * until Commit writes them into the parent's folder. The import and drop constructors read the
 * bytes at once and commit straight away when the tree is not deferred. Save stores the pending
 * bytes, or the bytes read at the disk path, ahead of the node's form, and Load reads them back in
 * that order. Commit and RemoveFromDisk use TB_FileHolds to decide whether the file at a name is
 * this node's. Subclasses supply the drag descriptor and the shared icon slot.
 */
#include "Nodes/TB_ExternalFileNode.h"

#include "Archive/DB_Archive.h"
#include "FileUtils/UT_DragFileUtils.h"
#include "Files/DD_DragFile.h"
#include "Files/DD_DragFileDescriptor.h"
#include "Files/TB_FileCommit.h"
#include "Thumbnails/TB_ThumbnailComposer.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

// lstat does not follow links, so a dangling symbolic link still counts as something at the path.
bool SomethingAt(const UT_String& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

} // namespace

TB_ExternalFileNode::TB_ExternalFileNode() = default;

TB_ExternalFileNode::TB_ExternalFileNode(TB_Node* parent, const UT_String& name, const UT_String& artist,
                                         const UT_String& copyright, uint32_t size, const TB_Date& date,
                                         const UT_String& typeText, bool modified)
    : TB_Node(parent, name, artist, copyright, size, date, typeText, modified)
{
}

TB_ExternalFileNode::TB_ExternalFileNode(TB_Node* parent, const UT_String& name, const UT_String& artist,
                                         const UT_String& copyright, uint32_t size, const TB_Date& date,
                                         const UT_String& typeText, const UT_String& sourcePath, bool modified)
    : TB_Node(parent, name, artist, copyright, size, date, typeText, modified),
      m_pending(std::make_unique<DD_DragFile>(sourcePath, true))
{
    // The size comes from the bytes actually read, not from the `size` argument.
    SetSize(m_pending->GetSize());
    if (!IsDeferred())
        Commit();
}

TB_ExternalFileNode::TB_ExternalFileNode(TB_Node* parent, const UT_String& name, const UT_String& typeText,
                                         const DD_DragFile& dragged, bool modified)
    : TB_Node(parent, name, TB_Date::Now(), typeText, modified)
{
    // Without a parent the node's path is its bare name.
    const UT_String path = parent ? JoinPath(parent->GetPath(), name) : name;
    // Bytes carried by the drag are copied; otherwise the dragged file is read whole from its own
    // path. Either way the bytes are stored under the node's path in its parent.
    if (dragged.HasContents()) {
        m_pending = std::make_unique<DD_DragFile>(path, dragged.CopyContents(), dragged.GetSize(), true);
    } else {
        DD_DragFile whole(dragged.GetPath(), true);
        m_pending = std::make_unique<DD_DragFile>(path, whole.CopyContents(), whole.GetSize(), true);
    }
    SetSize(m_pending->GetSize());
    if (!IsDeferred())
        Commit();
}

TB_ExternalFileNode::~TB_ExternalFileNode() = default;

void TB_ExternalFileNode::Save(DB_Archive& archive) const
{
    if (m_pending) {
        archive.WriteObject(m_pending.get());
    } else {
        // No pending bytes: the file is read where it lies now, so the snapshot can bring it back
        // after the file is deleted.
        std::unique_ptr<DD_DragFile> read;
        try {
            // Where the file is now, also while a rename waits.
            read = std::make_unique<DD_DragFile>(GetDiskPath(), true);
        } catch (...) {
            // When reading fails, an object carrying only the tree path is still written, so Load
            // finds an object where it expects one.
            read = std::make_unique<DD_DragFile>();
            read->SetPath(GetPath().c_str());
        }
        archive.WriteObject(read.get());
    }
    TB_Node::Save(archive);
}

void TB_ExternalFileNode::Load(DB_Archive& archive)
{
    // The file object comes first because Save writes it before the node's form.
    std::unique_ptr<CPersistentObjBase> object(archive.ReadNewObject());
    // Ownership passes to `file` only when the object is a DD_DragFile. Any other object stays in
    // `object` and is freed.
    std::unique_ptr<DD_DragFile> file(dynamic_cast<DD_DragFile*>(object.get()));
    if (file)
        object.release();
    // A file without contents leaves the node with no pending bytes, so it refers to its file on
    // disk.
    if (file && !file->HasContents())
        file.reset();
    TB_Node::Load(archive);
    m_pending = std::move(file);
}

DD_DragFile* TB_ExternalFileNode::MakeDragFile() const
{
    if (m_pending)
        return new DD_DragFile(GetPath(), m_pending->CopyContents(), m_pending->GetSize(), true);
    // Measured where the file is now, so a pending rename does not make the
    // drag fail.
    return new DD_DragFile(GetDiskPath(), false);
}

DD_DragObject* TB_ExternalFileNode::MakeDragObject()
{
    // The drag file is freed once UT_MakeFileDragObject returns.
    std::unique_ptr<DD_DragFile> file(MakeDragFile());
    return UT_MakeFileDragObject(GetPath(), *file, NewDescriptor());
}

NSImageRef TB_ExternalFileNode::GetIcon()
{
    // The slot is static per subclass. The first node composes the icon and retains it, because
    // TB_Node::GetIcon does not retain for the caller and the slot keeps it for every later node.
    NSImageRef& icon = SharedIcon();
    if (!icon) {
        icon = TB_Node::GetIcon();
        if (icon)
            icon->Retain();
    }
    return icon;
}

bool TB_ExternalFileNode::WritePending(const UT_String& path) const
{
    const uint8_t* bytes = m_pending->GetContents(false);
    const size_t size = m_pending->GetSize();
    // Example: a commit that ran before and wrote these bytes gets EEXIST, and TB_FileHolds
    // confirms the match, so it counts as written. A different file at that name makes it fail.
    const int error = TB_WriteNewFile(path, bytes, size);
    // Taken: fine only when it is this file, written by an earlier commit.
    return error == 0 || (error == EEXIST && TB_FileHolds(path, bytes, size));
}

void TB_ExternalFileNode::RemoveFromDisk()
{
    // Pending bytes that differ from the file at the disk path mean that file is not this node's,
    // so nothing is removed.
    if (m_pending && m_pending->HasContents() &&
        !TB_FileHolds(GetDiskPath(), m_pending->GetContents(false), m_pending->GetSize()))
        return;
    TB_Node::RemoveFromDisk();
}

void TB_ExternalFileNode::Commit()
{
    const UT_String folder = GetDiskFolder();
    // The file moves from the disk name to the shown name, both inside the folder where it lies
    // now.
    if (IsRenamePending()) {
        const UT_String from = JoinPath(folder, GetDiskName());
        const UT_String to = JoinPath(folder, GetName());
        bool done = false;
        // The file at the old name is this node's when it exists and either no bytes are pending
        // or it holds exactly those bytes.
        const bool ours =
            SomethingAt(from) &&
            (!m_pending || TB_FileHolds(from, m_pending->GetContents(false), m_pending->GetSize()));
        // If the old file is not this node's, the pending bytes are written under the new name
        // instead. With neither option available, the rename fails.
        if (ours)
            done = TB_MoveToFreeName(from, to) == 0;
        else if (m_pending)
            done = WritePending(to);
        // On failure the disk name and the modified flag stay as they are, so the next commit
        // tries again.
        if (!done) {
            Alert("IDS_RENAME_ERROR", "IDS_NO_RENAME_TEMPLATE");
            return;
        }
        SetDiskName(GetName());
    } else if (m_pending && !WritePending(GetDiskPath())) {
        Alert("IDS_UNABLE_TO_SAVE_FILE_TITLE", "IDS_UNABLE_TO_SAVE_FILE");
        return;
    }
    SetModified(false);
}
