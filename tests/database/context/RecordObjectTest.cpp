// Record variables and their items against a data file: bound to a file
// name, loaded from the file's current record, changed item by item,
// stored back, added from, copied by item lists, shown as text; and the
// errors of items that are not there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "common/component/ObjectSerializer.h"
#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "database/context/ItemBinding.h"
#include "database/context/RecordItemBinding.h"
#include "database/context/RecordItemObject.h"
#include "database/context/RecordObject.h"
#include "database/datasource/FileDataSource.h"
#include "database/foundation/EngineError.h"
#include "platform/DevicePaths.h"
#include "tools/fixturekit/AnalysisWriter.h"

namespace {

// Bits for two different fields: the first goes into the options of a file, the second into the
// attributes of an item. An item can be null only where the first is set and the second is not.
constexpr uint32_t kNullsManaged = 1u << 23, kNotNullable = 1u << 28;

// Takes wide text only. The record and error objects are converted by hand where they are passed,
// because they need a cast of their own.
uintptr_t Word(const char16_t* text) { return reinterpret_cast<uintptr_t>(text); }

// A dimension of 1 makes a single item, a larger one an array with that many elements.
fixture::AnalysisItem Item(const char16_t* name, uint16_t type, uint16_t size, uint16_t dimension = 1) {
  fixture::AnalysisItem item;
  item.name = name;
  item.type = type;
  item.size = size;
  item.dimension = dimension;
  return item;
}

// The identifier of the engine error the work raises, 0 when none.
template <class Work>
uint32_t nRaised(Work&& work) {
  // Only engine errors are turned into a number; any other exception leaves the function and fails
  // the test. The numbers raised here differ from those a context reports for the same refusal: a
  // null refused by an item is 71039 here and 70409 through a binding.
  try {
    work();
  } catch (const _CXErrorModule7& error) {
    return uint32_t(error.Error().nCode);
  }
  return 0;
}

CTypedValue Ansi(const char* text) {
  CTypedValue value;
  value.SetAnsiText(text);
  return value;
}

// Owns one reference to a record and gives it back at the end of the scope, also when an ASSERT
// returns early. It must not be copied, since the copy would release the same reference again. A
// null record is allowed, for creations that fail.
struct SRecordHold {
  CRecordObject* record;
  ~SRecordHold() {
    if (record) record->Release();
  }
  CRecordObject* operator->() const { return record; }
};
// The same for an item, which is given back through ReleaseExternal. Holds are destroyed in
// reverse order, so an item usually goes before its record, but the other order works as well
// because an item keeps its record alive.
struct SItemHold {
  CRecordItemObject* item;
  ~SItemHold() {
    if (item) item->ReleaseExternal();
  }
  CRecordItemObject* operator->() const { return item; }
};

// A serialiser that writes its members as "name=value;" ("name=[a,b];"
// for lists) and reads the members it is given; values that are "!" are
// refused on writing.
class CTextSerializer final : public IObjectSerializer {
 public:
  // One member handed to the reading side. The flag list is needed because a list with one value
  // and a single value hold the same vector.
  struct SMember {
    std::u16string name;
    std::vector<CTypedValue> values;
    bool list = false;
  };
  // The JSON kind is the default because it is the one a record accepts; a test passes another
  // kind to see it refused.
  explicit CTextSerializer(uint32_t kind = kObjectSerializerJson) : kind_(kind) {}
  uint32_t nKind() noexcept override { return kind_; }
  CXError* pError() noexcept override { return &error_; }
  void WriteMemberName(const char16_t* name) noexcept override { text_ += std::u16string(name) + u"="; }
  void OpenList() noexcept override { text_ += u"["; }
  // List values are written with a comma after each, and the last comma is dropped here. The
  // values empty, 7 and empty give "[,7,,", which becomes "[,7,];". After an empty list the last
  // character is the bracket, which stays.
  void CloseList() noexcept override {
    if (text_.back() == u',') text_.pop_back();
    text_ += u"];";
  }
  // Works on a copy because RecordValueText takes a reference it may change. The refusal comes
  // before anything is appended, so a refused value leaves only its member name in the text.
  bool bWriteValue(const CTypedValue& given) noexcept override {
    CTypedValue value(given);
    const std::u16string text = RecordValueText(value);
    if (text == u"!") return false;
    // The character before the value decides its ending. After "=" it is a single value and ends
    // with a semicolon; after "[" or a comma it belongs to a list and ends with a comma. The right
    // side is worked out before the append, so back() still sees the character before the value.
    text_ += text + (text_.back() == u'=' ? u";" : u",");
    return true;
  }
  uint32_t nMemberCount() noexcept override { return uint32_t(members_.size()); }
  const char16_t* pszMemberName(uint32_t m) noexcept override { return members_[m].name.c_str(); }
  // -1 marks a single value, which keeps it apart from a list without values, whose count is 0.
  int32_t nListCount(uint32_t m) noexcept override { return members_[m].list ? int32_t(members_[m].values.size()) : -1; }
  // A single value is asked for with a negative element and is stored as element 0.
  bool bReadValue(uint32_t m, int32_t e, CTypedValue* out) noexcept override {
    *out = members_[m].values[size_t(e < 0 ? 0 : e)];
    return true;
  }

