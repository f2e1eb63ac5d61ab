#include "TestPaths.h"
#include "Bundle/NSBundleRef.h"
#include "Files/CDiskFile.h"
#include "Files/CFileException.h"
#include "Files/CMemFile.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Written(const CMemFile& file)
{
    const auto& data = *file.GetData();
    return {data.begin(), data.begin() + file.GetPosition()};
}

std::string Message(const std::function<void()>& action)
{
    try {
        action();
    } catch (const CFileException& e) {
        return e.what();
    }
    return "(no exception)";
}

std::string TempFolder()
{
    std::string pattern = ::testing::TempDir() + "quenlo-files-XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

} // namespace

TEST(CFile, TypedValuesAreLittleEndian)
{
    struct Case {
        const char* name;
        std::function<void(CFile&)> write;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"int16 0x0102", [](CFile& f) { f.WriteInt16(0x0102); }, {0x02, 0x01}},
        {"int32 1", [](CFile& f) { f.WriteInt32(1); }, {0x01, 0, 0, 0}},
        {"uint32", [](CFile& f) { f.WriteUInt32(0xA1B2C3D4u); }, {0xD4, 0xC3, 0xB2, 0xA1}},
        {"int64", [](CFile& f) { f.WriteInt64(0x0102030405060708LL); }, {8, 7, 6, 5, 4, 3, 2, 1}},
        {"double 1.0", [](CFile& f) { f.WriteDouble(1.0); }, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {"float 1.0", [](CFile& f) { f.WriteFloat(1.0f); }, {0, 0, 0x80, 0x3F}},
        {"bool", [](CFile& f) { f.WriteBool(true); }, {1}},
        {"string", [](CFile& f) { f.WriteString(UT_String("\xC3\xA9t\xC3\xA9")); }, {5, 0, 0, 0, 0xC3, 0xA9, 't', 0xC3, 0xA9}},
    };
    for (const Case& c : cases) {
        CMemFile file;
        file.Open(O_RDWR);
        c.write(file);
        EXPECT_EQ(Written(file), c.bytes) << c.name;
    }
}

TEST(CFile, TypedValuesReadBack)
{
    CMemFile file;
    file.Open(O_RDWR);
    file.WriteInt16(-2);
    file.WriteUInt8(7);
    file.WriteInt64(-1234567890123LL);
    file.WriteDouble(-0.5);
    file.SeekToBegin();
    EXPECT_EQ(file.ReadInt16(), -2);
    EXPECT_TRUE(file.ReadBool()); // any non-zero byte
    EXPECT_EQ(file.ReadInt64(), -1234567890123LL);
    EXPECT_EQ(file.ReadDouble(), -0.5);
}

TEST(CMemFile, GrowsInStepsAndReadsTheZeroTail)
{
    CMemFile file(1024);
    file.Open(O_RDWR);
    const char ten[10] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
    file.Write(ten, 10);
    EXPECT_EQ(file.GetLength(), 1024u);
    EXPECT_EQ(file.GetPosition(), 10u);
    file.SeekToBegin();
    char twenty[20];
    file.Read(twenty, 20);
    EXPECT_EQ(std::string(twenty, 10), "0123456789");
    EXPECT_EQ(std::string(twenty + 10, 10), std::string(10, '\0'));
}

TEST(CMemFile, SmallGrowthStepIsRaisedTo512)
{
    CMemFile file(100);
    file.Open(O_RDWR);
    file.WriteUInt8(1);
    EXPECT_EQ(file.GetLength(), 512u);
}

TEST(CMemFile, ReadingPastTheEndThrowsAndKeepsThePosition)
{
    CMemFile file;
    file.SetBytes("abc", 3, 0);
    file.Open(O_RDONLY);
    file.Seek(1, CFile::kBegin);
    char buffer[3];
    EXPECT_EQ(Message([&] { file.Read(buffer, 3); }), "end of file");
    EXPECT_EQ(file.GetPosition(), 1u);
}

TEST(CMemFile, ReadOnlyOpenSharesTheDataAndWritingCopiesIt)
{
    CMemFile empty;
    EXPECT_EQ(Message([&] { empty.Open(O_RDONLY); }), "invalid open mode specified");

    auto data = std::make_shared<std::vector<uint8_t>>(std::vector<uint8_t>{1, 2, 3});
    CMemFile reader(data, 0);
    reader.Open(O_RDONLY);
    EXPECT_EQ(reader.GetData(), data);
    EXPECT_EQ(Message([&] { reader.WriteUInt8(9); }), "invalid operation for specified mode");

    CMemFile writer(data, 0);
    writer.Open(O_RDWR);
    writer.WriteUInt8(9);
    EXPECT_EQ((*data)[0], 1) << "another holder's bytes changed";
    EXPECT_EQ((*writer.GetData())[0], 9);
}

TEST(CMemFile, RefusedOperationsChangeNothing)
{
    CMemFile file;
    file.Open(O_RDWR);
    file.WriteInt32(5);
    EXPECT_EQ(Message([&] { file.Open(O_RDWR); }), "can't open -- file already opened");
    EXPECT_EQ(Message([&] { file.Seek(0, 3); }), "unknown location for seek");
    EXPECT_EQ(Message([&] { file.SetBytes("x", 1, 0); }), "invalid operation for specified mode");
    // A position before the start would let the next write touch memory
    // outside the buffer.
    EXPECT_NE(Message([&] { file.Seek(-8, CFile::kCurrent); }), "(no exception)");
    EXPECT_EQ(file.GetPosition(), 4u);
    EXPECT_EQ(file.GetLength(), 1024u);
}

