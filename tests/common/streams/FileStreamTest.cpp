/*
 * Tests CFileStream, mostly through an IXStream pointer, on device paths such as \App\data.bin,
 * whose contents the tests prepare and check from the host side as App/data.bin. The fixture gives
 * each test a fresh, unopened stream and releases it at the end. Besides reading, writing and
 * seeking, the tests cover line reading, range copies and the error object. After an operation
 * that object stands at level 1 on success and level 3 on a reported failure.
 */
#include "common/streams/FileStream.h"

#include <gtest/gtest.h>

#include <string>

#include "common/heapstrings/HeapString.h"
#include "platform/LastError.h"
#include "tests/common/streams/StreamTestSupport.h"

namespace {

// Building a string from a null pointer is undefined, so null becomes an empty text.
std::u16string Text(const char16_t* text) { return text ? text : u""; }

constexpr uint32_t kShare = FILE_SHARE_READ | FILE_SHARE_WRITE;

class FileStreamTest : public DeviceRootTest {
 protected:
  // Released first, while the set-up of DeviceRootTest is still in place.
  void TearDown() override {
    stream->Release();
    DeviceRootTest::TearDown();
  }
  bool Open(const char16_t* path, uint32_t disposition, bool* created = nullptr) {
    return stream->bOpen(path, GENERIC_READ | GENERIC_WRITE, kShare, disposition, FILE_FLAG_RANDOM_ACCESS, created);
  }
  IXStream* stream = new CFileStream();
};

TEST_F(FileStreamTest, WritesReadsAndSeeksThroughTheInterface) {
  bool created = false;
  ASSERT_TRUE(Open(u"\\App\\data.bin", CREATE_ALWAYS, &created));
  EXPECT_TRUE(created);
  EXPECT_TRUE(stream->bIsOpen());
  uint32_t written = 0;
  ASSERT_TRUE(stream->bWrite("0123456789", 10, &written));
  EXPECT_EQ(written, 10u);
  EXPECT_EQ(stream->nGetPosition(), 10);
  EXPECT_EQ(stream->nGetLength(), 10);
  // Asking for the length must leave the position where it was.
  EXPECT_EQ(stream->nGetPosition(), 10);
  // Overwrites bytes 2 and 3, so the file becomes "01ab456789".
  ASSERT_TRUE(stream->bWriteAt(2, "ab", 2, nullptr));
  char buffer[8] = {};
  ASSERT_TRUE(stream->bReadAt(0, buffer, 5, nullptr));
  EXPECT_EQ(std::string(buffer, 5), "01ab4");
  // Two bytes before the end of 10 is offset 8, where "89" starts.
  ASSERT_TRUE(stream->bSeek(-2, kSeekEnd));
  ASSERT_TRUE(stream->bRead(buffer, 2, nullptr));
  EXPECT_EQ(std::string(buffer, 2), "89");
  EXPECT_EQ(stream->nSeekToEnd(), 10);
  EXPECT_TRUE(stream->bGrowBy(5));
  EXPECT_EQ(stream->nGetLength(), 15);
  // Cuts the file to "01ab"; the next call lengthens it to 6 bytes, and the two new ones must be
  // zero. That is why the expected string below is built with an explicit length.
  EXPECT_TRUE(stream->bSetLength(4, 0));
  EXPECT_TRUE(stream->bSetLengthAndTouch(6));
  EXPECT_TRUE(stream->bFlush());
  EXPECT_TRUE(stream->Close());
  EXPECT_FALSE(stream->bIsOpen());
  EXPECT_EQ(ReadHost("App/data.bin"), std::string("01ab\0\0", 6));
}

TEST_F(FileStreamTest, OpenAlwaysTellsWhetherItCreated) {
  // Starts as the opposite of the expected result, so a call that left it unset could not pass by
  // chance. The second open relies on the first in the same way.
  bool created = true;
  ASSERT_TRUE(Open(u"\\App\\new.txt", OPEN_ALWAYS, &created));
  EXPECT_TRUE(created);
  stream->Close();
  ASSERT_TRUE(Open(u"\\App\\new.txt", OPEN_ALWAYS, &created));
  EXPECT_FALSE(created);
  // The last error tells that the file existed even though the open succeeded.
  EXPECT_EQ(platform::GetLastError(), platform::kErrorAlreadyExists);
}

TEST_F(FileStreamTest, OpeningAnOpenStreamClosesTheOldHandle) {
  auto openDescriptors = [] {
    // Each entry of /proc/self/fd is an open descriptor of this process. The listing's own
    // descriptor is counted every time, so differences between counts stay exact.
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
  };
  WriteHost("App/first.bin", "first");
  WriteHost("App/second.bin", "second");
  const auto before = openDescriptors();
  ASSERT_TRUE(Open(u"\\App\\first.bin", OPEN_EXISTING));
  ASSERT_TRUE(Open(u"\\App\\second.bin", OPEN_EXISTING));
  // No path is passed, so the stream must reopen the file it last opened; the text read below
  // proves it was second.bin.
  ASSERT_TRUE(stream->bReopen(GENERIC_READ, kShare, OPEN_EXISTING, 0));
  char buffer[6];
  ASSERT_TRUE(stream->bRead(buffer, 6, nullptr));
  EXPECT_EQ(std::string(buffer, 6), "second");
  // Three opens without a Close in between may leave only one descriptor more than at the start.
  EXPECT_EQ(openDescriptors(), before + 1);
  stream->Close();
  EXPECT_EQ(openDescriptors(), before);
}

TEST_F(FileStreamTest, RelativePathsOpenInTheProgramFolder) {
  std::filesystem::create_directories(root_ + "/App/data");
  ASSERT_TRUE(Open(u"data\\x.fic", CREATE_ALWAYS));
  // The stored path is the full one, with the program folder \App put in front.
  EXPECT_EQ(Text(stream->pszPath()), u"\\App\\data\\x.fic");
  stream->bWrite("x", 1, nullptr);
  stream->Close();
  // No folder "other" is created: "other\.." and "." must be removed from the path's text, which
  // leads to the same file as before.
  ASSERT_TRUE(Open(u"\\App\\other\\..\\data\\.\\x.fic", OPEN_EXISTING));
  EXPECT_EQ(Text(stream->pszPath()), u"\\App\\data\\x.fic");
  EXPECT_EQ(ReadHost("App/data/x.fic"), "x");
}

TEST_F(FileStreamTest, FailedOpenIsReportedWithThePath) {
  EXPECT_FALSE(Open(u"\\App\\missing.fic", OPEN_EXISTING));
  EXPECT_EQ(platform::GetLastError(), platform::kErrorFileNotFound);
  CXError* error = stream->pGetError();
  EXPECT_EQ(error->nLevel, 3);
  EXPECT_EQ(error->nSystemError, 2);
  EXPECT_EQ(Text(error->pszModule), u"kp200vm.dll");
  ASSERT_EQ(error->nMessageIdCount(), 1u);
  EXPECT_EQ(error->nMessageId(0), 28139u);
  EXPECT_NE(Text(error->pszDebug).find(u"##(IXStream)-Handle=<FFFFFFFF>##"), std::u16string::npos);
  const char16_t* source = nullptr;
  ASSERT_TRUE(error->bGetInfoItem(EIT_SRCFILE, &source));
  EXPECT_EQ(Text(source), u"\\App\\missing.fic");

  // The next operation starts with a clean error object.
  ASSERT_TRUE(Open(u"\\App\\missing.fic", CREATE_ALWAYS));
  EXPECT_EQ(stream->pGetError()->nLevel, 1);
  // A shown path set by the caller names the file in reports.
  EXPECT_TRUE(stream->bSetPath(u"shown name"));
  stream->Close();
  // The report must name the path of this open, not the shown name set just before.
  EXPECT_FALSE(Open(u"\\Nowhere\\x", OPEN_EXISTING));
  ASSERT_TRUE(stream->pGetError()->bGetInfoItem(EIT_SRCFILE, &source));
  EXPECT_EQ(Text(source), u"\\Nowhere\\x");
}

TEST_F(FileStreamTest, ExactReadFailsOnShortData) {
  WriteHost("App/short.bin", "0123456789");
  ASSERT_TRUE(Open(u"\\App\\short.bin", OPEN_EXISTING));
  ASSERT_TRUE(stream->bSeek(6, kSeekBegin));
  char buffer[10];
  // Without a pointer for the count the read must be exact. Only 4 of the 10 bytes remain after
  // offset 6, so it fails.
  EXPECT_FALSE(stream->bRead(buffer, 10, nullptr));
  CXError* error = stream->pGetError();
  // Running out of data is not a failure of the system call, so no system error or message is
  // attached.
  EXPECT_EQ(error->nSystemError, 0);
  EXPECT_EQ(error->pszSystemMessage, nullptr);
  EXPECT_EQ(error->nMessageId(0), 28003u);
  EXPECT_NE(Text(error->pszDebug).find(u"##(IXStream)-A lire=<10>, lu=<4>##"), std::u16string::npos);
  EXPECT_NE(Text(error->pszDebug).find(u"##(IXStream)-bExact=<1>##"), std::u16string::npos);
  uint32_t read = 0;
  // With a count pointer the same short read succeeds and reports the 4 bytes it got.
  ASSERT_TRUE(stream->bReadAt(6, buffer, 10, &read));
  EXPECT_EQ(read, 4u);
  EXPECT_EQ(stream->pGetError()->nLevel, 1);
}

TEST_F(FileStreamTest, SetLengthWithAnUnknownMethodFailsQuietly) {
  ASSERT_TRUE(Open(u"\\App\\len.bin", CREATE_ALWAYS));
  stream->pGetError()->nLevel = 2;  // an earlier error stays untouched
  // The second argument selects the method; 2 is not one the stream knows.
  EXPECT_FALSE(stream->bSetLength(3, 2));
  EXPECT_EQ(stream->pGetError()->nLevel, 2);
}

TEST_F(FileStreamTest, ReadsLinesOfBytes) {
  WriteHost("App/lines.txt", "ab\r\ncd");
  ASSERT_TRUE(Open(u"\\App\\lines.txt", OPEN_EXISTING));
  char line[32];
  // Starts as true, so the first read must clear it.
  bool truncated = true;
  ASSERT_TRUE(stream->bReadLineA(line, sizeof line, &truncated, 0));
  EXPECT_STREQ(line, "ab");
  EXPECT_FALSE(truncated);
  // The last line has no line end and is still returned; only the following call reports the end
  // of the file.
  ASSERT_TRUE(stream->bReadLineA(line, sizeof line, &truncated, 0));
  EXPECT_STREQ(line, "cd");
  EXPECT_FALSE(stream->bReadLineA(line, sizeof line, &truncated, 0));
}

TEST_F(FileStreamTest, LineEndsByFlags) {
  // With flags 0 a CR, an LF or the pair ends a line, and the pair counts once. With kLineCrLfOnly
  // a lone CR or LF stays in the text. Consecutive line ends give empty lines.
  struct Case {
    const char* bytes;
    uint32_t flags;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a\rb\nc\r\nd", 0, {"a", "b", "c", "d"}},
      {"a\rb\r\nc\nd", kLineCrLfOnly, {"a\rb", "c\nd"}},
      {"\r\n\r\nx", 0, {"", "", "x"}},
  };
  for (const Case& c : cases) {
    WriteHost("App/flags.txt", c.bytes);
    ASSERT_TRUE(Open(u"\\App\\flags.txt", OPEN_EXISTING));
    std::vector<std::string> lines;
    char line[32];
    while (stream->bReadLineA(line, sizeof line, nullptr, c.flags)) lines.push_back(line);
    EXPECT_EQ(lines, c.lines) << c.bytes;
    // Closed so that the next case can rewrite the file and start reading at its beginning.
    stream->Close();
  }
}

TEST_F(FileStreamTest, LongLinesAreCutAndContinued) {
  std::string text;
  // The repeating alphabet makes a character lost or doubled at the cut show up in the comparison.
  for (int i = 0; i < 300; ++i) text += static_cast<char>('a' + i % 26);
  WriteHost("App/long.txt", text + "\r\nnext");
  ASSERT_TRUE(Open(u"\\App\\long.txt", OPEN_EXISTING));
  char line[100];
  bool truncated = false;
  // A buffer of 100 takes 99 characters and the terminator. The next call must go on at character
  // 99 and return the other 201, so nothing of the line is lost.
  ASSERT_TRUE(stream->bReadLineA(line, sizeof line, &truncated, 0));
  EXPECT_TRUE(truncated);
  EXPECT_EQ(std::string(line), text.substr(0, 99));
  char rest[400];
  ASSERT_TRUE(stream->bReadLineA(rest, sizeof rest, &truncated, 0));
  EXPECT_FALSE(truncated);
  EXPECT_EQ(std::string(rest), text.substr(99));
  ASSERT_TRUE(stream->bReadLineA(rest, sizeof rest, &truncated, 0));
  EXPECT_STREQ(rest, "next");
}

TEST_F(FileStreamTest, WideLineEndSplitAcrossBlocks) {
  // The CR is the 80th character of the first block, the LF the first of the next.
  std::u16string text(79, u'x');
  text += u"\r\nsecond";
  ASSERT_TRUE(Open(u"\\App\\wide.txt", CREATE_ALWAYS));
  // The size is given in bytes, two for each character.
  ASSERT_TRUE(stream->bWrite(text.data(), static_cast<uint32_t>(text.size() * 2), nullptr));
  ASSERT_TRUE(stream->bSeek(0, kSeekBegin));
  // Both ways of finding line ends must join the split pair. Otherwise the LF would end an empty
  // line, and the second read would not give "second".
  for (uint32_t flags : {0u, kLineCrLfOnly}) {
    ASSERT_TRUE(stream->bSeek(0, kSeekBegin));
    char16_t line[200];
    ASSERT_TRUE(stream->bReadLineW(line, 200, nullptr, flags));
    EXPECT_EQ(std::u16string(line), std::u16string(79, u'x'));
    ASSERT_TRUE(stream->bReadLineW(line, 200, nullptr, flags));
    EXPECT_EQ(std::u16string(line), u"second");
  }
}

TEST_F(FileStreamTest, FormattedWrites) {
  ASSERT_TRUE(Open(u"\\App\\fmt.txt", CREATE_ALWAYS));
  ASSERT_TRUE(stream->bWriteFormatA("%s=%d;", "n", 42));
  ASSERT_TRUE(stream->bWriteFormatW(u"%s", u"\u00E9"));
  std::string longText(2000, 'z');
  ASSERT_TRUE(stream->bWriteFormatA("%s", longText.c_str()));
  stream->Close();
  // "n=42;" is 5 bytes and the wide character 2 more, low byte first, hence the length 7 around
  // the embedded zero. Of the 2000 formatted letters, 1025 are written.
  EXPECT_EQ(ReadHost("App/fmt.txt"), std::string("n=42;\xE9\0", 7) + std::string(1025, 'z'));
}

TEST_F(FileStreamTest, SeparatorLines) {
  std::u16string text = u"one||two||";
  // At two bytes each this makes 140000 bytes, so the line spans several fillings of a 64 K
  // buffer. It also far exceeds the 16 characters of the caller's buffer.
  text += std::u16string(70000, u'L');  // a line across the 64 K buffer
  text += u"||x\r\ny";
  ASSERT_TRUE(Open(u"\\App\\sep.txt", CREATE_ALWAYS));
  ASSERT_TRUE(stream->bWrite(text.data(), static_cast<uint32_t>(text.size() * 2), nullptr));
  ASSERT_TRUE(stream->bSeek(0, kSeekBegin));
  char16_t buffer[16];
  // Receives lines too long for buffer. It starts null, is passed to each call and is freed once
  // at the end.
  char16_t* heap = nullptr;
  EXPECT_EQ(Text(stream->pszReadLineBySeparator(buffer, 16, &heap, u"||")), u"one");
  EXPECT_EQ(Text(stream->pszReadLineBySeparator(buffer, 16, &heap, u"||")), u"two");
  const char16_t* line = stream->pszReadLineBySeparator(buffer, 16, &heap, u"||");
  // The returned pointer tells where the line is: here the heap block and not the small buffer.
  EXPECT_EQ(line, heap);
  EXPECT_EQ(Text(line), std::u16string(70000, u'L'));
  // With no separator given, reading goes on from the same position with ordinary line ends.
  EXPECT_EQ(Text(stream->pszReadLineBySeparator(buffer, 16, &heap, nullptr)), u"x");
  EXPECT_EQ(Text(stream->pszReadLineBySeparator(buffer, 16, &heap, nullptr)), u"y");
  EXPECT_EQ(stream->pszReadLineBySeparator(buffer, 16, &heap, nullptr), nullptr);
  HStrFree(&heap);
}

TEST_F(FileStreamTest, CopiesRanges) {
  std::string bytes;
  // Each byte equals its offset, so a range copied from the wrong place is noticed.
  for (int i = 0; i < 100; ++i) bytes += static_cast<char>(i);
  WriteHost("App/src.bin", bytes);
  ASSERT_TRUE(Open(u"\\App\\src.bin", OPEN_EXISTING));
  auto* target = new CFileStream();
  ASSERT_TRUE(target->bOpen(u"\\App\\dst.bin", GENERIC_WRITE, kShare, CREATE_ALWAYS, 0, nullptr));
  ASSERT_TRUE(stream->bSeek(10, kSeekBegin));
  // A length of -1 copies up to the end: 100 - 10 = 90 bytes.
  ASSERT_TRUE(stream->bCopyTo(target, -1));
  EXPECT_EQ(target->nGetLength(), 90);
  ASSERT_TRUE(stream->bSeek(0, kSeekBegin));
  // The target goes on at its own position, so these 5 bytes follow the first 90.
  ASSERT_TRUE(stream->bCopyTo(target, 5));
  EXPECT_EQ(stream->nGetPosition(), 5);
  target->Close();
  EXPECT_EQ(ReadHost("App/dst.bin"), bytes.substr(10) + bytes.substr(0, 5));

  // The target was closed above, so it has nothing to copy from.
  ASSERT_TRUE(target->bCopyRangeToNewFile(u"\\App\\never.bin", 0, 1) == false);  // not open
  auto* file = static_cast<CFileStream*>(stream);
  ASSERT_TRUE(file->bCopyRangeToNewFile(u"\\App\\part.bin", 20, 3));
  EXPECT_EQ(ReadHost("App/part.bin"), bytes.substr(20, 3));
  ASSERT_TRUE(target->bOpen(u"\\App\\part.bin", GENERIC_READ | GENERIC_WRITE, kShare, OPEN_EXISTING, 0, nullptr));
  // From offset 98 to the end are 2 bytes, which makes 5 with the 3 already in the file.
  ASSERT_TRUE(target->bAppendRangeOfFile(u"\\App\\src.bin", 98, -1));
  target->Close();
  EXPECT_EQ(ReadHost("App/part.bin"), bytes.substr(20, 3) + bytes.substr(98));
  // Close ends the use of the file but keeps the object, which was reopened above; this gives up
  // its reference.
  target->Release();
}

TEST_F(FileStreamTest, DeleteFileReportsFailures) {
  WriteHost("App/del.bin", "x");
  CXError error;
  EXPECT_TRUE(bDeleteFile(u"\\App\\del.bin", &error));
  EXPECT_EQ(error.nLevel, 1);
  // The first call removed the file, so the same path must now fail, and the reused error object
  // must change from level 1 to 3.
  EXPECT_FALSE(bDeleteFile(u"\\App\\del.bin", &error));
  EXPECT_EQ(error.nLevel, 3);
  EXPECT_EQ(error.nSystemError, 2);
  EXPECT_EQ(error.nMessageId(0), 28123u);
}

}  // namespace