  std::u16string text_;
  std::vector<SMember> members_;
  // Handed out by pError(), so the record being serialised reports its failures here and the tests
  // read them afterwards.
  CXError error_;

 private:
  uint32_t kind_;
};

// Works on an analysis with three files. Contact and Guest are open after SetUp, while Note is
// only described. That is enough for a record variable, which needs the description and not the
// open file.
class RecordObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe").parent_path();
    platform::SetDeviceRoot(program.parent_path().string());
    std::string pattern = (program / "kp-recordobjects-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    const std::string name = std::filesystem::path(folder_).filename().string();
    const std::u16string device = u"\\" + Utf8ToUtf16(program.filename().string()) + u"\\" + Utf8ToUtf16(name) + u"\\";
    const std::u16string folder = Utf8ToUtf16(name) + u"\\";
    contactPath_ = folder + u"contact";
    guestPath_ = folder + u"guest";
    fixture::AnalysisFile contact;
    contact.name = u"Contact";
    contact.physicalName = contactPath_.c_str();
    // Text items only: numbers need the machine's conversions to be shown.
    contact.items = {Item(u"Name", 2, 10), Item(u"Age", 2, 4), Item(u"Marks", 2, 4, 3)};
    // Guest shares the item Name with Contact, but at another position, and Town exists in Guest
    // alone. That lets the tests see that values are matched by name and not by order.
    fixture::AnalysisFile guest;
    guest.name = u"Guest";
    guest.physicalName = guestPath_.c_str();
    guest.items = {Item(u"Town", 2, 12), Item(u"Name", 2, 10)};
    // A file whose description manages null values.
    fixture::AnalysisFile note;
    note.name = u"Note";
    note.physicalName = u"note";
    note.options = kNullsManaged;
    // Note covers the cases of null values: Text can be null, Fixed refuses it by its attribute
    // although the file manages nulls, and Born is there for its date storage.
    fixture::AnalysisItem fixed = Item(u"Fixed", 2, 4);
    fixed.attributes = kNotNullable;
    note.items = {Item(u"Text", 2, 8), fixed, Item(u"Born", 14, 8)};
    fixture::AnalysisSpec book;
    book.name = u"Book";
    book.files = {contact, guest, note};
    const fixture::Bytes bytes = fixture::WriteAnalysis(book);
    std::ofstream(folder_ + "/book.wdd", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    context_ = manager_.pCreateContext();
    // The analysis has to be open before a file can be created by name, since the names Contact
    // and Guest come from its description.
    ASSERT_TRUE(context_->bOpenAnalysis(device + u"book.wdd", u""));
    ASSERT_TRUE(context_->bCreateFile(u"Contact", u"")) << context_->LastError().nCode;
    ASSERT_TRUE(context_->bCreateFile(u"Guest", u"")) << context_->LastError().nCode;
  }
  // Releases the context before its folder is removed, and skips the release when SetUp never got
  // a context.
  void TearDown() override {
    if (context_) nCallContext(context_, kOpRelease, 0);
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(folder_);
  }
  int32_t nError() { return context_->nStatus() == kErrorLevelNone ? 0 : context_->LastError().nCode; }

  // For the names of open data files only: the result of the cast is used without a check, so the
  // source has to exist and be a CFileDataSource. The context keeps the source; the caller must
  // not release it.
  CFileDataSource& Source(const std::u16string& name) {
    return *dynamic_cast<CFileDataSource*>(context_->pGetOperationSource(name, kNeedNoCheck, false, u""));
  }
  // Writes into the file's current record in memory; nothing is added to the file until a test
  // calls AddRecord. A failed ASSERT leaves only this helper, and the test itself goes on.
  void SetFileItem(const std::u16string& file, const std::u16string& item, const CTypedValue& value) {
    ASSERT_TRUE(context_->SetNamedItemValue(file, item, -1, value)) << nError();
  }
  // Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
  std::u16string FileItem(const std::u16string& file, const std::u16string& item) {
    CTypedValue value;
    EXPECT_TRUE(context_->GetNamedItemValue(&value, file, item, -1)) << nError();
    return Text(value);
  }
  static std::u16string Text(CTypedValue& value) { return RecordValueText(value); }
  // Looks the item up anew for each read, with options 0, so an unknown name raises an engine
  // error instead of giving an empty text.
  std::u16string ItemText(CRecordObject* record, const std::u16string& name) {
    SItemHold item{record->pGetItemByName(name, 0, context_)};
    CTypedValue value;
    item->GetValue(&value, context_);
    return Text(value);
  }
  void SetItemValue(CRecordObject* record, const std::u16string& name, const CTypedValue& value) {
    SItemHold item{record->pGetItemByName(name, 0, context_)};
    item->SetValue(value, context_);
  }
  // The count starts at -1 so that a failed call is not taken for an empty file.
  int64_t nCount(const std::u16string& file) {
    int64_t count = -1;
    EXPECT_TRUE(context_->DoGetRecordCount(&count, file, 0, 0));
    return count;
  }

  CEngineManager manager_;
  CDatabaseContext* context_ = nullptr;
  std::string folder_;
  std::u16string contactPath_, guestPath_;
};

// A record made without a name exists but has no description. Its text is empty, and asking for an
// item raises 71805, which differs from the 71036 of a described record without that item.
TEST_F(RecordObjects, ARecordWithoutFileNameHasNoItems) {
  CXError error;
  SRecordHold record{pCreateRecordObject(context_, u"", &error)};
  ASSERT_NE(record.record, nullptr);
  EXPECT_FALSE(record->bHasItems());
  bool unicode = false;
  EXPECT_EQ(record->ToText(0, context_, u"\t", u"\t", &unicode), u"");
  EXPECT_TRUE(unicode) << "with a context the text is Unicode";
  EXPECT_EQ(nRaised([&] { record->pGetItemByName(u"Name", 0, context_); }), 71805u);
}

// The creation reports through its return value and the error object together: null and a level
// other than none.
TEST_F(RecordObjects, AnUnknownFileNameFailsTheCreation) {
  CXError error;
  EXPECT_EQ(pCreateRecordObject(context_, u"Nobody", &error), nullptr);
  EXPECT_NE(error.nLevel, kErrorLevelNone);
}

TEST_F(RecordObjects, ItemsAreFoundByNameOnceAndUnknownOnesRefused) {
  CXError error;
  SRecordHold record{pCreateRecordObject(context_, u"Contact", &error)};
  ASSERT_NE(record.record, nullptr) << error.nCode;
  EXPECT_EQ(record->nFlags(), kRecordBoundByName | kRecordNameKnown);
  // Every lookup hands out a reference of its own, even when it returns an object already handed
  // out, so first and same are released separately. The third object shows that NAME finds the
  // item Name regardless of case but is kept under the spelling asked for.
  SItemHold first{record->pGetItemByName(u"Name", 0, context_)};
  SItemHold again{record->pGetItemByName(u"NAME", 0, context_)};
  SItemHold same{record->pGetItemByName(u"Name", 0, context_)};
  EXPECT_EQ(first.item, same.item) << "the cache gives the same object for the same name";
  EXPECT_NE(first.item, again.item) << "the cache compares the names asked for case-sensitively";
  EXPECT_EQ(again->ItemName(), u"Name");
  // With kLookupSilent a missing item is a null pointer; without it the same lookup raises an
  // error.
  EXPECT_EQ(record->pGetItemByName(u"Phone", kLookupSilent, context_), nullptr);
  EXPECT_EQ(nRaised([&] { record->pGetItemByName(u"Phone", 0, context_); }), 71036u);
  std::vector<std::u16string> names;
  // The walk follows the description, not the cache: Name comes once although two objects exist
  // for it, and the object given is the one cached under the exact spelling.
  record->EnumerateItems([&](const std::u16string& name, CRecordItemObject& item) {
    names.push_back(name);
    if (name == u"Name") {
      EXPECT_EQ(&item, first.item);
    }
  });
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Name", u"Age", u"Marks"}));
}

TEST_F(RecordObjects, ArrayItemsAreReachedThroughTheirElements) {
  CXError error;
  SRecordHold record{pCreateRecordObject(context_, u"Contact", &error)};
  SItemHold marks{record->pGetItemByName(u"Marks", 0, context_)};
  SItemHold age{record->pGetItemByName(u"Age", 0, context_)};
  EXPECT_EQ(marks->nGetArraySize(), 3);
  EXPECT_EQ(age->nGetArraySize(), 1);
  CTypedValue value;
  EXPECT_EQ(nRaised([&] { marks->GetValue(&value, context_); }), 71010u) << "a whole array has no one value";
  // pGetElement counts from 0, so Marks takes 0 to 2 and refuses -1 and 3. Age is a single item:
  // its array size reads 1, yet even element 0 is refused.
  struct SRow {
    CRecordItemObject* item;
    int32_t element;
    uint32_t error;
  };
  const SRow rows[] = {{marks.item, -1, 71013}, {marks.item, 0, 0}, {marks.item, 2, 0},
                       {marks.item, 3, 71013},  {age.item, 0, 71013}};
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.element);
    // The element is released inside the lambda because it arrives with a reference. When the
    // lookup raises an error there is nothing to release.
    EXPECT_EQ(nRaised([&] { row.item->pGetElement(row.element)->ReleaseExternal(); }), row.error);
  }
  SItemHold third{marks->pGetElement(2)};
  // An element is an item of its own with array size 0, which tells it from a single item with
  // size 1 and lets it hold one value.
  EXPECT_EQ(third->nGetArraySize(), 0);
  third->SetValue(Ansi("7"), context_);
  CTypedValue read;
  third->GetValue(&read, context_);
  EXPECT_EQ(Text(read), u"7");
}

