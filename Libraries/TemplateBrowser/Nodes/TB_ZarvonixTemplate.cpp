/*
 * Keeps a library template either as a file on disk or as an in-memory data store that holds a
 * whole template, and moves it between the two. SetFromDragObject writes dropped levels or a
 * dropped template file into the store, then FinishData sizes the node and commits it unless the
 * node is deferred. TemplateImage re-serializes the store into the exact bytes a commit writes.
 * Those bytes also decide whether a file found at the disk name belongs to this template. Commit
 * writes or moves the file, and m_fileIsOurs records which files may later be moved or removed.
 * Save and Load carry the store through snapshots, so an undo can bring the content back.
 */
#include "Nodes/TB_ZarvonixTemplate.h"

#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"
#include "Descriptors/DD_DragObject.h"
#include "Descriptors/DD_DragObjectDescriptorList.h"
#include "FileUtils/UT_FileUtils.h"
#include "Files/CDiskFile.h"
#include "Files/CMemFile.h"
#include "Files/DD_DragFile.h"
#include "Files/DD_DragFileDescriptorKinds.h"
#include "Files/TB_FileCommit.h"
#include "Files/TB_ZarvonixTemplateReader.h"
#include "Files/TB_ZarvonixTemplateWriter.h"
#include "Levels/DD_DragLevelDescriptorList.h"
#include "Nodes/TB_DragParts.h"
#include "Payload/DD_DragLevelList.h"
#include "Payload/DD_DragObjectDataList.h"
#include "Preferences/PR_Preferences.h"
#include "Preferences/PR_TemplatePref.h"
#include "Store/DD_DragDataStore.h"
#include "Thumbnails/TB_ThumbnailComposer.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

std::unique_ptr<DB_Archive> OpenForReading(const UT_String& path)
{
    // Throws when the file cannot be opened; callers either let that propagate or catch it.
    return std::make_unique<DB_Archive>(CDiskFile::OpenFile(path, O_RDONLY), DB_Archive::kModeFile);
}

bool SomethingAt(const UT_String& path)
{
    struct stat info {};
    // lstat does not follow symbolic links, so a dangling link at `path` also counts as something
    // there.
    return ::lstat(path.c_str(), &info) == 0;
}

// The drag object of a template read completely: its levels, and the file
// itself (with its bytes) under `path`.
DD_DragObject* MakeTemplateDragObject(TB_ZarvonixTemplateReader& reader, const UT_String& path,
                                      std::vector<uint8_t> image)
{
    // Both lists are built in the same order, the levels first and then the file, so each
    // descriptor sits at the position of its data.
    auto descriptors = std::make_unique<DD_DragObjectDescriptorList>();
    descriptors->Add(reader.GetLevelDescriptors(true), true);
    descriptors->Add(new DD_DragTemplateFileDescriptor(), true);
    auto data = std::make_unique<DD_DragObjectDataList>();
    data->Add(reader.GetLevels(true), true);
    // At least one byte is allocated even for an empty image; the size passed on stays the image's
    // real size, 0 in that case.
    auto* bytes = new uint8_t[image.empty() ? 1 : image.size()];
    if (!image.empty())
        std::memcpy(bytes, image.data(), image.size());
    data->Add(new DD_DragFile(path, bytes, static_cast<uint32_t>(image.size()), true), true);
    return new DD_DragObject(data.release(), descriptors.release(), DD_OperationAll);
}

// Who signs templates made from dropped levels.
void SignatureFromPreferences(UT_String& artist, UT_String& copyright)
{
    // The preferences group is used when one is registered. Otherwise the stored template record
    // is loaded, with the default user name standing in for an empty one.
    if (auto* group = dynamic_cast<PR_TemplatePref*>(PR_Preferences::Instance().Find("PR_TemplatePref"))) {
        artist = group->GetUserName();
        copyright = group->GetCopyright();
        return;
    }
    PR_TemplateRecord record;
    PR_TemplateBridge_Load(&record);
    artist = UT_String(record.userName.empty() ? PR_DefaultUserName() : record.userName);
    copyright = UT_String(record.copyright);
}

} // namespace

TB_ZarvonixTemplate::TB_ZarvonixTemplate() = default;

