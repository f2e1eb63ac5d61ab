// Dragged files and the containers of dragged levels and data: stored forms,
// ownership, the local copy a drop imports from, and a file drag object.

#include "support/PayloadTestSupport.h"

#include "Cells/DD_SharedCellsBank.h"
#include "Cells/DD_SharedCellsBankList.h"
#include "Descriptors/DD_DragObject.h"
#include "Descriptors/DD_DragObjectDescriptorList.h"
#include "FileManager/NSTemporaryDirectory.h"
#include "FileUtils/UT_DragFileUtils.h"
#include "Files/CFileException.h"
#include "Files/DD_DragFile.h"
#include "Files/DD_DragFileDescriptorKinds.h"
#include "Files/DD_LocalFileCopy.h"
#include "Payload/DD_DragLevel.h"
#include "Payload/DD_DragLevelList.h"
#include "Payload/DD_DragObjectDataList.h"
#include "Store/DD_DragDataStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh folder named with the process id, created in SetUp and removed with all
// its contents in TearDown.
class DragFilePayloadTests : public ::testing::Test {
protected:
    void SetUp() override
    {
        DragDrop_RegisterPersistentTypes();
        m_folder = fs::temp_directory_path() / ("quenlo-dragfile-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // Writes the bytes as the whole of a file in the test folder, replacing any earlier one, and
    // returns its path.
    std::string WriteFile(const std::string& name, const std::string& bytes)
    {
        const fs::path path = m_folder / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    fs::path m_folder;
};

// Reads a whole file as a string; a file that cannot be opened gives an empty string.
std::string DragFilePayloadRead(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes the object, optionally reports the bytes, then reads back whatever class the stored tag
// names; if that is not a T, the read object is deleted and null is returned.
template <class T> std::unique_ptr<T> DragFilePayloadRoundTrip(const CPersistentObjBase& object, Bytes* written = nullptr)
{
    auto archive = NewArchive();
    archive->WriteObject(&object);
    const Bytes bytes = WrittenBytes(*archive);
    if (written)
        *written = bytes;
    std::unique_ptr<CPersistentObjBase> read(ArchiveOver(bytes)->ReadNewObject());
    auto* typed = dynamic_cast<T*>(read.get());
    if (typed)
        read.release();
    return std::unique_ptr<T>(typed);
}

TEST_F(DragFilePayloadTests, FileNames)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/Users/a/Sounds/beep.aif", "beep.aif"},
        {"C:\\clips\\walk.mov", "walk.mov"},
        {"walk.mov", "walk.mov"},
        {"/a\\b/c.png", "c.png"},
    };
    // GetFileName keeps what follows the last slash or backslash, either one counting, or the
    // whole path when there is neither.
    for (const auto& [path, name] : cases)
        EXPECT_STREQ(DD_DragFile(UT_String(path), nullptr, 0, false).GetFileName().c_str(), name) << path;
}

TEST_F(DragFilePayloadTests, StoredFormsWithAndWithoutBytes)
{
    const std::string path = WriteFile("beep.wav", "RIFF");
    Bytes written;
    // From a path, the constructor reads the file's size; false leaves the bytes on disk.
    auto byPath = DragFilePayloadRoundTrip<DD_DragFile>(DD_DragFile(UT_String(path), false), &written);
    // Tag, path, four-byte size, then a zero flag byte and no content bytes.
    EXPECT_EQ(written, ByteWriter().u16(71).str(path).u32(4).u8(0).bytes);
    ASSERT_TRUE(byPath);
    EXPECT_FALSE(byPath->HasContents());
    EXPECT_EQ(byPath->GetContents(false), nullptr);
    // Without bytes the size still travels: 4.
    EXPECT_EQ(byPath->GetSize(), 4u);

    auto withBytes = DragFilePayloadRoundTrip<DD_DragFile>(DD_DragFile(UT_String(path), true), &written);
    // With the flag set to 1, the four content bytes follow the flag.
    EXPECT_EQ(written, ByteWriter().u16(71).str(path).u32(4).u8(1).raw("RIFF", 4).bytes);
    ASSERT_TRUE(withBytes);
    EXPECT_TRUE(withBytes->OwnsContents());
    EXPECT_EQ(std::memcmp(withBytes->GetContents(false), "RIFF", 4), 0);

    // A file of no bytes: contents travel, but there is no buffer to own.
    const std::string empty = WriteFile("empty.wav", "");
    auto none = DragFilePayloadRoundTrip<DD_DragFile>(DD_DragFile(UT_String(empty), true), &written);
    // Zero size with the flag set writes no content bytes.
    EXPECT_EQ(written, ByteWriter().u16(71).str(empty).u32(0).u8(1).bytes);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->HasContents());
    EXPECT_FALSE(none->OwnsContents());
    EXPECT_EQ(none->GetContents(false), nullptr);

    // A path with no file behind it throws CFileException from the constructor.
    EXPECT_THROW(DD_DragFile(UT_String((m_folder / "missing.wav").string()), false), CFileException);
}

TEST_F(DragFilePayloadTests, LoadingOverLentBytesLeavesThemToTheirOwner)
{
    // The lent buffer is not from new[]: freeing it would corrupt the heap.
    std::vector<uint8_t> lent{1, 2, 3};
    // The false flag leaves ownership of the buffer with the vector.
    DD_DragFile file(UT_String("/lent.wav"), lent.data(), 3, false);
    auto archive = NewArchive();
    DD_DragFile(UT_String("/other.wav"), new uint8_t[2]{9, 8}, 2, true).Save(*archive);
    // Load takes path and bytes from the archive and owns the new buffer, leaving the lent one
    // alone.
    file.Load(*ArchiveOver(WrittenBytes(*archive)));
    EXPECT_STREQ(file.GetPath().c_str(), "/other.wav");
    EXPECT_TRUE(file.OwnsContents());
    EXPECT_EQ(file.GetContents(false)[1], 8);
    EXPECT_EQ(lent, (std::vector<uint8_t>{1, 2, 3}));

    // Taken over by a caller: the object no longer frees it.
    uint8_t* taken = file.GetContents(true);
    EXPECT_FALSE(file.OwnsContents());
    // The caller frees what it took with delete[], matching the new[] it came from.
    delete[] taken;
}

TEST_F(DragFilePayloadTests, WritingNeverGoesThroughAnExistingName)
{
    DD_DragFile file(UT_String("/x/beep.wav"), new uint8_t[3]{'a', 'b', 'c'}, 3, true);
    const std::string target = (m_folder / "beep.wav").string();
    // A name not yet in use is created and gets exactly the three bytes.
    EXPECT_TRUE(file.WriteToFile(UT_String(target)));
    EXPECT_EQ(DragFilePayloadRead(target), "abc");
    const std::string planted = WriteFile("planted.wav", "longer old content");
    // An existing file is refused with CFileException and keeps its old, longer content.
    EXPECT_THROW(file.WriteToFile(UT_String(planted)), CFileException);
    EXPECT_EQ(DragFilePayloadRead(planted), "longer old content");
    const fs::path link = m_folder / "link.wav";
    fs::create_symlink(planted, link);
    // A symlink to an existing file is refused too, so the link's target is not written through.
    EXPECT_THROW(file.WriteToFile(UT_String(link.string())), CFileException);
    EXPECT_EQ(DragFilePayloadRead(planted), "longer old content");

    // Without bytes nothing is written, and that is success.
    const std::string untouched = (m_folder / "untouched.wav").string();
    EXPECT_TRUE(DD_DragFile(UT_String("/x/y.wav"), nullptr, 0, false).HasContents());
    DD_DragFile byPath;
    // A default-constructed file carries no bytes; WriteToFile returns true and creates nothing.
    EXPECT_TRUE(byPath.WriteToFile(UT_String(untouched)));
    EXPECT_FALSE(fs::exists(untouched));
}

TEST_F(DragFilePayloadTests, FilesOfFourGigabytesOrMoreAreRefused)
{
    // Sparse: the size is what counts, not the blocks.
    const std::string path = (m_folder / "huge.mov").string();
    // Exactly 2^32 bytes and anything above are refused, as the stored size has four bytes.
    for (const uint64_t size : {uint64_t(1) << 32, (uint64_t(1) << 32) + 5}) {
        { std::ofstream touch(path); }
        // truncate sets the exact size without writing data.
        ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0);
        EXPECT_THROW(DD_DragFile(UT_String(path), false), CFileException);
    }
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(UINT32_MAX)), 0);
    // UINT32_MAX, the largest four-byte size, is accepted and reported exactly.
    EXPECT_EQ(DD_DragFile(UT_String(path), false).GetSize(), UINT32_MAX);
}