TEST_F(RecordObjects, TheFileRecordGoesIntoTheVariableAndBackAndIsAdded) {
  SetFileItem(u"Contact", u"Name", Ansi("Morgan"));
  SetFileItem(u"Contact", u"Age", Ansi("41"));
  ASSERT_TRUE(context_->AddRecord(u"Contact", 0x80));
  CXError error;
  SRecordHold record{pCreateRecordObject(context_, u"Contact", &error)};
  // Copies the values of the file's current record into the variable. From here the two are
  // separate, which the change to Alvarez shows: the file still reads Morgan until
  // StoreIntoRecord.
  record->AssignFromDataSourceChecked(Source(u"Contact"), context_);
  EXPECT_EQ(ItemText(record.record, u"Name"), u"Morgan");
  EXPECT_EQ(ItemText(record.record, u"Age"), u"41");
  SetItemValue(record.record, u"Name", Ansi("Alvarez"));
  EXPECT_EQ(FileItem(u"Contact", u"Name"), u"Morgan") << "the variable holds its own values";
  // Overwrites the file's current record in memory but adds nothing. The count of 2 below comes
  // from AddRecord above and AddRecordFromVariable below.
  record->StoreIntoRecord(Source(u"Contact"), context_);
  EXPECT_EQ(FileItem(u"Contact", u"Name"), u"Alvarez");
  SetItemValue(record.record, u"Name", Ansi("Chen"));
  ASSERT_TRUE(context_->AddRecordFromVariable(u"Contact", *record.record, 0x80, 0)) << nError();
  EXPECT_EQ(nCount(u"Contact"), 2);
  ASSERT_TRUE(context_->ReadLast(u"Contact", u"", 0x80));
  EXPECT_EQ(FileItem(u"Contact", u"Name"), u"Chen");
  // 0x500 is 0x100 and 0x400 together, which exclude each other. The refusal comes before anything
  // is written, so the count stays at 2.
  EXPECT_FALSE(context_->AddRecordFromVariable(u"Contact", *record.record, 0x500, 0)) << "0x100 with 0x400";
  EXPECT_EQ(nError(), 70500);
  EXPECT_EQ(nCount(u"Contact"), 2);
}