TB_ZarvonixTemplate::TB_ZarvonixTemplate(TB_Node* parent, const UT_String& name, const UT_String& artist,
                                         const UT_String& copyright, const UT_String& version, uint32_t size,
                                         const TB_Date& date, bool modified)
    : TB_Node(parent, name, artist, copyright, size, date, UT_String::Localized("IDS_TEMPLATE_FILE"), modified),
      m_version(version), m_fileIsOurs(true)
{
}

TB_ZarvonixTemplate::TB_ZarvonixTemplate(TB_Node* parent, const UT_String& name, DD_DragObject& dragObject,
                                         bool modified)
    : TB_Node(name, modified)
{
    // The parent is set before the data because FinishData may commit at once, and a commit writes
    // under the node's disk folder.
    SetParent(parent);
    SetFromDragObject(dragObject);
}

// Balances the Retain in GetIcon.
TB_ZarvonixTemplate::~TB_ZarvonixTemplate() { BM_NSObjectRelease(m_icon); }

DD_DragDataStore* TB_ZarvonixTemplate::GetDataStore(bool detach)
{
    // Detaching hands ownership to the caller. The node then has no store and falls back to its
    // file on disk.
    return detach ? m_dataStore.release() : m_dataStore.get();
}

void TB_ZarvonixTemplate::SetFromDragObject(DD_DragObject& dragObject)
{
    const TB_DragParts parts = TB_DragParts::Find(dragObject);
    // The first case is a dropped template file and the second is dropped levels. With neither,
    // the store is left as it was and only FinishData runs.
    if (parts.file && dynamic_cast<DD_DragTemplateFileDescriptor*>(parts.fileDescriptor)) {
        std::unique_ptr<DD_DragDataStore> bytes;
        std::unique_ptr<DB_Archive> disk;
        DB_Archive* source = nullptr;
        // Contents already in memory are copied into a temporary store, and `bytes` keeps that
        // store alive while the reader uses it.
        if (parts.file->HasContents()) {
            bytes = std::make_unique<DD_DragDataStore>(parts.file->CopyContents(), parts.file->GetSize());
            source = &bytes->GetArchive();
        } else {
            disk = OpenForReading(parts.file->GetPath());
            source = disk.get();
        }
        m_dataStore = std::make_unique<DD_DragDataStore>();
        TB_ZarvonixTemplateReader reader(*source, true);
        // The header fields are taken even from an invalid file. The store then stays empty, so
        // the node's size becomes 0 and TemplateImage returns nothing.
        SetCopyright(reader.GetCopyright());
        SetArtist(reader.GetArtist());
        m_version = reader.GetVersion();
        if (reader.IsValid()) {
            TB_ZarvonixTemplateWriter writer(m_dataStore->GetArchive(), reader, true);
            // The copy's body is in today's format, and its header says so.
            m_version = TB_ZarvonixTemplateWriter::CurrentVersion();
        }
    } else if (parts.levels && parts.levelDescriptors) {
        m_dataStore = std::make_unique<DD_DragDataStore>();
        UT_String artist, copyright;
        // Levels dropped without a file get their signature from the user's preferences.
        SignatureFromPreferences(artist, copyright);
        SetArtist(artist);
        SetCopyright(copyright);
        m_version = TB_ZarvonixTemplateWriter::CurrentVersion();
        TB_ZarvonixTemplateWriter writer(m_dataStore->GetArchive(), TB_ZarvonixTemplateWriter::HeaderText(), copyright,
                                         artist, m_version, parts.levelDescriptors, parts.levels, true);
    }
    FinishData();
}

void TB_ZarvonixTemplate::FinishData()
{
    // The size is that of the bytes a commit would write, not of the store's own contents.
    SetSize(static_cast<uint32_t>(TemplateImage().size()));
    SetTypeText(UT_String::Localized("IDS_TEMPLATE_FILE"));
    if (!IsDeferred())
        Commit();
}

std::vector<uint8_t> TB_ZarvonixTemplate::TemplateImage() const
{
    // An empty store comes from an invalid file, or from a snapshot that had no content; it yields
    // no image, just as a missing store does.
    if (!m_dataStore || m_dataStore->GetSize() == 0)
        return {};
    // Earlier reads leave the store's position at their end, so it is rewound before each new
    // reader.
    m_dataStore->Rewind();
    TB_ZarvonixTemplateReader reader(m_dataStore->GetArchive(), true);
    if (!reader.IsValid())
        return {};
    DB_Archive out(new CMemFile(), DB_Archive::kModeTransfer);
    TB_ZarvonixTemplateWriter writer(out, reader, true);
    std::vector<uint8_t> image = *static_cast<CMemFile*>(out.GetFile())->GetData();
    // The memory file's buffer can be longer than what was written, so it is cut to the write
    // position.
    image.resize(out.GetFile()->GetPosition());
    return image;
}

