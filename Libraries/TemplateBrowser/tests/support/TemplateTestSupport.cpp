/*
 * Builds template data for the tests: level lists from kind letters, template bytes from the
 * current writer or laid out by hand for older versions, memory archives over bytes and back, and
 * a snapshot of a folder's files. Both byte writers get their levels from MakeTemplateLevels. The
 * old-version path writes its header with TemplateByteWriter and appends an archive body made with
 * TemplateArchiveOver and TemplateArchiveBytes.
 */
#include "support/TemplateTestSupport.h"

#include "Archive/DB_ClassIds.h"
#include "DragDrop_RegisterPersistentTypes.h"
#include "Files/TB_ZarvonixTemplateWriter.h"
#include "Levels/DD_DragLevelDescriptorKinds.h"
#include "Payload/DD_DragLevel.h"
#include "Store/DD_DragDataStore.h"
#include "TemplateBrowser_RegisterPersistentTypes.h"

#include <filesystem>
#include <fstream>
#include <sstream>

std::unique_ptr<DB_Archive> TemplateArchiveOver(const TemplateBytes& bytes)
{
    // The bytes are copied into a new shared buffer, so writing through the archive leaves the
    // caller's vector untouched.
    auto data = std::make_shared<std::vector<uint8_t>>(bytes);
    return std::make_unique<DB_Archive>(new CMemFile(data, 1024), DB_Archive::kModeFile);
}

TemplateBytes TemplateArchiveBytes(const DB_Archive& archive)
{
    // The archive must be over a CMemFile, as TemplateArchiveOver makes. The copy is cut to the
    // file's position, so only the bytes written so far remain.
    TemplateBytes bytes = *static_cast<CMemFile*>(archive.GetFile())->GetData();
    bytes.resize(archive.GetFile()->GetPosition());
    return bytes;
}

static DD_DragLevelDescriptor* NewDescriptor(char kind)
{
    switch (kind) {
    case 'v': return new DD_DragVectorLevelDescriptor(1);
    case 'b': return new DD_DragBitmapLevelDescriptor(1);
    case 's': return new DD_DragSoundLevelDescriptor(1);
    case 'p': return new DD_DragPegLevelDescriptor(1);
    case 'c': return new DD_DragCameraLevelDescriptor(1);
    // Any letter other than v, b, s, p or c, including m, gives a media link descriptor.
    default: return new DD_DragMediaLinkLevelDescriptor(1);
    }
}

TemplateLevels MakeTemplateLevels(const std::string& kinds, int32_t frames)
{
    TemplateLevels result;
    result.descriptors = std::make_unique<DD_DragLevelDescriptorList>();
    result.levels = std::make_unique<DD_DragLevelList>();
    for (char kind : kinds) {
        auto* descriptor = NewDescriptor(kind);
        // Each level gets a single run that starts at frame 0 and lasts frames frames.
        descriptor->AddRun(0, frames);
        result.descriptors->Add(descriptor, true);
        result.levels->Add(new DD_DragLevel(), true);
    }
    return result;
}

TemplateBytes WriteTemplateBytes(const std::string& kinds, const std::string& copyright, const std::string& artist,
                                 int32_t frames)
{
    TemplateLevels levels = MakeTemplateLevels(kinds, frames);
    DD_DragDataStore store;
    // Constructing the writer writes the whole template into the store's archive.
    TB_ZarvonixTemplateWriter writer(store.GetArchive(), TB_ZarvonixTemplateWriter::HeaderText(), UT_String(copyright),
                                     UT_String(artist), TB_ZarvonixTemplateWriter::CurrentVersion(),
                                     levels.descriptors.get(), levels.levels.get(), true);
    TemplateBytes bytes = *store.GetData();
    // As in TemplateArchiveBytes, the store's data is trimmed to the archive's position.
    bytes.resize(store.GetArchive().GetFile()->GetPosition());
    return bytes;
}

TemplateBytes WriteOldTemplateBytes(const std::string& version, const std::string& copyrightBytes,
                                    const std::string& artistBytes, const std::string& kinds)
{
    TemplateByteWriter head;
    head.cstr("Template - Zarvonix Technologies (c)2000").cstr(version).str(copyrightBytes).str(artistBytes);
    if (version == "Beta 1.1") {
        // Named class tags: the descriptors, one per kind with an empty
        // run list, and one empty level entry each.
        head.str("DragLevelDescriptorList").u32(uint32_t(kinds.size()));
        // Every descriptor is written as a vector descriptor whatever its letter, so only the
        // number of kinds affects these bytes.
        for (size_t i = 0; i < kinds.size(); ++i)
            head.str("DragVectorLevelDescriptor").u32(1).u32(0);
        head.u32(0).str("DragLevelList").u32(uint32_t(kinds.size()));
        for (size_t i = 0; i < kinds.size(); ++i)
            head.u8(1);
        return head.bytes;
    }
    TemplateLevels levels = MakeTemplateLevels(kinds);
    auto archive = TemplateArchiveOver({});
    // "PB" selects archive version 27 and every other version selects 30.
    archive->SetVersion(version == "PB" ? 27 : 30);
    archive->WriteObject(levels.descriptors.get());
    archive->WriteObject(levels.levels.get());
    TemplateBytes body = TemplateArchiveBytes(*archive);
    // The archive body follows the header directly, with no length in between.
    head.raw(body.data(), body.size());
    return head.bytes;
}

void TemplateTestRegisterTypes()
{
    DragDrop_RegisterPersistentTypes();
    TemplateBrowser_RegisterPersistentTypes();
}

TemplateDiskTree ReadDiskTree(const std::string& folder)
{
    TemplateDiskTree entries;
    // Keys are paths relative to folder, and the map keeps them sorted. By default the iterator
    // does not descend into symlinked folders.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string relative = entry.path().lexically_relative(folder).string();
        // Only real folders are marked "<folder>"; a symlink to a folder falls through to the file
        // read below.
        if (entry.is_directory() && !entry.is_symlink()) {
            entries[relative] = "<folder>";
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        // The whole file is read in binary, so each entry holds its exact bytes.
        bytes << in.rdbuf();
        entries[relative] = bytes.str();
    }
    return entries;
}
