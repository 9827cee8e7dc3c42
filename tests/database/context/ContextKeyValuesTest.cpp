// The value of a composite key built from its components in the current
// record, the record as one text and two values of an item compared in
// its key order, through the context's table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "platform/DevicePaths.h"
#include "tools/fixturekit/AnalysisWriter.h"

namespace {

// Builds values of a composite key, reads a record as text and compares item values through the
// context's operation table. SetUp creates the file Notes with two text items and the key
// CodeLabel made of both, then puts "ab" and "wxyz" in the current record without adding it. Most
// tests work on that unsaved record; the one that searches by key adds it first. Values on the
// heap come back through a pointer the caller passes and are released through the same table.
uintptr_t Word(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

// Two positions for one job: the first test runs the same checks on both, one with the key's name
// and one with its number.
constexpr uint32_t kBuildKeyValue = 404, kBuildKeyValueDefault = 245;
constexpr uint32_t kFreeHeapText = 10, kGetRecordAsText = 114, kCompareItemValue = 505, kGetRecordValue = 515;
constexpr uint32_t kGetItemValueAsText = 115, kSetItemValueText = 133;
constexpr int32_t kNotComposite = 70404;  // 71027 as published

class ContextKeyValues : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe").parent_path();
    platform::SetDeviceRoot(program.parent_path().string());
    std::string pattern = (program / "kp-keys-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    const std::string name = std::filesystem::path(folder_).filename().string();
    const std::u16string device = u"\\" + Utf8ToUtf16(program.filename().string()) + u"\\" + Utf8ToUtf16(name) + u"\\";
    // The analysis description holds a bare pointer into this string, so it must stay unchanged
    // until WriteAnalysis has run.
    physical_ = Utf8ToUtf16(name) + u"\\notes";
    fixture::AnalysisFile notes;
    notes.name = u"Notes";
    notes.physicalName = physical_.c_str();
    fixture::AnalysisItem code, label, both;
    code.name = u"Code";
    code.size = 3;
    code.keyWord = 0x2000;
    label.name = u"Label";
    label.size = 4;
    both.name = u"CodeLabel";
    // The declared size is 0, yet the built value has 7 bytes: its length comes from the
    // components, 3 and 4.
    both.size = 0;
    both.keyWord = 0x1000 | 0x2000;
    // Components name items from 0, while the calls below number them from 1: Code is 0 here and 1
    // in Set, and CodeLabel is item 3. The second figures match the sizes of the items, so a
    // change to one needs the other.
    both.components = {{0, 3, 0}, {1, 4, 0}};
    notes.items = {code, label, both};
    fixture::AnalysisSpec spec;
    spec.name = u"Pad";
    spec.files = {notes};
    const fixture::Bytes bytes = fixture::WriteAnalysis(spec);
    // The temporary stream is closed at the end of the statement, before the analysis is opened.
    std::ofstream(folder_ + "/pad.wdd", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    context_ = manager_.pCreateContext();
    // The joined path is a temporary that lives until the end of this statement, long enough for
    // the call to use its address.
    ASSERT_EQ(nCall(kOpOpenAnalysis, Word((device + u"pad.wdd").c_str()), Word(u"")), 1u);
    ASSERT_EQ(nCall(kOpCreateFile, Word(u"Notes"), Word(u"")), 1u) << context_->LastError().nCode;
    Set(1, "ab");
    Set(2, "wxyz");
  }
  void TearDown() override {
    // The context is released before its folder is removed. The pointer is null until SetUp has
    // created the context.
    if (context_) nCall(kOpRelease, 0);
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(folder_);
  }
  uintptr_t nCall(uint32_t position, uintptr_t a1 = 0, uintptr_t a2 = 0, uintptr_t a3 = 0, uintptr_t a4 = 0,
                  uintptr_t a5 = 0) {
    return nCallContext(context_, position, a1, a2, a3, a4, a5);
  }
  void Set(uint32_t item, const char* text) {
    CTypedValue value;
    value.SetAnsiText(text);
    ASSERT_EQ(nCall(kOpSetItemValue, Word(u"Notes"), item, uint32_t(-1), Word(u""), Word(&value)), 1u);
  }
  int32_t nError() { return context_->nStatus() == kErrorLevelNone ? 0 : context_->LastError().nCode; }

  CEngineManager manager_;
  CDatabaseContext* context_ = nullptr;
  std::string folder_;
  std::u16string physical_;
};

TEST_F(ContextKeyValues, ACompositeKeysValueIsBuiltFromItsComponents) {
  struct Row {
    uint32_t position;
    uintptr_t key;  // a name or the item's number
  };
  for (const Row& row : {Row{kBuildKeyValue, Word(u"CodeLabel")}, Row{kBuildKeyValueDefault, 3}}) {
    CTypedValue value;
    ASSERT_EQ(nCall(row.position, Word(&value), Word(u"Notes"), row.key, 0, 0), 1u) << nError();
    EXPECT_EQ(value.nLowType(), kTypeBuffer);
    const void* bytes = nullptr;
    uint32_t size = 0;
    ASSERT_FALSE(IsFailure(value.nGetContentSize(&size)) || IsFailure(value.nGetContentPtr(&bytes)));
    // Components keep their full width: "ab" takes two of Code's three bytes and Label starts at
    // offset 3, whatever the length of the text before it. The byte between them is not checked.
    ASSERT_EQ(size, 7u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 2), "ab");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes) + 3, 4), "wxyz");
  }
}

