#pragma once
// CComboVariant70: the field of control type 70, a combo box whose
// drop-down is a table. Its rows are table rows (a row given as text is
// split into cells at tabs); one column, named by the displayed-column
// name, gives the text the closed field shows and the rows it is searched
// by. Everything else is the combo's.
#include <cstdint>
#include <memory>
#include <string>

#include "controls/lists/combo/ComboBox.h"
#include "controls/objectmodel/fields/ControlTypes.h"

class CTable;
class CTableColumn;
class CComboLanguageObject;

class CComboVariant70 : public CComboBox {
 public:
  static constexpr uint32_t kControlType = control_types::kTableCombo;

  static int32_t nCreate(IFieldWindowPart** out) noexcept;
  CComboVariant70() noexcept;

  uint32_t nGetControlType() noexcept override { return kControlType; }
  // Copied as a plain combo, the field describes itself as one.
  uint32_t nDescriptionKind() noexcept override {
    return bDescribeAsCombo ? CComboBox::kControlType : kControlType;
  }
  bool bWriteDescription(CBinaryStream& stream) noexcept override;
  void ReadDescription(CBinaryStream& stream) noexcept override;

  // The drop-down table (the combo's list part).
  CTable* pTable() const noexcept;
  CListBox* CreateListPart() noexcept override;
  void InitListPart() noexcept override;
  bool WriteListDescription(CBinaryStream& stream) noexcept override;
  void ReadListDescription(CBinaryStream& stream) noexcept override;

  // The displayed column's number in the table, -1 when none is named so.
  int32_t nDisplayedColumn() noexcept;
  CTableColumn* pDisplayedColumn() noexcept;
  int32_t nAddRow(const std::u16string& text, uint32_t flags) noexcept override;
  void ModifyRow(int32_t row, const std::u16string& text) noexcept override;
  int32_t nFindRow(const CTypedValue& value, uint32_t flags, int32_t start) noexcept override;
  int32_t nFindRowForText(const std::u16string& text) noexcept override;
  int32_t nFindRowByText(const std::u16string& text) noexcept override;
  void GetRowText(int32_t row, std::u16string* out) noexcept override;
  // A bound table not filled yet is filled first, so that the value
  // finds its record's row; then the table takes the value.
  void SetValue(const CTypedValue& value) noexcept override;
  bool bDropDownFitsList() noexcept override { return nDropWidth70 != 0; }

  // The table's columns are reached by name through the field.
  ILanguageObject* pFindByName(const char16_t* name, uint32_t kind) noexcept override;
  // The displayed value (46) and the number of shown columns (104).
  ILanguageObject* GetProperty46(CTypedValue* out) noexcept override;
  ILanguageObject* GetProperty104(CTypedValue* out) noexcept override;
  // The text alignment (40): set on the displayed column and on an
  // editable combo's edit part; read from the column.
  ILanguageObject* SetProperty40(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty40(CTypedValue* out) noexcept override;
  // The text colour (20): a fixed combo's drop-down rows take it too,
  // unless it names no colour.
  ILanguageObject* SetProperty20(CTypedValue* value) noexcept override;

  // The combo operations object, made on the first request and kept
  // until the field goes.
  CComboLanguageObject* pComboLanguageObject() noexcept;

  std::u16string pszDisplayedColumn;
  int32_t nDropWidth70 = 1;
  int32_t bDescribeAsCombo = 0;

 protected:
  ~CComboVariant70() override;
  MadeAppearance CreateAppearance() noexcept override;

 private:
  std::unique_ptr<CComboLanguageObject> languageObject_;
};

void InstallTableComboKind() noexcept;
