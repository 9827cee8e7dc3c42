// The transfers between a window's linked fields and the items of a data
// file's current record, through the item values the library installs at
// its start, on a file the database engine made: an edit field linked to
// the text item, a field linked to the integer item.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "common/component/DatabaseItemFace.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/binding/FieldBinding.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/statictext/StaticText.h"
#include "controls/windows/window/Window.h"
#include "tests/controls/lists/EngineDataFile.h"
#include "tests/controls/windows/OpeningFixture.h"
#include "tests/controls/windows/functions/FunctionCallFixture.h"
#include "tools/fixturekit/AppearanceRecordWriter.h"
#include "tools/fixturekit/StandardPartsWriter.h"
#include "vm/interpreter/context/ExecContext.h"

namespace {

using namespace windowfixtures;
using enginefile::kSizeItem;
using enginefile::kTitleItem;
using enginefile::TextOf;
using enginefile::Word;
using functioncalls::Caller;
using functioncalls::RowOf;

// Elements of the window fields topic: 3 copies items into the linked fields, 4 copies the fields
// into the items of the current record.
constexpr uint32_t kFromItems = 3, kToItems = 4;
// The engine's published number of an item its file does not have.
constexpr uint32_t kErrItemUnknown = 70202, kErrOperationNotSupported = 10016;
// Records made at the start. Record n holds the title "Note n" and the size 10 * n, so record 2
// reads back as "Note 2" and 20.
constexpr int32_t kRecords = 3;

// Joins a started data file to an open window with three fields. A test usually places the file on
// a record with Read, sets a field or a link, runs Transfer, then compares the fields or the
// record's items.
class ItemTransfers : public WindowOpening {
 protected:
  void SetUp() override {
    WindowOpening::SetUp();
    // The options are set before Start. The tests below rely on them: they read the key
    // Note.SizeTitle, look records up by title and mark an item null.
    file_.compositeKey = true;
    file_.titleKey = true;
    file_.nulls = true;
    file_.Start(kRecords);
    ASSERT_NE(file_.context, nullptr);
    // The transfers read from this context. Without it, and without a machine context, they end
    // with error 10016.
    pTheApplication()->SetDefaultDataSource(file_.context);
    fixture::WindowSpec spec = BasicWindow(7125);
    spec.base.name = u"WIN_Card";
    // The order matters: the title stands before the size, so a transfer that fails on the title
    // must leave the size untouched.
    spec.fieldList = ListOf({EditEntry(u"EDT_Title"), FieldEntry(testkinds::kPlainKind, u"NUM_Size"),
                             StaticEntry(u"LIB_Title")});
    window_ = Loaded(spec);
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(Open(window_, false));
    // A cast to the wrong class gives null, as does a name that is not found, so the assertions
    // below cover both cases.
    title_ = dynamic_cast<CEdit*>(window_->pFindField(u"EDT_Title"));
    size_ = window_->pFindField(u"NUM_Size");
    label_ = dynamic_cast<CStatic*>(window_->pFindField(u"LIB_Title"));
    ASSERT_NE(label_, nullptr);
    ASSERT_NE(title_, nullptr);
    ASSERT_NE(size_, nullptr);
    // A link is written as the file's name, a dot and the item's name. The label gets none here;
    // only the null test links it.
    title_->Binding.text = u"Note.Title";
    size_->Binding.text = u"Note.Size";
  }
  void TearDown() override {
    // The application lets go of the context before Stop ends the file behind it. GoogleTest runs
    // TearDown even after a fatal failure in SetUp, so the application is checked first.
    if (CApplication* application = pTheApplication()) application->SetDefaultDataSource(nullptr);
    WindowOpening::TearDown();
    file_.Stop();
  }
  // A field of the kind with its kind's own part.
  static Bytes Entry(uint32_t kind, const std::u16string& name, Bytes kindPart) {
    // The kind is used twice, for the record and for its default appearance, and the caller must
    // pass a kind part that fits it.
    fixture::FieldRecordSpec spec;
    spec.kind = kind;
    spec.base.name = name;
    spec.base.width = 120, spec.base.height = 24;
    spec.appearance = fixture::DefaultAppearanceRecord(kind);
    spec.kindPart = std::move(kindPart);
    return fixture::FieldRecord(spec);
  }
  static Bytes EditEntry(const std::u16string& name) { return Entry(CEdit::kControlType, name, fixture::EditPart({})); }
  static Bytes StaticEntry(const std::u16string& name) {
    return Entry(CStatic::kControlType, name, fixture::PlainStaticPart());
  }
  // The window is found by the name SetUp gave it, so this text and the one in the specification
  // must stay equal.
  void Transfer(uint32_t element) { caller_.Call(RowOf(WindowFieldsFunctionRows(), element), 1, {u"WIN_Card"}); }
  std::u16string Title() {
    CTypedValue value;
    title_->GetProperty1(&value);
    return TextOf(value);
  }
  int32_t Size() {
    CTypedValue value;
    size_->GetProperty1(&value);
    // Starts at -1, a size that no record here holds, so a value that cannot be read as an integer
    // does not pass for a real one.
    int32_t number = -1;
    value.nGetInt32(&number);
    return number;
  }
  // The title's null state, through its property 92 on the engine's binding.
  IDatabaseItemFace* TitleBinding() {
    IDatabaseItemFace* item = nullptr;
    // The engine hands out the item through the last argument and returns 0 on success, whereas
    // the record calls in this fixture return 1. The caller owns the reference and must give it
    // back with Release.
    EXPECT_EQ(file_.nCall(kOpGetItem, Word(u"Note"), Word(u"Title"), Word(&item)), 0u);
    return item;
  }
  void SetTitleNull(bool null) {
    IDatabaseItemFace* item = TitleBinding();
    CTypedValue state;
    // The null state is written as a boolean property of the item, which leaves the item's own
    // value out of the call.
    state.SetBoolean(null);
    EXPECT_EQ(item->pOperations->nWriteProperty(item, &state, 1, kItemPropertyNull), 1u);
    item->pOperations->Release(item);
  }
  bool bTitleNull() {
    IDatabaseItemFace* item = TitleBinding();
    CTypedValue state;
    EXPECT_EQ(item->pOperations->nReadProperty(item, &state, 1, kItemPropertyNull), 1u);
    // Released as soon as the state has been copied into the local value, which is then read
    // without the item.
    item->pOperations->Release(item);
    int32_t truth = -1;
    state.nGetInt32(&truth);
    return truth != 0;
  }
  // A failed ASSERT leaves only this helper, not the test that called it, so a test goes on with
  // whatever record was current.
  void Read(uint32_t record) { ASSERT_EQ(file_.nCall(kOpReadRecord, Word(u"Note"), record, 0, 0x80), 1u); }

