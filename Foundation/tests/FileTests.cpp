/*
 * Tests the typed little-endian reads and writes of CFile through the in-memory CMemFile and the
 * buffered CDiskFile, and the texts CFileException gives for errors. The first helpers turn a
 * CMemFile's written bytes or a thrown exception into values to compare. The second group writes a
 * file whose bytes depend on their offset, so that a byte served from the wrong place by
 * CDiskFile's read buffer shows, and reads system-call counts from /proc/self/io. Many cases check
 * that a refused operation leaves position and length unchanged, and that CMemFile and CDiskFile
 * differ at the end of the data.
 */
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
#include <fstream>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

// Only bytes before the position count, since the buffer grows in steps and its tail is zero
// padding.
std::vector<uint8_t> Written(const CMemFile& file)
{
    const auto& data = *file.GetData();
    return {data.begin(), data.begin() + file.GetPosition()};
}

// Gives what() of a CFileException, or "(no exception)" when the action returns; other exception
// types pass through.
std::string Message(const std::function<void()>& action)
{
    try {
        action();
    } catch (const CFileException& e) {
        return e.what();
    }
    return "(no exception)";
}

// mkdtemp replaces the Xs in place; on failure the empty string is returned and each caller
// asserts it is not empty.
std::string TempFolder()
{
    std::string pattern = ::testing::TempDir() + "quenlo-files-XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

} // namespace

// Each value is stored low byte first: 0x0102 as 02 01, the double 1.0 with its 0x3F
// sign-and-exponent byte last. A string is a four-byte length, counting the five bytes that
// follow, then those bytes with no terminator.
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

// Mixed widths read back in order prove each write advanced the position by its own size.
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
    // The UInt8 7 reads as true.
    EXPECT_TRUE(file.ReadBool()); // any non-zero byte
    EXPECT_EQ(file.ReadInt64(), -1234567890123LL);
    EXPECT_EQ(file.ReadDouble(), -0.5);
}

// A CMemFile made with step 1024 grows by whole steps: ten bytes make the length 1024, so a read
// of 20 succeeds and its last ten bytes are zero.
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

// A step of 100 is raised to 512, the smallest step, so one byte makes the length 512.
TEST(CMemFile, SmallGrowthStepIsRaisedTo512)
{
    CMemFile file(100);
    file.Open(O_RDWR);
    file.WriteUInt8(1);
    EXPECT_EQ(file.GetLength(), 512u);
}

// From position 1 only two of the three bytes remain; CMemFile refuses the whole read and leaves
// the position at 1.
TEST(CMemFile, ReadingPastTheEndThrowsAndKeepsThePosition)
{
    CMemFile file;
    // Bytes are set before opening; the third argument is the offset.
    file.SetBytes("abc", 3, 0);
    file.Open(O_RDONLY);
    file.Seek(1, CFile::kBegin);
    char buffer[3];
    EXPECT_EQ(Message([&] { file.Read(buffer, 3); }), "end of file");
    EXPECT_EQ(file.GetPosition(), 1u);
}

// A read-only open needs existing data; a CMemFile with none refuses it.
TEST(CMemFile, ReadOnlyOpenSharesTheDataAndWritingCopiesIt)
{
    CMemFile empty;
    EXPECT_EQ(Message([&] { empty.Open(O_RDONLY); }), "invalid open mode specified");

    auto data = std::make_shared<std::vector<uint8_t>>(std::vector<uint8_t>{1, 2, 3});
    CMemFile reader(data, 0);
    reader.Open(O_RDONLY);
    // The reader holds the very shared buffer it was given.
    EXPECT_EQ(reader.GetData(), data);
    EXPECT_EQ(Message([&] { reader.WriteUInt8(9); }), "invalid operation for specified mode");

    // A writer on the same buffer copies it before the first write, so the other holder's bytes
    // stay 1.
    CMemFile writer(data, 0);
    writer.Open(O_RDWR);
    writer.WriteUInt8(9);
    EXPECT_EQ((*data)[0], 1) << "another holder's bytes changed";
    EXPECT_EQ((*writer.GetData())[0], 9);
}

// After WriteInt32 the position is 4 and the length is the default step of 1024; each refused call
// below must leave both so.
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