void TB_ZarvonixTemplate::LoadStoreFromDisk() const
{
    auto disk = OpenForReading(GetDiskPath());
    TB_ZarvonixTemplateReader reader(*disk, true);
    auto store = std::make_unique<DD_DragDataStore>();
    // An invalid file leaves the new store empty. Load later turns an empty store back into no
    // store.
    if (reader.IsValid())
        TB_ZarvonixTemplateWriter writer(store->GetArchive(), reader, true);
    m_dataStore = std::move(store);
}

void TB_ZarvonixTemplate::Save(DB_Archive& archive) const
{
    if (!m_dataStore) {
        // LoadStoreFromDisk uses the disk path, where the file is before a pending rename moves
        // it.
        try {
            // Read where the file is now, also while a rename waits.
            LoadStoreFromDisk();
        } catch (...) {
            // Nothing to read: the snapshot holds no content.
        }
    }
    if (m_dataStore) {
        archive.WriteObject(m_dataStore.get());
    } else {
        // An empty store keeps the stream's shape, so Load always finds an object before the
        // version.
        DD_DragDataStore empty;
        archive.WriteObject(&empty);
    }
    archive << m_version;
    TB_Node::Save(archive);
}

void TB_ZarvonixTemplate::Load(DB_Archive& archive)
{
    // Fields are read in the order Save wrote them.
    std::unique_ptr<CPersistentObjBase> object(archive.ReadNewObject());
    std::unique_ptr<DD_DragDataStore> store(dynamic_cast<DD_DragDataStore*>(object.get()));
    // A store takes over the object; any other kind of object is deleted with `object`.
    if (store)
        object.release();
    if (store && store->GetSize() == 0)
        store.reset();
    UT_String version;
    archive >> version;
    TB_Node::Load(archive);
    // Members change only after every read succeeded, so an exception leaves the node as it was.
    m_dataStore = std::move(store);
    m_version = version;
}

DD_DragObject* TB_ZarvonixTemplate::MakeDragObject()
{
    // Without a store the file on disk is read, and this can throw DB_Exception for an invalid
    // file.
    if (!m_dataStore)
        return ReadTemplateFile(GetDiskPath());
    // The image is taken first because TemplateImage moves the store's position; the rewind after
    // it gives the reader a fresh start.
    std::vector<uint8_t> image = TemplateImage();
    m_dataStore->Rewind();
    TB_ZarvonixTemplateReader reader(m_dataStore->GetArchive(), true);
    if (!reader.IsValid())
        return nullptr;
    // The drag carries the node's library path, not the disk path that may still wait for a
    // rename.
    return MakeTemplateDragObject(reader, GetPath(), std::move(image));
}

DD_DragObject* TB_ZarvonixTemplate::ReadTemplateFile(const UT_String& path)
{
    auto disk = OpenForReading(path);
    TB_ZarvonixTemplateReader reader(*disk, true);
    if (!reader.IsValid())
        throw DB_Exception(UT_String::LocalizedFormatted("IDS_INVALID_TEMPLATE_FILE", path.c_str()));
    DD_DragFile whole(path, true);
    const uint8_t* bytes = nullptr;
    std::unique_ptr<uint8_t[]> copy(whole.CopyContents());
    bytes = copy.get();
    // `copy` is freed when this returns, after the vector has taken its bytes.
    return MakeTemplateDragObject(reader, path, std::vector<uint8_t>(bytes, bytes + whole.GetSize()));
}

TB_ZarvonixTemplate::Info TB_ZarvonixTemplate::ReadTemplateInfo(const UT_String& path)
{
    Info info;
    try {
        auto disk = OpenForReading(path);
        // Only the header is read here. Any exception, such as a missing file, leaves `valid`
        // false.
        TB_ZarvonixTemplateReader reader(*disk, false);
        reader.Read(0);
        info.valid = reader.IsValid();
        info.artist = reader.GetArtist();
        info.copyright = reader.GetCopyright();
        info.version = reader.GetVersion();
    } catch (...) {
        info.valid = false;
    }
    return info;
}

