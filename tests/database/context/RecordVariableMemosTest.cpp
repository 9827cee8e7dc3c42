// The memos of record variables through the context, on a data file and its
// memo file in the device root: a device file taken into a variable's
// object memo with its kind, written out again, stored with the variable
// into the file and read back from it; the refusals; and the items of a
// variable listed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/binarystream/BinaryStream.h"
#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "database/context/RecordItemObject.h"
#include "database/context/RecordObject.h"
#include "database/context/RecordVariableMemos.h"
#include "database/datasource/FileDataSource.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/records/RecordBuffer.h"
#include "database/records/RecordMemo.h"
#include "platform/DevicePaths.h"
#include "tools/fixturekit/AnalysisWriter.h"

namespace {

// The published numbers of 71026, 71028, 72302, 71405 and 71805.
constexpr int32_t kNotAMemo = 70402, kNotAMemoText = 70403, kBadKind = 70501, kNoFileName = 70217,
                  kNoItems = 70202;

// Reads the whole file in binary mode. A missing file gives an empty string, just as an empty file
// does, so tests that need a file to be absent ask the file system instead.
std::string Content(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed at the
// end of the statement and the bytes are there for the next call.
void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
// Gives whole seconds, or -1 when the file cannot be examined.
int64_t ModifiedSeconds(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? int64_t(status.st_mtime) : -1;
}

// Owns one reference to a record object and gives it back at the end of the scope. Nothing here
// adds a reference on copying, so a copy would lead to a second Release of the same object.
struct SRecordHold {
  CRecordObject* record;
  ~SRecordHold() {
    if (record) record->Release();
  }
  CRecordObject* operator->() const { return record; }
};
// The same for an item object, which is given back through ReleaseExternal. In a call such as
// f(*Item(name)) the temporary holder lives until the whole expression has ended, so the item
// outlasts the call that uses it.
struct SItemHold {
  CRecordItemObject* item;
  ~SItemHold() {
    if (item) item->ReleaseExternal();
  }
  CRecordItemObject* operator->() const { return item; }
  CRecordItemObject& operator*() const { return *item; }
};

class RecordVariableMemos : public ::testing::Test {
 protected:
  // Builds a fresh folder, analysis and file for each test. The device root is the parent of the
  // program's folder, so device names start with that folder: for a program in /w/bin the root is
  // /w and device_ becomes \bin\kp-variablememos-…\. A failed ASSERT here skips the test body, but
  // TearDown still runs.
  void SetUp() override {
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe").parent_path();
    platform::SetDeviceRoot(program.parent_path().string());
    std::string pattern = (program / "kp-variablememos-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters, which is why it gets the writable
    // buffer of pattern.
    folder_ = mkdtemp(pattern.data());
    const std::string name = std::filesystem::path(folder_).filename().string();
    device_ = u"\\" + Utf8ToUtf16(program.filename().string()) + u"\\" + Utf8ToUtf16(name) + u"\\";
    // Unlike device_, this name starts at the temporary folder, with neither the program's folder
    // nor a leading backslash. It is kept in a member so that the characters handed over by
    // c_str() below stay valid.
    physical_ = Utf8ToUtf16(name) + u"\\notes";
    fixture::AnalysisFile notes;
    notes.name = u"Notes";
    notes.physicalName = physical_.c_str();
    // Title is the plain item, Text the text memo and Picture the object memo. The listing test
    // expects the items in this order.
    const struct {
      const char16_t* name;
      uint16_t type, size;
    } items[] = {{u"Title", 2, 10}, {u"Text", 40, 8}, {u"Picture", 18, 8}};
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
    // The temporary stream closes at the end of this statement, so the analysis is complete on
    // disk before bOpenAnalysis reads it.
    std::ofstream(folder_ + "/book.wdd", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    context_ = manager_.pCreateContext();
    ASSERT_TRUE(context_->bOpenAnalysis(device_ + u"book.wdd", u""));
    ASSERT_TRUE(context_->bCreateFile(u"Notes", u"")) << nError();
    CXError error;
    record_.record = pCreateRecordObject(context_, u"Notes", &error);
    ASSERT_NE(record_.record, nullptr) << error.nCode;
  }
  // The record goes before the context it was created with, and the folder goes last, once the
  // context has been released. The null checks cover a SetUp that stopped early.
  void TearDown() override {
    if (record_.record) record_.record->Release();
    // Without this the destructor of record_ would release the same object again when the fixture
    // is destroyed.
    record_.record = nullptr;
    if (context_) nCallContext(context_, kOpRelease, 0);
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(folder_);
  }
  // Asks the status first and reads LastError only when there is an error, so 0 means that the
  // status shows none.
  int32_t nError() { return context_->nStatus() == kErrorLevelNone ? 0 : context_->LastError().nCode; }
  // Fetches an item object anew for each call; the returned holder gives it back.
  SItemHold Item(const std::u16string& name) { return SItemHold{record_->pGetItemByName(name, 0, context_)}; }
  // Takes a file name relative to the test folder. The default kind 23 becomes content type 3, as
  // the table of kinds below shows.
  bool bAttach(const std::u16string& item, const std::string& file, uint32_t kind = 23) {
    const std::u16string path = Device(file);
    return context_->AttachMemoOfVariable(*Item(item), &path, kind);
  }
  // A null file passes a null path on, which asks for the memo to be written back to the file it
  // names.
  bool bExtract(const std::u16string& item, const std::string* file) {
    const std::u16string path = file ? Device(*file) : u"";
    return context_->ExtractMemoOfVariable(*Item(item), file ? &path : nullptr);
  }
  std::u16string ObjectText(const std::u16string& item) {
    // The text starts with a marker, so a call that fails without touching it cannot be mistaken
    // for a memo with an empty name.
    std::u16string text = u"<failed>";
    context_->pszGetObjectText(&text, *Item(item));
    return text;
  }
  // What the variable's memo of the item keeps beside its bytes.
  SMemoDetails Details(const std::u16string& item) {
    SMemoDetails details;
    const CItemDescription* description = record_->pGetDescription()->pFindItem(item);
    // With false as the last argument a slot without a memo can give null, as it does after a null
    // value is written to it. The details then keep their initial values.
    const IRecordMemo* memo = record_->pGetBuffer()->pGetMemo(description->nRank(), description->nKind(), false);
    if (memo) memo->bGetDetails(&details);
    return details;
  }
  // Device and Host name the same file in two ways: with backslashes below the device root for the
  // context, and as a host path for the standard library.
  std::u16string Device(const std::string& file) const { return device_ + Utf8ToUtf16(file); }
  std::string Host(const std::string& file) const { return folder_ + "/" + file; }

  CEngineManager manager_;
  CDatabaseContext* context_ = nullptr;
  SRecordHold record_{nullptr};
  std::string folder_;
  std::u16string device_, physical_;
};

TEST_F(RecordVariableMemos, AFileTakenIntoAVariableIsWrittenOutAndStoredWithTheRecord) {
  // The length is given because the fifth byte is zero; without it the string would end after
  // "JFIF".
  Put(Host("photo.jpg"), std::string("JFIF\0\x01\xff", 7));
  const int64_t written = ModifiedSeconds(Host("photo.jpg"));
  ASSERT_TRUE(bAttach(u"Picture", "photo.jpg", 21)) << nError();
  EXPECT_EQ(ObjectText(u"Picture"), Device("photo.jpg")) << "the memo names the file it came from";
  const CItemDescription& picture = *record_->pGetDescription()->pFindItem(u"Picture");
  EXPECT_TRUE(record_->pGetBuffer()->bIsMemoSlotMarked(picture.nRank())) << "the slot is changed";
  EXPECT_TRUE(record_->pGetBuffer()->bHasValue(picture));

  // Out to a path of its own, then back where it came from with its time.
  const std::string copy = "copy.jpg";
  ASSERT_TRUE(bExtract(u"Picture", &copy)) << nError();
  EXPECT_EQ(Content(Host("copy.jpg")), std::string("JFIF\0\x01\xff", 7));
  // The source is removed first, so the content found afterwards can only come from the memo.
  std::filesystem::remove(Host("photo.jpg"));
  ASSERT_TRUE(bExtract(u"Picture", nullptr)) << nError();
  EXPECT_EQ(Content(Host("photo.jpg")), std::string("JFIF\0\x01\xff", 7));
  EXPECT_EQ(ModifiedSeconds(Host("photo.jpg")), written);

  // Added from the variable, the memo goes into the file's memo file.
  ASSERT_TRUE(context_->AddRecordFromVariable(u"Notes", *record_.record, 0x80, 0)) << nError();
  // The record is read back from the file before the memo is extracted, so the bytes and the name
  // checked below have been through storage.
  ASSERT_EQ(nCallContext(context_, kOpResetRecord, reinterpret_cast<uintptr_t>(u"Notes"), 0), 1u);
  ASSERT_EQ(nCallContext(context_, kOpReadRecord, reinterpret_cast<uintptr_t>(u"Notes"), 1, 0, 0x80), 1u) << nError();
  const std::u16string fromFile = Device("from-file.jpg");
  ASSERT_TRUE(context_->ExtractMemo(u"Notes", u"Picture", &fromFile)) << nError();
  EXPECT_EQ(Content(Host("from-file.jpg")), std::string("JFIF\0\x01\xff", 7));
  std::u16string text;
  ASSERT_TRUE(context_->GetItemText(&text, u"Notes", u"Picture")) << nError();
  // The name is still that of the file first taken in; writing the memo out to copy.jpg and
  // from-file.jpg did not change it.
  EXPECT_EQ(text, Device("photo.jpg"));

  // No path empties the variable's memo; an empty memo writes no file.
  ASSERT_TRUE(context_->AttachMemoOfVariable(*Item(u"Picture"), nullptr, 23)) << nError();
  EXPECT_EQ(ObjectText(u"Picture"), u"");
  const std::string none = "none.jpg";
  ASSERT_TRUE(bExtract(u"Picture", &none)) << nError();
  EXPECT_FALSE(std::filesystem::exists(Host("none.jpg")));
}

// A file of 4 GiB taken into a variable cannot be written out (70216).
TEST_F(RecordVariableMemos, AFileOf4GiBTakenIntoAVariableIsRefusedWhenWrittenOut) {
  Put(Host("huge.raw"), "");
  // 1 << 32 is 4294967296, one more than a 32-bit length can hold. The shift is done in 64 bits
  // because it would be undefined on a 32-bit int.
  std::filesystem::resize_file(Host("huge.raw"), uint64_t(1) << 32);  // sparse
  // Taking the file in succeeds; the size is refused only when the memo is written out.
  ASSERT_TRUE(bAttach(u"Picture", "huge.raw", 20)) << nError();
  const std::string out = "out.raw";
  EXPECT_FALSE(bExtract(u"Picture", &out));
  EXPECT_EQ(nError(), 70216);
  EXPECT_FALSE(std::filesystem::exists(Host("out.raw")));
  std::filesystem::remove(Host("huge.raw"));
}

// The memo is first attached to the file's own current record, stored and read again, and only
// then copied into the variable.
TEST_F(RecordVariableMemos, AVariableTakesTheMemoOfAFilesRecordReadFromIt) {
  Put(Host("letter.txt"), "Dear Zoe");
  const std::u16string letter = Device("letter.txt");
  ASSERT_TRUE(context_->AttachMemo(u"Notes", u"Picture", &letter, 23, nullptr)) << nError();
  ASSERT_EQ(nCallContext(context_, kOpAddRecord, reinterpret_cast<uintptr_t>(u"Notes"), 0x80), 1u) << nError();
  ASSERT_EQ(nCallContext(context_, kOpResetRecord, reinterpret_cast<uintptr_t>(u"Notes"), 0), 1u);
  ASSERT_EQ(nCallContext(context_, kOpReadRecord, reinterpret_cast<uintptr_t>(u"Notes"), 1, 0, 0x80), 1u) << nError();
  // The assignment works on a CFileDataSource, while pGetOperationSource hands out a more general
  // type, hence the cast.
  record_->AssignFromDataSourceChecked(
      *dynamic_cast<CFileDataSource*>(context_->pGetOperationSource(u"Notes", kNeedNoCheck, false, u"")), context_);
  EXPECT_EQ(ObjectText(u"Picture"), letter);
  const std::string out = "out.txt";
  ASSERT_TRUE(bExtract(u"Picture", &out)) << nError();
  EXPECT_EQ(Content(Host("out.txt")), "Dear Zoe");

  // A memo whose mode ignores it is not read for the variable.
  int32_t previous = 0;
  ASSERT_TRUE(context_->SetItemStatus5(&previous, u"Notes", u"Picture", 1000)) << nError();
  ASSERT_EQ(nCallContext(context_, kOpReadRecord, reinterpret_cast<uintptr_t>(u"Notes"), 1, 0, 0x80), 1u) << nError();
  CXError error;
  // A new variable is used because record_ still holds the letter from above, which would hide
  // whether the memo was read.
  SRecordHold other{pCreateRecordObject(context_, u"Notes", &error)};
  other->AssignFromDataSourceChecked(
      *dynamic_cast<CFileDataSource*>(context_->pGetOperationSource(u"Notes", kNeedNoCheck, false, u"")), context_);
  std::u16string text = u"<failed>";
  SItemHold picture{other->pGetItemByName(u"Picture", 0, context_)};
  ASSERT_TRUE(context_->pszGetObjectText(&text, *picture)) << nError();
  EXPECT_EQ(text, u"");
}

// A variable's memo items are read through their memo slots: the object
// memo's bytes, the text memo's text, and nothing for an empty memo.
TEST_F(RecordVariableMemos, AVariablesMemoItemsReadTheirMemos) {
  Put(Host("photo.jpg"), std::string("JFIF\0\x01", 6));
  CTypedValue value;
  ASSERT_TRUE(context_->GetRecordItemValue(&value, *Item(u"Picture"), -1)) << nError();
  // Starts at a value other than the expected 0, so the check shows that the call really wrote the
  // size.
  uint32_t size = 99;
  ASSERT_EQ(value.nGetDataSize(&size), kResultOk);
  EXPECT_EQ(size, 0u) << "no memo yet";
  ASSERT_TRUE(bAttach(u"Picture", "photo.jpg", 21)) << nError();
  ASSERT_TRUE(context_->GetRecordItemValue(&value, *Item(u"Picture"), -1)) << nError();
  const void* content = nullptr;
  ASSERT_EQ(value.nGetContentPtr(&content), kResultOk);
  ASSERT_EQ(value.nGetDataSize(&size), kResultOk);
  // Compared by pointer and length, since the zero byte inside would cut a plain C string short.
  EXPECT_EQ(std::string(static_cast<const char*>(content), size), std::string("JFIF\0\x01", 6));

  const std::u16string letter = Device("letter.txt");
  // Eight bytes, two for each of the four letters of "Dear" with the low byte first: the text memo
  // takes the file's bytes as UTF-16.
  Put(Host("letter.txt"), std::string("D\0e\0a\0r\0", 8));
  ASSERT_TRUE(context_->AttachMemo(u"Notes", u"Text", &letter, 23, nullptr)) << nError();
  // No record is added here: the variable takes the memo straight from the file's current record,
  // where AttachMemo put it.
  record_->AssignFromDataSourceChecked(
      *dynamic_cast<CFileDataSource*>(context_->pGetOperationSource(u"Notes", kNeedNoCheck, false, u"")), context_);
  CTypedValue text;
  ASSERT_TRUE(context_->GetRecordItemValue(&text, *Item(u"Text"), -1)) << nError();
  const char16_t* characters = nullptr;
  ASSERT_EQ(text.nGetTextW(&characters), kResultOk);
  EXPECT_EQ(std::u16string(characters), u"Dear");
}

// Written, a memo item takes the value into its memo slot: a text memo the
// text, an object memo a byte string as it stands but no number; null
// empties the memo.
TEST_F(RecordVariableMemos, AVariablesMemoItemsWriteTheirMemos) {
  CTypedValue text;
  text.SetString(u"Zoë");
  ASSERT_TRUE(context_->SetRecordItemValue(*Item(u"Text"), -1, text)) << nError();
  CTypedValue read;
  ASSERT_TRUE(context_->GetRecordItemValue(&read, *Item(u"Text"), -1)) << nError();
  const char16_t* characters = nullptr;
  ASSERT_EQ(read.nGetTextW(&characters), kResultOk);
  EXPECT_EQ(std::u16string(characters), u"Zoë");
  const CItemDescription& item = *record_->pGetDescription()->pFindItem(u"Text");
  EXPECT_TRUE(record_->pGetBuffer()->bIsMemoSlotMarked(item.nRank()));

  CTypedValue bytes;
  bytes.SetType(kTypeAnsiString);
  ASSERT_EQ(bytes.nSetContent("raw", 3), kResultOk);
  ASSERT_TRUE(context_->SetRecordItemValue(*Item(u"Picture"), -1, bytes)) << nError();
  ASSERT_TRUE(context_->GetRecordItemValue(&read, *Item(u"Picture"), -1)) << nError();
  uint32_t size = 0;
  ASSERT_EQ(read.nGetDataSize(&size), kResultOk);
  EXPECT_EQ(size, 3u);
  // Only the refusal is checked, not which error it leaves.
  CTypedValue number;
  number.SetType(kTypeInt32);
  EXPECT_FALSE(context_->SetRecordItemValue(*Item(u"Picture"), -1, number));

  CTypedValue null;
  null.SetType(uint16_t(kTypeString | kTypeNullBit));
  ASSERT_TRUE(context_->SetRecordItemValue(*Item(u"Text"), -1, null)) << nError();
  // The emptied memo is gone from its slot, so asking for an existing one gives null.
  EXPECT_EQ(record_->pGetBuffer()->pGetMemo(item.nRank(), item.nKind(), false), nullptr);
}

// Writes the record's buffer to a stream and reads it into a second buffer, to show that the
// bytes, the file name and the content type of a memo all travel with it.
TEST_F(RecordVariableMemos, AVariablesMemoGoesThroughItsRecordsStreamForm) {
  Put(Host("photo.jpg"), "pixels");
  ASSERT_TRUE(bAttach(u"Picture", "photo.jpg", 22)) << nError();
  CBinaryStream stream;
  ASSERT_TRUE(record_->pGetBuffer()->bWriteToStream(stream));
  stream.nRewind();
  // The tag is taken off here, because bReadFromStream goes on from the byte after it.
  ASSERT_EQ(stream.ReadByte(), kRecordStreamTag);
  CRecordBuffer* read = CRecordBuffer::pCreate(*record_->pGetDescription(), &RecordVariableMemoFile());
  ASSERT_TRUE(read->bReadFromStream(stream));
  const CItemDescription& picture = *record_->pGetDescription()->pFindItem(u"Picture");
  const IRecordMemo* memo = read->pGetMemo(picture.nRank(), picture.nKind(), false);
  ASSERT_NE(memo, nullptr);
  uint32_t length = 0;
  const uint8_t* data = memo->pGetData(&length);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), length), "pixels");
  SMemoDetails details;
  ASSERT_TRUE(memo->bGetDetails(&details));
  EXPECT_EQ(details.name, Device("photo.jpg"));
  EXPECT_EQ(details.typeCode, 2);
  read->Release();
}

// Kinds 20 to 23 give content types 0 to 3, that is the kind less 20, and kind 0 counts as 23. The
// top bit is kept apart: 0x80000015 is 21 with that bit set, so the type is 1 and the attribute
// word 0x80000000.
TEST_F(RecordVariableMemos, TheKindBecomesTheMemosContentType) {
  Put(Host("raw.bin"), "bytes");
  const struct {
    uint32_t kind;
    uint8_t type;
    uint32_t attribute;
  } rows[] = {{0, 3, 0}, {23, 3, 0}, {20, 0, 0}, {21, 1, 0}, {22, 2, 0}, {0x80000015u, 1, 0x80000000u}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.kind);
    // Each row attaches over the memo of the row before, so a new attach must replace both the
    // type and the attribute word.
    ASSERT_TRUE(bAttach(u"Picture", "raw.bin", row.kind)) << nError();
    EXPECT_EQ(Details(u"Picture").typeCode, row.type);
    EXPECT_EQ(Details(u"Picture").attributeWord, row.attribute);
  }
}