// Closing keeps the data, which GetData and GetBytes, by offset, still reach.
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
    // A memory file reports "<Memory>" as its name.
    EXPECT_EQ(file.GetFileName(), "<Memory>");
}

// A missing path gives ENOENT; what() is the text for "ENOENT" in the BSDErrors table, GetFileName
// is the full path, and a copy keeps the same text.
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

// Reads the BSDErrors plist into a map from each key to the string element after it, then checks
// every errno name the files can raise has text.
TEST(CDiskFile, EveryNamedErrorHasATextInTheBundle)
{
    pugi::xml_document table;
    ASSERT_TRUE(table.load_file((TestSourceDir() + "/Resources/Strings/BSDErrors.plist").c_str()));
    std::map<std::string, std::string> texts;
    for (pugi::xml_node key = table.child("plist").child("dict").child("key"); key; key = key.next_sibling("key"))
        texts[key.text().get()] = key.next_sibling("string").text().get();
    // operator[] inserts an empty text for an absent name, so a missing entry fails the check.
    for (const char* name : {"ENOENT", "EINTR", "EIO", "ENXIO", "EBADF", "EACCES", "EFAULT", "EEXIST", "ENOTDIR",
                             "EISDIR", "EINVAL", "ENFILE", "EMFILE", "ETXTBSY", "EFBIG", "ENOSPC", "ESPIPE", "EROFS",
                             "EPIPE", "EAGAIN", "EOPNOTSUPP", "ELOOP", "ENAMETOOLONG", "EDQUOT"})
        EXPECT_FALSE(texts[name].empty()) << name;
    // An error outside the table reads as the C library's text.
    EXPECT_EQ(CFileException::ErrorText(EPERM), std::string(std::strerror(EPERM)));
}

// A disk file refuses an open without a path, a second open, a path change while open and an
// unknown seek origin.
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
    // Two bytes of int16 plus eight of double give 10.
    EXPECT_EQ(file.GetLength(), 10u);
    // The name is the path's last component, unlike the full path an exception carries.
    EXPECT_EQ(file.GetFileName(), "data.bin");
    // Eight bytes before the end of 10 is offset 2, where the double starts; reading it reaches
    // the end.
    file.Seek(-8, CFile::kEnd);
    EXPECT_EQ(file.ReadDouble(), 1.0);
    EXPECT_TRUE(file.IsEOF());
    EXPECT_EQ(Message([&] { file.ReadInt32(); }), "end of file");
    file.Close();
    // A closed file reports length 0.
    EXPECT_EQ(file.GetLength(), 0u);
}

// A path that is not a plain file is refused at the open, under a watchdog:
// a named pipe would otherwise wait for a writer for ever and /dev/zero
// would never end.
TEST(CDiskFile, OpensOnlyPlainFilesAndNeverWaits)
{
    const std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    // A fifo whose open would wait for a writer.
    ASSERT_EQ(::mkfifo((folder + "/pipe").c_str(), 0666), 0);
    // The symlink is followed, so the device it points to is what the open meets.
    ASSERT_EQ(::symlink("/dev/zero", (folder + "/zero").c_str()), 0);
    ASSERT_EQ(::mkdir((folder + "/folder").c_str(), 0777), 0);
    struct Case {
        const char* name;
        int error;
    };
    // A folder gives the system's EISDIR, not kNotPlainFile.
    for (const Case& c : {Case{"pipe", CFileException::kNotPlainFile}, Case{"zero", CFileException::kNotPlainFile},
                          Case{"folder", EISDIR}}) {
        // The open runs on another thread so a hang can be timed out instead of stopping the whole
        // test run.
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
        // Each failure text is the error number, a space and ErrorText of that number.
        EXPECT_EQ(result.get(), std::to_string(c.error) + " " + CFileException::ErrorText(c.error)) << c.name;
    }
    EXPECT_EQ(CFileException::ErrorText(CFileException::kNotPlainFile),
              "Is not a plain file (a pipe, a device or a socket)");
    std::filesystem::remove_all(folder);
}