int TB_ZarvonixTemplate::WriteTemplateFile(const UT_String& path) const
{
    UT_CreateFolders(path.GetParentPath() + "/");
    const std::vector<uint8_t> image = TemplateImage();
    // An invalid or empty store gives EINVAL and writes nothing, although the folders may already
    // have been created.
    if (image.empty())
        return EINVAL;
    return TB_WriteNewFile(path, image.data(), image.size());
}

bool TB_ZarvonixTemplate::WriteIfMissing(const UT_String& path)
{
    // Its own file is there already (a scan found it, an undo kept it).
    if (!m_dataStore || (m_fileIsOurs && SomethingAt(path)))
        return true;
    int error = SomethingAt(path) ? EEXIST : WriteTemplateFile(path);
    // For example, a file already holding this template's exact bytes clears the error, and the
    // node then marks the file as its own. A file with other bytes keeps EEXIST, so the alert
    // shows and the node stays modified.
    if (error == EEXIST) {
        // Written by an earlier commit (an undo brought the node back), or
        // somebody else's file, which stays as it is.
        const std::vector<uint8_t> image = TemplateImage();
        if (TB_FileHolds(path, image.data(), image.size()))
            error = 0;
    }
    // EINVAL means no valid content to write. The commit goes on, but the file is not marked as
    // ours.
    if (error == EINVAL)
        return true;
    if (error) {
        Alert("IDS_UNABLE_TO_SAVE_FILE_TITLE", "IDS_UNABLE_TO_SAVE_FILE");
        return false;
    }
    m_fileIsOurs = true;
    return true;
}

void TB_ZarvonixTemplate::Commit()
{
    const UT_String folder = GetDiskFolder();
    // A pending rename moves the existing file from the disk name to the new name, or writes a new
    // file at the new name when there is none to move.
    if (IsRenamePending()) {
        const UT_String from = JoinPath(folder, GetDiskName());
        const UT_String to = JoinPath(folder, GetName());
        // A file at the disk name is moved only when it is this template's
        // (written by an earlier commit); anybody else's stays where it is.
        const std::vector<uint8_t> image = m_dataStore ? TemplateImage() : std::vector<uint8_t>();
        const bool holds = m_dataStore && TB_FileHolds(from, image.data(), image.size());
        // Without a store, any file at the old name is moved, because it is the only copy of the
        // content.
        if (SomethingAt(from) && (!m_dataStore || holds)) {
            if (TB_MoveToFreeName(from, to) != 0) {
                Alert("IDS_RENAME_ERROR", "IDS_NO_RENAME_TEMPLATE");
                return;
            }
            m_fileIsOurs = m_fileIsOurs || holds;
        } else if (!m_dataStore || !WriteIfMissing(to)) {
            if (!m_dataStore)
                Alert("IDS_RENAME_ERROR", "IDS_NO_RENAME_TEMPLATE");
            return;
        }
        // On every failure path the function returns before this point, so the node stays modified
        // and the rename stays pending for the next commit.
        SetDiskName(GetName());
    } else if (!WriteIfMissing(GetDiskPath())) {
        return;
    }
    SetModified(false);
}

NSImageRef TB_ZarvonixTemplate::GetIcon()
{
    if (!m_icon) {
        TB_ThumbnailComposer composer(GetDiskPath(), this);
        // A small compose returns one of the bundle's named images, retained here because the
        // destructor releases it. When no kind is found the result is null, and the icon is
        // composed again on the next call.
        m_icon = composer.Compose(true, nullptr, m_dataStore.get());
        if (m_icon)
            m_icon->Retain();
    }
    return m_icon;
}

void TB_ZarvonixTemplate::RemoveFromDisk()
{
    if (!m_fileIsOurs) {
        // Without a store the image is empty, so a file not known as ours is never removed.
        const std::vector<uint8_t> image = m_dataStore ? TemplateImage() : std::vector<uint8_t>();
        if (image.empty() || !TB_FileHolds(GetDiskPath(), image.data(), image.size()))
            return;
    }
    TB_Node::RemoveFromDisk();
}

void TB_ZarvonixTemplate::TakeDiskFileOf(const TB_Node& withdrawn)
{
    if (const auto* other = dynamic_cast<const TB_ZarvonixTemplate*>(&withdrawn))
        m_fileIsOurs = m_fileIsOurs || other->m_fileIsOurs;
}