TEST(CMemFile, DataOutlivesClose)
{
    CMemFile file;
    file.Open(O_WRONLY);
    file.WriteUInt8(42);
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    ASSERT_TRUE(file.GetData());
    EXPECT_EQ((*file.GetData())[0], 42);
    uint8_t byte = 0;
    file.GetBytes(&byte, 1, 0);
    EXPECT_EQ(byte, 42);
    EXPECT_EQ(file.GetFileName(), "<Memory>");
}

TEST(CDiskFile, MissingFileThrowsTheLocalizedErrorWithThePath)
{
    CDiskFile file(UT_String("/nonexistent-quenlo-folder/file.zvp"));
    try {
        file.Open(O_RDONLY);
        FAIL() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.GetError(), ENOENT);
        EXPECT_EQ(std::string(e.what()), NSBundle_localizedString("ENOENT", "BSDErrors"));
        EXPECT_STREQ(e.GetFileName(), "/nonexistent-quenlo-folder/file.zvp");
        const CFileException copy(e);
        EXPECT_STREQ(copy.what(), e.what());
    }
}

TEST(CDiskFile, EveryNamedErrorHasATextInTheBundle)
{
    pugi::xml_document table;
    ASSERT_TRUE(table.load_file((TestSourceDir() + "/Resources/Strings/BSDErrors.plist").c_str()));
    std::map<std::string, std::string> texts;
    for (pugi::xml_node key = table.child("plist").child("dict").child("key"); key; key = key.next_sibling("key"))
        texts[key.text().get()] = key.next_sibling("string").text().get();
    for (const char* name : {"ENOENT", "EINTR", "EIO", "ENXIO", "EBADF", "EACCES", "EFAULT", "EEXIST", "ENOTDIR",
                             "EISDIR", "EINVAL", "ENFILE", "EMFILE", "ETXTBSY", "EFBIG", "ENOSPC", "ESPIPE", "EROFS",
                             "EPIPE", "EAGAIN", "EOPNOTSUPP", "ELOOP", "ENAMETOOLONG", "EDQUOT"})
        EXPECT_FALSE(texts[name].empty()) << name;
    // An error outside the table reads as the C library's text.
    EXPECT_EQ(CFileException::ErrorText(EPERM), std::string(std::strerror(EPERM)));
}

TEST(CDiskFile, WritesReadsAndRefusesMisuse)
{
    const std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    const UT_String path(std::string_view(folder + "/data.bin"));

    CDiskFile none;
    EXPECT_EQ(Message([&] { none.Open(O_RDONLY); }), "can't open -- no path specified");

    CDiskFile file(path);
    file.Open(O_RDWR | O_CREAT);
    EXPECT_EQ(Message([&] { file.Open(O_RDWR); }), "can't open -- file already opened");
    EXPECT_EQ(Message([&] { file.SetPath(UT_String("/tmp/x")); }), "can't set path -- file already opened");
    EXPECT_EQ(Message([&] { file.Seek(0, 3); }), "unknown location for seek");
    file.WriteInt16(0x0102);
    file.WriteDouble(1.0);
    EXPECT_EQ(file.GetLength(), 10u);
    EXPECT_EQ(file.GetFileName(), "data.bin");
    file.Seek(-8, CFile::kEnd);
    EXPECT_EQ(file.ReadDouble(), 1.0);
    EXPECT_TRUE(file.IsEOF());
    EXPECT_EQ(Message([&] { file.ReadInt32(); }), "end of file");
    file.Close();
    EXPECT_EQ(file.GetLength(), 0u);
}

// A path that is not a plain file is refused at the open, under a watchdog:
// a named pipe would otherwise wait for a writer for ever and /dev/zero
// would never end.
TEST(CDiskFile, OpensOnlyPlainFilesAndNeverWaits)
{
    const std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    ASSERT_EQ(::mkfifo((folder + "/pipe").c_str(), 0666), 0);
    ASSERT_EQ(::symlink("/dev/zero", (folder + "/zero").c_str()), 0);
    ASSERT_EQ(::mkdir((folder + "/folder").c_str(), 0777), 0);
    struct Case {
        const char* name;
        int error;
    };
    for (const Case& c : {Case{"pipe", CFileException::kNotPlainFile}, Case{"zero", CFileException::kNotPlainFile},
                          Case{"folder", EISDIR}}) {
        auto result = std::async(std::launch::async, [&] {
            try {
                CDiskFile file(UT_String(std::string_view(folder + "/" + c.name)));
                file.Open(O_RDONLY);
            } catch (const CFileException& e) {
                return std::to_string(e.GetError()) + " " + e.what();
            }
            return std::string("(opened)");
        });
        if (result.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
            ADD_FAILURE() << c.name << ": the open hangs";
            // Lets the stuck open return so that the process can end.
            if (std::string(c.name) == "pipe")
                ::close(::open((folder + "/pipe").c_str(), O_WRONLY | O_NONBLOCK));
            continue;
        }
        EXPECT_EQ(result.get(), std::to_string(c.error) + " " + CFileException::ErrorText(c.error)) << c.name;
    }
    EXPECT_EQ(CFileException::ErrorText(CFileException::kNotPlainFile),
              "Is not a plain file (a pipe, a device or a socket)");
    std::filesystem::remove_all(folder);
}