namespace {

// Read sizes and file lengths below are chosen relative to the read buffer's size.
constexpr uint32_t kBuffer = CDiskFile::kReadBufferSize;

// Bytes that do not repeat with the buffer's size, so that a byte served from
// the wrong place in the file shows.
uint8_t PatternByte(uint32_t offset) { return static_cast<uint8_t>(offset * 7 + offset / 251); }

// Gives the bytes a pattern file holds at offsets from to from + count, so comparisons use file
// offsets directly; offset 1 is 7 and offset 251 is 1758, kept modulo 256 as 222.
std::vector<uint8_t> Pattern(uint32_t from, uint32_t count)
{
    std::vector<uint8_t> bytes(count);
    for (uint32_t i = 0; i < count; ++i)
        bytes[i] = PatternByte(from + i);
    return bytes;
}

// Writes with raw POSIX calls so the file does not depend on CDiskFile's writing; O_TRUNC lets a
// test rewrite the same path with a new length.
std::string WritePatternFile(const std::string& folder, uint32_t length)
{
    const std::string path = folder + "/pattern.bin";
    const std::vector<uint8_t> bytes = Pattern(0, length);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
    return path;
}

// A read either fills all count bytes or throws.
std::vector<uint8_t> ReadBytes(CFile& file, uint32_t count)
{
    std::vector<uint8_t> bytes(count);
    file.Read(bytes.data(), count);
    return bytes;
}

// The path and the text of the failure of `action`.
std::string Failure(const std::function<void()>& action)
{
    try {
        action();
    } catch (const CFileException& e) {
        // The path is included so the tests see which file an error names.
        return std::string(e.GetFileName() ? e.GetFileName() : "(no path)") + ": " + e.what();
    }
    return "(no exception)";
}

// Read system calls this process has made so far.
long ReadCalls()
{
    // Lines look like "syscr: 123"; the loop reads key and value pairs until syscr, giving -1 if
    // the file is missing or lacks that line.
    std::ifstream io("/proc/self/io");
    std::string key;
    long value = 0;
    while (io >> key >> value)
        if (key == "syscr:")
            return value;
    return -1;
}

} // namespace

// The sizes run 1 + 3 + kBuffer - 5 to kBuffer - 1, so the 7-byte read crosses the first boundary;
// kBuffer + 9 is larger than the buffer and 0 must be harmless. They end at 2.5 kBuffer + 129,
// leaving half a buffer less 6.
TEST(CDiskFile, ReadsOfMixedSizesAcrossBufferEndsMatchTheFile)
{
    const std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    const uint32_t length = 3 * kBuffer + 123;
    const std::string path = WritePatternFile(folder, length);
    CDiskFile file{UT_String(std::string_view(path))};
    file.Open(O_RDONLY);
    const uint32_t sizes[] = {1, 3, kBuffer - 5, 7, 2, kBuffer + 9, 1, kBuffer / 2, 0, 8, 100, 3};
    uint32_t offset = 0;
    for (uint32_t size : sizes) {
        ASSERT_EQ(ReadBytes(file, size), Pattern(offset, size)) << "at " << offset << ", " << size << " bytes";
        offset += size;
        EXPECT_EQ(file.GetPosition(), offset);
        EXPECT_EQ(file.GetLength(), length);
    }
    const uint32_t rest = length - offset;
    EXPECT_EQ(ReadBytes(file, rest), Pattern(offset, rest));
    EXPECT_TRUE(file.IsEOF());
    // A read past the end gives what is left, ends at the end, and says so.
    file.Seek(-2, CFile::kEnd);
    std::vector<uint8_t> tail(10, 0);
    EXPECT_EQ(Failure([&] { file.Read(tail.data(), 10); }), path + ": end of file");
    EXPECT_EQ(std::vector<uint8_t>(tail.begin(), tail.begin() + 2), Pattern(length - 2, 2));
    EXPECT_EQ(file.GetPosition(), length);
    file.Close();
    std::filesystem::remove_all(folder);
}

