// The combo's part of the window description: a window's field list with a
// combo of every version is read into a working combo, a combo written and
// read again keeps its options, and damaged or out-of-range parts are
// refused with the library's errors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

#include "common/binarystream/BinaryStream.h"
#include "controls/lists/imagelist/ImageListBox27.h"
#include "controls/appearance/descriptions/TextPairStyleDesc.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "controls/standard/edit/Edit.h"
#include "platform/display/DeviceProfile.h"
#include "tests/controls/lists/combo/ComboFixture.h"
#include "tests/controls/tables/MachineValues.h"
#include "tools/fixturekit/AppearanceRecordWriter.h"
#include "tools/fixturekit/ComboDescriptionWriter.h"
#include "tools/fixturekit/ListBoxDescriptionWriter.h"
#include "tools/fixturekit/StandardPartsWriter.h"
#include "tools/fixturekit/WindowDescriptionWriter.h"

namespace {

using namespace testkinds;
namespace ui = platform::ui;

// The rows are one text separated by "\r\n". A height or width left at 0 describes no size, and
// the test of the legacy drop height passes a width alone.
fixture::Bytes ListRecord(const std::u16string& rows, int32_t height = 0, int32_t width = 0) {
  fixture::ListBoxPartSpec list;
  list.initialRows = rows;
  fixture::FieldRecordSpec record;
  record.kind = CListBox::kControlType;
  record.appearance = fixture::DefaultAppearanceRecord(record.kind);
  record.base.name = u"CMB_LIST";
  record.base.width = width, record.base.height = height;
  record.kindPart = fixture::ListBoxPart(list);
  return fixture::FieldRecord(record);
}

// A list record of the image list box: the list box's part, then its own.
fixture::Bytes ImageListRecord(const std::u16string& rows, int32_t imageWidth) {
  fixture::ListBoxPartSpec list;
  list.initialRows = rows;
  fixture::Bytes part = fixture::ListBoxPart(list);
  IFieldWindowPart* made = nullptr;
  nCreateObjectOfType(CImageListBox27::kControlType, &made);
  // A real list box writes its own image part, so these bytes follow the class's format without a
  // copy of it here. The factory's reference is given back once the part is written; the bytes are
  // in the local stream by then and outlive the object.
  auto* images = static_cast<CImageListBox27*>(pFieldOfInterface(made));
  images->imageWidth = imageWidth;
  CBinaryStream own;
  images->bWriteImagePart(own);
  images->nReleaseReference();
  part.insert(part.end(), own.pData(), own.pData() + own.nSize());
  fixture::FieldRecordSpec record;
  record.kind = CImageListBox27::kControlType;
  record.base.name = u"CMB_LIST";
  record.kindPart = part;
  return fixture::FieldRecord(record);
}

// The mask, bounds and hint are set to empty texts, leaving a plain edit field. Its name,
// "CMB_EDIT", is how a test recognises that the combo's edit part came from this record.
fixture::Bytes EditRecord() {
  fixture::EditPartSpec edit;
  edit.maxLength = 0;
  edit.mask = edit.minimum = edit.maximum = edit.hint = u"";
  fixture::FieldRecordSpec record;
  record.kind = CEdit::kControlType;
  record.base.name = u"CMB_EDIT";
  record.appearance = fixture::DefaultAppearanceRecord(CEdit::kControlType);
  record.kindPart = fixture::EditPart(edit);
  return fixture::FieldRecord(record);
}

fixture::Bytes ComboRecord(const fixture::ComboPartSpec& part) {
  fixture::FieldRecordSpec record;
  record.kind = CComboBox::kControlType;
  // Load looks the combo up by this name, so a record under another name would be read and yet
  // give a null result.
  record.base.name = u"CMB";
  record.base.x = 10, record.base.y = 10, record.base.width = 120, record.base.height = 22;
  record.kindPart = fixture::ComboPart(part);
  return fixture::FieldRecord(record);
}

// The tests read combos into one open window. The window keeps what it reads, so a test does not
// release a combo it got from Load; a test that loads in a loop clears the fields between rounds,
// so that the name finds the new combo.
class ComboDescription : public KindsTest {
 protected:
  void SetUp() override {
    KindsTest::SetUp();
    window_ = Make<CTestWindow>(kWindowKind);
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 200}));
  }
  void TearDown() override {
    // The fields go while their window still exists, and the window's own reference is given back
    // after them.
    window_->ClearFields();
    window_->nReleaseReference();
    KindsTest::TearDown();
  }
  // The combo the window reads from a field list holding the record.
  CComboBox* Load(const fixture::Bytes& record) {
    fixture::FieldListSpec list;
    list.entries.push_back({record, {}, {}});
    const fixture::Bytes bytes = fixture::FieldList(list);
    CBinaryStream in;
    in.WriteBytes(bytes.data(), uint32_t(bytes.size()));
    // The stream has just been written, so it is put back to its start before the window reads it.
    // A failed read shows in two ways: a null result when no combo was made, and the pending
    // error, which the tests ask for separately.
    in.bSetPosition(0);
    window_->ReadFieldList(in);
    return dynamic_cast<CComboBox*>(window_->pFindField(u"CMB"));
  }
  static fixture::ComboPartSpec Spec(int32_t version) {
    fixture::ComboPartSpec spec;
    spec.version = version;
    // Three rows, in this order. Tests count on them: 3 rows after the fill, "Paris" first, and
    // "Parme" as the second row.
    spec.listRecord = ListRecord(u"Paris\r\nParme\r\nLyon");
    return spec;
  }
  CTestWindow* window_ = nullptr;
};