TEST_F(RecordObjects, AnotherDescriptionIsTakenByNameOrTransferred) {
  SetFileItem(u"Guest", u"Name", Ansi("Okafor"));
  SetFileItem(u"Guest", u"Town", Ansi("Lagos"));
  CXError error;
  SRecordHold unbound{pCreateRecordObject(context_, u"", &error)};
  // A record without a description takes over that of the source along with its values, so the
  // file name becomes Guest and Town can be read.
  unbound->AssignFromDataSource(Source(u"Guest"));
  EXPECT_EQ(unbound->FileName(), u"Guest");
  EXPECT_EQ(ItemText(unbound.record, u"Town"), u"Lagos");
  // A record declared for Contact keeps its items and takes the names in common.
  SRecordHold contact{pCreateRecordObject(context_, u"Contact", &error)};
  // Held across the assignment on purpose: it still resolves afterwards only if the record has
  // kept its own description.
  SItemHold age{contact->pGetItemByName(u"Age", 0, context_)};
  contact->Assign(*unbound.record, context_);
  EXPECT_EQ(ItemText(contact.record, u"Name"), u"Okafor");
  EXPECT_TRUE(age->bCheckResolved());
  // An unbound record takes the other description: its cached Age is lost.
  SRecordHold copy{pCreateRecordObject(context_, u"", &error)};
  copy->AssignFromDataSource(Source(u"Contact"));
  // The object stays valid through the reference held here, but after the change of description it
  // no longer belongs to an existing item. bCheckResolved tells that without raising an error.
  SItemHold lost{copy->pGetItemByName(u"Age", 0, context_)};
  copy->Assign(*unbound.record, context_);
  EXPECT_FALSE(lost->bCheckResolved());
  EXPECT_EQ(nRaised([&] { copy->pGetItemByName(u"Age", 0, context_); }), 71036u);
  EXPECT_EQ(ItemText(copy.record, u"Town"), u"Lagos");
}

TEST_F(RecordObjects, TheTextStopsAtTheFirstCompositeKeyAndSeparatesElements) {
  CXError error;
  SRecordHold record{pCreateRecordObject(context_, u"Contact", &error)};
  SetItemValue(record.record, u"Name", Ansi("Kim"));
  SetItemValue(record.record, u"Age", Ansi("30"));
  SItemHold marks{record->pGetItemByName(u"Marks", 0, context_)};
  for (int32_t e = 0; e < 3; ++e) {
    SItemHold element{marks->pGetElement(e)};
    element->SetValue(Ansi(e == 0 ? "1" : e == 1 ? "22" : "333"), context_);
  }
  // Without separators given, a tab stands between items and between array elements alike, so the
  // three marks look like three more items.
  EXPECT_EQ(record->GetText(context_), u"Kim\t30\t1\t22\t333");
  std::u16string text;
  // The first separator goes between items and the second between the elements of an array, which
  // gives Kim;30;1,22,333 for the same values.
  ASSERT_TRUE(context_->GetRecordValueOfVariable(&text, *record.record, u";", u",", 0));
  EXPECT_EQ(text, u"Kim;30;1,22,333");
  ASSERT_TRUE(context_->ResetItemsOfVariable(*record.record, nullptr));
  EXPECT_EQ(ItemText(record.record, u"Name"), u"");
}

