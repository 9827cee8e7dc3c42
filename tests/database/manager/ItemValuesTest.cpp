// The item values of a data file's current record as the machine reaches
// them: a context handed out by kp200nd.so through the component manager,
// item bindings asked for by name, the values read and written by item
// number, converted to each item's type on the way, the record read as one
// text and two values of an item compared.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/component/DatabaseItemFace.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "database/context/ContextInterface.h"
#include "platform/DevicePaths.h"
#include "tests/support/MachineComponentManagerTest.h"
#include "tools/fixturekit/AnalysisWriter.h"

namespace {

// Item numbers of the Contact file.
constexpr uintptr_t kName = 1, kAge = 2, kScore = 3, kWide = 4, kSmall = 5, kBig = 6, kFlag = 7, kBorn = 8, kTime = 9,
                    kMoney = 10, kItemCount = 10;
// All bits set, passed as the element to mean the item as a whole. Elements count from 1, so it
// cannot be mistaken for a real one. The bindings take the same value as a plain -1.
constexpr uintptr_t kWhole = uintptr_t(-1);
// The published numbers of the engine's errors 71036 and 71013.
constexpr int32_t kUnknownItem = 70202, kNoSuchElement = 70250;

CTypedValue Integer(int32_t n) {
  CTypedValue value;
  value.SetInt32(n);
  return value;
}
CTypedValue Text(const char16_t* text) {
  CTypedValue value;
  value.SetString(text);
  return value;
}
CTypedValue Real(double d) {
  CTypedValue value;
  // The type is set first because `nSetRaw` gets only an address, with no type or size beside it.
  value.SetType(kTypeReal64);
  value.nSetRaw(&d);
  return value;
}
// The value as the machine shows it in a text.
std::u16string Shown(CTypedValue value) {
  // The parameter is a copy, so converting it in place leaves the caller's value with its own
  // type. A failed conversion gives a marker that no test expects, so it shows up as a readable
  // mismatch.
  if (IsFailure(value.nConvert(kTypeString, 0, nullptr))) return u"<no text>";
  CRefString text;
  value.nGetRefString(&text);
  // A null text counts as empty, since a `std::u16string` must not be built from a null pointer.
  return text.pszGet() ? text.pszGet() : u"";
}

// Gives each test a folder of its own with an analysis in it, a context with that analysis open
// and an empty Contact file. The tests reach the engine through `nCall` and the helpers built on
// it, which all work on the current record of `context_`.
class ItemValues : public MachineComponentManagerTest {
 protected:
  void SetUp() override {
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe").parent_path();
    platform::SetDeviceRoot(program.parent_path().string());
    std::string pattern = (program / "kp-items-XXXXXX").string();
    // `mkdtemp` replaces the X characters in the buffer it is given, so it needs the writable
    // `pattern.data()` and not a constant text.
    folder_ = mkdtemp(pattern.data());
    const std::u16string name = Utf8ToUtf16(std::filesystem::path(folder_).filename().string());
    device_ = u"\\" + Utf8ToUtf16(program.filename().string()) + u"\\" + name + u"\\";
    // Physical names start at the test's folder and have no leading backslash, unlike `device_`,
    // which spells the whole device path.
    contactPhysical_ = name + u"\\contact";
    missingPhysical_ = name + u"\\missing";
    fixture::AnalysisFile contact;
    contact.name = u"Contact";
    contact.physicalName = contactPhysical_.c_str();
    // The order of the rows fixes the item numbers: Name is the first row and so item 1, `kName`.
    // A row added or moved here means changing the constants above, `kItemCount` included.
    const struct {
      const char16_t* name;
      uint16_t type, size;
    } items[] = {{u"Name", 2, 5},   {u"Age", 5, 4},    {u"Score", 7, 8},  {u"Wide", 39, 5},  {u"Small", 3, 2},
                 {u"Big", 25, 8},   {u"Flag", 37, 1},  {u"Born", 14, 8},  {u"Time", 11, 9},  {u"Money", 17, 10}};
    for (const auto& row : items) {
      fixture::AnalysisItem item;
      item.name = row.name;
      item.type = row.type;
      item.size = row.size;
      contact.items.push_back(item);
    }
    // Missing has the same items as Contact but is never created, so it is known to the analysis
    // without having a data file.
    fixture::AnalysisFile missing = contact;
    missing.name = u"Missing";
    missing.physicalName = missingPhysical_.c_str();
    // A file of one array item of three texts.
    gridPhysical_ = name + u"\\grid";
    fixture::AnalysisFile grid;
    grid.name = u"Grid";
    grid.physicalName = gridPhysical_.c_str();
    fixture::AnalysisItem marks;
    marks.name = u"Marks";
    // Each of the three elements has a size of 4, so the one- and two-character texts the array
    // test writes fit without being cut.
    marks.size = 4;
    marks.dimension = 3;
    grid.items.push_back(marks);
    fixture::AnalysisSpec book;
    book.name = u"Book";
    book.files = {contact, missing, grid};
    const fixture::Bytes bytes = fixture::WriteAnalysis(book);
    std::ofstream(folder_ + "/book.wdd", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // The device root is set and the analysis is on disk before the base class brings up the
    // machine, and `m_manager` is usable only after this call.
    MachineComponentManagerTest::SetUp();
    CXError error;
    context_ = static_cast<IDatabaseContextFace*>(m_manager->pclCreateObject(72, 7, u"Context", &error));
    ASSERT_NE(context_, nullptr) << error.nCode;
    const std::u16string analysis = device_ + u"book.wdd";
    // The analysis comes first, because it is what gives the name Contact a meaning for the
    // creation that follows.
    ASSERT_EQ(nCall(kOpOpenAnalysis, Word(analysis.c_str()), Word(u"")), 1u);
    ASSERT_EQ(nCall(kOpCreateFile, Word(u"Contact"), Word(u"")), 1u);
  }
  void TearDown() override {
    // `TearDown` also runs when an assertion stopped `SetUp`, so the context may be null. It is
    // released before the base class takes down the machine, because its operations are code of
    // the loaded library. The folder goes last.
    if (context_) nCall(kOpRelease);
    MachineComponentManagerTest::TearDown();
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(folder_);
  }
  uintptr_t nCall(uint32_t position, uintptr_t a1 = 0, uintptr_t a2 = 0, uintptr_t a3 = 0, uintptr_t a4 = 0,
                  uintptr_t a5 = 0) {
    // An operation is picked by its position in the table and gets the context first. All five
    // arguments are passed whatever the operation uses, with 0 for those left out and a fixed 0 at
    // the end. Everything travels as plain words, so the compiler cannot notice a wrong order or
    // count.
    return context_->pOperations[position](context_, a1, a2, a3, a4, a5, 0);
  }
  // The operation returns the address of the error as a word. Later calls may set another error,
  // so read it straight after the call being checked.
  int32_t nLastError() { return reinterpret_cast<const CXError*>(nCall(kOpGetLastError))->nCode; }
  template <class T>
  static uintptr_t Word(T* p) {
    return reinterpret_cast<uintptr_t>(p);
  }
  bool bWrite(uintptr_t item, const CTypedValue& value, uintptr_t element = kWhole) {
    // The value goes last here, while `bRead` passes it first. Both then name the file, the item
    // number and the element in the same order.
    return nCall(kOpSetItemValue, Word(u"Contact"), item, element, Word(u""), Word(&value)) == 1;
  }
  bool bRead(uintptr_t item, CTypedValue* value, uintptr_t element = kWhole) {
    return nCall(kOpGetItemValue, Word(value), Word(u"Contact"), item, element, Word(u"")) == 1;
  }

  IDatabaseContextFace* context_ = nullptr;
  std::string folder_;
  std::u16string device_, contactPhysical_, missingPhysical_, gridPhysical_;
};

TEST_F(ItemValues, ValuesOfEverySimpleTypeAreConvertedToTheItemsTypeAndTextsCut) {
  // The cases run in order on one record, so each write replaces what an earlier one left: the
  // empty text written after "Barth" must leave nothing of it. The smallest 32-bit integer is
  // spelled as a subtraction because 2147483648 alone does not fit an `int`.
  const struct {
    uintptr_t item;
    CTypedValue value;
    const char16_t* shown;
  } cases[] = {
      {kAge, Integer(41), u"41"},
      {kAge, Text(u"7"), u"7"},
      {kAge, Integer(-2147483647 - 1), u"-2147483648"},
      {kName, Text(u"Ann"), u"Ann"},
      {kName, Integer(12), u"12"},
      {kName, Text(u"Bart"), u"Bart"},      // one character short of the size
      {kName, Text(u"Barth"), u"Barth"},    // exactly the size
      {kName, Text(u"Bartho"), u"Barth"},   // one more: cut
      {kName, Text(u""), u""},
      {kScore, Real(2.5), u"2.5"},
      {kScore, Integer(10), u"10"},
      {kScore, Text(u"0.25"), u"0.25"},
      {kWide, Text(u"Zoë"), u"Zoë"},
      {kWide, Text(u"Éloïse"), u"Éloïs"},  // cut to the 5 characters of the item
      {kSmall, Integer(-300), u"-300"},
      {kBig, Text(u"9000000000"), u"9000000000"},
      {kFlag, Integer(1), u"1"},
      {kBorn, Text(u"20240229"), u"20240229"},
      {kTime, Text(u"235959123"), u"235959123"},
      {kMoney, Text(u"12.5"), u"12.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.shown));
    ASSERT_TRUE(bWrite(c.item, c.value)) << nLastError();
    CTypedValue read;
    ASSERT_TRUE(bRead(c.item, &read)) << nLastError();
    EXPECT_EQ(Shown(read), c.shown);
  }
  // The type read back is the item's, not that of the value written: Score was last written as the
  // text "0.25" and still reads as a real.
  CTypedValue age, name, score;
  ASSERT_TRUE(bRead(kAge, &age) && bRead(kName, &name) && bRead(kScore, &score));
  EXPECT_EQ(age.nLowType(), kTypeInt32);
  EXPECT_EQ(name.nLowType(), kTypeOwnAnsiText);
  EXPECT_EQ(score.nLowType(), kTypeReal64);
}

TEST_F(ItemValues, ValuesAreWrittenAndReadAsTextsThroughTheirOwnPositions) {
  // Positions in the context's operation table, used with `nCall` like the named ones.
  constexpr uint32_t kGetItemValueAsText = 115, kSetItemValueText = 133;
  const auto text = [&](uintptr_t item) {
    char16_t* got = nullptr;
    const uintptr_t done = nCall(kGetItemValueAsText, Word(&got), Word(u"Contact"), item, kWhole, Word(u""));
    // The text is copied before `got` is handed to the next call, so the result does not depend on
    // what that call does with it.
    const std::u16string value = got ? got : u"";
    nCall(10, Word(&got));
    // The marker keeps a refused read apart from an item that is really empty.
    return done ? value : u"<failed>";
  };
  const struct {
    uintptr_t item;
    const char16_t* written;
    const char16_t* read;
  } cases[] = {{kName, u"Ann", u"Ann"}, {kName, u"Bartho", u"Barth"}, {kAge, u"41", u"41"}, {kScore, u"2.5", u"2.5"},
               {kWide, u"Zoë", u"Zoë"}};
  for (const auto& c : cases) {
    ASSERT_EQ(nCall(kSetItemValueText, Word(u"Contact"), c.item, kWhole, Word(u""), Word(c.written)), 1u)
        << nLastError();
    EXPECT_EQ(text(c.item), c.read);
  }
  // The file has ten items, so 99 names none, and both directions must refuse it.
  EXPECT_EQ(text(99), u"<failed>");
  EXPECT_EQ(nCall(kSetItemValueText, Word(u"Contact"), 99, kWhole, Word(u""), Word(u"1")), 0u);
}

TEST_F(ItemValues, AResetEmptiesOneItemOrTheWholeRecord) {
  ASSERT_TRUE(bWrite(kName, Text(u"Ann")) && bWrite(kAge, Integer(41)));
  // The lower-case "age" must find the item Age. An emptied number reads as 0 and an emptied text
  // as "".
  ASSERT_EQ(nCall(kOpResetRecord, Word(u"Contact"), Word(u"age")), 1u);
  CTypedValue read;
  ASSERT_TRUE(bRead(kAge, &read));
  EXPECT_EQ(Shown(read), u"0");
  ASSERT_TRUE(bRead(kName, &read));
  EXPECT_EQ(Shown(read), u"Ann") << "the other items keep their values";
  ASSERT_EQ(nCall(kOpResetRecord, Word(u"Contact"), Word(u"*")), 1u);
  ASSERT_TRUE(bRead(kName, &read));
  EXPECT_EQ(Shown(read), u"");
  // The reset before this already emptied Name, so it has to be filled again or the next check
  // would prove nothing.
  ASSERT_TRUE(bWrite(kName, Text(u"Bo")));
  ASSERT_EQ(nCall(kOpResetRecord, Word(u"Contact"), 0), 1u) << "no item: every item";
  ASSERT_TRUE(bRead(kName, &read));
  EXPECT_EQ(Shown(read), u"");
  EXPECT_EQ(nCall(kOpResetRecord, Word(u"Contact"), Word(u"Nope")), 0u);
  EXPECT_EQ(nLastError(), kUnknownItem);
}

// An item to reset is found as every item operation finds it: by name, or
// by its 1-based number written as text.
TEST_F(ItemValues, AResetFindsItsItemByNameOrNumber) {
  ASSERT_TRUE(bWrite(kName, Text(u"Ann")) && bWrite(kAge, Integer(41)));
  // "2" is the number of Age, so Name, item 1, must keep its value.
  ASSERT_EQ(nCall(kOpResetRecord, Word(u"Contact"), Word(u"2")), 1u) << nLastError();
  CTypedValue read;
  ASSERT_TRUE(bRead(kAge, &read));
  EXPECT_EQ(Shown(read), u"0");
  ASSERT_TRUE(bRead(kName, &read));
  EXPECT_EQ(Shown(read), u"Ann");
  // With ten items, "0" and "11" lie just outside the valid range on either side, and "-1" must
  // not be taken for the whole record.
  for (const char16_t* text : {u"0", u"11", u"-1"}) {
    EXPECT_EQ(nCall(kOpResetRecord, Word(u"Contact"), Word(text)), 0u);
    EXPECT_EQ(nLastError(), kUnknownItem);
  }
}

// A reset empties every element of an array item: a record added after
// writing only its first element keeps none of the elements before.
TEST_F(ItemValues, AResetEmptiesEveryElementOfAnArrayItem) {
  // `SetUp` creates only Contact, so Grid needs its data file made here.
  ASSERT_EQ(nCall(kOpCreateFile, Word(u"Grid"), Word(u"")), 1u) << nLastError();
  const auto write = [&](uintptr_t element, const char16_t* text) {
    const CTypedValue value = Text(text);
    // A failed `ASSERT` returns from the lambda only, not from the test, and is allowed because
    // the lambda returns nothing. `read` below returns a text and so has to use `EXPECT`.
    ASSERT_EQ(nCall(kOpSetItemValue, Word(u"Grid"), 1, element, Word(u""), Word(&value)), 1u) << nLastError();
  };
  const auto read = [&](uintptr_t element) {
    CTypedValue value;
    EXPECT_EQ(nCall(kOpGetItemValue, Word(&value), Word(u"Grid"), 1, element, Word(u"")), 1u) << nLastError();
    return Shown(value);
  };
  write(1, u"ab");
  write(2, u"cd");
  write(3, u"ef");
  // The first record is stored with all three elements filled, so the current record still holds
  // "ab", "cd" and "ef" when the reset comes.
  ASSERT_EQ(nCall(kOpAddRecord, Word(u"Grid"), 0x80), 1u) << nLastError();
  ASSERT_EQ(nCall(kOpResetRecord, Word(u"Grid"), 0), 1u) << nLastError();
  for (uintptr_t element = 1; element <= 3; ++element) EXPECT_EQ(read(element), u"") << element;
  write(1, u"x");
  ASSERT_EQ(nCall(kOpAddRecord, Word(u"Grid"), 0x80), 1u) << nLastError();
  // Reading record 2 back checks what was stored in the file and not just what the current record
  // held before the adding.
  ASSERT_EQ(nCall(kOpReadRecord, Word(u"Grid"), 2, 0, 0x80), 1u) << nLastError();
  EXPECT_EQ(read(1), u"x");
  EXPECT_EQ(read(2), u"") << "an element left after the reset";
  EXPECT_EQ(read(3), u"");
}

TEST_F(ItemValues, ItemsAndElementsThatDoNotExistAreRefused) {
  // An `error` of 0 marks a case that must succeed. `kItemCount + 1` is 11, the first number past
  // the last item.
  const struct {
    uintptr_t item, element;
    int32_t error;
  } cases[] = {
      {0, kWhole, kUnknownItem},  // numbers start at 1
      {kItemCount + 1, kWhole, kUnknownItem},
      {kAge, 0, kNoSuchElement},
      {kAge, 1, 0},  // the only element of a plain item
      {kAge, 2, kNoSuchElement},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.item << "/" << intptr_t(c.element));
    CTypedValue read;
    EXPECT_EQ(bRead(c.item, &read, c.element), c.error == 0);
    EXPECT_EQ(bWrite(c.item, Integer(3), c.element), c.error == 0);
    if (c.error) {
      // The write ran last, so this is the error it left. That of the read is not looked at.
      EXPECT_EQ(nLastError(), c.error);
    }
  }
}

TEST_F(ItemValues, BindingsByNameFollowTheFilesCurrentRecord) {
  IDatabaseItemFace* binding = nullptr;
  // This operation returns 0 when it succeeds, whereas the reads and writes around it return 1.
  ASSERT_EQ(nCall(kOpGetItem, Word(u"Contact"), Word(u"age"), Word(&binding)), 0u) << "names ignore case";
  ASSERT_NE(binding, nullptr);
  // A binding has an operation table of its own, and each call passes the binding itself first.
  EXPECT_EQ(binding->pOperations->nValueType(binding), uint32_t(kTypeInt32));
  const CTypedValue first = Integer(30), second = Integer(31);
  // The binding is asked for once and used for both records: 30 is written and stored, then 31. It
  // must therefore reach the record that is current at each call, not the one from when it was
  // made.
  ASSERT_EQ(binding->pOperations->nWrite(binding, &first, -1), 1u);
  ASSERT_EQ(nCall(kOpAddRecord, Word(u"Contact"), 0x80), 1u);
  ASSERT_EQ(binding->pOperations->nWrite(binding, &second, -1), 1u);
  ASSERT_EQ(nCall(kOpAddRecord, Word(u"Contact"), 0x80), 1u);
  ASSERT_EQ(nCall(kOpReadFirst, Word(u"Contact"), Word(u""), 0x80), 1u);
  CTypedValue read;
  ASSERT_EQ(binding->pOperations->nRead(binding, &read, -1), 1u);
  EXPECT_EQ(Shown(read), u"30");
  ASSERT_EQ(nCall(kOpReadNext, Word(u"Contact"), Word(u""), 0x80), 1u);
  ASSERT_EQ(binding->pOperations->nRead(binding, &read, -1), 1u);
  EXPECT_EQ(Shown(read), u"31");
  // A file that was closed keeps the record it read for its item.
  ASSERT_EQ(nCall(kOpCloseFiles, Word(u"Contact")), 1u);
  ASSERT_EQ(binding->pOperations->nRead(binding, &read, -1), 1u) << nLastError();
  EXPECT_EQ(Shown(read), u"31");
  // Nothing opens the file again between the closing and this read, so the read by itself must
  // make it usable, and the old binding must follow it to the first record.
  ASSERT_EQ(nCall(kOpReadFirst, Word(u"Contact"), Word(u""), 0x80), 1u);
  ASSERT_EQ(binding->pOperations->nRead(binding, &read, -1), 1u);
  EXPECT_EQ(Shown(read), u"30");
  binding->pOperations->Release(binding);

  EXPECT_EQ(nCall(kOpIsItemOfFile, Word(u"Contact"), Word(u"Score")), 1u);
  EXPECT_EQ(nCall(kOpIsItemOfFile, Word(u"Contact"), Word(u"Scores")), 0u);
  // An unknown file gives the same plain 0 as an unknown item.
  EXPECT_EQ(nCall(kOpIsItemOfFile, Word(u"Nobody"), Word(u"Score")), 0u);
}

TEST_F(ItemValues, ABindingFindsItsItemByNameUnderANewDescription) {
  IDatabaseItemFace* binding = nullptr;
  // The binding is taken while Age is still item 2 of the file.
  ASSERT_EQ(nCall(kOpGetItem, Word(u"Contact"), Word(u"Age"), Word(&binding)), 0u);
  // Another analysis describes the file with Age first and Name second.
  fixture::AnalysisFile contact;
  contact.name = u"Contact";
  // The added "2" gives the new description a data file of its own, apart from the one `SetUp`
  // created.
  const std::u16string physical = contactPhysical_ + u"2";
  contact.physicalName = physical.c_str();
  for (const char16_t* name : {u"Age", u"Nickname"}) {
    fixture::AnalysisItem item;
    item.name = name;
    item.type = 5;
    item.size = 4;
    contact.items.push_back(item);
  }
  fixture::AnalysisSpec other;
  other.name = u"Other";
  other.files = {contact};
  const fixture::Bytes bytes = fixture::WriteAnalysis(other);
  std::ofstream(folder_ + "/other.wdd", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  const std::u16string analysis = device_ + u"other.wdd";
  // From here on the context resolves Contact through the second analysis, where Age is item 1 and
  // Nickname item 2.
  ASSERT_EQ(nCall(kOpOpenAnalysis, Word(analysis.c_str()), Word(u"")), 1u);
  ASSERT_EQ(nCall(kOpCreateFile, Word(u"Contact"), Word(u"")), 1u);
  const CTypedValue age = Integer(52), nickname = Integer(9);
  // Nickname is written before Age on purpose: a binding that had kept the number 2 would
  // overwrite the 9 with 52, and both checks below would fail.
  ASSERT_EQ(nCall(kOpSetItemValue, Word(u"Contact"), 2, kWhole, Word(u""), Word(&nickname)), 1u);
  ASSERT_EQ(binding->pOperations->nWrite(binding, &age, -1), 1u);
  CTypedValue read;
  ASSERT_TRUE(bRead(1, &read));
  EXPECT_EQ(Shown(read), u"52") << "the item named Age, now the first";
  ASSERT_TRUE(bRead(2, &read));
  EXPECT_EQ(Shown(read), u"9");
  binding->pOperations->Release(binding);
}

TEST_F(ItemValues, ABindingIsRefusedForAnUnknownItemOrFile) {
  IDatabaseItemFace* binding = nullptr;
  // The three answers are kept apart: 0 for a binding, 1 for an item or file that is not known,
  // and 2 for a file that is known but cannot be opened. The pointer stays null in both refusals.
  EXPECT_EQ(nCall(kOpGetItem, Word(u"Contact"), Word(u"Scores"), Word(&binding)), 1u);
  EXPECT_EQ(binding, nullptr);
  EXPECT_EQ(nLastError(), kUnknownItem);
  EXPECT_EQ(nCall(kOpGetItem, Word(u"Nobody"), Word(u"Age"), Word(&binding)), 1u);
  EXPECT_EQ(binding, nullptr);
  // A file of the analysis whose data file was never made: its opening
  // fails, which is no absence.
  EXPECT_EQ(nCall(kOpGetItem, Word(u"Missing"), Word(u"Age"), Word(&binding)), 2u);
  EXPECT_EQ(binding, nullptr);
  EXPECT_NE(nLastError(), 0);
}

TEST_F(ItemValues, TheRecordReadsAsOneTextAndItemValuesCompareInKeyOrder) {
  constexpr uint32_t kCompareItemValue = 505, kGetRecordValue = 515;
  ASSERT_TRUE(bWrite(kName, Text(u"Ann")));
  ASSERT_TRUE(bWrite(kAge, Integer(30)));
  ASSERT_TRUE(bWrite(kWide, Text(u"\u03c9a\u0153\u20ac")));
  // The 8-bit text is in the machine's code page, 1252: it lacks omega
  // but has the oe ligature and the euro sign.
  const struct {
    // With flag 0 the text passes through the 8-bit page and omega turns into "?". With flag 1 all
    // four characters survive.
    uintptr_t flags;
    std::u16string wide;
  } rows[] = {{0, u";?a\u0153\u20ac;"}, {1, u";\u03c9a\u0153\u20ac;"}};
  for (const auto& row : rows) {
    CTypedValue value;
    ASSERT_EQ(nCall(kGetRecordValue, Word(&value), Word(u"Contact"), Word(u";"), Word(u","), row.flags), 1u);
    const std::u16string text = Shown(value);
    // "Ann;30;" is seven characters, the first two items with their separators. The wide item is
    // searched for instead, because Score stands between.
    EXPECT_EQ(text.substr(0, 7), u"Ann;30;") << row.flags;
    EXPECT_NE(text.find(row.wide), std::u16string::npos) << row.flags << ": a wide character past 8 bits";
  }
  // The pairs rule out other orders: compared without sign, -5 would come after 3, and compared as
  // text, "300" would come before "4".
  const struct {
    CTypedValue first, second;
    int32_t order;
  } compared[] = {{Integer(-5), Integer(3), -1}, {Integer(300), Integer(4), 1}, {Integer(7), Integer(7), 0}};
  for (const auto& row : compared) {
    // 9 is no expected order, so a call that leaves the result unwritten is noticed.
    int32_t order = 9;
    ASSERT_EQ(nCall(kCompareItemValue, Word(u"Contact"), Word(u"Age"), Word(&row.first), Word(&row.second), Word(&order)),
              1u);
    EXPECT_EQ(order, row.order);
  }
}

}  // namespace