TEST_F(ComboDescription, EveryVersionReadsItsItemsAndTheOlderOnesTakeTheirDefaults) {
  const struct {
    int32_t version;
    int32_t keepDropSize, fullScreenDrop, extraOption;
    const char16_t* popup;
  } rows[] = {
      {2, 0, 0, 0, u""},        {3, 0, 0, 0, u""},        {4, 0, 0, 0, u"WIN_PICK"},
      {5, 1, 0, 0, u"WIN_PICK"}, {8, 1, 0, 0, u"WIN_PICK"}, {9, 1, 1, 0, u"WIN_PICK"},
      {11, 1, 1, 7, u"WIN_PICK"}, {12, 1, 1, 7, u"WIN_PICK"}, {103, 1, 1, 7, u"WIN_PICK"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.version);
    // Each round asks for the same options, so the differences come from the version alone. The
    // empty row option holds from version 3, the popup window from 4, the kept drop size from 5
    // and the full-screen drop from 9; the extra option is 0 at 9 and 7 at 11.
    fixture::ComboPartSpec spec = Spec(row.version);
    spec.popupWindow = u"WIN_PICK";
    spec.fullScreenDrop = 1;
    spec.extraOption = 7;
    spec.nullWhenNoRow = 1;
    CComboBox* combo = Load(ComboRecord(spec));
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(NoPendingError());
    EXPECT_EQ(combo->bKeepDropSize, row.keepDropSize);
    // The two drop size flags are expected to agree after a read, whichever version is described.
    EXPECT_EQ(combo->bRememberDropSize, row.keepDropSize);
    EXPECT_EQ(combo->bFullScreenDrop, row.fullScreenDrop);
    EXPECT_EQ(combo->nExtraOption, row.extraOption);
    EXPECT_EQ(combo->pszPopupWindow, row.popup);
    EXPECT_EQ(combo->bNullWhenNoRow, row.version >= 3 ? 1 : 0);
    EXPECT_EQ(combo->pListPart()->nGetRowCount(), 0) << "rows come with the window";
    window_->ClearFields();
  }
}

TEST_F(ComboDescription, TheLegacyDropHeightCountsBeforeVersionNine) {
  for (int32_t version : {8, 9}) {
    SCOPED_TRACE(version);
    fixture::ComboPartSpec spec = Spec(version);
    // The list record gives a width of 90 and no height. Version 8 replaces both with the combo's
    // legacy size, 100 high and 0 wide, while version 9 keeps the list record's own 0 and 90.
    spec.listRecord = ListRecord(u"Paris", 0, 90);
    CComboBox* combo = Load(ComboRecord(spec));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->pListPart()->nDescHeight, version < 9 ? 100 : 0);
    EXPECT_EQ(combo->pListPart()->nDescWidth, version < 9 ? 0 : 90) << "the legacy size has no width";
    window_->ClearFields();
  }
}

TEST_F(ComboDescription, AReadComboOpensWithItsRowsAndItsFirstRowSelected) {
  CComboBox* combo = Load(ComboRecord(Spec(12)));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->bEditable, 0);
  // The rows are not there after the read. They come with the window and the messages run after
  // it, so the row count and the shown text are checked after both steps.
  ASSERT_TRUE(combo->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  ui::RunUntilIdle();
  EXPECT_EQ(combo->pListPart()->nGetRowCount(), 3);
  EXPECT_EQ(combo->DisplayedRowText(), u"Paris");
  CTypedValue kind;
  combo->GetProperty2(&kind);
  int32_t code = 0;
  kind.nGetInt32(&code);
  EXPECT_EQ(code, CComboBox::kFixedKindCode);
}