TEST_F(RecordObjects, CopiesByItemListsCheckTheirOptions) {
  CXError error;
  SRecordHold contact{pCreateRecordObject(context_, u"Contact", &error)};
  SRecordHold guest{pCreateRecordObject(context_, u"Guest", &error)};
  SetItemValue(guest.record, u"Name", Ansi("Diaz"));
  // 0 and 0x1820 are accepted and 0x10 is refused. The refused copy comes last, and the value from
  // the earlier rows is still there afterwards.
  struct SRow {
    uint32_t options;
    bool done;
    int32_t error;
  };
  const SRow rows[] = {{0, true, 0}, {0x1820, true, 0}, {0x10, false, 70501}};
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.options);
    EXPECT_EQ(context_->CopyRecordBetweenSources(*contact.record, *guest.record, nullptr, nullptr, row.options),
              row.done);
    EXPECT_EQ(nError(), row.error);
  }
  EXPECT_EQ(ItemText(contact.record, u"Name"), u"Diaz");
  const std::u16string town = u"Town", name = u"Name";
  // The list of the target comes before the list of the source: Name of the variable goes into
  // Town of Guest. Without lists, as in the copies around it, items of the same name are paired.
  ASSERT_TRUE(context_->CopyVariableIntoFileRecord(*contact.record, u"Guest", &town, &name, 0)) << nError();
  EXPECT_EQ(FileItem(u"Guest", u"Town"), u"Diaz");
  SetFileItem(u"Guest", u"Name", Ansi("Ng"));
  ASSERT_TRUE(context_->CopyFileRecordIntoVariable(*contact.record, u"Guest", nullptr, nullptr, 0)) << nError();
  EXPECT_EQ(ItemText(contact.record, u"Name"), u"Ng");
}

// Stands in for the caller's table of variables and knows a single one, under the exact name
// Contact. It does not own the record, so the record has to outlive it.
class SingleLookup : public IRecordLookup {
 public:
  explicit SingleLookup(CRecordObject* record) : m_record(record) {}
  CRecordObject* pFindRecordObject(const std::u16string& name) override {
    if (!m_record || name != u"Contact") return nullptr;
    // The caller receives a reference of its own and releases it; without this the record would be
    // released once too often.
    m_record->AddRef();
    return m_record;
  }

 private:
  CRecordObject* m_record;
};

TEST_F(RecordObjects, TheLookupGivesTheVariableOfAFile) {
  SetFileItem(u"Contact", u"Name", Ansi("Rossi"));
  CXError error;
  SRecordHold record{pCreateRecordObject(context_, u"Contact", &error)};
  SingleLookup lookup(record.record);
  EXPECT_TRUE(context_->bAssignVariableFromSource(u"Contact", &lookup, &error));
  EXPECT_EQ(ItemText(record.record, u"Name"), u"Rossi");
  SetItemValue(record.record, u"Name", Ansi("Bauer"));
  EXPECT_TRUE(context_->bStoreVariableIntoSource(u"Contact", &lookup, &error));
  EXPECT_EQ(FileItem(u"Contact", u"Name"), u"Bauer");
  // A new error object, because a file without a variable is not an error: the answer is false and
  // the level stays at none.
  CXError untouched;
  EXPECT_FALSE(context_->bAssignVariableFromSource(u"Guest", &lookup, &untouched));
  EXPECT_EQ(untouched.nLevel, kErrorLevelNone);
}

TEST_F(RecordObjects, AnItemKeepsItsRecordAlive) {
  CXError error;
  // Plain pointers instead of the holds, because the order of the releases is what is tested.
  // After the record's own reference is gone, the item's reference alone keeps it usable.
  CRecordObject* record = pCreateRecordObject(context_, u"Contact", &error);
  CRecordItemObject* name = record->pGetItemByName(u"Name", 0, context_);
  record->Release();
  name->SetValue(Ansi("Held"), context_);
  CTypedValue read;
  name->GetValue(&read, context_);
  EXPECT_EQ(Text(read), u"Held");
  name->ReleaseExternal();  // the record goes with it (the sanitizer checks)
}

}  // namespace

