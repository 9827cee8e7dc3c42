// The engine file base: its 70-byte block behind the common header (names,
// state byte, flags and cipher kinds), the refusal of marked files through
// the index file that opens them, the reopen rules of access and share, the
// signature test and the last-write time.
#include <gtest/gtest.h>

#include <ctime>
#include <functional>

#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/foundation/EngineFiles.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/EngineFile.h"
#include "database/localfile/IndexFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "platform/Files.h"
#include "tests/common/streams/StreamTestSupport.h"

namespace {

// Drives an engine file against files below a device root that the test fixture supplies. The
// tests create or open a file by its device path, such as \App\kinds.ndx, and reach the same file
// by its host path App/kinds.ndx to compare or change single bytes between engine calls.
// CreateFile lays down both headers and closes; OpenFile opens an existing file and reads them
// back, so what a test sees afterwards has passed through the file. Offsets written as 20 + n mean
// byte n of the block, since the common header takes the first 20 bytes and the block the next 70.
constexpr uint32_t kReadWrite = platform::kFileAccessRead | platform::kFileAccessWrite;
constexpr uint32_t kShareBoth = platform::kFileShareRead | platform::kFileShareWrite;

// Runs the action and turns a raised module error into its code, with 0 for an action that raised
// nothing. Exceptions of another type pass through and fail the test.
uint32_t nRaisedCode(const std::function<void()>& action) {
  try {
    action();
  } catch (const _CXErrorModule7& raised) {
    return uint32_t(raised.Error().nCode);
  }
  return 0;
}

class EngineFileTest : public DeviceRootTest {
 protected:
  // A new file with both headers, its block built from the names given.
  void CreateFile(const char16_t* path, const std::u16string& name1, const std::u16string& name2) {
    CEngineFile file;
    file.OpenOrCreate(path, name1, name2, false, 0, 0, 0, kReadWrite, kShareBoth, platform::kCreateAlways);
    int64_t position = 0;
    SFileHeader common;
    common.fileType = kIndexFileType;
    file.WriteHeader(&position, common);
    // The position is passed in as 0 and comes back behind both headers: 20 + 70 = 90. A change to
    // either size shows up here first.
    EXPECT_EQ(position, 90);
    file.Close();
  }
  // The names stay empty because the block is read from the file by ReadHeader, which is also told
  // the file type to expect. Tests that go on to write must pass read and write access, as the
  // default is read only.
  void OpenFile(CEngineFile& file, const char16_t* path, uint32_t access = platform::kFileAccessRead) {
    file.OpenOrCreate(path, u"", u"", false, 0, 0, 0, access, kShareBoth, platform::kOpenExisting);
    int64_t position = 0;
    file.ReadHeader(&position, kIndexFileType);
    EXPECT_EQ(position, 90);
  }
};

TEST_F(EngineFileTest, FlagsGiveTheCipherKind) {
  CreateFile(u"\\App\\kinds.ndx", u"Orders", u"");
  const std::string created = ReadHost("App/kinds.ndx");
  struct Row {
    uint8_t flags;
    bool enciphered;
    uint32_t kind;
  };
  // 0x40 says that the file is enciphered, and 0x20 and 0x10 choose the kind. When both kind bits
  // are set 0x20 wins, so 0x70 reads as 2051 and not 2052; with neither, 0x40 alone reads as 2050.
  for (const Row& row : {Row{0x00, false, 2050}, Row{0x40, true, 2050}, Row{0x60, true, 2051},
                         Row{0x50, true, 2052}, Row{0x70, true, 2051}}) {
    // Every row starts again from the bytes as created, so no flag of an earlier row is left in
    // the file.
    std::string bytes = created;
    bytes[20 + 67] = char(row.flags);
    WriteHost("App/kinds.ndx", bytes);
    CEngineFile file;
    OpenFile(file, u"\\App\\kinds.ndx");
    EXPECT_EQ(file.bIsEnciphered(), row.enciphered) << int(row.flags);
    EXPECT_EQ(file.nGetCipherKind(), row.kind) << int(row.flags);
  }
}

TEST_F(EngineFileTest, APlainFileDropsItsCipherKindWhenWritten) {
  CEngineFile file;
  file.OpenOrCreate(u"\\App\\plain.ndx", u"A", u"B", false, 0, 0, 0, kReadWrite, kShareBoth,
                    platform::kCreateAlways);
  // A kind without encipherment is a combination the block cannot hold. WriteHeader settles it in
  // the object as well as in the file: the getter answers plain afterwards and the flag byte is 0.
  file.SetEnciphered(false, kCipherKind2051);
  int64_t position = 0;
  file.WriteHeader(&position, SFileHeader{});
  EXPECT_EQ(file.nGetCipherKind(), kCipherKindPlain);
  file.Close();
  EXPECT_EQ(uint8_t(ReadHost("App/plain.ndx")[20 + 67]), 0);

  CEngineFile enciphered;
  // The 3 and the 1 are the cipher and pack modes, which land in bytes 68 and 69 of the block. The
  // flag byte is 0x40 for encipherment plus 0x10 for kind 2052, giving 0x50.
  enciphered.OpenOrCreate(u"\\App\\ciphered.ndx", u"", u"", false, 3, 1, 0, kReadWrite, kShareBoth,
                          platform::kCreateAlways);
  enciphered.SetEnciphered(true, kCipherKind2052);
  position = 0;
  enciphered.WriteHeader(&position, SFileHeader{});
  enciphered.Close();
  const std::string bytes = ReadHost("App/ciphered.ndx");
  EXPECT_EQ(uint8_t(bytes[20 + 67]), 0x50);
  EXPECT_EQ(uint8_t(bytes[20 + 68]), 3);
  EXPECT_EQ(uint8_t(bytes[20 + 69]), 1);
}

TEST_F(EngineFileTest, NamesAreCutTo32CharactersAndReadBack) {
  const std::u16string longName(40, u'n');
  CreateFile(u"\\App\\names.ndx", longName, u"Caf\u00e9");
  const std::string bytes = ReadHost("App/names.ndx");
  EXPECT_EQ(bytes.substr(20, 32), std::string(32, 'n'));
  // The first name has 33 bytes, 32 characters and a NUL, so the second starts at byte 33. Its
  // fourth character is therefore at 20 + 33 + 3 = 56, stored as one cp1252 byte.
  EXPECT_EQ(bytes[20 + 32], '\0');
  EXPECT_EQ(uint8_t(bytes[20 + 33 + 3]), 0xE9);  // cp1252
  CEngineFile file;
  OpenFile(file, u"\\App\\names.ndx");
  EXPECT_EQ(std::u16string(file.pszName1()), longName.substr(0, 32));
  EXPECT_EQ(std::u16string(file.pszName2()), u"Caf\u00e9");
}

TEST_F(EngineFileTest, TheStateByteIsStoredInTheBlock) {
  CreateFile(u"\\App\\state.ndx", u"Orders", u"");
  {
    // The setters are followed by no WriteHeader and no Close. Leaving the scope ends this file
    // before the next one opens, and the new values must be in the block by then.
    CEngineFile file;
    OpenFile(file, u"\\App\\state.ndx", kReadWrite);
    file.SetStateByte(42);
    file.SetNames(u"Renamed", u"Second");
  }
  CEngineFile file;
  OpenFile(file, u"\\App\\state.ndx");
  EXPECT_EQ(file.nGetStateByte(), 42);
  EXPECT_EQ(std::u16string(file.pszName1()), u"Renamed");
  EXPECT_EQ(std::u16string(file.pszName2()), u"Second");
}

TEST_F(EngineFileTest, RewritingTheHeadersRestoresBothBlocks) {
  CreateFile(u"\\App\\rewrite.ndx", u"Orders", u"");
  std::string bytes = ReadHost("App/rewrite.ndx");
  const std::string good = bytes;
  // Overwrites all 90 header bytes, so nothing of the old headers can be read back. The names are
  // given again on opening, and RewriteHeaders builds both blocks from them and the common header;
  // ReadHeader is not called, as it would meet the damage.
  for (size_t at = 0; at < 90; ++at) bytes[at] = char(0x5A);
  WriteHost("App/rewrite.ndx", bytes);
  CEngineFile file;
  file.OpenOrCreate(u"\\App\\rewrite.ndx", u"Orders", u"", false, 0, 0, 0, kReadWrite, kShareBoth,
                    platform::kOpenExisting);
  SFileHeader common;
  common.fileType = kIndexFileType;
  file.RewriteHeaders(common);
  file.Close();
  EXPECT_EQ(ReadHost("App/rewrite.ndx"), good);
}

TEST_F(EngineFileTest, MarkedFilesAreRefused) {
  CEngineFile marked;
  EXPECT_EQ(nRaisedCode([&] {
              marked.OpenOrCreate(u"\\App\\marked.ndx", u"", u"", true, 0, 0, 0, kReadWrite, kShareBoth,
                                  platform::kCreateAlways);
            }),
            uint32_t(kErrLargeFileFlag));
  // The refusal comes before any header is written.
  EXPECT_TRUE(ReadHost("App/marked.ndx").empty());

  // An index file whose block carries the mark cannot be opened.
  CFileDescription* description = new CFileDescription();
  description->SetName(u"Orders");
  auto* item = new CItemDescription(u"Customer", 5, 4, 1, kKeyWithDuplicates);
  description->AddItem(item);
  // The description keeps its own reference to the item, so the creator's is given up at once.
  item->Release();
  description->FinishLayout();
  {
    CDataFile data(description);
    CIndexFile created;
    created.CreateIndexFile(u"\\App\\orders.ndx", *description, data);
    // Without EndBuild the file would count as an unfinished build, and opening it would fail for
    // that reason instead of the mark.
    created.EndBuild();
  }
  description->Release();
  std::string bytes = ReadHost("App/orders.ndx");
  CIndexFile index;
  // Opening the untouched file first shows that the later refusal is due to the mark alone.
  index.Open(u"\\App\\orders.ndx", true);
  index.Close();
  bytes[20 + 67] = char(0x80);
  WriteHost("App/orders.ndx", bytes);
  EXPECT_EQ(nRaisedCode([&] { index.Open(u"\\App\\orders.ndx", true); }), uint32_t(kErrLargeFileFlag));
}

TEST_F(EngineFileTest, AnIndexFileKnowsItsModesAndChangesThem) {
  CFileDescription* description = new CFileDescription();
  description->SetName(u"Orders");
  auto* item = new CItemDescription(u"Customer", 5, 4, 1, kKeyWithDuplicates);
  description->AddItem(item);
  item->Release();
  description->FinishLayout();
  {
    CDataFile data(description);
    CIndexFile created;
    created.CreateIndexFile(u"\\App\\modes.ndx", *description, data);
    created.EndBuild();
  }
  description->Release();
  CIndexFile index;
  index.Open(u"\\App\\modes.ndx", true);
  // Refers to the engine file inside the index file, so the change of access below acts on the
  // file the index has open.
  CEngineFile& stream = index.Stream();
  EXPECT_EQ(stream.nGetAccess(), platform::kFileAccessRead);
  EXPECT_EQ(stream.nGetHeaderPosition(), 0);
  // The index was opened read only; the state byte can be stored only after the access is widened.
  ASSERT_TRUE(stream.ChangeAccess(kReadWrite, kShareBoth, platform::kOpenExisting));
  stream.SetStateByte(7);
  index.Close();
  EXPECT_EQ(ReadHost("App/modes.ndx")[20 + 66], 7);
  index.Open(u"\\App\\modes.ndx", true);
  EXPECT_EQ(index.Stream().nGetStateByte(), 7);
}

TEST_F(EngineFileTest, ShareChangesFollowTheTable) {
  // Rows: requested share, then for current shares 0 to 3 the share the
  // reopen uses (-1: no reopen).
  const int expected[4][4] = {{-1, -1, -1, -1}, {1, -1, 3, -1}, {2, 3, -1, -1}, {3, 3, 3, -1}};
  for (uint32_t r = 0; r < 4; ++r) {
    for (uint32_t s = 0; s < 4; ++s) {
      // The call overwrites the requested share with the one to reopen with, hence a fresh copy
      // for each cell. A reopen is needed when the request has a bit the current share lacks, and
      // the result joins both: 1 over 2 gives 3, while 1 over 3 gives no reopen.
      uint32_t requested = r;
      const bool change = bShareChangeNeeded(&requested, s);
      EXPECT_EQ(change ? int(requested) : -1, expected[r][s]) << r << " over " << s;
    }
  }
}

TEST_F(EngineFileTest, ChangeAccessReopensOnlyWhenNeeded) {
  CreateFile(u"\\App\\access.ndx", u"Orders", u"");
  CEngineFile file;
  OpenFile(file, u"\\App\\access.ndx");
  uint32_t written = 0;
  // The file was opened for reading, so the write must fail; the same write succeeds below once
  // the access has changed.
  EXPECT_FALSE(file.bWriteAt(200, "x", 1, &written));
  EXPECT_TRUE(file.ChangeAccess(platform::kFileAccessRead, 1, platform::kOpenExisting));
  EXPECT_EQ(file.nGetAccess(), platform::kFileAccessRead);
  EXPECT_EQ(file.nGetShare(), uint32_t(kShareBoth));  // share 3 already grants 1
  EXPECT_TRUE(file.ChangeAccess(kReadWrite, kShareBoth, platform::kOpenExisting));
  EXPECT_EQ(file.nGetAccess(), kReadWrite);
  EXPECT_TRUE(file.bWriteAt(200, "x", 1, &written));
  EXPECT_EQ(written, 1u);
}

TEST_F(EngineFileTest, SignatureNeedsFiveMatchingBytes) {
  struct Row {
    const char* bytes;
    bool expected;
  };
  // The first byte must be * or R and the fifth an exclamation mark, while the third and fourth
  // vary freely. The second byte passes as 0 or 1 and fails as 2. Bytes after the fifth are
  // ignored, and a file of four bytes fails even though they match.
  for (const Row& row : {Row{"*0ab!", true}, Row{"R1xy!tail", true}, Row{"*0ab", false}, Row{"X0ab!", false},
                         Row{"*2ab!", false}, Row{"R0ab?", false}, Row{"", false}}) {
    WriteHost("App/sig.bin", row.bytes);
    EXPECT_EQ(bTestFileSignature(u"\\App\\sig.bin"), row.expected) << row.bytes;
  }
  EXPECT_FALSE(bTestFileSignature(u"\\App\\missing.bin"));
}

TEST_F(EngineFileTest, FileTimeIsInSecondsSince1970) {
  WriteHost("App/time.bin", "data");
  const int64_t now = int64_t(std::time(nullptr));
  const int64_t seconds = nGetFileTime(u"\\App\\time.bin");
  // Two minutes of slack absorb a difference between the file system's clock and the process
  // clock. A missing file gives -1, not 0, which would be a valid time.
  EXPECT_LE(std::llabs(seconds - now), 120);
  EXPECT_EQ(nGetFileTime(u"\\App\\missing.bin"), -1);
}

}  // namespace