TEST_F(DragFilePayloadTests, LocalCopiesLiveInThePrivateFolderUnderTheirOwnName)
{
    // Copies go into NSTemporaryDirectory under the dragged file's own name; a name already taken
    // gets " (2)" before its extension.
    const std::string folder = NSTemporaryDirectory();
    ASSERT_FALSE(folder.empty());
    const std::string name = "quenlo-drop-" + std::to_string(::getpid()) + ".wav";
    DD_DragFile file(UT_String("/elsewhere/" + name), new uint8_t[2]{'o', 'k'}, 2, true);
    std::string first, second;
    {
        DD_LocalFileCopy a(file);
        // Both copies live at once, so the second finds the name taken.
        DD_LocalFileCopy b(file);
        first = a.GetPath().str();
        second = b.GetPath().str();
        EXPECT_EQ(first, folder + "/" + name);
        EXPECT_EQ(second, folder + "/quenlo-drop-" + std::to_string(::getpid()) + " (2).wav");
        EXPECT_EQ(DragFilePayloadRead(second), "ok");
        // Others get no permission bits on the copy.
        EXPECT_EQ(fs::status(first).permissions() & fs::perms::others_all, fs::perms::none);
    }
    // Each copy deletes its file when destroyed.
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));

    // A name from outside never leads out of the folder.
    for (const char* hostile : {"/a/..", "..\\..\\..\\etc\\passwd"}) {
        DD_DragFile bad(UT_String(hostile), new uint8_t[1]{'x'}, 1, true);
        DD_LocalFileCopy copy(bad);
        // Whatever the dragged name holds, the copy's parent folder is exactly the temporary one.
        EXPECT_EQ(fs::path(copy.GetPath().str()).parent_path().string(), folder) << hostile;
    }

    // Without bytes the file's own path is used and nothing is removed.
    const std::string own = WriteFile("own.wav", "x");
    { DD_LocalFileCopy copy(DD_DragFile(UT_String(own), false)); EXPECT_EQ(copy.GetPath().str(), own); }
    // A copy made from a file without bytes points at the file itself and leaves it in place.
    EXPECT_TRUE(fs::exists(own));
}