namespace {

TEST_F(RecordObjects, TheTablePositionsLoadAndStoreTheVariable) {
  SetFileItem(u"Contact", u"Name", Ansi("Ito"));
  CXError error;
  // Made without a context and without a file name, so the description comes from Contact during
  // the first load.
  SRecordHold record{pCreateRecordObject(nullptr, u"", &error)};
  // The cast to IValueInterface has to come before the change to an integer: a base class can lie
  // at another address than the whole object, and the integer carries no type that could correct
  // it.
  const auto object = reinterpret_cast<uintptr_t>(static_cast<IValueInterface*>(record.record));
  const auto errorWord = reinterpret_cast<uintptr_t>(&error);
  ASSERT_EQ(nCallContext(context_, kOpCopyRecordFromSource, Word(u"Contact"), object, errorWord), 1u);
  EXPECT_EQ(ItemText(record.record, u"Name"), u"Ito");
  SetItemValue(record.record, u"Name", Ansi("Sato"));
  ASSERT_EQ(nCallContext(context_, kOpCopyRecordToSource, Word(u"Contact"), object, errorWord), 1u);
  EXPECT_EQ(FileItem(u"Contact", u"Name"), u"Sato");
  EXPECT_EQ(nCallContext(context_, kOpCopyRecordFromSource, Word(u"Nobody"), object, errorWord), 0u);
  EXPECT_NE(error.nLevel, kErrorLevelNone) << "the failure is in the caller's error object";
  EXPECT_EQ(error.nCode, 70018) << "under the number the language sees";
}

TEST_F(RecordObjects, ItemBindingsReadAndWriteItemsAndElements) {
  CXError error;
  SRecordHold record{pCreateRecordObject(context_, u"Contact", &error)};
  // The binding takes over the reference the lookup returns. No hold is used here, and releasing
  // the binding at the end is enough.
  IDatabaseItemFace* marks = pNewRecordItemBinding(*context_, record->pGetItemByName(u"Marks", 0, context_));
  IDatabaseItemFace* name = pNewRecordItemBinding(*context_, record->pGetItemByName(u"Name", 0, context_));
  const CTypedValue five = Ansi("5");
  EXPECT_EQ(marks->pOperations->nWrite(marks, &five, 2), 1u);
  CTypedValue read;
  EXPECT_EQ(marks->pOperations->nRead(marks, &read, 2), 1u);
  EXPECT_EQ(Text(read), u"5");
  // Bindings count elements from 1, unlike pGetElement: 3 is the last mark, 0 and 4 are refused,
  // and -1 means the whole item, which has a value for Name but not for an array. The rows that
  // succeed after a failed one also show that success clears the error.
  struct SRow {
    IDatabaseItemFace* binding;
    int32_t element;
    uint32_t answer;
    int32_t error;
  };
  const SRow rows[] = {{marks, -1, 0, 70251}, {marks, 0, 0, 70250}, {marks, 3, 1, 0},
                       {marks, 4, 0, 70250},  {name, -1, 1, 0},     {name, 1, 0, 70250}};
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.element);
    CTypedValue value;
    EXPECT_EQ(row.binding->pOperations->nRead(row.binding, &value, row.element), row.answer);
    EXPECT_EQ(nError(), row.error);
  }
  marks->pOperations->Release(marks);
  name->pOperations->Release(name);
}

// The null state of an item through its bindings, a data file's and a
// record variable's alike: property 92 read and written, 132 whether the
// item can be null; any other property is refused. A date item tells its
// storage kind.
TEST_F(RecordObjects, ItemBindingsShowAndSetTheNullState) {
  // SetUp only describes Note, and the bindings of the file's items need it open.
  ASSERT_TRUE(context_->bCreateFile(u"Note", u"")) << nError();
  CXError error;
  SRecordHold record{pCreateRecordObject(context_, u"Note", &error)};
  ASSERT_NE(record.record, nullptr) << error.nCode;
  // nGetItem answers 0 for success, the opposite of the operations of a binding, which answer 1.
  // The binding comes back through the last argument.
  const auto fileBinding = [&](const char16_t* item) {
    IDatabaseItemFace* binding = nullptr;
    EXPECT_EQ(context_->nGetItem(u"Note", item, &binding), 0u);
    return binding;
  };
  const auto variableBinding = [&](const char16_t* item) {
    return pNewRecordItemBinding(*context_, record->pGetItemByName(item, 0, context_));
  };
  // Reads a yes or no property as a number. -1 remains when the value could not be read as one, so
  // it matches neither 0 nor 1.
  const auto truth = [](IDatabaseItemFace* binding, int32_t property) {
    CTypedValue value;
    EXPECT_EQ(binding->pOperations->nReadProperty(binding, &value, -1, property), 1u);
    int32_t number = -1;
    value.nGetInt32(&number);
    return number;
  };
  constexpr int32_t kErrNotApplicable = 70550, kErrItemRefusesNull = 70409;
  // The same expectations run first against the open file and then against the record variable, so
  // a difference between the two kinds of binding shows up as a failure.
  for (const bool ofFile : {true, false}) {
    SCOPED_TRACE(ofFile);
    IDatabaseItemFace* text = ofFile ? fileBinding(u"Text") : variableBinding(u"Text");
    IDatabaseItemFace* fixed = ofFile ? fileBinding(u"Fixed") : variableBinding(u"Fixed");
    IDatabaseItemFace* born = ofFile ? fileBinding(u"Born") : variableBinding(u"Born");
    // Taken from text but used for fixed and born too, which works because the three bindings of
    // one pass are of the same kind.
    const SDatabaseItemOperations& operations = *text->pOperations;
    EXPECT_EQ(operations.bStillAvailable(text), 1u);
    EXPECT_EQ(operations.nStorageKind(text), 0u);
    EXPECT_EQ(operations.nStorageKind(born), kItemStorageDate);
    EXPECT_EQ(truth(text, kItemPropertyNullable), 1);
    EXPECT_EQ(truth(fixed, kItemPropertyNullable), 0);
    // Sets the state first and clears it afterwards, reading it back each time, so text ends the
    // pass without a null value.
    for (const bool null : {true, false}) {
      CTypedValue state;
      state.SetBoolean(null);
      ASSERT_EQ(operations.nWriteProperty(text, &state, -1, kItemPropertyNull), 1u) << nError();
      EXPECT_EQ(truth(text, kItemPropertyNull), null ? 1 : 0);
    }
    CTypedValue yes;
    yes.SetBoolean(1);
    EXPECT_EQ(operations.nWriteProperty(fixed, &yes, -1, kItemPropertyNull), 0u);
    EXPECT_EQ(nError(), kErrItemRefusesNull);
    // The refused write leaves the state as it was.
    EXPECT_EQ(truth(fixed, kItemPropertyNull), 0);
    CTypedValue other;
    EXPECT_EQ(operations.nReadProperty(text, &other, -1, 7), 0u);
    EXPECT_EQ(nError(), kErrNotApplicable);
    EXPECT_EQ(operations.nWriteProperty(text, &yes, -1, kItemPropertyNullable), 0u) << "132 is read only";
    for (IDatabaseItemFace* binding : {text, fixed, born}) binding->pOperations->Release(binding);
  }
}

