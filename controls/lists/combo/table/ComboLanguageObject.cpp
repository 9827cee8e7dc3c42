/*
 * Gives direct access to the rows, parts and options of a table combo, and copies its description
 * as that of a plain combo box. Row changes are passed on to the combo, while questions about the
 * list go to its list part and first have any cached value applied. Most options are plain flags
 * stored in the combo's own fields, so this object keeps no state beyond its pointer. The two
 * description methods switch the combo into its plain form for the length of the call.
 */
#include "controls/lists/combo/table/ComboLanguageObject.h"

#include <algorithm>

#include "common/binarystream/BinaryStream.h"
#include "controls/lists/combo/table/TableCombo.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/standard/edit/Edit.h"
#include "controls/tables/table/Table.h"
#include "platform/ui/Window.h"

namespace {

// The answer of nGetValueType when the list's value is its row number, and also when there is no
// list part.
constexpr uint16_t kRowNumberType = 8;

// While its description is copied, the table combo describes itself as a
// plain combo box, whose record carries no appearance.
class CDescribedAsCombo {
 public:
  // The appearance is set aside in the initialiser list, before the flag goes up. The flag must be
  // up before any description call, because the combo's list part methods choose their format by
  // it.
  explicit CDescribedAsCombo(CComboVariant70& combo) noexcept : combo_(combo), appearance_(combo.pAppearance) {
    combo_.bDescribeAsCombo = 1;
  }
  // The flag goes back to 0, not to an earlier value, so one such scope must not be opened inside
  // another.
  ~CDescribedAsCombo() { combo_.bDescribeAsCombo = 0; }
  CDescribedAsCombo(const CDescribedAsCombo&) = delete;
  CDescribedAsCombo& operator=(const CDescribedAsCombo&) = delete;

 private:
  CComboVariant70& combo_;
  CAppearanceSetAside appearance_;
};

}  // namespace

int32_t CComboLanguageObject::nAddRowText(const std::u16string& text) noexcept { return combo_->nAddRow(text, 1); }

int32_t CComboLanguageObject::nGetRowCount() noexcept {
  CListBox* list = combo_->pListPart();
  if (!list) return 0;
  // A value the list still keeps back is applied first, so that the count is taken afterwards.
  list->ApplyCachedValue();
  return list->nGetRowCount();
}

void CComboLanguageObject::SelectRow(int32_t row) noexcept { combo_->SelectRow(row); }

int32_t CComboLanguageObject::nGetSelectedRow() noexcept {
  // Applied before nSelectedRow is read, so the answer takes account of a value that was set but
  // not yet looked up. Without a list part the stored row is returned as it is.
  if (CListBox* list = combo_->pListPart()) list->ApplyCachedValue();
  return combo_->nSelectedRow;
}

void CComboLanguageObject::DeleteRow(int32_t row) noexcept { combo_->DeleteRow(row); }

void CComboLanguageObject::SetFillMode(int32_t mode) noexcept {
  CListBox* list = combo_->pListPart();
  if (!list) return;
  // The count is taken before the mode changes, so the refresh covers the rows held under the old
  // mode.
  const int32_t count = list->nGetRowCount();
  // Zero means filled by program; every other mode value means browsing.
  list->fillMode = mode ? CListBox::kFillBrowse : CListBox::kFillByProgram;
  list->RefreshAfterChange(0, count, true);
}

void CComboLanguageObject::ModifyRow(int32_t row, const std::u16string& text) noexcept { combo_->ModifyRow(row, text); }

void CComboLanguageObject::DeleteAllRows() noexcept { combo_->DeleteAllRows(); }

void CComboLanguageObject::SetEditable(bool editable) noexcept {
  combo_->bEditable = editable ? 1 : 0;
  // Asks for the edit part right away, because SetValueTypeOfEdit looks at pEdit directly and does
  // nothing while it is null. Switching editing off only clears the flag, which is why
  // pGetEditObject tests the flag before the part.
  if (editable) combo_->pGetEditPart();
}

bool CComboLanguageObject::bIsEditable() noexcept { return combo_->bEditable != 0; }
void CComboLanguageObject::SetAutoComplete(bool on) noexcept { combo_->bAutoComplete = on ? 1 : 0; }
bool CComboLanguageObject::bGetAutoComplete() noexcept { return combo_->bAutoComplete != 0; }