TEST_F(RecordVariableMemos, TheCallsRefuseWhatTheyCannotDo) {
  Put(Host("raw.bin"), "bytes");
  const struct {
    const char* what;
    std::u16string item;
    uint32_t kind;
    std::string file;
    int32_t error;  // 0: done, -1: any error
  } rows[] = {
      {"a plain item", u"Title", 23, "raw.bin", kNotAMemo},
      {"a text memo", u"Text", 23, "raw.bin", kNotAMemo},
      {"kind 19, one below the first", u"Picture", 19, "raw.bin", kBadKind},
      {"kind 24, one past the last", u"Picture", 24, "raw.bin", kBadKind},
      {"a file that is not there", u"Picture", 23, "missing.bin", -1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // No row has error 0, so every attach in this table must fail.
    EXPECT_EQ(bAttach(row.item, row.file, row.kind), row.error == 0);
    if (row.error > 0) EXPECT_EQ(nError(), row.error);
    if (row.error < 0) EXPECT_NE(nError(), 0);
  }
  const std::string out = "out.bin";
  EXPECT_FALSE(bExtract(u"Title", &out));
  EXPECT_EQ(nError(), kNotAMemo);
  std::u16string text;
  // Asking for the object text of a plain item has an error code of its own, different from that
  // of attaching and extracting.
  EXPECT_FALSE(context_->pszGetObjectText(&text, *Item(u"Title")));
  EXPECT_EQ(nError(), kNotAMemoText);

  // A memo that names no file: one typed into the file's record, which the
  // variable takes.
  CTypedValue bytes;
  bytes.SetAnsiText("typed in");
  ASSERT_TRUE(context_->SetBinaryMemo(u"Notes", u"Picture", bytes, 23)) << nError();
  record_->AssignFromDataSourceChecked(
      *dynamic_cast<CFileDataSource*>(context_->pGetOperationSource(u"Notes", kNeedNoCheck, false, u"")), context_);
  EXPECT_FALSE(bExtract(u"Picture", nullptr));
  EXPECT_EQ(nError(), kNoFileName);
  // The same memo goes out once a path is given, so the refusal above was about the missing name
  // and not about the bytes.
  EXPECT_TRUE(bExtract(u"Picture", &out)) << nError();
  EXPECT_EQ(Content(Host("out.bin")), "typed in");
}

TEST_F(RecordVariableMemos, AVariablesItemsAreListedAsItsFilesAre) {
  std::u16string items, fileItems;
  ASSERT_TRUE(context_->ListItemsOfVariable(&items, *record_.record, 0)) << nError();
  // The items come in the order of the description, with a line break between them and none after
  // the last.
  EXPECT_EQ(items, u"Title\r\nText\r\nPicture");
  // The file's own listing with the same option serves as the expected text, so the details need
  // not be spelled out here.
  ASSERT_TRUE(context_->ListItems(&fileItems, u"Notes", 0x80)) << nError();
  ASSERT_TRUE(context_->ListItemsOfVariable(&items, *record_.record, 0x80)) << nError();
  EXPECT_EQ(items, fileItems) << "with the details";
  // An option that is not accepted gives the same error code as a memo kind out of range.
  EXPECT_FALSE(context_->ListItemsOfVariable(&items, *record_.record, 0x100000));
  EXPECT_EQ(nError(), kBadKind);
  CXError error;
  SRecordHold empty{pCreateRecordObject(context_, u"", &error)};
  EXPECT_FALSE(context_->ListItemsOfVariable(&items, *empty.record, 0));
  EXPECT_EQ(nError(), kNoItems);
  // The text held the detailed listing before the two refused calls, so a refusal must not leave
  // an old listing behind.
  EXPECT_EQ(items, u"");
}

}  // namespace