TEST(CDiskFile, SeeksBackAndForthReadTheRightBytes)
{
    const std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    const uint32_t length = 2 * kBuffer + 10;
    const std::string path = WritePatternFile(folder, length);
    CDiskFile file{UT_String(std::string_view(path))};
    file.Open(O_RDONLY);
    struct Step {
        int32_t offset;
        int origin;
        uint32_t expectedPosition;
        uint32_t read;
    };
    // Steps trace 10 to 14, back to 6, then to kBuffer - 2 so four bytes cross the boundary, back
    // four, near the end, to 1 and a whole buffer on, and back kBuffer to 1, ending at 3.
    const Step steps[] = {
        {10, CFile::kBegin, 10, 4},          {-8, CFile::kCurrent, 6, 4},
        {kBuffer - 12, CFile::kCurrent, kBuffer - 2, 4}, {-4, CFile::kCurrent, kBuffer - 2, 8},
        {-20, CFile::kEnd, length - 20, 20}, {0, CFile::kBegin, 0, 1},
        {0, CFile::kCurrent, 1, kBuffer},    {-int32_t(kBuffer), CFile::kCurrent, 1, 2},
    };
    for (const Step& s : steps) {
        file.Seek(s.offset, s.origin);
        ASSERT_EQ(file.GetPosition(), s.expectedPosition) << s.offset << " from " << s.origin;
        ASSERT_EQ(ReadBytes(file, s.read), Pattern(s.expectedPosition, s.read)) << s.offset << " from " << s.origin;
        EXPECT_EQ(file.GetPosition(), s.expectedPosition + s.read);
    }
    // A refused seek keeps the place reached, buffered or not.
    EXPECT_EQ(Failure([&] { file.Seek(-100, CFile::kCurrent); }), path + ": " + CFileException::ErrorText(EINVAL));
    EXPECT_EQ(file.GetPosition(), 3u);
    EXPECT_EQ(ReadBytes(file, 2), Pattern(3, 2));
    file.Close();
    std::filesystem::remove_all(folder);
}

// Reads fill a buffer ahead of the position, so the descriptor stands past it; mixed writes and
// reads must still use the reader's position.
TEST(CDiskFile, WritesAndReadsMixOnOneFile)
{
    const std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    const std::string path = WritePatternFile(folder, kBuffer + 100);
    CDiskFile file{UT_String(std::string_view(path))};
    file.Open(O_RDWR);

    // A write after a read lands where the reader stands, not where the
    // buffer left the descriptor.
    EXPECT_EQ(ReadBytes(file, 10), Pattern(0, 10));
    file.WriteUInt32(0xAABBCCDD);
    EXPECT_EQ(file.GetPosition(), 14u);
    EXPECT_EQ(ReadBytes(file, 4), Pattern(14, 4));
    file.Seek(10, CFile::kBegin);
    EXPECT_EQ(file.ReadUInt32(), 0xAABBCCDDu);

    // A read after a write sees the written bytes, also past the old end.
    file.Seek(0, CFile::kEnd);
    // Two bytes past the old end of kBuffer + 100 make kBuffer + 102.
    file.WriteUInt16(0x1234);
    EXPECT_EQ(file.GetLength(), kBuffer + 102);
    file.Seek(-2, CFile::kCurrent);
    EXPECT_EQ(file.ReadUInt16(), 0x1234u);
    EXPECT_TRUE(file.IsEOF());

    // Shortening the file while bytes past the new end are buffered.
    file.Seek(0, CFile::kBegin);
    EXPECT_EQ(ReadBytes(file, 4), Pattern(0, 4));
    // The buffer still holds bytes past 6; after shortening, a 4-byte read from 4 gets bytes 4 and
    // 5, throws, and the rest stays zero.
    file.SetLength(6);
    EXPECT_EQ(file.GetLength(), 6u);
    EXPECT_EQ(file.GetPosition(), 4u);
    std::vector<uint8_t> tail(4, 0);
    EXPECT_EQ(Failure([&] { file.Read(tail.data(), 4); }), path + ": end of file");
    EXPECT_EQ(std::vector<uint8_t>(tail.begin(), tail.begin() + 2), Pattern(4, 2));
    EXPECT_EQ(tail[2], 0);
    file.Close();
    std::filesystem::remove_all(folder);
}