bool CComboLanguageObject::bIsBrowsingList() noexcept {
  CListBox* list = combo_->pListPart();
  return list && list->fillMode == CListBox::kFillBrowse;
}

ILanguageObject* CComboLanguageObject::pGetListObject() noexcept {
  CListBox* list = combo_->pListPart();
  return list ? list->pGetLanguageObject() : nullptr;
}

ILanguageObject* CComboLanguageObject::pGetEditObject() noexcept {
  if (!combo_->bEditable) return nullptr;
  CEdit* edit = combo_->pGetEditPart();
  return edit ? edit->pGetLanguageObject() : nullptr;
}

// The table is the combo's list part, so both calls answer with the same object.
ILanguageObject* CComboLanguageObject::pGetTableObject() noexcept { return pGetListObject(); }

void CComboLanguageObject::SetValueTypeOfEdit(uint16_t type) noexcept {
  // The type applies only to a numeric edit that already exists; in every other case the call is
  // silently ignored.
  if (!combo_->bEditable || !combo_->pEdit || combo_->pEdit->nInputKind != CEdit::kNumeric) return;
  combo_->pEdit->nValueType = type;
}

// An editable combo answers with its edit's type, or the text type without an edit. A fixed one
// answers with the type of the list's current value, unless that value is just the row number.
uint16_t CComboLanguageObject::nGetValueType() noexcept {
  if (combo_->bEditable) {
    CEdit* edit = combo_->pGetEditPart();
    return edit ? edit->nValueType : CEdit::kTextValueType;
  }
  CListBox* list = combo_->pListPart();
  if (!list || list->bValueIsRowNumber()) return kRowNumberType;
  CTypedValue value;
  list->GetProperty1(&value);
  // Only the low byte is the answer: a stored type of 0x0108 comes back as 0x08.
  return uint16_t(value.m_nType & 0xFF);
}

// The drop-down button: the right end of the field, the button's width.
void CComboLanguageObject::GetButtonRect(platform::ui::Rect* out) noexcept {
  // Until the window exists the described size stands in for the client area.
  platform::ui::Rect content{0, 0, combo_->nDescWidth, combo_->nDescHeight};
  if (combo_->hWnd()) platform::ui::ClientRect(combo_->hWnd(), &content);
  // A field 100 wide with a button of 16 gives 84 to 100; a button of 120 is held to the whole
  // field, 0 to 100.
  content.left = std::max(content.right - combo_->nButtonWidth, content.left);
  *out = content;
}

// The switches from here on store exactly 1 or 0 and do nothing else: no repaint and no resize
// follows from setting them.
void CComboLanguageObject::SetDropUsesListWidth(bool on) noexcept { combo_->bDropUsesListWidth = on ? 1 : 0; }
bool CComboLanguageObject::bGetDropUsesListWidth() noexcept { return combo_->bDropUsesListWidth != 0; }
void CComboLanguageObject::SetNullWhenNoRow(bool on) noexcept { combo_->bNullWhenNoRow = on ? 1 : 0; }
bool CComboLanguageObject::bGetNullWhenNoRow() noexcept { return combo_->bNullWhenNoRow != 0; }

// No popup window is stored as an empty string but reported as null, and SetPopupWindow accepts
// null to clear it. The pointer leads into the combo's own string, so it holds only until the name
// changes.
const char16_t* CComboLanguageObject::pszGetPopupWindow() noexcept {
  return combo_->pszPopupWindow.empty() ? nullptr : combo_->pszPopupWindow.c_str();
}

void CComboLanguageObject::SetPopupWindow(const char16_t* name) noexcept {
  if (name) combo_->pszPopupWindow = name;
  else combo_->pszPopupWindow.clear();
}