TEST_F(ContextKeyValues, ACompositeKeysValueIsGivenAsANewBlockOfItsSize) {
  constexpr uint32_t kBuildKeyValueBuffer = 29;
  char* block = nullptr;
  // The call allocates the block and the caller must hand it back through kFreeHeapText, which
  // also sets the pointer to null. No size is returned, so the caller has to know the 7 bytes from
  // the key.
  ASSERT_EQ(nCall(kBuildKeyValueBuffer, Word(&block), Word(u"Notes"), Word(u"CodeLabel"), 0), 1u) << nError();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::string(block, 2), "ab");
  EXPECT_EQ(std::string(block + 3, 4), "wxyz");
  EXPECT_EQ(nCall(kFreeHeapText, Word(&block)), 1u);
  EXPECT_EQ(block, nullptr);

  block = reinterpret_cast<char*>(Word(&block));  // a stale word the failure clears
  // Code is a key of one item, hence the not-composite error. Clearing the pointer matters, as a
  // caller that frees it afterwards would otherwise pass on a stale address.
  EXPECT_EQ(nCall(kBuildKeyValueBuffer, Word(&block), Word(u"Notes"), Word(u"Code"), 0), 0u);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(nError(), kNotComposite);
}

// The bytes of a value, empty when it holds none.
std::string BytesOf(CTypedValue& value) {
  const void* bytes = nullptr;
  uint32_t size = 0;
  if (value.nLowType() != kTypeBuffer || IsFailure(value.nGetContentSize(&size)) ||
      IsFailure(value.nGetContentPtr(&bytes)))
    return {};
  // The length is given, so a zero byte inside the key does not cut the text short.
  return std::string(reinterpret_cast<const char*>(bytes), size);
}

