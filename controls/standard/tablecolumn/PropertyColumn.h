#pragma once
// CPropertyColumn: the column (control type 41) that shows a property of
// another field of its table's window: the linked field, found by name,
// and the linked property (1, the value, by default). Its cell is a static
// text; its value type, value, conversions and display follow the linked
// field and property. A property other than the value is read once and
// kept for the column's lifetime.
#include <cstdint>
#include <string>

#include "common/values/CTypedValue.h"
#include "controls/standard/tablecolumn/TableColumn.h"

class CPropertyColumn final : public CTableColumn {
 public:
  static constexpr uint32_t kControlType = 41;
  static constexpr int32_t kWrittenVersion = 1000, kOldestVersion = 1000, kNewestVersion = 1099;
  // Linked properties with a meaning of their own.
  static constexpr int32_t kValueProperty = 1, kDirectValueProperty = 54, kNoProperty = -100;
  static constexpr int32_t kLastPropertyId = 294;
  // The one kind whose value a value column reads directly.
  static constexpr uint32_t kDirectValueKind = 85;

  // The creator of type 41: no table, no name.
  static int32_t pCreate(IFieldWindowPart** out) noexcept;
  // A column of the table, with one reference for the caller.
  static CPropertyColumn* pMake(CTable* table, const std::u16string& name) noexcept;

  uint32_t nGetControlType() noexcept override { return kControlType; }
  uint32_t nStoredType() const noexcept override { return kControlType; }
  uint16_t nValueType() noexcept override;
  // Asked of the linked field.
  uint16_t nPropertyType(uint32_t id) noexcept override { return nTypeOfProperty(linked_, id); }
  bool bWriteDescription(CBinaryStream& stream) noexcept override;
  void ReadDescription(CBinaryStream& stream) noexcept override;

  // Finds the linked field by name among the fields of the table's window.
  void LinkField() noexcept;
  // The linked field's property (a read other than of property 1 is kept
  // for the column's life), -3 for properties 20 and 21, else an empty
  // text.
  void GetValue(CTypedValue* out) noexcept override;
  // A value given for the column made fit for it.
  void NormaliseValue(CTypedValue* out, const CTypedValue& in) noexcept;
  // The display form of the value; trailing spaces of a linked field's
  // value are removed when the application asks for it.
  bool bFormatForDisplay(CTypedValue* value, std::u16string* text) noexcept;
  // The cells store and show values through the two operations above.
  CTypedValue ConvertForAssign(const CTypedValue& value) noexcept override;
  std::u16string DisplayText(const CTypedValue& value) noexcept override;

  CField* pLinkedField() const noexcept { return linked_; }

  std::u16string linkedName;
  int32_t linkedProperty = kValueProperty;
  uint32_t linkFlags = 0;

 private:
  CPropertyColumn(CTable* table, const std::u16string& name) noexcept;
  ~CPropertyColumn() override;

  CField* linked_ = nullptr;
  CTypedValue cached_;
};

// Installs the creator of type 41 in the control factory.
void InstallPropertyColumnKind() noexcept;
