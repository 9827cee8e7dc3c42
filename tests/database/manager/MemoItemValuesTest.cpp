// The memo items of a data file as the machine reaches them: a context
// handed out by kp200nd.so, its items read and written by number and
// through bindings by name, the memos stored in the memo file with the
// records, read back when a record is read, changed, emptied and deleted;
// a damaged memo file gives an error, never a crash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/component/DatabaseItemFace.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/MemoReference.h"
#include "common/values/TypeCodes.h"
#include "database/context/ContextInterface.h"
#include "platform/DevicePaths.h"
#include "tests/support/MachineComponentManagerTest.h"
#include "tools/fixturekit/AnalysisWriter.h"

namespace {

// Item numbers of the Notes file: a text, a text memo, a binary memo and
// an object memo.
constexpr uintptr_t kTitle = 1, kText = 2, kData = 3, kPicture = 4;
constexpr uintptr_t kWhole = uintptr_t(-1);
// The published numbers of the engine's errors 71013 and 71404.
constexpr int32_t kNoSuchElement = 70250, kBrokenMemo = 70311;

CTypedValue Text(const std::u16string& text) {
  CTypedValue value;
  value.SetString(text.c_str());
  return value;
}
// The type is set before the number: nSetRaw gets only an address, so the width it copies can come
// from nowhere but the type.
CTypedValue Integer(int64_t n) {
  CTypedValue value;
  value.SetType(kTypeInt64);
  value.nSetRaw(&n);
  return value;
}
// The value is taken by copy because the conversion changes it in place. A failed conversion gives
// a text of its own, so it can't pass for an empty memo, which shows as an empty text.
std::u16string Shown(CTypedValue value) {
  if (IsFailure(value.nConvert(kTypeString, 0, nullptr))) return u"<no text>";
  CRefString text;
  value.nGetRefString(&text);
  return text.pszGet() ? text.pszGet() : u"";
}
// The bytes of a value.
std::string Bytes(CTypedValue value) {
  // A value that holds a memo reference has its bytes in the reference's inline data, so this case
  // is tried before the content pointer. The length goes along because the bytes may contain
  // zeros, as UTF-16 text does.
  if (const CMemoReference* reference = pMemoReferenceOf(value)) {
    const CRefString& data = reference->InlineData();
    return std::string(data.pszGetA() ? data.pszGetA() : "", data.nByteLength());
  }
  const void* content = nullptr;
  uint32_t size = 0;
  if (IsFailure(value.nGetContentPtr(&content)) || IsFailure(value.nGetDataSize(&size))) return "<no bytes>";
  return content ? std::string(static_cast<const char*>(content), size) : std::string();
}
void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
// The alphabet repeated to n characters: Long(300) ends in 'n', since 299 % 26 is 13. A piece read
// from the wrong place shows in a comparison unless the shift is a multiple of 26.
std::u16string Long(size_t n) {
  std::u16string text(n, u' ');
  for (size_t i = 0; i < n; ++i) text[i] = char16_t(u'a' + i % 26);
  return text;
}

// Each test gets a fresh folder with an analysis that describes one file, Notes, and an empty data
// file made from it. Writing an item changes only the record held by the context; bAdd and bModify
// bring that record to the file.
class MemoItemValues : public MachineComponentManagerTest {
 protected:
  void SetUp() override {
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe").parent_path();
    platform::SetDeviceRoot(program.parent_path().string());
    std::string pattern = (program / "kp-memos-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    const std::u16string name = Utf8ToUtf16(std::filesystem::path(folder_).filename().string());
    device_ = u"\\" + Utf8ToUtf16(program.filename().string()) + u"\\" + name + u"\\";
    physical_ = name + u"\\notes";
    fixture::AnalysisFile notes;
    notes.name = u"Notes";
    notes.physicalName = physical_.c_str();
    // The order of the rows gives the items their numbers, so it has to match kTitle, kText, kData
    // and kPicture.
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
    MachineComponentManagerTest::SetUp();
    CXError error;
    context_ = static_cast<IDatabaseContextFace*>(m_manager->pclCreateObject(72, 7, u"Context", &error));
    ASSERT_NE(context_, nullptr) << error.nCode;
    const std::u16string analysis = device_ + u"book.wdd";
    ASSERT_EQ(nCall(kOpOpenAnalysis, Word(analysis.c_str()), Word(u"")), 1u);
    ASSERT_EQ(nCall(kOpCreateFile, Word(u"Notes"), Word(u"")), 1u);
  }
  void TearDown() override {
    // SetUp may have stopped before there was a context. Where there is one it goes first, before
    // the manager it came from and before the folder with its files is removed.
    if (context_) nCall(kOpRelease);
    MachineComponentManagerTest::TearDown();
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(folder_);
  }
  // Arguments not given are passed as 0. What comes back depends on the operation: 1 for success
  // in calls such as kOpAddRecord, 0 for success in kOpGetItem, an address in kOpGetLastError.
  uintptr_t nCall(uint32_t position, uintptr_t a1 = 0, uintptr_t a2 = 0, uintptr_t a3 = 0, uintptr_t a4 = 0,
                  uintptr_t a5 = 0) {
    return context_->pOperations[position](context_, a1, a2, a3, a4, a5, 0);
  }
  int32_t nLastError() { return reinterpret_cast<const CXError*>(nCall(kOpGetLastError))->nCode; }
  // Passes a pointer as a machine word. Nothing is copied here, so what it points to has to live
  // until the call returns.
  template <class T>
  static uintptr_t Word(T* p) {
    return reinterpret_cast<uintptr_t>(p);
  }
  bool bWrite(uintptr_t item, const CTypedValue& value, uintptr_t element = kWhole) {
    return nCall(kOpSetItemValue, Word(u"Notes"), item, element, Word(u""), Word(&value)) == 1;
  }
  bool bRead(uintptr_t item, CTypedValue* value, uintptr_t element = kWhole) {
    return nCall(kOpGetItemValue, Word(value), Word(u"Notes"), item, element, Word(u"")) == 1;
  }
  // The check is EXPECT_TRUE and not ASSERT_TRUE because a fatal assertion can only leave a
  // function that returns nothing.
  CTypedValue Value(uintptr_t item) {
    CTypedValue value;
    EXPECT_TRUE(bRead(item, &value)) << nLastError();
    return value;
  }
  // A failed read becomes a text with the error's number, such as 70311, so that a comparison with
  // the expected text prints the cause.
  std::u16string Read(uintptr_t item) {
    CTypedValue value;
    if (!bRead(item, &value)) return u"<failed " + Utf8ToUtf16(std::to_string(nLastError())) + u">";
    return Shown(value);
  }
  // A new context on the analysis: the files are opened again.
  void Reopen() {
    // The old context is released before the new one opens the files. Unlike SetUp this doesn't
    // call kOpCreateFile, so the records written before are found again. A failed assertion in
    // here ends only Reopen, not the calling test.
    nCall(kOpRelease);
    CXError error;
    context_ = static_cast<IDatabaseContextFace*>(m_manager->pclCreateObject(72, 7, u"Context", &error));
    ASSERT_NE(context_, nullptr) << error.nCode;
    const std::u16string analysis = device_ + u"book.wdd";
    ASSERT_EQ(nCall(kOpOpenAnalysis, Word(analysis.c_str()), Word(u"")), 1u);
  }
  bool bAdd() { return nCall(kOpAddRecord, Word(u"Notes"), 0x80) == 1; }
  bool bReadNumber(int64_t number) { return nCall(kOpReadRecord, Word(u"Notes"), uintptr_t(number), 0, 0x80) == 1; }
  bool bModify() { return nCall(kOpModifyRecord, Word(u"Notes"), 0, 0, 0x80) == 1; }
  int64_t llCount() {
    int64_t count = -1;
    nCall(kOpGetRecordCount, Word(&count), Word(u"Notes"), 0);
    return count;
  }
  int64_t llCurrent() {
    int64_t number = -1;
    nCall(kOpGetCurrentRecord, Word(&number), Word(u"Notes"));
    return number;
  }
  std::string MemoFile() const { return folder_ + "/notes.mmo"; }

  IDatabaseContextFace* context_ = nullptr;
  std::string folder_;
  std::u16string device_, physical_;
};

TEST_F(MemoItemValues, MemosAreStoredWithTheirRecordsAndReadBackWhenARecordIsRead) {
  const std::u16string big = Long(5000);
  ASSERT_TRUE(bWrite(kTitle, Text(u"first")));
  ASSERT_TRUE(bWrite(kText, Text(u"Zoë wrote this")));
  ASSERT_TRUE(bWrite(kData, Text(u"raw bytes")));
  EXPECT_EQ(Read(kText), u"Zoë wrote this") << "the memo of the record being made";
  ASSERT_TRUE(bAdd()) << nLastError();
  ASSERT_TRUE(bWrite(kTitle, Text(u"second")));
  ASSERT_TRUE(bWrite(kText, Text(big)));
  ASSERT_TRUE(bWrite(kData, Text(u"")));
  ASSERT_TRUE(bAdd()) << nLastError();

  ASSERT_TRUE(bReadNumber(1)) << nLastError();
  EXPECT_EQ(Read(kTitle), u"first");
  EXPECT_EQ(Read(kText), u"Zoë wrote this");
  CTypedValue data;
  ASSERT_TRUE(bRead(kData, &data));
  EXPECT_EQ(data.nLowType(), kTypeAnsiString) << "a binary memo reads as 8-bit bytes";
  // The nine UTF-16 characters written come back as nine bytes: a binary memo narrows text, where
  // an object memo keeps both bytes of a character.
  EXPECT_EQ(Bytes(data), "raw bytes");
  ASSERT_TRUE(bReadNumber(2)) << nLastError();
  EXPECT_EQ(Read(kText), big) << "a memo over several blocks";
  EXPECT_EQ(Read(kData), u"") << "the second record's own memo, not the first one's";

  // Modified: the new memo replaces the old one; the other memo stays.
  ASSERT_TRUE(bReadNumber(1));
  ASSERT_TRUE(bWrite(kText, Text(u"changed")));
  ASSERT_TRUE(bModify()) << nLastError();
  // Record 2 is read in between so that record 1 has to come back from the file and not from the
  // record still in memory.
  ASSERT_TRUE(bReadNumber(2));
  ASSERT_TRUE(bReadNumber(1));
  EXPECT_EQ(Read(kText), u"changed");
  EXPECT_EQ(Read(kData), u"raw bytes");

  // Deleted: the record and its memos go.
  ASSERT_EQ(nCall(kOpDeleteRecord, Word(u"Notes"), 1, 0), 1u) << nLastError();
  EXPECT_EQ(llCount(), 1);
  ASSERT_EQ(nCall(kOpReadFirst, Word(u"Notes"), Word(u""), 0x80), 1u);
  EXPECT_EQ(Read(kText), big);
}

TEST_F(MemoItemValues, ARecordAddedFromAReadOneCopiesItsMemos) {
  ASSERT_TRUE(bWrite(kText, Text(u"shared text")));
  ASSERT_TRUE(bAdd());
  ASSERT_TRUE(bReadNumber(1));
  ASSERT_TRUE(bAdd()) << "the memo not read is copied from the memo file";
  ASSERT_TRUE(bReadNumber(1));
  // Only record 1 is changed: had the added record shared the stored memo instead of copying it,
  // record 2 would show this text.
  ASSERT_TRUE(bWrite(kText, Text(u"only the first")));
  ASSERT_TRUE(bModify());
  ASSERT_TRUE(bReadNumber(2));
  EXPECT_EQ(Read(kText), u"shared text");
}

TEST_F(MemoItemValues, BindingsByNameReadAndWriteMemos) {
  IDatabaseItemFace* binding = nullptr;
  // kOpGetItem reports success with 0, and the name matches without regard to case: "text" finds
  // the item Text. The binding belongs to the test until its Release.
  ASSERT_EQ(nCall(kOpGetItem, Word(u"Notes"), Word(u"text"), Word(&binding)), 0u);
  ASSERT_NE(binding, nullptr);
  EXPECT_EQ(binding->pOperations->nValueType(binding), uint32_t(kTypeString));
  const CTypedValue given = Text(u"through the binding");
  ASSERT_EQ(binding->pOperations->nWrite(binding, &given, -1), 1u);
  ASSERT_TRUE(bAdd());
  ASSERT_TRUE(bWrite(kText, Text(u"other")));
  ASSERT_TRUE(bReadNumber(1));
  CTypedValue read;
  ASSERT_EQ(binding->pOperations->nRead(binding, &read, -1), 1u);
  EXPECT_EQ(read.nLowType(), kTypeString);
  EXPECT_EQ(Shown(read), u"through the binding");
  EXPECT_EQ(binding->pOperations->nRead(binding, &read, 2), 0u) << "a memo has one element";
  EXPECT_EQ(nLastError(), kNoSuchElement);
  binding->pOperations->Release(binding);
}

TEST_F(MemoItemValues, AResetOrANullValueEmptiesAMemo) {
  ASSERT_TRUE(bWrite(kText, Text(u"kept")));
  ASSERT_TRUE(bWrite(kData, Text(u"bytes")));
  ASSERT_TRUE(bAdd());
  ASSERT_TRUE(bReadNumber(1));
  ASSERT_EQ(nCall(kOpResetRecord, Word(u"Notes"), Word(u"Text")), 1u);
  EXPECT_EQ(Read(kText), u"") << "the stored memo is not read back after a reset";
  CTypedValue null;
  null.SetType(kTypeString);
  null.SetMarkerBits(kTypeNullBit);
  ASSERT_TRUE(bWrite(kData, null));
  EXPECT_EQ(Read(kData), u"");
  // Adds the emptied record as number 2. Without a bModify, record 1 stays as it was in the file.
  ASSERT_TRUE(bAdd());
  ASSERT_TRUE(bReadNumber(2));
  EXPECT_EQ(Read(kText), u"");
  EXPECT_EQ(Read(kData), u"");
  ASSERT_TRUE(bReadNumber(1));
  EXPECT_EQ(Read(kText), u"kept") << "the first record keeps its memos";
}

TEST_F(MemoItemValues, ObjectMemosTakeIntegersTextsAndBytes) {
  // Integers are stored as eight little-endian bytes, except that 0 gives an empty memo. A text
  // keeps its UTF-16 bytes without a terminator, so 7 characters make 14 bytes. The expected
  // strings are built with a length because they contain zeros.
  const struct {
    CTypedValue value;
    std::string stored;
  } cases[] = {
      {Integer(0), ""},
      {Integer(7), std::string("\x07\0\0\0\0\0\0\0", 8)},
      {Integer(-1), std::string(8, '\xff')},
      {Text(u"picture"), std::string("p\0i\0c\0t\0u\0r\0e\0", 14)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.size());
    ASSERT_TRUE(bWrite(kPicture, c.value)) << nLastError();
    ASSERT_TRUE(bAdd()) << nLastError();
    const int64_t number = llCurrent();
    // Puts another memo into the current record, so that the read has to bring back the stored
    // one.
    ASSERT_TRUE(bWrite(kPicture, Text(u"something else")));
    ASSERT_TRUE(bReadNumber(number));
    CTypedValue read;
    ASSERT_TRUE(bRead(kPicture, &read)) << nLastError();
    EXPECT_EQ(read.nLowType(), kTypeSharedData);
    EXPECT_EQ(Bytes(read), c.stored);
  }
}

// A reference made by the test, with its flags and names.
CTypedValue Reference(uint32_t flags, const std::u16string& file, const std::u16string& item, void* context,
                      const std::string& data = "") {
  CMemoReference* reference = CMemoReference::pCreate();
  reference->SetFileName(file);
  reference->SetItemName(item);
  reference->SetContext(context);
  if (!data.empty()) reference->bSetInlineData(reinterpret_cast<const uint8_t*>(data.data()), uint32_t(data.size()));
  reference->SetFlags(flags);
  CTypedValue value;
  SetMemoReference(value, reference);
  reference->Release();
  return value;
}

TEST_F(MemoItemValues, AnObjectMemoReadsAsAReferenceToItselfThatAnotherRecordTakes) {
  ASSERT_TRUE(bWrite(kPicture, Text(u"pic")));
  CTypedValue read;
  // Read before bAdd, so the reference has no record number yet and llRecordNumber is -1.
  ASSERT_TRUE(bRead(kPicture, &read)) << nLastError();
  const CMemoReference* reference = pMemoReferenceOf(read);
  ASSERT_NE(reference, nullptr) << "type " << int(read.nLowType());
  EXPECT_EQ(reference->ItemName(), u"Picture");
  EXPECT_EQ(reference->FileName(), u"Notes");
  EXPECT_NE(reference->pContext(), nullptr);
  EXPECT_EQ(reference->llRecordNumber(), -1);
  EXPECT_TRUE(reference->bHas(CMemoReference::kInlineData));
  EXPECT_FALSE(read.bIsNull());
  ASSERT_TRUE(bAdd()) << nLastError();
  ASSERT_TRUE(bWrite(kPicture, Text(u"other")));
  // The current memo is "other" by now, so "pic" has to come from the bytes the reference carries.
  ASSERT_TRUE(bWrite(kPicture, read)) << "the first record's memo, carried by its reference: " << nLastError();
  ASSERT_TRUE(bAdd()) << nLastError();
  ASSERT_TRUE(bReadNumber(2));
  EXPECT_EQ(Bytes(Value(kPicture)), std::string("p\0i\0c\0", 6));
  ASSERT_TRUE(bWrite(kData, read)) << "a binary memo takes the reference's bytes";
  EXPECT_EQ(Bytes(Value(kData)), std::string("p\0i\0c\0", 6));
}

TEST_F(MemoItemValues, AMemoReferenceIsStoredByWhatItCarries) {
  void* context = context_;
  const std::string path = folder_ + "/linked.bin";
  Put(path, "linked bytes");
  CTypedValue linked = Reference(0, u"Other", u"Picture", context);
  const_cast<CMemoReference*>(pMemoReferenceOf(linked))->SetLinkedFile(device_ + u"linked.bin", 20, 0);
  // A reference to the memo itself is accepted and changes nothing; one with neither a context nor
  // data empties the memo; the two refused with 70500 leave it as it was.
  const struct {
    const char* name;
    CTypedValue value;
    std::string stored;  // "=": as before
    int32_t error;
  } rows[] = {
      {"data given", Reference(CMemoReference::kDataGiven, u"", u"", nullptr, "given"), "given", 0},
      {"a linked file", linked, "linked bytes", 0},
      {"this very memo", Reference(0, u"Notes", u"Picture", context), "=", 0},
      {"no context", Reference(0, u"Other", u"Picture", nullptr), "", 0},
      {"an image object", Reference(CMemoReference::kImageGiven, u"Other", u"Picture", context), "=", 70500},
      {"another file's memo", Reference(0, u"Other", u"Picture", context), "=", 70500},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row starts from the same memo, 12 bytes of UTF-16, which is what "=" is compared with.
    ASSERT_TRUE(bWrite(kPicture, Text(u"before")));
    EXPECT_EQ(bWrite(kPicture, row.value), row.error == 0);
    if (row.error) EXPECT_EQ(nLastError(), row.error);
    EXPECT_EQ(Bytes(Value(kPicture)), row.stored == "=" ? std::string("b\0e\0f\0o\0r\0e\0", 12) : row.stored);
  }
}

TEST_F(MemoItemValues, ADamagedMemoFileGivesAnErrorWhenTheMemoIsRead) {
  ASSERT_TRUE(bWrite(kTitle, Text(u"damaged")));
  ASSERT_TRUE(bWrite(kText, Text(Long(300))));
  ASSERT_TRUE(bAdd());
  // The first context is released before the memo file is read from outside, so the bytes saved
  // below are those it left behind.
  Reopen();
  std::string saved;
  {
    std::ifstream in(MemoFile(), std::ios::binary);
    saved.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The memo's first block: a 21-byte block prefix and the 19-byte memo
  // header before its text; its last byte is the high byte of the last
  // character, the blocks are filled with zeros after it.
  const size_t text = saved.find(std::string("a\0b\0c\0", 6));
  ASSERT_NE(text, std::string::npos);
  const size_t address = text - 19 - 21;
  // The last nonzero byte is the low byte of the last character. One further is its zero high byte
  // and two further is the position after it, so a length of end - 1 cuts exactly one byte.
  const size_t end = saved.find_last_not_of('\0') + 2;
  // Counted from the memo's address, the second row leaves 36 bytes, four short of where the text
  // begins, and the third leaves 17, four short of the memo header. The last row keeps the length
  // and changes byte 3 of the block prefix.
  const struct {
    const char* what;
    size_t length;     // of the memo file
    size_t flipped;    // a byte changed at the memo's address plus this (0: none)
  } cases[] = {
      {"one byte short", end - 1, 0},
      {"the text's length one field short", address + 21 + 19 - 4, 0},
      {"the block prefix one field short", address + 21 - 4, 0},
      {"a changed block prefix", saved.size(), 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the saved bytes, so damage doesn't add up. The XOR with 0x5A changes
    // the byte whatever it was.
    std::string damaged = saved.substr(0, c.length);
    if (c.flipped) damaged[address + c.flipped] ^= 0x5A;
    std::ofstream(MemoFile(), std::ios::binary | std::ios::trunc).write(damaged.data(), std::streamsize(damaged.size()));
    ASSERT_TRUE(bReadNumber(1)) << nLastError();
    EXPECT_EQ(Read(kTitle), u"damaged") << "the record itself reads";
    CTypedValue read;
    EXPECT_FALSE(bRead(kText, &read));
    EXPECT_EQ(nLastError(), kBrokenMemo);
    Reopen();
  }
  // The context opened while the file was still damaged is kept, and has to read the restored
  // bytes without being opened again.
  std::ofstream(MemoFile(), std::ios::binary | std::ios::trunc).write(saved.data(), std::streamsize(saved.size()));
  ASSERT_TRUE(bReadNumber(1));
  EXPECT_EQ(Read(kText), Long(300)) << "the sound file reads whole";
}

}  // namespace