// The language hands an item back as its binding: a record variable's
// gives its item object, a data file's its file and item, and neither
// is taken for the other.
TEST_F(RecordObjects, BindingsGiveBackTheItemTheyStandFor) {
  CXError error;
  SRecordHold record{pCreateRecordObject(context_, u"Contact", &error)};
  CRecordItemObject* item = record->pGetItemByName(u"Name", 0, context_);
  // The reference to item passes to the binding, so item stays valid as long as the binding does
  // and is not released here. pRecordItemOfBinding is compared by address only and gives nothing
  // back to release.
  IDatabaseItemFace* variable = pNewRecordItemBinding(*context_, item);
  IDatabaseItemFace* file = pNewItemBinding(*context_, u"Contact", u"Name", 16);
  EXPECT_EQ(pRecordItemOfBinding(variable), item);
  EXPECT_EQ(pRecordItemOfBinding(file), nullptr);
  EXPECT_EQ(pRecordItemOfBinding(nullptr), nullptr);
  std::u16string fileName, itemName;
  // A binding of the wrong kind and a null binding both answer false, so a caller can try one
  // question after the other without knowing the kind.
  EXPECT_FALSE(bFileItemOfBinding(variable, &fileName, &itemName));
  EXPECT_FALSE(bFileItemOfBinding(nullptr, &fileName, &itemName));
  ASSERT_TRUE(bFileItemOfBinding(file, &fileName, &itemName));
  EXPECT_EQ(fileName, u"Contact");
  EXPECT_EQ(itemName, u"Name");
  variable->pOperations->Release(variable);
  file->pOperations->Release(file);
}

}  // namespace