TEST_F(ContextKeyValues, AKeysValueIsBuiltFromTheValuesGivenAndFindsItsRecord) {
  CTypedValue current;
  // Taken before the record is changed below, as the reference for the value built from loose
  // values.
  ASSERT_EQ(nCall(kBuildKeyValue, Word(&current), Word(u"Notes"), Word(u"CodeLabel"), 0, 0), 1u) << nError();
  std::vector<CTypedValue> values(2);
  values[0].SetAnsiText("ab");
  values[1].SetAnsiText("wxyz");
  CTypedValue built;
  ASSERT_TRUE(context_->BuildKeyValueOfValues(&built, u"Notes", u"CodeLabel", values)) << nError();
  EXPECT_EQ(BytesOf(built), BytesOf(current)) << "the same bytes as the record's components give";
  ASSERT_EQ(nCall(kOpAddRecord, Word(u"Notes"), 0), 1u) << nError();
  // Overwrites Code in the current record, so that "ab" below can only come from the record the
  // search read. The same is done before the second search.
  Set(1, "zz");
  const std::string key = BytesOf(built);
  constexpr uint32_t kReadSearchBytesForward = 94;
  // The key goes in as raw bytes with its length, held in a string that outlives the call; the
  // later search passes the typed value itself.
  EXPECT_EQ(nCall(kReadSearchBytesForward, Word(u"Notes"), Word(u"CodeLabel"), Word(key.data()), key.size()), 1u)
      << nError();
  const auto code = [this] {
    CTypedValue value;
    EXPECT_EQ(nCall(kOpGetItemValue, Word(&value), Word(u"Notes"), 1, uint32_t(-1), Word(u"")), 1u) << nError();
    const char* text = nullptr;
    return value.nGetTextA(&text) == 0 && text ? std::string(text) : std::string();
  };
  EXPECT_EQ(code(), "ab") << "the record of the key read back";
  Set(1, "zz");
  EXPECT_EQ(nCall(kOpReadSearchFirstDefault, Word(u"Notes"), Word(u"CodeLabel"), Word(&built)), 1u) << nError();
  EXPECT_EQ(code(), "ab") << "the built value searched as a value";
  // BytesOf gives an empty string for a value that is no buffer, so two such values would also
  // have compared equal above.
  EXPECT_FALSE(key.empty());
}

TEST_F(ContextKeyValues, AKeysValueOfValuesIsRefusedForANullValueOrAnItemThatIsNoKey) {
  struct Row {
    const char* name;
    const char16_t* key;
    bool nullValue;
  } rows[] = {{"null component", u"CodeLabel", true}, {"no key", u"Label", false}, {"unknown", u"Nothing", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<CTypedValue> values(1);
    if (row.nullValue) {
      values[0].SetAnsiText("ab");
      values[0].SetMarkerBits(kTypeNullBit);
    } else {
      values[0].SetAnsiText("ab");
    }
    CTypedValue built;
    // Starts as a number, so finding a string type afterwards proves that the failed call replaced
    // the old content.
    built.SetInt32(5);
    EXPECT_FALSE(context_->BuildKeyValueOfValues(&built, u"Notes", row.key, values));
    EXPECT_EQ(built.nLowType(), kTypeString);
    EXPECT_NE(nError(), 0);
  }
}

TEST_F(ContextKeyValues, ASimpleKeyOrAnUnknownItemLeavesAnEmptyText) {
  for (uintptr_t key : {Word(u"Code"), Word(u"Nothing")}) {
    CTypedValue value;
    value.SetInt32(5);
    EXPECT_EQ(nCall(kBuildKeyValue, Word(&value), Word(u"Notes"), key, 0, 0), 0u);
    EXPECT_EQ(value.nLowType(), kTypeString);
    EXPECT_NE(nError(), 0);
  }
  // The loop ends on the unknown item and asks only for some error; this call fixes the exact
  // number for a simple key.
  CTypedValue value;
  EXPECT_EQ(nCall(kBuildKeyValue, Word(&value), Word(u"Notes"), Word(u"Code"), 0, 0), 0u);
  EXPECT_EQ(nError(), kNotComposite);
}

TEST_F(ContextKeyValues, TheRecordIsReadAsOneTextUpToItsCompositeKey) {
  char16_t* text = nullptr;
  // The text ends after Label: CodeLabel adds nothing, as it only repeats the two items. The ';'
  // stands between items, and the ',' does not appear in the text of this single record.
  ASSERT_EQ(nCall(kGetRecordAsText, Word(&text), Word(u"Notes"), Word(u";"), Word(u",")), 1u) << nError();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::u16string(text), u"ab;wxyz");
  nCall(kFreeHeapText, Word(&text));
  const struct {
    uint32_t flags;
    uint8_t type;
  } rows[] = {{0, kTypeAnsiString}, {1, kTypeString}};
  for (const auto& row : rows) {
    CTypedValue value;
    // With both separators empty a tab stands between the items. The flag chooses the text type: 0
    // gives 8-bit text, 1 wide text.
    ASSERT_EQ(nCall(kGetRecordValue, Word(&value), Word(u"Notes"), Word(u""), Word(u""), row.flags), 1u) << nError();
    EXPECT_EQ(value.nLowType(), row.type);
    if (row.type == kTypeString) {
      CRefString read;
      ASSERT_FALSE(IsFailure(value.nGetRefString(&read)));
      EXPECT_EQ(std::u16string(read.pszGet()), u"ab\twxyz");
    } else {
      const char* read = nullptr;
      ASSERT_FALSE(IsFailure(value.nGetTextA(&read)));
      EXPECT_EQ(std::string(read), "ab\twxyz");
    }
  }
  CTypedValue value;
  value.SetInt32(1);
  EXPECT_EQ(nCall(kGetRecordValue, Word(&value), Word(u"Nobody"), Word(u""), Word(u""), 0), 0u);
  EXPECT_EQ(value.nLowType(), kTypeString) << "an empty text on failure";
  ASSERT_EQ(nCall(kGetRecordAsText, Word(&text), Word(u"Nobody"), Word(u""), Word(u"")), 0u);
  EXPECT_EQ(text, nullptr) << "the empty heap text";
}