TEST_F(ComboDescription, AnEditableComboReadsItsEditPart) {
  fixture::ComboPartSpec spec = Spec(12);
  spec.editable = 1;
  spec.editRecord = EditRecord();
  CComboBox* combo = Load(ComboRecord(spec));
  ASSERT_NE(combo, nullptr);
  EXPECT_TRUE(NoPendingError());
  EXPECT_EQ(combo->bEditable, 1);
  ASSERT_NE(combo->pEdit, nullptr);
  // The name shows that the edit part was read from the embedded record and is not just a part
  // made with default values.
  EXPECT_EQ(combo->pEdit->pszGetName(), std::u16string(u"CMB_EDIT"));
}

// The rows' margin written to a combo reaches its list part and its edit
// part; a negative margin counts as none.
TEST_F(ComboDescription, TheRowsMarginReachesTheListAndTheEditParts) {
  fixture::ComboPartSpec spec = Spec(12);
  spec.editable = 1;
  spec.editRecord = EditRecord();
  CComboBox* combo = Load(ComboRecord(spec));
  ASSERT_NE(combo, nullptr);
  ASSERT_NE(combo->pEdit, nullptr);
  CTextPairStyleDesc* rows = combo->pListPart()->pRowStyles();
  ASSERT_NE(rows, nullptr);
  // The order of the two values matters. The 9 is written first, so the -3 that follows has to
  // bring both parts back to 0; a negative value that was merely ignored would leave 9.
  for (const auto& [written, margin] : {std::pair{9, 9}, std::pair{-3, 0}}) {
    CTypedValue value;
    value.SetInt32(written);
    ASSERT_TRUE(bSetPropertyThroughTable(combo, 149, &value, nullptr));
    EXPECT_EQ(rows->nGetMargin(), margin) << written;
    EXPECT_EQ(combo->pEdit->nLeftMargin, margin) << written;
  }
}