TEST(CDiskFile, TruncationByAnotherDescriptorEndsTheReading)
{
    const std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    const uint32_t length = 3 * kBuffer;
    const std::string path = WritePatternFile(folder, length);
    CDiskFile file{UT_String(std::string_view(path))};
    file.Open(O_RDONLY);
    EXPECT_EQ(ReadBytes(file, 16), Pattern(0, 16));
    // The truncation goes through the path, not the open file, so CDiskFile's buffer still holds
    // the old bytes.
    ASSERT_EQ(::truncate(path.c_str(), 100), 0);

    // Reading on in order: the end shows at the latest where the bytes read
    // before the truncation end, with a clear error and a true length.
    uint32_t offset = 16;
    std::string failure;
    while (failure.empty() && offset < length) {
        std::vector<uint8_t> bytes(1000, 0);
        failure = Failure([&] { file.Read(bytes.data(), 1000); });
        if (failure == "(no exception)") {
            ASSERT_EQ(bytes, Pattern(offset, 1000));
            failure.clear();
            offset += 1000;
        }
    }
    EXPECT_EQ(failure, path + ": end of file");
    EXPECT_LE(offset, kBuffer);
    // The length comes from the file, now 100, not from what was read.
    EXPECT_EQ(file.GetLength(), 100u);

    // After a seek, nothing past the new end is served.
    file.Seek(200, CFile::kBegin);
    EXPECT_EQ(Failure([&] { ReadBytes(file, 1); }), path + ": end of file");
    // Bytes 96 to 99 are the last four; the next read fails.
    file.Seek(96, CFile::kBegin);
    EXPECT_EQ(ReadBytes(file, 4), Pattern(96, 4));
    EXPECT_EQ(Failure([&] { ReadBytes(file, 1); }), path + ": end of file");
    EXPECT_TRUE(file.IsEOF());
    file.Close();
    std::filesystem::remove_all(folder);
}

TEST(CDiskFile, EndOfFileOnABufferBoundary)
{
    const std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    // Lengths of one and two whole buffers put the end exactly on a boundary, where a refill finds
    // nothing.
    for (uint32_t length : {kBuffer, 2 * kBuffer}) {
        const std::string path = WritePatternFile(folder, length);
        CDiskFile file{UT_String(std::string_view(path))};
        file.Open(O_RDONLY);
        bool same = true;
        // Each expected value is four pattern bytes joined low byte first.
        for (uint32_t offset = 0; offset < length; offset += 4)
            same = same && file.ReadUInt32() == (uint32_t(PatternByte(offset)) | uint32_t(PatternByte(offset + 1)) << 8 |
                                                 uint32_t(PatternByte(offset + 2)) << 16 |
                                                 uint32_t(PatternByte(offset + 3)) << 24);
        EXPECT_TRUE(same) << length;
        EXPECT_TRUE(file.IsEOF()) << length;
        EXPECT_EQ(file.GetPosition(), length);
        // At the end a further read has nothing to give, so the position stays at the length.
        EXPECT_EQ(Failure([&] { file.ReadUInt8(); }), path + ": end of file") << length;
        EXPECT_EQ(file.GetPosition(), length);
        // A read of exactly the rest, in one call, from the boundary before.
        file.Seek(-int32_t(kBuffer), CFile::kEnd);
        EXPECT_EQ(ReadBytes(file, kBuffer), Pattern(length - kBuffer, kBuffer)) << length;
        file.Close();
    }
    std::filesystem::remove_all(folder);
}

// Opening a project reads one small value at a time; each must not cost a
// system call.
TEST(CDiskFile, SmallReadsShareSystemCalls)
{
    const std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    // The loop reads kBuffer values of four bytes, the whole 4 kBuffer-byte file, about four
    // buffer refills; one system call per value would be kBuffer calls, far above the limit of 16.
    const std::string path = WritePatternFile(folder, 4 * kBuffer);
    CDiskFile file{UT_String(std::string_view(path))};
    file.Open(O_RDONLY);
    const long before = ReadCalls();
    ASSERT_GE(before, 0) << "no /proc/self/io";
    uint32_t sum = 0;
    for (uint32_t i = 0; i < kBuffer; ++i)
        sum += file.ReadUInt32();
    const long calls = ReadCalls() - before;
    // sum appears only in the failure message.
    EXPECT_LE(calls, 16) << sum;
    file.Close();
    std::filesystem::remove_all(folder);
}
