#pragma once
// CComboLanguageObject: the combo operations the table combo box hands
// out beside its field: direct access to its rows and options, and the
// copying of its description as a plain combo box. It holds no reference
// on the field, which owns it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/Types.h"

class CComboVariant70;
class ILanguageObject;

class CComboLanguageObject {
 public:
  explicit CComboLanguageObject(CComboVariant70* combo) noexcept : combo_(combo) {}

  // Rows.
  int32_t nAddRowText(const std::u16string& text) noexcept;
  int32_t nGetRowCount() noexcept;
  void SelectRow(int32_t row) noexcept;
  int32_t nGetSelectedRow() noexcept;
  void DeleteRow(int32_t row) noexcept;
  void SetFillMode(int32_t mode) noexcept;
  void ModifyRow(int32_t row, const std::u16string& text) noexcept;
  void DeleteAllRows() noexcept;

  // The edit part and the list part.
  void SetEditable(bool editable) noexcept;
  bool bIsEditable() noexcept;
  void SetAutoComplete(bool on) noexcept;
  bool bGetAutoComplete() noexcept;
  bool bIsBrowsingList() noexcept;
  // The parts' language objects, each with a reference for the caller;
  // null when there is none (an edit only for an editable combo).
  ILanguageObject* pGetListObject() noexcept;
  ILanguageObject* pGetEditObject() noexcept;
  ILanguageObject* pGetTableObject() noexcept;
  void SetValueTypeOfEdit(uint16_t type) noexcept;
  uint16_t nGetValueType() noexcept;
  void GetButtonRect(platform::ui::Rect* out) noexcept;

  // Options.
  void SetDropUsesListWidth(bool on) noexcept;
  bool bGetDropUsesListWidth() noexcept;
  void SetNullWhenNoRow(bool on) noexcept;
  bool bGetNullWhenNoRow() noexcept;
  // Null when the combo opens no popup window.
  const char16_t* pszGetPopupWindow() noexcept;
  void SetPopupWindow(const char16_t* name) noexcept;
  void SetKeepDropSize(bool on) noexcept;
  bool bGetKeepDropSize() noexcept;
  void SetRememberDropSize(bool on) noexcept;
  bool bGetRememberDropSize() noexcept;
  void SetInputHistory(bool on) noexcept;
  bool bGetInputHistory() noexcept;
  void SetRowValueIsText(bool on) noexcept;
  bool bGetRowValueIsText() noexcept;
  void SetSelectionHistory(bool on) noexcept;
  bool bGetSelectionHistory() noexcept;
  void SetFullScreenDrop(bool on) noexcept;
  bool bGetFullScreenDrop() noexcept;
  // The table combo keeps its table: only the flag changes.
  void SetImageList(bool on) noexcept;
  bool bGetImageList() noexcept;
  int32_t nGetExtraOption() noexcept;
  void SetExtraOption(int32_t option) noexcept;
  void SetDisplayedColumn(const char16_t* name) noexcept;
  const char16_t* pszGetDisplayedColumn() noexcept;
  void SetColumnOption(int32_t option) noexcept;
  int32_t nGetColumnOption() noexcept;
  void SetTableKeepDropSize(bool on) noexcept;
  bool bGetTableKeepDropSize() noexcept;

  // The combo's description (without its kind word), read from a buffer
  // and written into one, the field taken for a plain combo box.
  void ReadComboDescription(const std::vector<uint8_t>& buffer) noexcept;
  bool WriteComboDescription(std::vector<uint8_t>* buffer) noexcept;

 private:
  CComboVariant70* combo_;
};