// The window's memory report asks each field for its memory: a combo's
// holds its list part's rows, its edit part and its input history.
TEST_F(ComboDescription, TheMemoryOfAComboHoldsItsPartsRowsAndHistory) {
  fixture::ComboPartSpec spec = Spec(12);
  spec.editable = 1;
  spec.editRecord = EditRecord();
  CComboBox* combo = Load(ComboRecord(spec));
  ASSERT_NE(combo, nullptr);
  ASSERT_TRUE(combo->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  ui::RunUntilIdle();
  CListBox* list = combo->pListPart();
  ASSERT_EQ(list->nGetRowCount(), 3);
  // The parts are measured before the whole, with nothing changed in between. The whole may hold
  // more than the parts and the object, hence a lower bound here, while the checks after it
  // compare exact growth.
  const uint64_t parts = list->nGetFieldMemory(0) + combo->pEdit->nGetFieldMemory(0);
  const uint64_t whole = combo->nGetFieldMemory(0);
  EXPECT_GE(whole, parts + sizeof(CComboBox));
  EXPECT_LE(combo->nGetFieldMemory(1) + sizeof(CComboBox), whole) << "bit 0: the object is counted elsewhere";
  // The fourth row has index 3, so the report has to grow by exactly that row's memory.
  list->nAddRowText(u"Marseille", 0);
  EXPECT_EQ(combo->nGetFieldMemory(0), whole + list->nGetRowMemory(3));
  // The history is 4 + 1 + 6 = 11 characters, the line break included, and the report grows by 11,
  // one for each character.
  combo->pszInputHistory = u"Nice\nNantes";
  EXPECT_EQ(combo->nGetFieldMemory(0), whole + list->nGetRowMemory(3) + 11);
}

TEST_F(ComboDescription, TheTypedTextShowsInTheEditPartsFont) {
  fixture::ComboPartSpec spec = Spec(12);
  spec.editable = 1;
  spec.editRecord = EditRecord();
  CComboBox* combo = Load(ComboRecord(spec));
  ASSERT_NE(combo, nullptr);
  ASSERT_TRUE(combo->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  ui::RunUntilIdle();
  // Both handles are checked for zero first, because an edit without a font of its own answers
  // WM_GETFONT with 0 and two zeros would compare equal.
  ASSERT_NE(combo->pEdit->hTextFont(), 0u);
  ASSERT_NE(combo->hNativeEdit(), 0u);
  EXPECT_EQ(uint32_t(ui::SendMessage(combo->hNativeEdit(), ui::WM_GETFONT, 0, 0)), combo->pEdit->hTextFont());
}

// In a combo higher than a line the edit is a line high, placed as the
// list part aligns its rows: at the top (0), centred (1), at the bottom (2).
TEST_F(ComboDescription, TheEditOfAHighComboIsPlacedAsTheRowsAreAligned) {
  fixture::ComboPartSpec spec = Spec(12);
  spec.editable = 1;
  spec.editRecord = EditRecord();
  for (int32_t alignment : {0, 1, 2}) {
    SCOPED_TRACE(alignment);
    CComboBox* combo = Load(ComboRecord(spec));
    ASSERT_NE(combo, nullptr);
    // The height and the alignment are changed after the read but before the window is made, since
    // the edit is placed during creation.
    combo->nDescHeight = 60;
    combo->pListPart()->rowVerticalAlignment = alignment;
    ASSERT_TRUE(combo->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    ui::RunUntilIdle();
    ui::Rect client{}, edit{};
    ASSERT_TRUE(ui::ClientRect(combo->hWnd(), &client));
    ASSERT_TRUE(ui::WindowRect(combo->hNativeEdit(), &edit));
    // The edit's rectangle is in screen coordinates. Its corner is moved into the combo's client
    // area so that it can be compared with the client rectangle, and the bottom follows from the
    // height.
    ui::Point topLeft{edit.left, edit.top};
    ui::ScreenToClient(combo->hWnd(), &topLeft);
    const int32_t top = topLeft.y, bottom = topLeft.y + edit.Height();
    EXPECT_EQ(edit.Width(), client.Width() - combo->nButtonWidth);
    // With alignment 0 the edit spans the client area from top to bottom. With 1 and 2 it is less
    // than half as high, and the space left over is shared or put above it.
    if (alignment == 0) {
      EXPECT_EQ(top, 0);
      EXPECT_EQ(bottom, client.bottom);
    } else {
      EXPECT_LT(edit.Height(), client.Height() / 2) << "one line high";
      EXPECT_GT(edit.Height(), 0);
      // One pixel of difference is allowed because an odd space cannot be halved: 37 pixels left
      // over split into 18 and 19.
      if (alignment == 1) EXPECT_LE(std::abs((top - client.top) - (client.bottom - bottom)), 1);
      if (alignment == 2) EXPECT_EQ(bottom, client.bottom);
    }
    window_->ClearFields();
  }
}

// The button width is worked out again whenever the window is made: the
// described one is not kept, and a Smartphone's full-screen list has a
// wider button.
TEST_F(ComboDescription, TheButtonWidthIsSetWhenTheWindowIsMade) {
  // The device profile is shared by the whole process. The destructor puts the default back even
  // when a failed ASSERT leaves the test early.
  struct Restore {
    ~Restore() { platform::display::SetDeviceProfile(platform::display::DefaultDeviceProfile()); }
  } restore;
  for (const bool smartphone : {false, true}) {
    SCOPED_TRACE(smartphone);
    platform::display::DeviceProfile profile = platform::display::DefaultDeviceProfile();
    if (smartphone) profile.platform = platform::display::PlatformType::kSmartphone;
    platform::display::SetDeviceProfile(profile);
    fixture::ComboPartSpec spec = Spec(12);
    spec.fullScreenDrop = 1;
    CComboBox* combo = Load(ComboRecord(spec));
    ASSERT_NE(combo, nullptr);
    // The 40 is neither expected result, so it would show if creation kept the width already there
    // instead of working it out.
    combo->nButtonWidth = 40;
    ASSERT_TRUE(combo->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    EXPECT_EQ(combo->nButtonWidth, smartphone ? 26 : 15);
    window_->ClearFields();
  }
}

TEST_F(ComboDescription, AWrittenComboReadsBackTheSame) {
  fixture::ComboPartSpec spec = Spec(12);
  spec.editable = 1;
  spec.editRecord = EditRecord();
  spec.autoComplete = 0;
  spec.dropUsesListWidth = 1;
  spec.rowValueIsText = 1;
  spec.selectionHistory = 1;
  spec.inputHistory = 1;
  spec.popupWindow = u"WIN_PICK";
  spec.extraOption = -5;
  CComboBox* first = Load(ComboRecord(spec));
  ASSERT_NE(first, nullptr);
  std::vector<uint8_t> written;
  ASSERT_TRUE(first->CopyDescriptionTo(written));
  // This combo is made by the factory and put in no window, so the test holds its reference and
  // gives it back at the end. The first one stays with the window.
  CComboBox* second = static_cast<CComboBox*>(pFieldOfInterface([] {
    IFieldWindowPart* made = nullptr;
    nCreateObjectOfType(CComboBox::kControlType, &made);
    return made;
  }()));
  ASSERT_NE(second, nullptr);
  second->ReadDescriptionFrom(written);
  EXPECT_TRUE(NoPendingError());
  std::vector<uint8_t> again;
  ASSERT_TRUE(second->CopyDescriptionTo(again));
  EXPECT_EQ(again, written) << "byte for byte";
  // Equal bytes do not prove that an option was kept, since one missing from both writings would
  // match too. The options are therefore checked one by one on the second combo.
  EXPECT_EQ(second->bAutoComplete, 0);
  EXPECT_EQ(second->bDropUsesListWidth, 1);
  EXPECT_EQ(second->bRowValueIsText, 1);
  EXPECT_EQ(second->bSelectionHistory, 1);
  EXPECT_EQ(second->bInputHistory, 1);
  EXPECT_EQ(second->pszPopupWindow, u"WIN_PICK");
  EXPECT_EQ(second->nExtraOption, -5);
  second->nReleaseReference();
}

TEST_F(ComboDescription, AnImageListPartMakesTheComboShowImages) {
  fixture::ComboPartSpec spec = Spec(12);
  // The kind of the embedded list record decides the combo's mode: nothing in the combo's spec
  // asks for images, yet the flag is set after the read.
  spec.listRecord = ImageListRecord(u"Paris\r\nLyon", 64);
  CComboBox* combo = Load(ComboRecord(spec));
  ASSERT_NE(combo, nullptr);
  EXPECT_TRUE(NoPendingError());
  EXPECT_EQ(combo->bImageList, 1);
  auto* images = dynamic_cast<CImageListBox27*>(combo->pListPart());
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(images->imageWidth, 64);
  // The list part points back to its combo, and this link has to be set by the read as well as by
  // a later change of the list's kind.
  EXPECT_EQ(images->owningCombo, combo);
  ASSERT_TRUE(combo->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  ui::RunUntilIdle();
  EXPECT_EQ(combo->pListPart()->nGetRowCount(), 2);
  std::vector<uint8_t> written, again;
  ASSERT_TRUE(combo->CopyDescriptionTo(written));
  CComboBox* second = static_cast<CComboBox*>(pFieldOfInterface([] {
    IFieldWindowPart* made = nullptr;
    nCreateObjectOfType(CComboBox::kControlType, &made);
    return made;
  }()));
  second->ReadDescriptionFrom(written);
  EXPECT_TRUE(NoPendingError());
  ASSERT_TRUE(second->CopyDescriptionTo(again));
  EXPECT_EQ(again, written) << "byte for byte";
  second->nReleaseReference();
}

TEST_F(ComboDescription, SwitchingTheListKindKeepsTheListsDescription) {
  fixture::ComboPartSpec spec = Spec(12);
  CComboBox* combo = Load(ComboRecord(spec));
  ASSERT_NE(combo, nullptr);
  ASSERT_TRUE(combo->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  ui::RunUntilIdle();
  // The option is set on the live part and differs from what the record described, so it shows
  // that a switch carries over the part's present state and not just the description first read.
  combo->pListPart()->sorted = 1;
  const ui::Hwnd native = combo->hNativeList();
  ASSERT_NE(native, ui::Hwnd(0));
  for (bool images : {true, false}) {
    SCOPED_TRACE(images);
    combo->SetImageList(images);
    EXPECT_TRUE(NoPendingError());
    // A switch replaces the list part, so the pointer is fetched again in each round; one kept
    // from before SetImageList would refer to the old part.
    CListBox* list = combo->pListPart();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(dynamic_cast<CImageListBox27*>(list) != nullptr, images);
    EXPECT_EQ(list->sorted, 1);
    EXPECT_EQ(list->initialRowsText, u"Paris\r\nParme\r\nLyon");
    EXPECT_EQ(list->hWnd(), native) << "the new part takes the drop-down window";
    EXPECT_EQ(list->nGetRowCount(), 3) << "refilled from its initial rows";
    EXPECT_EQ(list->owningCombo, combo);
  }
  // The combo is already without images here, so this repeats the last switch and the flag has to
  // stay 0.
  combo->SetImageList(false);
  EXPECT_EQ(combo->bImageList, 0);
}

TEST_F(ComboDescription, DamagedPartsAreRefusedWithTheLibrarysErrors) {
  const fixture::Bytes whole = ComboRecord(Spec(12));
  fixture::ComboPartSpec imageList = Spec(12);
  // A record of kind 5 stands where the list part belongs. It is well formed as a field, so the
  // refusal comes from its kind and not from a short record.
  fixture::FieldRecordSpec notAList;
  notAList.kind = 5;
  imageList.listRecord = fixture::FieldRecord(notAList);
  const struct {
    const char* what;
    fixture::Bytes record;
    uint32_t error;
  } rows[] = {
      {"version 1", ComboRecord(Spec(1)), kErrDescriptionTooOld},
      {"version 104", ComboRecord(Spec(104)), kErrDescriptionTooNew},
      {"one byte short", fixture::Bytes(whole.begin(), whole.end() - 1), kErrRecordOverrun},
      {"one field short", fixture::Bytes(whole.begin(), whole.end() - 4), kErrRecordOverrun},
      {"a list part of another kind", ComboRecord(imageList), kErrRecordOverrun},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // The returned combo is ignored, as the pending error is what counts. It is taken in each
    // round, and the fields are cleared so that a partly read combo does not meet the next record.
    Load(row.record);
    EXPECT_EQ(TakePendingCode(), row.error);
    window_->ClearFields();
  }
}

}  // namespace

// The described value "2" is read as a wide text and names the second row,
// through the machine's conversions as in a running application; the
// combo applies it once its list part has the native list.
TEST_F(ComboDescription, ADescribedRowNumberSelectsItsRow) {
  MachineValues values;
  // The conversions are bound before the record is read and unbound after the fields are cleared,
  // so they are there for as long as the combo may need them.
  values.Bind();
  fixture::FieldRecordSpec record;
  record.kind = CComboBox::kControlType;
  record.base.name = u"CMB";
  record.initialValue = u"2";
  record.base.x = 10, record.base.y = 10, record.base.width = 120, record.base.height = 22;
  record.kindPart = fixture::ComboPart(Spec(12));
  CComboBox* combo = Load(fixture::FieldRecord(record));
  ASSERT_NE(combo, nullptr);
  // This early call has no list window to work on and must leave the selection at -1. The
  // described value is not lost by it: creating the window applies it later.
  combo->ApplyDescribedValue();
  EXPECT_EQ(combo->nSelectedRow, -1) << "nothing is applied before the list part has its window";
  ASSERT_TRUE(combo->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  ui::RunUntilIdle();
  // The described number counts from 1 and the selected row from 0, so "2" gives row 1, "Parme".
  EXPECT_EQ(combo->nSelectedRow, 1);
  EXPECT_EQ(combo->DisplayedRowText(), u"Parme");
  EXPECT_EQ(testkinds::TakePendingCode(), 0u);
  window_->ClearFields();
  values.Unbind();
}

// A plain list box read with the described value "2" opens on its second row.
TEST_F(ComboDescription, ADescribedRowNumberSelectsTheListBoxsRow) {
  MachineValues values;
  values.Bind();
  fixture::ListBoxPartSpec part;
  part.initialRows = u"Paris\r\nParme\r\nLyon";
  fixture::FieldRecordSpec record;
  record.kind = CListBox::kControlType;
  record.appearance = fixture::DefaultAppearanceRecord(record.kind);
  record.base.name = u"LST";
  record.initialValue = u"2";
  record.base.x = 10, record.base.y = 10, record.base.width = 120, record.base.height = 80;
  record.kindPart = fixture::ListBoxPart(part);
  // The field list is built and read by hand because Load looks for a combo named "CMB" and would
  // return null for this list box.
  fixture::FieldListSpec list;
  list.entries.push_back({fixture::FieldRecord(record), {}, {}});
  const fixture::Bytes bytes = fixture::FieldList(list);
  CBinaryStream in;
  in.WriteBytes(bytes.data(), uint32_t(bytes.size()));
  in.bSetPosition(0);
  window_->ReadFieldList(in);
  auto* box = dynamic_cast<CListBox*>(window_->pFindField(u"LST"));
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  ui::RunUntilIdle();
  // As in the combo, the described "2" counts from 1 and becomes row 1, here without a separate
  // call to apply it.
  EXPECT_EQ(box->nGetValidCurrentRow(), 1);
  window_->ClearFields();
  values.Unbind();
}
