// The memos of a file's current record taken from device files and written
// out to them by the context, on a data file and its memo file in the
// device root: the content, the kind, the comment and the file's name and
// time kept with an object memo through a write and a read of the record,
// the refusals, and the text that describes a memo.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "common/values/MemoReference.h"
#include "common/values/TypeCodes.h"
#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "database/datasource/FileDataSource.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/foundation/Checksum.h"
#include "database/localfile/MemoFile.h"
#include "database/engine/core/EngineCore.h"
#include "database/records/RecordBuffer.h"
#include "database/records/SourceMemoItem.h"
#include "platform/DevicePaths.h"
#include "tools/fixturekit/AnalysisWriter.h"

namespace {

// Moves memo content between host files, the current record of one data file and its memo file,
// and checks what survives the trip. The fixture builds the file Notes with a plain item and three
// memo items and drives one context, by operation number through nCall or by its methods. A
// typical test puts a host file, attaches it to the current record, adds the record, reads it back
// and compares. An attached memo belongs to the current record until that is written, so the order
// of calls matters. Tests that alter the memo file release the context first and open a new one
// afterwards.
uintptr_t Word(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// Reads the raw bytes to the end. A file that cannot be opened also gives an empty string, so
// tests of a missing file ask exists instead.
std::string Content(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
// Replaces what the file held. The stream is a temporary, so the bytes are flushed and the file is
// closed when the statement ends.
void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
// Gives whole seconds, or -1 when the file cannot be examined.
int64_t ModifiedSeconds(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? int64_t(status.st_mtime) : -1;
}
// The bytes of a value read from an item.
std::string Bytes(const CTypedValue& value) {
  // A memo value may hold its bytes inside a memo reference. Their length is passed along, so zero
  // bytes within the content are kept; a null pointer is replaced by an empty text because
  // std::string cannot be built from null.
  if (const CMemoReference* reference = pMemoReferenceOf(value)) {
    const CRefString& data = reference->InlineData();
    return std::string(data.pszGetA() ? data.pszGetA() : "", data.nByteLength());
  }
  const void* content = nullptr;
  uint32_t size = 0;
  // The calls run on a copy, so the caller's value stays as it is, and the bytes go into the
  // result before that copy is destroyed. A failure gives a marker text, which cannot be mistaken
  // for an empty value.
  CTypedValue own(value);
  if (IsFailure(own.nGetContentPtr(&content)) || IsFailure(own.nGetDataSize(&size))) return "<no bytes>";
  return content ? std::string(static_cast<const char*>(content), size) : std::string();
}

class ContextMemos : public ::testing::Test {
 protected:
  // The device root is the parent of the program's folder, so device_ names the test's folder from
  // there. It ends in a backslash so that file names can be appended.
  void SetUp() override {
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe").parent_path();
    platform::SetDeviceRoot(program.parent_path().string());
    std::string pattern = (program / "kp-memofiles-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    const std::string name = std::filesystem::path(folder_).filename().string();
    device_ = u"\\" + Utf8ToUtf16(program.filename().string()) + u"\\" + Utf8ToUtf16(name) + u"\\";
    physical_ = Utf8ToUtf16(name) + u"\\notes";
    fixture::AnalysisFile notes;
    notes.name = u"Notes";
    notes.physicalName = physical_.c_str();
    // The order of the rows gives the items their numbers from 1: Title 1, Text 2, Data 3 and
    // Picture 4, which later tests use in place of names. Title is the plain item, Text a text
    // memo, Data a binary memo and Picture an object memo.
    const struct {
      const char16_t* name;
      uint16_t type, size;
    } items[] = {{u"Title", 2, 10}, {u"Text", 40, 8}, {u"Data", 15, 8}, {u"Picture", 18, 8}};
    for (const auto& row : items) {
      fixture::AnalysisItem item;
      item.name = row.name;
      item.type = row.type;
      item.size = row.size;
      notes.items.push_back(item);
    }
    fixture::AnalysisSpec book;
    book.name = u"Book";
    book.files = {notes};
    const fixture::Bytes bytes = fixture::WriteAnalysis(book);
    std::ofstream(folder_ + "/book.wdd", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    context_ = manager_.pCreateContext();
    // The joined path is a temporary that lives until the call has returned; its pointer travels
    // as a plain number and does not keep it alive.
    ASSERT_EQ(nCall(kOpOpenAnalysis, Word((device_ + u"book.wdd").c_str()), Word(u"")), 1u);
    ASSERT_EQ(nCall(kOpCreateFile, Word(u"Notes"), Word(u"")), 1u) << nError();
  }
  // context_ is null when a test has already released it to work on the memo file.
  void TearDown() override {
    if (context_) nCall(kOpRelease, 0);
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(folder_);
  }
  uintptr_t nCall(uint32_t position, uintptr_t a1 = 0, uintptr_t a2 = 0, uintptr_t a3 = 0, uintptr_t a4 = 0,
                  uintptr_t a5 = 0) {
    return nCallContext(context_, position, a1, a2, a3, a4, a5);
  }
  int32_t nError() { return context_->nStatus() == kErrorLevelNone ? 0 : context_->LastError().nCode; }
  // Kinds run from 20 to 23, and 0 stands for 23, the default here. A null comment passes none.
  bool bAttach(const std::u16string& item, const std::u16string& path, uint32_t kind = 23,
               const std::u16string* comment = nullptr) {
    return context_->AttachMemo(u"Notes", item, &path, kind, comment);
  }
  // A null path asks for the file name kept in the memo, and the call fails when the memo holds
  // none.
  bool bExtract(const std::u16string& item, const std::u16string* path) {
    return context_->ExtractMemo(u"Notes", item, path);
  }
  // The marker keeps a failed read apart from an empty memo, which gives an empty string.
  std::string Read(const std::u16string& item) {
    CTypedValue value;
    if (!context_->GetNamedItemValue(&value, u"Notes", item, -1)) return "<failed>";
    return Bytes(value);
  }
  // The answer of the call is dropped; the text starts as a marker that stays if the call leaves
  // it untouched.
  std::u16string Text(const std::u16string& item) {
    std::u16string text = u"<failed>";
    context_->GetItemText(&text, u"Notes", item);
    return text;
  }
  // Joins two results in one number: the previous mode when the call works, the negated error code
  // when it does not. Modes lie between 1000 and 1003, so a refusal such as -70501 cannot be
  // mistaken for one.
  int32_t nMode(const std::u16string& file, const std::u16string& item, uint32_t mode) {
    int32_t previous = -1;
    return context_->SetItemStatus5(&previous, file, item, mode) ? previous : -nError();
  }
  // The slot state of the memo item in the open file's current record.
  uint32_t nSlotFlags(const std::u16string& item) {
    // Looks the file up among the open ones, so it must have been opened before. 0xFF answers for
    // a file that is not open or an item that is no memo; the item name has to exist, since the
    // found description is dereferenced.
    auto* source = dynamic_cast<CFileDataSource*>(context_->Core().pFindOpenDataSource(u"Notes"));
    if (!source) return 0xFF;
    auto* memo = dynamic_cast<CSourceMemoItem*>(source->pGetSourceItem(*source->pGetDescription()->pFindItem(item)));
    return memo ? memo->nGetMemoFlags(*source->pGetCurrentRecord()) : 0xFF;
  }
  // Device and Host name the same file, the first as the context expects it and the second as the
  // C++ library does.
  std::u16string Device(const std::string& file) const { return device_ + Utf8ToUtf16(file); }
  std::string Host(const std::string& file) const { return folder_ + "/" + file; }

  CEngineManager manager_;
  CDatabaseContext* context_ = nullptr;
  std::string folder_;
  std::u16string device_, physical_;
};

TEST_F(ContextMemos, AnObjectMemoKeepsTheFileItCameFromThroughAWriteAndARead) {
  // The count is needed because of the zero inside: 9 characters, the zero, the 0xFF byte and 4
  // more make 15. Without it the string would end after the comma.
  Put(Host("letter.txt"), std::string("Dear Zoe,\0\xff end", 15));
  const int64_t written = ModifiedSeconds(Host("letter.txt"));
  const std::u16string comment = u"a letter";
  ASSERT_TRUE(bAttach(u"Picture", Device("letter.txt"), 21, &comment)) << nError();
  EXPECT_EQ(Read(u"Picture"), std::string("Dear Zoe,\0\xff end", 15));
  // The memo's text is the comment when there is one; the next test gives none and gets the file's
  // device path.
  EXPECT_EQ(Text(u"Picture"), u"a letter");
  ASSERT_EQ(nCall(kOpAddRecord, Word(u"Notes"), 0x80), 1u) << nError();
  // Clearing the record first makes sure that what is read next comes from the stored files and
  // not from the buffer.
  ASSERT_EQ(nCall(kOpResetRecord, Word(u"Notes"), 0), 1u);
  EXPECT_EQ(Text(u"Picture"), u"") << "a reset record has no memo";
  ASSERT_EQ(nCall(kOpReadRecord, Word(u"Notes"), 1, 0, 0x80), 1u) << nError();
  EXPECT_EQ(Read(u"Picture"), std::string("Dear Zoe,\0\xff end", 15)) << "stored in the memo file";
  EXPECT_EQ(Text(u"Picture"), u"a letter") << "the comment is stored with it";

  // Written out where it came from: the file comes back with its time.
  std::filesystem::remove(Host("letter.txt"));
  ASSERT_TRUE(bExtract(u"Picture", nullptr)) << nError();
  EXPECT_EQ(Content(Host("letter.txt")), std::string("Dear Zoe,\0\xff end", 15));
  EXPECT_EQ(ModifiedSeconds(Host("letter.txt")), written);
  // Written out to a path of its own: that file keeps its own time.
  const std::u16string copy = Device("copy.bin");
  ASSERT_TRUE(bExtract(u"Picture", &copy)) << nError();
  EXPECT_EQ(Content(Host("copy.bin")), std::string("Dear Zoe,\0\xff end", 15));
}

// An object memo keeps only the link to its file until the record is
// written: then the content is streamed from the file as it is at that
// moment, in as many runs as it needs.
TEST_F(ContextMemos, AnObjectMemoIsStoredFromItsFileWhenTheRecordIsWritten) {
  // This content is in the file at the attach and is replaced before the add. It would turn up in
  // the record if the content were taken too early.
  Put(Host("photo.raw"), "first content");
  ASSERT_TRUE(bAttach(u"Picture", Device("photo.raw"), 20)) << nError();
  // Longer than the first run of a memo chain.
  std::string later(1100000, '\0');
  // Bytes that lie 256 apart differ: byte 0 is 0, while byte 256 gives 1792 + 1, which is 1 in
  // eight bits. Content shifted by such a block does not compare equal.
  for (size_t i = 0; i < later.size(); ++i) later[i] = char(i * 7 + i / 251);
  Put(Host("photo.raw"), later);
  ASSERT_EQ(nCall(kOpAddRecord, Word(u"Notes"), 0x80), 1u) << nError();
  ASSERT_EQ(nCall(kOpResetRecord, Word(u"Notes"), 0), 1u);
  ASSERT_EQ(nCall(kOpReadRecord, Word(u"Notes"), 1, 0, 0x80), 1u) << nError();
  // Compared as a bool so that a failure does not print more than a million bytes.
  EXPECT_TRUE(Read(u"Picture") == later) << "the file as it was when the record was written";
  EXPECT_EQ(Text(u"Picture"), Device("photo.raw")) << "with the file's name";

  // A file gone before the write leaves the memo empty; the add succeeds.
  ASSERT_TRUE(bAttach(u"Picture", Device("photo.raw"), 20)) << nError();
  std::filesystem::remove(Host("photo.raw"));
  ASSERT_EQ(nCall(kOpAddRecord, Word(u"Notes"), 0x80), 1u) << nError();
  // The add made a second record, although record 1 had been read and was current before it.
  ASSERT_EQ(nCall(kOpReadRecord, Word(u"Notes"), 2, 0, 0x80), 1u) << nError();
  EXPECT_EQ(Read(u"Picture"), "");
  EXPECT_EQ(Text(u"Picture"), u"") << "nor any name";

  // A file of 4 GiB cannot be stored (70216); a sparse one costs no disk.
  Put(Host("huge.raw"), "");
  // The size is 4294967296, one more than an unsigned 32-bit number can hold. The cast comes
  // before the shift because a 32-bit int cannot be shifted by 32.
  std::filesystem::resize_file(Host("huge.raw"), uint64_t(1) << 32);
  ASSERT_TRUE(bAttach(u"Picture", Device("huge.raw"), 20)) << nError();
  EXPECT_EQ(nCall(kOpAddRecord, Word(u"Notes"), 0x80), 0u);
  EXPECT_EQ(nError(), 70216);
  std::filesystem::remove(Host("huge.raw"));
}

// Nor is it read from its file, as the item's value or to be written out;
// the failed read leaves the value empty.
TEST_F(ContextMemos, AFileOf4GiBIsRefusedWhenAnAttachedValueIsRead) {
  Put(Host("huge.raw"), "");
  std::filesystem::resize_file(Host("huge.raw"), uint64_t(1) << 32);
  ASSERT_TRUE(bAttach(u"Picture", Device("huge.raw"), 20)) << nError();
  // The attach worked because it keeps just the link; the read has to fetch the content and fails
  // on the size.
  EXPECT_EQ(Read(u"Picture"), "<failed>");
  EXPECT_EQ(nError(), 70216);
  // The failed read also dropped the link, so a second read gives an empty memo instead of failing
  // again. That is why the file is attached once more before the extract below.
  EXPECT_EQ(Read(u"Picture"), "");
  const std::u16string out = Device("out.raw");
  ASSERT_TRUE(bAttach(u"Picture", Device("huge.raw"), 20)) << nError();
  EXPECT_FALSE(bExtract(u"Picture", &out));
  EXPECT_EQ(nError(), 70216);
  // A refused extract leaves no target file, not even an empty one.
  EXPECT_FALSE(std::filesystem::exists(Host("out.raw")));
  std::filesystem::remove(Host("huge.raw"));
}

// Content goes in from one file and out to another through the current record; no record is
// written in this test.
TEST_F(ContextMemos, ABinaryMemoTakesAFileAndGivesItBack) {
  Put(Host("raw.bin"), "0123456789");
  ASSERT_TRUE(bAttach(u"Data", Device("raw.bin"), 20)) << nError();
  EXPECT_EQ(Read(u"Data"), "0123456789");
  EXPECT_EQ(Text(u"Data"), u"") << "a binary memo keeps no name";
  const std::u16string out = Device("out.bin");
  ASSERT_TRUE(bExtract(u"Data", &out)) << nError();
  EXPECT_EQ(Content(Host("out.bin")), "0123456789");
  // An empty path empties the memo; an empty memo writes no file.
  ASSERT_TRUE(bAttach(u"Data", u"")) << nError();
  EXPECT_EQ(Read(u"Data"), "");
  const std::u16string none = Device("none.bin");
  // The extract answers true although there is nothing to write, so the host folder is asked
  // whether a file came to be.
  ASSERT_TRUE(bExtract(u"Data", &none)) << nError();
  EXPECT_FALSE(std::filesystem::exists(Host("none.bin")));
  // An empty file gives an empty memo.
  Put(Host("empty.bin"), "");
  ASSERT_TRUE(bAttach(u"Data", Device("empty.bin"))) << nError();
  EXPECT_EQ(Read(u"Data"), "");
}

TEST_F(ContextMemos, TheCallsRefuseWhatTheyCannotDo) {
  Put(Host("raw.bin"), "bytes");
  // The published numbers of 71026, 72302, 71405 and 71036.
  constexpr int32_t kNotAMemo = 70402, kBadKind = 70501, kNoFileName = 70217, kNoItem = 70202;
  // One attach per row. An error above 0 is compared exactly, while -1 stands for a failure that
  // leaves some error, whatever its code.
  struct SRow {
    const char* what;
    std::u16string item;
    // The rows try both sides of the range 20 to 23. 0x80000014 is 20 with the top bit set, which
    // may come along with a kind.
    uint32_t kind;
    std::string file;
    int32_t error;  // 0: done
  };
  const SRow rows[] = {
      {"a plain item", u"Title", 23, "raw.bin", kNotAMemo},
      {"an unknown item", u"Colour", 23, "raw.bin", kNoItem},
      {"kind 19, one below the first", u"Picture", 19, "raw.bin", kBadKind},
      {"kind 24, one past the last", u"Picture", 24, "raw.bin", kBadKind},
      {"kind 1", u"Picture", 1, "raw.bin", kBadKind},
      {"kind 0 stands for 23", u"Picture", 0, "raw.bin", 0},
      {"kind 20 with the kept bit", u"Picture", 0x80000014u, "raw.bin", 0},
      {"kind 23", u"Picture", 23, "raw.bin", 0},
      {"a file that is not there", u"Picture", 23, "missing.bin", -1},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.what);
    const bool done = bAttach(row.item, Device(row.file), row.kind);
    EXPECT_EQ(done, row.error == 0);
    if (row.error > 0) EXPECT_EQ(nError(), row.error);
    if (row.error < 0) EXPECT_NE(nError(), 0);
  }
  // The last row failed, so the memo gets a file again before the extracts are tried.
  ASSERT_TRUE(bAttach(u"Picture", Device("raw.bin"))) << nError();
  const std::u16string path = Device("out.bin");
  EXPECT_FALSE(bExtract(u"Title", &path));
  EXPECT_EQ(nError(), kNotAMemo);
  CTypedValue number;
  const int64_t typed = 42;
  number.SetType(kTypeInt64);
  number.nSetRaw(&typed);
  // Writing a value replaces the attached content together with its file name, so the null path of
  // the next extract finds nothing to go by.
  ASSERT_TRUE(context_->SetNamedItemValue(u"Notes", u"Picture", -1, number)) << nError();
  EXPECT_FALSE(bExtract(u"Picture", nullptr)) << "a memo typed in names no file";
  EXPECT_EQ(nError(), kNoFileName);
  EXPECT_EQ(Text(u"Title"), u"") << "a plain item has no memo text";
}

// The memo is stored through the context, then given its thumbnails by writing into the memo file
// directly, and finally read through a new context. The value's block points to an info run; the
// test writes a run of its own and redirects that pointer to it.
TEST_F(ContextMemos, APartOfAThumbnailItemIsTheThumbnailThatBestFitsTheSize) {
  Put(Host("letter.png"), "Dear Zoe");
  ASSERT_TRUE(bAttach(u"Picture", Device("letter.png"), 0)) << nError();
  ASSERT_EQ(nCall(kOpAddRecord, Word(u"Notes"), 0x80), 1u) << nError();
  // Releasing the context comes before the memo file is read and changed by hand, so that the two
  // do not work on it together.
  nCall(kOpRelease, 0);
  context_ = nullptr;
  // The value's info chain becomes one ending in a thumbnail block of two
  // entries: 16 x 16 "a" and 32 x 24 "bb".
  const std::string sound = Content(Host("notes.mmo"));
  const size_t content = sound.find("Dear Zoe");
  ASSERT_NE(content, std::string::npos);
  // Steps back from the content to the start of its block: the block header and then 27 bytes come
  // before the content. The last 8 of those 27, at 19 to 26, are where the address of the info run
  // is written below.
  const int64_t address = int64_t(content) - 27 - kMemoBlockHeader;
  const std::vector<uint8_t> payload = {64, 0, 0, 0, 48, 0, 0, 0, 2, 0xC0, 1, 0, 0, 0, 16, 0, 16, 0, 'a',
                                        2,  0, 0, 0, 32, 0, 24, 0, 'b', 'b'};
  // The run consists of 13 zero bytes, a 1, the payload's length, its checksum and the payload
  // itself. The length is one byte followed by three zeros, so the payload must stay under 256
  // bytes.
  std::vector<uint8_t> info(13, 0);
  info[0] = 0;
  info.insert(info.end(), {1, uint8_t(payload.size()), 0, 0, 0});
  const uint32_t check = nChecksum32(payload.data(), uint32_t(payload.size()));
  // Low byte first: a checksum of 0x11223344 is stored as 44 33 22 11.
  for (uint32_t i = 0; i < 4; ++i) info.push_back(uint8_t(check >> (8 * i)));
  info.insert(info.end(), payload.begin(), payload.end());
  CMemoFile memo;
  memo.Open(Device("notes.mmo"), false);
  // The run is written before the block is changed, because its address is known from this answer.
  const int64_t at = memo.llWriteMemoRun(info.data(), uint32_t(info.size()), true, true);
  uint8_t number[8];
  for (uint32_t i = 0; i < 8; ++i) number[i] = uint8_t(uint64_t(at) >> (8 * i));
  ASSERT_TRUE(memo.bWriteAt(address + kMemoBlockHeader + 19, number, 8));
  memo.Close();

  context_ = manager_.pCreateContext();
  ASSERT_EQ(nCall(kOpOpenAnalysis, Word((device_ + u"book.wdd").c_str()), Word(u"")), 1u);
  // Reading opens Notes without an open call of its own, and the lookup among the open sources
  // below depends on that.
  ASSERT_EQ(nCall(kOpReadRecord, Word(u"Notes"), 1, 0, 0x80), 1u) << nError();
  auto* source = dynamic_cast<CFileDataSource*>(context_->Core().pFindOpenDataSource(u"Notes"));
  ASSERT_NE(source, nullptr);
  CItemDescription* picture = source->pGetDescription()->pFindItem(u"Picture");
  // The attribute is added to the description of the open file, so it has to be set after the
  // record read and before the parts are asked for.
  picture->SetAttributes(picture->nAttributes() | kAttributeThumbnails);
  // Record 0 means the current one. At 20 x 10, mode 1 gives the 16 x 16 entry and mode 3 the 32 x
  // 24 one. At 40 x 10, wider than both entries, mode 3 delivers an empty part and the call still
  // succeeds.
  const struct {
    uint32_t mode, width, height;
    int64_t record;
    std::string part;
  } rows[] = {{1, 20, 10, 0, "a"}, {3, 20, 10, 0, "bb"}, {3, 40, 10, 1, ""}, {7, 32, 24, 1, "bb"}};
  for (const auto& row : rows) {
    // The call takes mode, width and height as three words behind one pointer.
    const uint32_t values[3] = {row.mode, row.width, row.height};
    CTypedValue part;
    ASSERT_EQ(nCallContext(context_, kOpReadMemoPart, Word(u"Notes"), Word(u"Picture"), uint32_t(row.record), 0,
                           Word(values), Word(&part)),
              1u)
        << nError();
    EXPECT_EQ(Bytes(part), row.part) << row.mode << " " << row.width << "x" << row.height;
  }
  // The file has one record, so number 9 makes the call answer 0, unlike a size without a match,
  // which answers 1 with an empty part.
  const uint32_t values[3] = {1, 16, 16};
  CTypedValue part;
  EXPECT_EQ(nCallContext(context_, kOpReadMemoPart, Word(u"Notes"), Word(u"Picture"), 9, 0, Word(values), Word(&part)),
            0u)
      << "no record 9";
}

// Each row changes one length byte of the stored details and opens the file with a new context.
// The lengths then claim one byte more than the record has, which is expected to end in an error
// when the details are used.
TEST_F(ContextMemos, ADamagedRecordOfAnObjectMemosDetailsGivesAnError) {
  constexpr int32_t kBrokenMemo = 70311;  // the published number of 71404
  Put(Host("letter.txt"), "Dear Zoe");
  const std::u16string comment = u"a letter";
  ASSERT_TRUE(bAttach(u"Picture", Device("letter.txt"), 21, &comment)) << nError();
  ASSERT_EQ(nCall(kOpAddRecord, Word(u"Notes"), 0x80), 1u) << nError();
  nCall(kOpRelease, 0);
  context_ = nullptr;
  const std::string sound = Content(Host("notes.mmo"));
  // The details: 13 bytes of attributes (name length at 9, comment length
  // at 11), then the name and the comment, each with a closing zero.
  const std::string name = Utf16ToUtf8(Device("letter.txt"));
  // The details are found by their own text, and at is where the name begins, right after the 13
  // attribute bytes. Checking that at is no less than 13 keeps the unsigned subtraction below from
  // wrapping.
  const size_t at = sound.find(name + '\0' + "a letter");
  ASSERT_NE(at, std::string::npos);
  ASSERT_GE(at, 13u);
  // The texts take name.size() + 10 bytes: the name, a zero, 8 letters and a zero. A name length
  // of that whole size leaves no room for its zero. A comment length of 9 needs name.size() + 1 +
  // 9 + 1, again one byte too many. The changed value has to fit in a byte, so the path must stay
  // short.
  struct SRow {
    const char* what;
    size_t offset;  // from the attributes
    uint8_t byte;
  } rows[] = {
      // The name and its zero, the comment and its zero, and one more.
      {"a name one byte longer than the record holds", 9, uint8_t(name.size() + 10)},
      {"a comment one byte longer than the record holds", 11, 8 + 1},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.what);
    // Starting from the sound copy keeps the damage of one row out of the next.
    std::string damaged = sound;
    damaged[at - 13 + row.offset] = char(row.byte);
    Put(Host("notes.mmo"), damaged);
    context_ = manager_.pCreateContext();
    ASSERT_EQ(nCall(kOpOpenAnalysis, Word((device_ + u"book.wdd").c_str()), Word(u"")), 1u);
    ASSERT_EQ(nCall(kOpReadRecord, Word(u"Notes"), 1, 0, 0x80), 1u) << "the record itself reads: " << nError();
    std::u16string text;
    // The details are examined when the text is asked for, not when the record is read, so the
    // error shows up here.
    EXPECT_FALSE(context_->GetItemText(&text, u"Notes", u"Picture"));
    EXPECT_EQ(nError(), kBrokenMemo);
    nCall(kOpRelease, 0);
    context_ = nullptr;
  }
  // The control: with the sound bytes put back the same steps succeed, so the errors above came
  // from the changed byte and not from the reopening.
  Put(Host("notes.mmo"), sound);
  context_ = manager_.pCreateContext();
  ASSERT_EQ(nCall(kOpOpenAnalysis, Word((device_ + u"book.wdd").c_str()), Word(u"")), 1u);
  ASSERT_EQ(nCall(kOpReadRecord, Word(u"Notes"), 1, 0, 0x80), 1u) << nError();
  EXPECT_EQ(Text(u"Picture"), u"a letter") << "the sound file reads whole";
}

TEST_F(ContextMemos, MemoModesAreKeptPerItemAndLoadTheMemoWhenTheyLoadWithTheRecord) {
  struct SRow {
    const char* what;
    std::u16string file, item;
    uint32_t mode;
    int32_t answer;  // the previous mode, or minus the error
  };
  // The rows depend on their order, as an answer is the mode an earlier row left. The two refused
  // modes change nothing, so the third row still meets 1002. The row for the whole file takes Data
  // from 1001 back to 1002, which the row after it proves, and leaves Text and Picture at 1002 for
  // the checks below.
  const SRow rows[] = {
      {"999, one below the first", u"Notes", u"Text", 999, -70501},
      {"1004, one past the last", u"Notes", u"Text", 1004, -70501},
      {"the first mode, from the default", u"Notes", u"Text", 1000, 1002},
      {"from 1000", u"Notes", u"Text", 1003, 1000},
      {"from 1003 answers 1001", u"Notes", u"Text", 1002, 1001},
      {"from 1002", u"Notes", u"Text", 1001, 1002},
      {"from 1001 to 1000", u"Notes", u"Text", 1000, 1001},
      {"another item keeps its own", u"Notes", u"Data", 1001, 1002},
      {"a plain item keeps one too", u"Notes", u"Title", 1003, 1002},
      {"every item of the file", u"Notes", u"*", 1002, 1002},
      {"after every item", u"Notes", u"Data", 1002, 1002},
      {"an unknown item", u"Notes", u"Colour", 1002, -70202},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(nMode(row.file, row.item, row.mode), row.answer);
  }

  // A record read leaves its memos to be read; a mode that loads them with
  // the record loads the current one at once, for binary and text memos.
  CTypedValue text;
  text.SetString(u"kept");
  ASSERT_TRUE(context_->SetNamedItemValue(u"Notes", u"Text", -1, text));
  ASSERT_EQ(nCall(kOpAddRecord, Word(u"Notes"), 0x80), 1u) << nError();
  ASSERT_EQ(nCall(kOpReadRecord, Word(u"Notes"), 1, 0, 0x80), 1u) << nError();
  // Text is in mode 1002 here, which does not load the memo along with the record.
  EXPECT_EQ(nSlotFlags(u"Text") & kMemoLoaded, 0u);
  EXPECT_EQ(nMode(u"Notes", u"Picture", 1001), 1002);
  EXPECT_EQ(nSlotFlags(u"Picture") & kMemoLoaded, 0u) << "1001 does not load object memos";
  EXPECT_EQ(nMode(u"Notes", u"Text", 1001), 1002);
  // Setting the mode was enough to load the memo of the current record; no further read came in
  // between.
  EXPECT_EQ(nSlotFlags(u"Text") & kMemoLoaded, kMemoLoaded);

  // A memo whose mode ignores it is not written out.
  const std::u16string out = Device("out.txt");
  ASSERT_EQ(nMode(u"Notes", u"Text", 1000), 1001);
  // The extract answers true although the mode leaves the memo out, so the absent file is what
  // proves it.
  ASSERT_TRUE(bExtract(u"Text", &out)) << nError();
  EXPECT_FALSE(std::filesystem::exists(Host("out.txt")));
  ASSERT_EQ(nMode(u"Notes", u"Text", 1002), 1000);
  ASSERT_TRUE(bExtract(u"Text", &out)) << nError();
  EXPECT_TRUE(std::filesystem::exists(Host("out.txt")));
  // Every file: the modes of files not open yet.
  EXPECT_EQ(nMode(u"*", u"Data", 1003), 1002);
  // The setting for all files answers 1003 as it was stored, whereas the call by file name
  // answered 1001 after 1003.
  EXPECT_EQ(nMode(u"*", u"Data", 1002), 1003);
}

}  // namespace

namespace {

// Three records are added, the third is deleted and the second made current. The memo can then be
// asked of another record, the current one, a deleted one and one past the end.
TEST_F(ContextMemos, TheMemoOfAnyRecordIsReadWithoutMovingTheFile) {
  const struct {
    const char* title;
    std::string data;
  } records[] = {{"first", std::string("one\0\x01", 5)}, {"second", "two two"}, {"third", ""}};
  for (const auto& row : records) {
    CTypedValue title, data;
    title.SetAnsiText(row.title);
    ASSERT_TRUE(context_->SetNamedItemValue(u"Notes", u"Title", -1, title));
    Put(Host("data.bin"), row.data);
    // Empty content is attached through an empty path, which clears the memo.
    ASSERT_TRUE(bAttach(u"Data", row.data.empty() ? u"" : Device("data.bin"))) << nError();
    ASSERT_EQ(nCall(kOpAddRecord, Word(u"Notes"), 0x80), 1u) << nError();
  }
  ASSERT_EQ(nCall(kOpDeleteRecord, Word(u"Notes"), 3, 0), 1u);
  ASSERT_EQ(nCall(kOpReadRecord, Word(u"Notes"), 2, 0, 0x80), 1u);
  // The record number is split into two 32-bit halves, so -1 arrives as two words of ones. A call
  // that answers 0 gives a marker with the error code, and a 0 in it tells that no error was left.
  const auto memo = [&](int64_t record, const char16_t* item = u"Data") {
    CTypedValue value;
    const uintptr_t done = nCall(kOpReadMemo, Word(u"Notes"), Word(item), uint32_t(record),
                                 uint32_t(uint64_t(record) >> 32), Word(&value));
    return done ? Bytes(value) : "<none: " + std::to_string(nError()) + ">";
  };
  EXPECT_EQ(memo(1), std::string("one\0\x01", 5)) << "another record";
  EXPECT_EQ(memo(0), "two two") << "the current one";
  EXPECT_EQ(memo(2), "two two");
  // A deleted record and one past the end simply have no memo and leave no error; a negative
  // number and a plain item do leave one.
  EXPECT_EQ(memo(3), "<none: 0>") << "a deleted record";
  EXPECT_EQ(memo(4), "<none: 0>") << "past the end";
  EXPECT_EQ(memo(-1), "<none: 70500>");
  EXPECT_EQ(memo(1, u"Title"), "<none: 70403>") << "not a memo";
  EXPECT_EQ(memo(1, u"3"), std::string("one\0\x01", 5)) << "the item by its number";
  uint32_t words[2] = {};
  // words[0] takes the low half of the current record's number. The requests for records 1, 3 and
  // 4 must not have moved it from 2.
  nCall(kOpGetCurrentRecord, Word(words), Word(u"Notes"));
  EXPECT_EQ(words[0], 2u) << "the file stays where it stood";
  EXPECT_EQ(Read(u"Data"), "two two");
}

TEST_F(ContextMemos, AValueBecomesAnObjectMemoWithItsKind) {
  // Gives the type and the attribute kept with Picture in the current record. The pointers are
  // used untested, so Notes has to be open.
  const auto type = [&]() {
    auto* source = dynamic_cast<CFileDataSource*>(context_->Core().pFindOpenDataSource(u"Notes"));
    auto* memo =
        dynamic_cast<CSourceMemoItem*>(source->pGetSourceItem(*source->pGetDescription()->pFindItem(u"Picture")));
    return std::make_pair(memo->nGetMemoType(*source->pGetCurrentRecord()),
                          memo->nGetMemoAttribute(*source->pGetCurrentRecord()));
  };
  const auto give = [&](const char16_t* item, const char* bytes, uint32_t kind) {
    CTypedValue value;
    value.SetAnsiText(bytes);
    return nCall(kOpSetBinaryMemo, Word(u"Notes"), Word(item), Word(&value), kind);
  };
  struct SRow {
    uint32_t kind;
    uintptr_t done;
    uint32_t type, attribute;
  };
  // The stored type is the kind less 20, so 22 gives 2, and 0 gives 3 as 23 does; the top bit is
  // kept apart as the attribute. The last two rows are refused and expect the 3 and 0 that the row
  // before them left, so they must follow it.
  const SRow rows[] = {{20, 1, 0, 0}, {22 | 0x80000000u, 1, 2, 0x80000000u}, {0, 1, 3, 0}, {23, 1, 3, 0},
                       {19, 0, 3, 0}, {24, 0, 3, 0}};
  for (const SRow& row : rows) {
    EXPECT_EQ(give(u"Picture", "pixels", row.kind), row.done) << row.kind;
    if (!row.done) EXPECT_EQ(nError(), 70501) << row.kind;
    EXPECT_EQ(type(), std::make_pair(row.type, row.attribute)) << row.kind;
  }
  EXPECT_EQ(Read(u"Picture"), "pixels");
  EXPECT_EQ(give(u"Data", "bytes", 23), 0u) << "a binary memo keeps no kind";
  EXPECT_EQ(nError(), 70402);
  EXPECT_EQ(give(u"*", "every", 21), 1u);
  EXPECT_EQ(Read(u"Picture"), "every");
  EXPECT_EQ(type().first, 1u);
  EXPECT_EQ(Read(u"Data"), "") << "only the object memos";
  ASSERT_EQ(nCall(kOpAddRecord, Word(u"Notes"), 0x80), 1u) << nError();
  ASSERT_EQ(nCall(kOpResetRecord, Word(u"Notes"), 0), 1u);
  ASSERT_EQ(nCall(kOpReadRecord, Word(u"Notes"), 1, 0, 0x80), 1u);
  EXPECT_EQ(Read(u"Picture"), "every") << "written with the record";
  EXPECT_EQ(type().first, 1u);
}

// A memo given to a new record leaves it new: saving adds a second record
// and the first keeps its memo.
TEST_F(ContextMemos, AMemoGivenToANewRecordIsSavedWithItAsAnotherRecord) {
  CTypedValue first, second;
  first.SetAnsiText("first");
  second.SetAnsiText("second");
  ASSERT_EQ(nCall(kOpSetBinaryMemo, Word(u"Notes"), Word(u"Picture"), Word(&first), 23), 1u) << nError();
  // The record was not read from the file, so saving it adds record 1.
  ASSERT_EQ(nCall(kOpSaveRecord, Word(u"Notes"), 0x80, 0), 1u) << nError();
  // Starts a new record, which the second memo and the request for its text must leave new.
  ASSERT_EQ(nCall(kOpResetRecord, Word(u"Notes"), 0), 1u);
  ASSERT_EQ(nCall(kOpSetBinaryMemo, Word(u"Notes"), Word(u"Picture"), Word(&second), 23), 1u) << nError();
  Text(u"Picture");  // asking the memo's text leaves the record new as well
  ASSERT_EQ(nCall(kOpSaveRecord, Word(u"Notes"), 0x80, 0), 1u) << nError();
  ASSERT_EQ(nCall(kOpReadRecord, Word(u"Notes"), 1, 0, 0x80), 1u);
  EXPECT_EQ(Read(u"Picture"), "first");
  // Had the save written over record 1, the read before would have given the second memo and there
  // would be no record 2.
  ASSERT_EQ(nCall(kOpReadRecord, Word(u"Notes"), 2, 0, 0x80), 1u) << "the second record was added";
  EXPECT_EQ(Read(u"Picture"), "second");
}

}  // namespace

namespace {

TEST_F(ContextMemos, ATextWrittenIntoAnObjectMemoIsKept) {
  struct SRow {
    const char* label;
    void (*set)(CTypedValue&);
    std::string bytes;
  };
  // The memo takes the bytes of the text without a closing zero: two 16-bit letters make 4 bytes,
  // low byte first. The explicit count keeps the zeros in the expected string.
  const SRow rows[] = {
      {"wide text", [](CTypedValue& v) { v.SetString(u"ab"); }, std::string("a\0b\0", 4)},
      {"8-bit text", [](CTypedValue& v) { v.SetAnsiText("pixels"); }, "pixels"},
  };
  // Both rows write to the same unsaved record, so the second also shows that a longer text
  // replaces a shorter one.
  for (const SRow& row : rows) {
    CTypedValue value;
    row.set(value);
    EXPECT_TRUE(context_->SetNamedItemValue(u"Notes", u"Picture", -1, value)) << row.label << " " << nError();
    EXPECT_EQ(Read(u"Picture"), row.bytes) << row.label;
  }
}

}  // namespace

namespace {

TEST_F(ContextMemos, AMemoItemTellsItsModeAndItsAddressByNameOrNumber) {
  // 9 lies outside the range of modes, so a call that leaves the variable alone fails the checks
  // below.
  uint32_t mode = 9;
  ASSERT_EQ(nCall(73, Word(&mode), Word(u"Notes"), Word(u"Data")), 1u) << nError();
  EXPECT_GE(mode, 1000u);
  EXPECT_LE(mode, 1003u);
  uint32_t low = 9, high = 9;
  // A small number in place of the name pointer picks the item by its number, and 3 is Data. The
  // address comes back in two 32-bit halves, so -1 shows as ones in both.
  ASSERT_EQ(nCall(13, Word(u"Notes"), 3, Word(&low), Word(&high)), 1u) << "the third item, by number";
  // The file was made anew: its record names no memo (-1).
  EXPECT_EQ(low, 0xFFFFFFFFu);
  EXPECT_EQ(high, 0xFFFFFFFFu);
  struct SRow {
    uintptr_t item;
    int32_t error;
  };
  // The 1 is Title by its number and fails with the same code as its name. An error of 0 means
  // here that the code is not compared, as for the unknown name.
  const SRow rows[] = {{Word(u"Title"), 70403}, {1, 70403}, {Word(u"Nothing"), 0}};
  for (const SRow& row : rows) {
    // Set to 9 again so that the zeros checked below must come from the failed call.
    low = high = 9;
    EXPECT_EQ(nCall(13, Word(u"Notes"), row.item, Word(&low), Word(&high)), 0u);
    if (row.error) EXPECT_EQ(nError(), row.error);
    EXPECT_EQ(low, 0u) << "nothing on failure";
    EXPECT_EQ(high, 0u);
  }
  EXPECT_EQ(nCall(73, Word(&mode), Word(u"Notes"), Word(u"Title")), 0u);
  // The failed call overwrote the mode found above with 0, which is none of the modes.
  EXPECT_EQ(mode, 0u);
}

}  // namespace

// The items of the file, as a table making its columns reads them: one
// line each with, after option 0x80, its kind letter, type code, size,
// element count and caption; an unknown file gives no text and an error.
TEST_F(ContextMemos, TheItemsOfAFileAreListedOneLineEach) {
  const auto list = [&](const char16_t* file, uint32_t options, bool* listed) {
    // Starts as a pointer that is neither null nor usable, so the null seen for an unknown file
    // must have been stored by the call.
    char16_t* text = reinterpret_cast<char16_t*>(1);
    *listed = nCall(kOpListItems, Word(&text), Word(file), options) != 0;
    // The text is copied before operation 10 is handed the pointer, which is not used after that.
    const std::u16string copy = text ? text : u"<null>";
    nCall(10, Word(&text));
    return copy;
  };
  bool listed = false;
  EXPECT_EQ(list(u"Notes", 0, &listed), u"Title\r\nText\r\nData\r\nPicture");
  EXPECT_TRUE(listed);
  // Type and size are the values given in SetUp, so Title shows 2 and 10. The captions are empty,
  // which leaves a tab at the end of a line, and no line break follows the last item.
  EXPECT_EQ(list(u"Notes", kListItemDetails, &listed),
            u"Title\tN\t2\t10\t1\t\r\nText\tN\t40\t8\t1\t\r\nData\tN\t15\t8\t1\t\r\nPicture\tT\t18\t8\t1\t");
  EXPECT_EQ(list(u"Missing", kListItemDetails, &listed), u"<null>");
  EXPECT_FALSE(listed);
  EXPECT_NE(nError(), 0);
}

namespace {

// The text of an object memo passed by the context, by name, for every
// object memo or through a reference to the item; the memo address written
// and read back; a part of a memo read as a value.
TEST_F(ContextMemos, AnObjectMemoTakesATextItsAddressAndGivesAPart) {
  const auto send = [&](const char16_t* item, const char16_t* text) {
    return nCall(kOpSendBinaryMemoText, Word(u"Notes"), Word(item), Word(text));
  };
  ASSERT_EQ(send(u"Picture", u"caption"), 1u) << nError();
  EXPECT_EQ(Text(u"Picture"), u"caption");
  EXPECT_EQ(send(u"*", u"other"), 1u) << "every item with a text: nothing to do";
  EXPECT_EQ(Text(u"Picture"), u"caption");
  EXPECT_EQ(send(u"*", u""), 1u) << "an empty text counts as none";
  EXPECT_EQ(Text(u"Picture"), u"");
  // The two refusals have different codes: 70402 for Data, a memo of another sort, and 70403 for
  // Title, which holds no memo.
  EXPECT_EQ(send(u"Data", u"x"), 0u) << "a binary memo that is no object memo";
  EXPECT_EQ(nError(), 70402);
  EXPECT_EQ(send(u"Title", u"x"), 0u) << "no memo";
  EXPECT_EQ(nError(), 70403);

  // Carries file and item as separate fields. Picture's text is empty after the star call, so lost
  // would be seen if it arrived.
  SMemoItemReference ignored;
  ignored.file = u"Notes";
  ignored.item = u"Picture";
  ignored.flags = 1;
  EXPECT_EQ(nCall(kOpSendBinaryMemoTextOfItemRef, Word(&ignored), Word(u"lost")), 1u);
  EXPECT_EQ(Text(u"Picture"), u"") << "a reference flagged 1 touches nothing";
  // The same reference with the flag cleared, so the flag alone makes the difference.
  SMemoItemReference named = ignored;
  named.flags = 0;
  EXPECT_EQ(nCall(kOpSendBinaryMemoTextOfItemRef, Word(&named), Word(u"kept")), 1u) << nError();
  EXPECT_EQ(Text(u"Picture"), u"kept");
  // With just the single name set, that name is the file and the text argument names the item.
  // Nothing remains to serve as the text, so kept is cleared.
  SMemoItemReference single;
  single.name = u"Notes";
  EXPECT_EQ(nCall(kOpSendBinaryMemoTextOfItemRef, Word(&single), Word(u"Picture")), 1u) << nError();
  EXPECT_EQ(Text(u"Picture"), u"") << "the file by its single name, the item from the text, no text";

  // The address is passed as its low and high half: 7 and 1 stand for 4294967296 + 7. Reading it
  // back in two words shows that neither half is lost.
  ASSERT_EQ(nCall(kOpSetMemoNumber, Word(u"Notes"), Word(u"Data"), 7, 1), 1u) << nError();
  uint32_t low = 0, high = 0;
  ASSERT_EQ(nCall(13, Word(u"Notes"), Word(u"Data"), Word(&low), Word(&high)), 1u);
  EXPECT_EQ(low, 7u);
  EXPECT_EQ(high, 1u);
  EXPECT_EQ(nCall(kOpSetMemoNumber, Word(u"Notes"), Word(u"Title"), 7, 0), 0u);
  EXPECT_EQ(nError(), 70403);

  const uint32_t values[3] = {0, 10, 0};
  CTypedValue part;
  // The old text shows that the call replaces the value even when there is no part to deliver.
  part.SetString(u"stale");
  ASSERT_EQ(nCallContext(context_, kOpReadMemoPart, Word(u"Notes"), Word(u"Picture"), 0, 0, Word(values), Word(&part)), 1u)
      << nError();
  // The mask leaves the low byte of the type, which is compared with the type code.
  EXPECT_EQ(part.nType() & 0xFF, kTypeAnsiString);
  EXPECT_EQ(Bytes(part), "") << "no parts kept: an empty buffer";
  EXPECT_EQ(nCallContext(context_, kOpReadMemoPart, Word(u"Notes"), Word(u"Nothing"), 0, 0, Word(values), Word(&part)), 0u);
}

}  // namespace