TEST_F(DragFilePayloadTests, AnEmptyDraggedLevelIsFiveBytes)
{
    Bytes written;
    DragFilePayloadRoundTrip<DD_DragLevel>(DD_DragLevel(), &written);
    // Two tag bytes, then five body bytes: one byte for the head and four for a zero count.
    EXPECT_EQ(written, (Bytes{62, 0, 1, 0, 0, 0, 0}));

    DD_DragLevel level;
    level.SetHead(new DD_DragDataStore(), true);
    level.Add(new DD_DragDataStore(), true);
    // A null entry is kept, and reads back as null in its place.
    level.Add(nullptr, true);
    auto read = DragFilePayloadRoundTrip<DD_DragLevel>(level);
    ASSERT_TRUE(read);
    // Head and entries come back as the classes written.
    EXPECT_TRUE(dynamic_cast<DD_DragDataStore*>(read->GetHead()));
    ASSERT_EQ(read->GetCount(), 2);
    EXPECT_TRUE(dynamic_cast<DD_DragDataStore*>(read->GetAt(0)));
    EXPECT_EQ(read->GetAt(1), nullptr);
    // Detached, the head is the caller's.
    std::unique_ptr<CPersistentObjBase> head(read->DetachHead());
    // After DetachHead the level holds no head.
    EXPECT_EQ(read->GetHead(), nullptr);
}