void CComboLanguageObject::SetKeepDropSize(bool on) noexcept { combo_->bKeepDropSize = on ? 1 : 0; }
bool CComboLanguageObject::bGetKeepDropSize() noexcept { return combo_->bKeepDropSize != 0; }
void CComboLanguageObject::SetRememberDropSize(bool on) noexcept { combo_->bRememberDropSize = on ? 1 : 0; }
bool CComboLanguageObject::bGetRememberDropSize() noexcept { return combo_->bRememberDropSize != 0; }
void CComboLanguageObject::SetInputHistory(bool on) noexcept { combo_->bInputHistory = on ? 1 : 0; }
bool CComboLanguageObject::bGetInputHistory() noexcept { return combo_->bInputHistory != 0; }
void CComboLanguageObject::SetRowValueIsText(bool on) noexcept { combo_->bRowValueIsText = on ? 1 : 0; }
bool CComboLanguageObject::bGetRowValueIsText() noexcept { return combo_->bRowValueIsText != 0; }
void CComboLanguageObject::SetSelectionHistory(bool on) noexcept { combo_->bSelectionHistory = on ? 1 : 0; }
bool CComboLanguageObject::bGetSelectionHistory() noexcept { return combo_->bSelectionHistory != 0; }
void CComboLanguageObject::SetFullScreenDrop(bool on) noexcept { combo_->bFullScreenDrop = on ? 1 : 0; }
bool CComboLanguageObject::bGetFullScreenDrop() noexcept { return combo_->bFullScreenDrop != 0; }
void CComboLanguageObject::SetImageList(bool on) noexcept { combo_->bImageList = on ? 1 : 0; }
bool CComboLanguageObject::bGetImageList() noexcept { return combo_->bImageList != 0; }
int32_t CComboLanguageObject::nGetExtraOption() noexcept { return combo_->nExtraOption; }
void CComboLanguageObject::SetExtraOption(int32_t option) noexcept { combo_->nExtraOption = option; }

// Only the name is kept. The combo looks the column up by it at each use, so a column can be named
// before it exists. Rows already on show are not redrawn here.
void CComboLanguageObject::SetDisplayedColumn(const char16_t* name) noexcept {
  if (name) combo_->pszDisplayedColumn = name;
  else combo_->pszDisplayedColumn.clear();
}

// Unlike the popup window's name, an unset column comes back as an empty string, not null.
const char16_t* CComboLanguageObject::pszGetDisplayedColumn() noexcept { return combo_->pszDisplayedColumn.c_str(); }
// The option lives in nDropWidth70, which the table combo writes to and reads from its
// description.
void CComboLanguageObject::SetColumnOption(int32_t option) noexcept { combo_->nDropWidth70 = option; }
int32_t CComboLanguageObject::nGetColumnOption() noexcept { return combo_->nDropWidth70; }
void CComboLanguageObject::SetTableKeepDropSize(bool on) noexcept { SetKeepDropSize(on); }
bool CComboLanguageObject::bGetTableKeepDropSize() noexcept { return bGetKeepDropSize(); }

// The buffer starts with the kind word, which the reader does not need.
void CComboLanguageObject::ReadComboDescription(const std::vector<uint8_t>& buffer) noexcept {
  CBinaryStream stream;
  // An empty buffer skips the write and leaves an empty stream to read; a failed write leaves the
  // combo untouched.
  if (!buffer.empty() && !stream.WriteBytes(buffer.data(), uint32_t(buffer.size()))) return;
  // Writing has moved the position to the end, so it goes back to the start before the kind word
  // is skipped.
  stream.bSetPosition(0);
  stream.ReadInt32();
  CDescribedAsCombo plain(*combo_);
  // The qualified call bypasses the table combo's override, which would go on to read a displayed
  // column and two options that a plain combo's record does not have.
  combo_->CComboBox::ReadDescription(stream);
}

bool CComboLanguageObject::WriteComboDescription(std::vector<uint8_t>* buffer) noexcept {
  CBinaryStream stream;
  bool written = false;
  {
    // The inner block ends the plain form as soon as the record is written, before the result is
    // even tested.
    CDescribedAsCombo plain(*combo_);
    written = combo_->CComboBox::bWriteDescription(stream);
  }
  // On failure the caller's buffer keeps its old content.
  if (!written) return false;
  // The size is settled before pData() is asked for, so the bytes copied are those the stream
  // holds after nGetEncoded.
  const uint32_t size = stream.bIsEncoded() ? stream.nSize() : stream.nGetEncoded();
  buffer->assign(stream.pData(), stream.pData() + size);
  return true;
}
