#pragma once
// The per-row property store of a field that repeats its controls on every
// row: per (control, property) a store column whose cells hold that
// property's value in each row.
#include <cstdint>

class CField;
class CTypedValue;

class IRowPropertyStore {
 public:
  // The control of the row template of that name, null for none.
  virtual CField* pRowControl(const char16_t* name) noexcept = 0;
  // The store column of the control's property: found, or made.
  virtual bool bFindStoreColumn(CField* control, int32_t property, int32_t* column) noexcept = 0;
  virtual bool bCreateStoreColumn(CField* control, int32_t property, int32_t* column) noexcept = 0;
  virtual const char16_t* pszStoreName() noexcept = 0;
  virtual int32_t nStoreCurrentRow() noexcept = 0;
  virtual bool bWriteStoreCell(int32_t column, int32_t row, CTypedValue* value) noexcept = 0;
  // The stored value, null for no cell.
  virtual const CTypedValue* pReadStoreCell(int32_t column, int32_t row) noexcept = 0;

 protected:
  ~IRowPropertyStore() = default;
};
