#pragma once
// The language object of a repeater's template field in one row,
// FIELD[n]: its value is the one the field shows in that row's item.
#include <cstdint>

#include "controls/objectmodel/language/LanguageObject.h"

class CField;
class CRepeater;

class CTemplateFieldInRow final : public CLanguageObject {
 public:
  // One reference for the caller; null without memory. The object keeps a
  // reference on the field; the repeater keeps the object.
  static CTemplateFieldInRow* pMake(CRepeater* repeater, CField* field, int32_t row) noexcept;

  CField* pField() const noexcept { return field_; }
  // The kind of the field it stands for.
  uint32_t nGetControlType() noexcept override;
  int32_t nRow() const noexcept { return row_; }
  // The repeater goes: the object answers nothing more.
  void Detach() noexcept { repeater_ = nullptr; }

  // 0: the field's name and the row number from 1, "name[n]".
  ILanguageObject* GetProperty0(CTypedValue* out) noexcept override;
  // 1: the field's value in the row (an empty text when the row is gone).
  ILanguageObject* GetProperty1(CTypedValue* out) noexcept override;

 private:
  CTemplateFieldInRow(CRepeater* repeater, CField* field, int32_t row) noexcept;
  ~CTemplateFieldInRow() override;

  CRepeater* repeater_;
  CField* field_;
  int32_t row_;
};