TEST_F(ContextKeyValues, AnItemIsWrittenAndReadAsAWideText) {
  const auto read = [this](uint32_t item) {
    char16_t* text = nullptr;
    EXPECT_EQ(nCall(kGetItemValueAsText, Word(&text), Word(u"Notes"), item, uint32_t(-1), Word(u"")), 1u) << nError();
    // The text is copied before the heap block is freed on the next line; the lambda returns the
    // copy.
    const std::u16string value = text ? text : u"?";
    nCall(kFreeHeapText, Word(&text));
    return value;
  };
  EXPECT_EQ(read(2), u"wxyz");
  // The new text is shorter than "wxyz", so reading back exactly "abc" shows that no old character
  // stays behind.
  ASSERT_EQ(nCall(kSetItemValueText, Word(u"Notes"), 2, uint32_t(-1), Word(u""), Word(u"abc")), 1u) << nError();
  EXPECT_EQ(read(2), u"abc");
  EXPECT_EQ(read(1), u"ab") << "the other item is left";
  // U+00E9 fits in 8 bits and U+03A9 does not, so only the last character is lost.
  ASSERT_EQ(nCall(kSetItemValueText, Word(u"Notes"), 2, uint32_t(-1), Word(u""), Word(u"a\u00e9\u03a9")), 1u);
  EXPECT_EQ(read(2), u"a\u00e9?") << "8-bit characters stand, the others narrow to '?'";
}

TEST_F(ContextKeyValues, TwoValuesOfAnItemCompareInItsKeyOrder) {
  const struct {
    const char16_t* item;
    const char *first, *second;
    // The item may be given by name in either case or by its number as text, and Label is compared
    // though it is no key. An empty text sorts before "a".
    int32_t order;
  } rows[] = {{u"Code", "ab", "ac", -1}, {u"code", "b", "a", 1}, {u"1", "ab", "ab", 0}, {u"Label", "", "a", -1}};
  for (const auto& row : rows) {
    CTypedValue first, second;
    first.SetAnsiText(row.first);
    second.SetAnsiText(row.second);
    // No comparison gives 7, so a call that succeeds without writing the order is caught.
    int32_t order = 7;
    ASSERT_EQ(nCall(kCompareItemValue, Word(u"Notes"), Word(row.item), Word(&first), Word(&second), Word(&order)), 1u)
        << nError();
    EXPECT_EQ(order, row.order) << row.first << " " << row.second;
  }
  CTypedValue value;
  value.SetAnsiText("a");
  int32_t order = 7;
  EXPECT_EQ(nCall(kCompareItemValue, Word(u"Notes"), Word(u"Nothing"), Word(&value), Word(&value), Word(&order)), 0u);
  EXPECT_NE(nError(), 0);
  // A failure also leaves 0, the answer for equal values, so a caller must look at the return
  // value before using the order.
  EXPECT_EQ(order, 0);
}

}  // namespace