  enginefile::EngineDataFile file_;
  CWindow* window_ = nullptr;
  CEdit* title_ = nullptr;
  CField* size_ = nullptr;
  CStatic* label_ = nullptr;
  Caller caller_;
};

// Takes values from the fields to a new record and back. With three records in the file, the one
// added is number 4.
TEST_F(ItemTransfers, FieldsGoToTheRecordAddedAndComeBackFromTheRecordRead) {
  CTypedValue typed, number;
  typed.SetString(u"Marie");
  title_->SetProperty1(&typed);
  number.SetInt32(77);
  size_->SetProperty1(&number);
  // The transfer only fills the current record's items; the add call after it stores them as a new
  // record.
  Transfer(kToItems);
  ASSERT_EQ(caller_.nErrorCode(), 0u);
  ASSERT_EQ(file_.nCall(kOpAddRecord, Word(u"Note"), 0x80), 1u);
  ASSERT_EQ(file_.CurrentRecord(), kRecords + 1);

  // Reading another record first replaces "Marie" and 77 in the fields, so finding them again
  // below proves that they came from the file.
  Read(2);
  Transfer(kFromItems);
  ASSERT_EQ(caller_.nErrorCode(), 0u);
  EXPECT_EQ(Title(), u"Note 2");
  EXPECT_EQ(Size(), 20);

  Read(kRecords + 1);
  // Looks at the item before transferring back, which separates a failed write from a failed read.
  EXPECT_EQ(TextOf(file_.Item(kTitleItem)), u"Marie") << "the record added holds the edit's text";
  Transfer(kFromItems);
  EXPECT_EQ(caller_.nErrorCode(), 0u);
  EXPECT_EQ(Title(), u"Marie");
  EXPECT_EQ(Size(), 77);
  int32_t stored = 0;
  file_.Item(kSizeItem).nGetInt32(&stored);
  EXPECT_EQ(stored, 77);
}

TEST_F(ItemTransfers, AnUnknownItemStopsTheWalkWithTheEnginesError) {
  Read(1);
  // The last row names a file without an item and ends with the same error as an item the file
  // does not have.
  const struct {
    const char16_t* link;
    uint32_t element;
  } rows[] = {{u"Note.Missing", kFromItems}, {u"Note.Missing", kToItems}, {u"Note", kFromItems}};
  for (const auto& row : rows) {
    SCOPED_TRACE(&row - rows);
    title_->Binding.text = row.link;
    // The 0 serves both directions. When reading, it would turn into 10 if the walk went on past
    // the title; when writing, it would replace the record's 10, which is checked after the loop.
    CTypedValue zero;
    zero.SetInt32(0);
    size_->SetProperty1(&zero);
    Transfer(row.element);
    EXPECT_EQ(caller_.nErrorCode(), kErrItemUnknown);
    EXPECT_EQ(Size(), 0) << "the field after the failing one is not read";
  }
  int32_t stored = -1;
  file_.Item(kSizeItem).nGetInt32(&stored);
  EXPECT_EQ(stored, 10) << "nothing written past the failure";
}

TEST_F(ItemTransfers, WithoutTheApplicationsContextTheMachinesContextOfTheProjectIsRead) {
  // Removes the source that SetUp installed, so that the first transfer has nowhere to read from
  // and the second depends on the machine alone.
  pTheApplication()->SetDefaultDataSource(nullptr);
  Transfer(kFromItems);
  EXPECT_EQ(caller_.nErrorCode(), kErrOperationNotSupported) << "no context at all";

  CExecContext machine;
  // The host keeps a plain pointer to a local object. It must be cleared again before this test
  // returns, as the last line does.
  pTheApplication()->Host().vmInterface = static_cast<IExecContext*>(&machine);
  Read(3);
  Transfer(kFromItems);
  EXPECT_EQ(caller_.nErrorCode(), 0u);
  EXPECT_EQ(Title(), u"Note 3");
  EXPECT_EQ(Size(), 30);
  pTheApplication()->Host().vmInterface = nullptr;
}


// A null item shows as a null-marked value, which the field keeps, and a
// null-marked value written back leaves the item null; a value read from
// an item that has one carries no mark.
TEST_F(ItemTransfers, ANullItemStaysNullThroughAFieldThatKeepsTheMark) {
  // Both other links are removed so that the label alone reads and writes the title. The edit
  // field, still linked to the same item, would otherwise write its own value there too.
  title_->Binding.text.clear();
  size_->Binding.text.clear();
  ASSERT_EQ(label_->Binding.SetText(u"Note.Title", nullptr), 1);
  // The null pass comes first, so the second pass also shows that the label drops the mark once
  // the item has a value.
  for (const bool null : {true, false}) {
    SCOPED_TRACE(null);
    Read(2);
    SetTitleNull(null);
    Transfer(kFromItems);
    ASSERT_EQ(caller_.nErrorCode(), 0u);
    EXPECT_EQ(label_->bIsNull(), null);
    // Writes back what the label has just received; the item's state is then asked of the engine,
    // not of the field.
    Transfer(kToItems);
    ASSERT_EQ(caller_.nErrorCode(), 0u);
    EXPECT_EQ(bTitleNull(), null);
  }
}

// A boolean goes into a text item as "O" or "N"; into another item as it is.
TEST_F(ItemTransfers, ABooleanGoesIntoATextItemAsOOrN) {
  Read(1);
  title_->Binding.text.clear();
  // The edit field has just given up this link, so the boolean reaches the title through the plain
  // field only.
  ASSERT_EQ(size_->Binding.SetText(u"Note.Title", nullptr), 1);
  // Two different letters are expected in turn, so a text left over from the first pass would fail
  // the second.
  for (const auto& [truth, stored] : {std::pair{true, u"O"}, std::pair{false, u"N"}}) {
    CTypedValue value;
    value.SetBoolean(truth);
    size_->SetProperty1(&value);
    Transfer(kToItems);
    ASSERT_EQ(caller_.nErrorCode(), 0u);
    EXPECT_EQ(TextOf(file_.Item(kTitleItem)), stored);
  }
}

TEST_F(ItemTransfers, TheBindingKnowsTheTypeOfTheValuesOfItsItem) {
  // Type 0 is the answer for an item that is not in the file and also for a file that the source
  // does not know.
  const struct {
    const char16_t* link;
    uint32_t type;
  } rows[] = {{u"Note.Size", kTypeInt32}, {u"Note.Title", kTypeOwnAnsiText}, {u"Note.Missing", 0}, {u"Other.Size", 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(&row - rows);
    CFieldBinding binding;
    // Setting a link succeeds even for names that do not exist; they are looked up only when the
    // type is asked for.
    ASSERT_EQ(binding.SetText(row.link, nullptr), 1);
    EXPECT_EQ(binding.nItemValueType(file_.context), row.type);
  }
  CFieldBinding title;
  title.SetText(u"Note.Title", nullptr);
  EXPECT_EQ(title.nItemValueType(nullptr), 0u) << "without a source";
}

// A field linked to a composite key shows the texts of its components.
TEST_F(ItemTransfers, ACompositeKeyIsReadAsTheTextsOfItsComponents) {
  Read(2);
  // The key joins the size and the title of the record, so record 2 shows its 20, a comma and its
  // "Note 2".
  ASSERT_EQ(size_->Binding.SetText(u"Note.SizeTitle", nullptr), 1);
  title_->Binding.text.clear();
  Transfer(kFromItems);
  ASSERT_EQ(caller_.nErrorCode(), 0u);
  CTypedValue shown;
  size_->GetProperty1(&shown);
  EXPECT_EQ(TextOf(shown), u"20,Note 2");
}

TEST_F(ItemTransfers, TheKeyTextTakesTheBytesThereAre) {
  CFieldBinding key, plain;
  ASSERT_EQ(key.SetText(u"Note.SizeTitle", nullptr), 1);
  ASSERT_EQ(plain.SetText(u"Note.Size", nullptr), 1);
  // Sixteen bytes: the size as four bytes, lowest first, then twelve for the title, padded with
  // zeros. The bytes 20, 0, 0, 0 are the number 20.
  const uint8_t bytes[] = {20, 0, 0, 0, 'N', 'o', 't', 'e', ' ', '2', 0, 0, 0, 0, 0, 0};
  // A shortened key still gives a text. Seven bytes leave three for the title, hence "20,Not";
  // four leave none, and the comma goes too; with three bytes or one, the number is still read as
  // 20.
  const struct {
    uint32_t size;
    const char16_t* text;
  } rows[] = {{16, u"20,Note 2"}, {15, u"20,Note 2"}, {7, u"20,Not"}, {4, u"20"}, {3, u"20"}, {1, u"20"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.size);
    CTypedValue value;
    value.SetType(kTypeBuffer);
    ASSERT_EQ(value.nSetContent(bytes, row.size), 0);
    // An old text is put in first to show that the result replaces it and is not added to it.
    std::u16string text = u"old";
    EXPECT_TRUE(key.bKeyText(file_.context, value, &text));
    EXPECT_EQ(text, row.text);
  }
  CTypedValue empty, number;
  empty.SetType(kTypeBuffer);
  number.SetInt32(20);
  std::u16string text = u"old";
  // The refusal comes from the value here, as the link is the one that worked above. In the next
  // check the value is filled but the link names a simple item.
  EXPECT_FALSE(key.bKeyText(file_.context, empty, &text)) << "no bytes";
  EXPECT_FALSE(plain.bKeyText(file_.context, number, &text)) << "no composite key";
  EXPECT_EQ(text, u"");
}

// Record 3 rewritten with the size and title given, then read again.
void Rewrite(enginefile::EngineDataFile& file, const CTypedValue& size, const CTypedValue& title) {
  // Makes record 3 the current one, because the two item writes and the modify call that follow
  // work on the current record.
  ASSERT_EQ(file.nCall(kOpReadRecord, Word(u"Note"), kRecords, 0, 0x80), 1u);
  ASSERT_EQ(file.nCall(kOpSetItemValue, Word(u"Note"), kSizeItem, enginefile::kWholeItem, Word(u""), Word(&size)),
            1u);
  ASSERT_EQ(file.nCall(kOpSetItemValue, Word(u"Note"), kTitleItem, enginefile::kWholeItem, Word(u""), Word(&title)),
            1u);
  ASSERT_EQ(file.nCall(kOpModifyRecord, Word(u"Note"), 0, 0, 64), 1u);
  // Read once more, so that the items compared or transferred next come from the stored record and
  // not from the values just set.
  ASSERT_EQ(file.nCall(kOpReadRecord, Word(u"Note"), kRecords, 0, 0x80), 1u);
}

// A linked field shows the display item of the record whose key holds the
// value read; the file is left on the record it was on.
TEST_F(ItemTransfers, ALinkedFieldShowsTheItemOfTheRecordItsValueDesignates) {
  // Leaves the edit as the only linked field, so any move within the file comes from its lookup.
  size_->Binding.text.clear();
  // After the tab come file, search key and item to show. In the first row record 3 has size 30
  // and title "Note 1"; the search by title finds record 1, so 10 is shown, not its own 30. A
  // colon works like the last dot. No record found gives "###", an unknown item to show "#####".
  // In the last row the result of one lookup is the search value of the next.
  const struct {
    int32_t size;
    const char16_t* title;
    const char16_t* binding;
    const char16_t* shown;
  } rows[] = {
      {30, u"Note 1", u"Note.Title\tNote.Title.Size", u"10"},
      {30, u"Note 1", u"Note.Title\tNote.Title:Size", u"10"},
      {20, u"Note 3", u"Note.Size\tNote.Size.Title", u"Note 2"},
      {25, u"Note 3", u"Note.Size\tNote.Title.Size", u"###"},
      {0, u"Note 3", u"Note.Size\tNote.Title.Size", u""},
      {30, u"", u"Note.Title\tNote.Title.Size", u"###"},
      {30, u"Note 1", u"Note.Title\tNote.Title.Missing", u"#####"},
      {10, u"Note 2", u"Note.Size\tNote.Size.Title\tNote.Title.Size", u"10"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(&row - rows);
    CTypedValue size, title;
    size.SetInt32(row.size);
    title.SetString(row.title);
    // Record 3 is rewritten for each row, so no row depends on the values of the one before.
    Rewrite(file_, size, title);
    ASSERT_EQ(title_->Binding.SetText(row.binding, nullptr), 1);
    Transfer(kFromItems);
    EXPECT_EQ(caller_.nErrorCode(), 0u);
    EXPECT_EQ(Title(), row.shown);
    // The search reads another record of the same file. Without the return to record 3, a later
    // write would land on the wrong record.
    EXPECT_EQ(file_.CurrentRecord(), kRecords) << "the file is back on its record";
  }
}

// The value a linked field shows is not the bound item's: nothing is written.
TEST_F(ItemTransfers, ALinkedFieldWritesNothingIntoItsItem) {
  size_->Binding.text.clear();
  Read(2);
  // The same kind of link as in the test above, but used for writing: the edit shows a size while
  // it is bound to the title.
  ASSERT_EQ(title_->Binding.SetText(u"Note.Title\tNote.Title.Size", nullptr), 1);
  CTypedValue typed;
  // If it were written, this text would replace the title "Note 2", so the final comparison would
  // notice it.
  typed.SetString(u"20");
  title_->SetProperty1(&typed);
  Transfer(kToItems);
  EXPECT_EQ(caller_.nErrorCode(), 0u);
  EXPECT_EQ(TextOf(file_.Item(kTitleItem)), u"Note 2");
}

}  // namespace