namespace {

TEST_F(RecordObjects, NullValuesOnlyWhereTheDescriptionAndTheItemTakeThem) {
  CXError error;
  SRecordHold contact{pCreateRecordObject(context_, u"Contact", &error)};
  SRecordHold note{pCreateRecordObject(context_, u"Note", &error)};
  ASSERT_NE(note.record, nullptr) << error.nCode;
  struct SRow {
    CRecordObject* record;
    const char16_t* item;
    uint32_t error;
  };
  // The first row fails because Contact does not manage nulls at all, the second because of the
  // item's attribute, and the third passes both conditions. After a refusal the item must not read
  // as null.
  const SRow rows[] = {{contact.record, u"Name", 71039}, {note.record, u"Fixed", 71039}, {note.record, u"Text", 0}};
  for (const SRow& row : rows) {
    SCOPED_TRACE(std::string(row.item, row.item + std::char_traits<char16_t>::length(row.item)));
    SItemHold item{row.record->pGetItemByName(row.item, 0, context_)};
    EXPECT_EQ(nRaised([&] { item->SetNull(true, context_); }), row.error);
    EXPECT_EQ(item->bIsNull(context_), row.error == 0);
  }
  SetItemValue(note.record, u"Text", Ansi("seen"));
  SItemHold text{note->pGetItemByName(u"Text", 0, context_)};
  EXPECT_FALSE(text->bIsNull(context_)) << "a value written is no null any more";
}

TEST_F(RecordObjects, AnItemTakesAnothersValueAndGoesBackToItsDefault) {
  CXError error;
  SRecordHold contact{pCreateRecordObject(context_, u"Contact", &error)};
  SRecordHold guest{pCreateRecordObject(context_, u"Guest", &error)};
  SetItemValue(contact.record, u"Name", Ansi("Kim"));
  SItemHold from{contact->pGetItemByName(u"Name", 0, context_)};
  SItemHold to{guest->pGetItemByName(u"Town", 0, context_)};
  // Copies the value between items of different names in different records. The reset of the
  // source afterwards proves that the target does not share it.
  to->Assign(*from.item, context_);
  EXPECT_EQ(ItemText(guest.record, u"Town"), u"Kim");
  from->Reset(context_);
  EXPECT_EQ(ItemText(contact.record, u"Name"), u"");
  EXPECT_EQ(ItemText(guest.record, u"Town"), u"Kim") << "the copy keeps its value";
}

TEST_F(RecordObjects, TheItemsButCompositeKeysAreSerializedArraysAsLists) {
  CXError error;
  SRecordHold record{pCreateRecordObject(context_, u"Contact", &error)};
  SetItemValue(record.record, u"Name", Ansi("Kim"));
  // Only the second of three marks is set, so the text below shows that empty elements keep their
  // place in the list.
  SItemHold marks{record->pGetItemByName(u"Marks", 0, context_)};
  SItemHold second{marks->pGetElement(1)};
  second->SetValue(Ansi("7"), context_);
  CTextSerializer json;
  // Age was never set and is still written, as a member without text. The elements empty, 7 and
  // empty appear as [,7,].
  EXPECT_EQ(record->Serialize(json), 1u);
  EXPECT_EQ(Utf16ToUtf8(json.text_), "Name=Kim;Age=;Marks=[,7,];");
  CTextSerializer binary(2);
  EXPECT_EQ(record->Serialize(binary), 0u) << "only the JSON form";
  EXPECT_EQ(binary.text_, u"");
  // The serializer refuses this value. Name is already written by then, and so is the member name
  // Age, because names go out before their values; Marks is never reached.
  SetItemValue(record.record, u"Age", Ansi("!"));
  CTextSerializer refusing;
  EXPECT_EQ(record->Serialize(refusing), 0u);
  EXPECT_EQ(Utf16ToUtf8(refusing.text_), "Name=Kim;Age=") << "the walk stops at the refused value";
  // The failure is added as an inner error to the serializer's error object, not raised as an
  // exception.
  ASSERT_EQ(refusing.error_.nInnerCount(), 1u);
  EXPECT_EQ(refusing.error_.pInner(0)->nCode, 7818);
}

TEST_F(RecordObjects, MembersAreReadBackByItemNameListsElementByElement) {
  CXError error;
  SRecordHold record{pCreateRecordObject(context_, u"Contact", &error)};
  CTextSerializer json;
  // Four cases in one input: Phone is no item of Contact and is skipped, name matches Name
  // regardless of case, Marks brings one value more than it has elements, and the second Name
  // comes too late. None of them makes the reading fail.
  json.members_ = {{u"Phone", {Ansi("0123")}},
                   {u"name", {Ansi("Abe")}},
                   {u"Marks", {Ansi("1"), Ansi("2"), Ansi("3"), Ansi("4")}, true},
                   {u"Name", {Ansi("Zed")}}};
  EXPECT_EQ(record->Deserialize(json), 1u);
  EXPECT_EQ(ItemText(record.record, u"Name"), u"Abe") << "the first of two members of one name is kept";
  SItemHold marks{record->pGetItemByName(u"Marks", 0, context_)};
  SItemHold third{marks->pGetElement(2)};
  CTypedValue value;
  third->GetValue(&value, context_);
  EXPECT_EQ(Text(value), u"3");
}

TEST_F(RecordObjects, ANullMemberIsReadOnlyWhereTheDescriptionAndTheItemTakeIt) {
  CXError error;
  SRecordHold contact{pCreateRecordObject(context_, u"Contact", &error)};
  SRecordHold note{pCreateRecordObject(context_, u"Note", &error)};
  struct SRow {
    CRecordObject* record;
    const char16_t* item;
    uint32_t answer;
    int32_t error;
  };
  // The conditions are those of setting a null directly, but the refusal reaches the serializer's
  // error object as 70409 instead of being raised as 71039.
  const SRow rows[] = {{contact.record, u"Name", 0, 70409}, {note.record, u"Fixed", 0, 70409},
                       {note.record, u"Text", 1, 0}};
  for (const SRow& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.item));
    // A new serializer for each row, so an error from one row cannot show up in the next. The
    // member's value is a default CTypedValue, which the record reads as null.
    CTextSerializer json;
    json.members_ = {{row.item, {CTypedValue()}}};
    EXPECT_EQ(row.record->Deserialize(json), row.answer);
    EXPECT_EQ(json.error_.bIsError() ? json.error_.nCode : 0, row.error);
  }
  SItemHold text{note->pGetItemByName(u"Text", 0, context_)};
  EXPECT_TRUE(text->bIsNull(context_));
}

}  // namespace