TEST_F(DragFilePayloadTests, ListsKeepNullsAndALevelListKeepsOnlyLevels)
{
    DD_DragLevelList levels;
    levels.Add(new DD_DragLevel(), true);
    levels.Add(nullptr, true);
    // Null entries survive a round trip in their positions.
    auto read = DragFilePayloadRoundTrip<DD_DragLevelList>(levels);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->GetCount(), 2);
    EXPECT_NE(read->GetAt(0), nullptr);
    EXPECT_EQ(read->GetAt(1), nullptr);

    // A store where a level should be reads as a null entry.
    const Bytes foreign = ByteWriter().u16(66).u32(1).u8(0).u16(50).u32(0).bytes;
    std::unique_ptr<CPersistentObjBase> object(ArchiveOver(foreign)->ReadNewObject());
    auto* list = dynamic_cast<DD_DragLevelList*>(object.get());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(list->GetAt(0), nullptr);

    // A template drag: its levels, then its file.
    DD_DragObjectDataList data;
    data.Add(new DD_DragLevelList(), true);
    data.Add(new DD_DragFile(UT_String("/t/walk.zvx"), new uint8_t[1]{7}, 1, true), true);
    // Both entries come back in order and as their own classes.
    auto readData = DragFilePayloadRoundTrip<DD_DragObjectDataList>(data);
    ASSERT_TRUE(readData);
    ASSERT_EQ(readData->GetCount(), 2);
    EXPECT_TRUE(dynamic_cast<DD_DragLevelList*>(readData->GetAt(0)));
    EXPECT_TRUE(dynamic_cast<DD_DragFile*>(readData->GetAt(1)));
    // Taken over by the caller through its owned flag.
    std::unique_ptr<CPersistentObjBase> kept(readData->SetOwned(1, false));
    // Deleting the list leaves the disowned file alive for the check that follows.
    readData.reset();
    EXPECT_STREQ(static_cast<DD_DragFile*>(kept.get())->GetFileName().c_str(), "walk.zvx");
}

// Of two banks given "A" as second argument, Find returns the one added later; an empty list or an
// unknown name gives null. The list deletes only banks added as owned: the first one stays usable
// after the block, and the test deletes it.
TEST_F(DragFilePayloadTests, BankListFindsByNameAndDeletesOnlyWhatItOwns)
{
    auto* kept = new DD_SharedCellsBank(4, "A", "A");
    {
        DD_SharedCellsBankList list;
        EXPECT_EQ(list.Find("A"), nullptr);
        list.Add(kept, false);
        auto* owned = new DD_SharedCellsBank(5, "A", "A (2)");
        list.Add(owned, true);
        EXPECT_EQ(list.Find("A"), owned);
        EXPECT_EQ(list.Find("B"), nullptr);
    }
    kept->SetMapping("3", "3");
    EXPECT_STREQ(kept->GetMapping("3").c_str(), "3");
    delete kept;
}

// UT_MakeFileDragObject allows every operation, wraps the file in a data list and the descriptor
// in a descriptor list, and gives null for an empty file.
TEST_F(DragFilePayloadTests, AFileDragObjectCarriesItsBytes)
{
    // From bytes held in memory: a copy under the given path.
    DD_DragFile inMemory(UT_String("/lib/beep.wav"), new uint8_t[3]{1, 2, 3}, 3, true);
    std::unique_ptr<DD_DragObject> fromMemory(
        UT_MakeFileDragObject(UT_String("/lib/beep.wav"), inMemory, new DD_DragSoundFileDescriptor()));
    ASSERT_TRUE(fromMemory);
    EXPECT_EQ(fromMemory->GetOperationMask(), DD_OperationAll);
    auto* data = dynamic_cast<DD_DragObjectDataList*>(fromMemory->GetData());
    ASSERT_TRUE(data);
    auto* file = dynamic_cast<DD_DragFile*>(data->GetAt(0));
    ASSERT_TRUE(file);
    // Different buffers: the drag object holds its own copy of the bytes.
    EXPECT_NE(file->GetContents(false), inMemory.GetContents(false));
    EXPECT_EQ(file->GetContents(false)[2], 3);
    auto* descriptors = dynamic_cast<DD_DragObjectDescriptorList*>(fromMemory->GetDescriptor());
    ASSERT_TRUE(descriptors);
    EXPECT_TRUE(dynamic_cast<DD_DragSoundFileDescriptor*>(descriptors->GetAt(0)));

    // From disk: read whole from the source's path.
    const std::string path = WriteFile("clip.wav", "wave");
    std::unique_ptr<DD_DragObject> fromDisk(UT_MakeFileDragObject(
        UT_String(path), DD_DragFile(UT_String(path), false), new DD_DragSoundFileDescriptor()));
    ASSERT_TRUE(fromDisk);
    auto* diskFile = dynamic_cast<DD_DragFile*>(static_cast<DD_DragObjectDataList*>(fromDisk->GetData())->GetAt(0));
    ASSERT_TRUE(diskFile && diskFile->HasContents());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(diskFile->GetContents(false)), 4), "wave");

    const std::string empty = WriteFile("empty.wav", "");
    // A file of no bytes yields no drag object.
    EXPECT_EQ(UT_MakeFileDragObject(UT_String(empty), DD_DragFile(UT_String(empty), true),
                                    new DD_DragSoundFileDescriptor()),
              nullptr);
}

} // namespace
