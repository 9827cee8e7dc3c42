#pragma once
// The language object of one template control in one row of a row-based
// field, PARENT[n].CONTROL: its property values live in the parent's
// per-row store, not in the control.
#include <cstdint>

#include "controls/objectmodel/language/LanguageObject.h"

class CField;
class CTable;
class IRowPropertyStore;
class IValueReceiver;

class CRowElement final : public CLanguageObject {
 public:
  // The row that is current at the first write.
  static constexpr int32_t kCurrentRow = 0x7fffffff;

  // One reference for the caller; null without memory. The element keeps
  // a reference on the parent and on the control.
  static CRowElement* pMake(CTable* parent, CField* control, int32_t row) noexcept;

  uint32_t nGetControlType() noexcept override;
  // The control answers for its name, its event handlers and its 43.
  const char16_t* pszGetName() noexcept override;
  void* pGetEventHandler(uint32_t event, uintptr_t fallback) noexcept override;
  uintptr_t Reserved43() noexcept override;
  // The element itself by its own name; else, when the control holds a
  // field of that name, the element stands for that field from then on.
  ILanguageObject* pFindByName(const char16_t* name, uint32_t kind) noexcept override;
  ILanguageObject* pGetParent() noexcept override;
  int32_t nRow() const noexcept { return row_; }
  CField* pControl() const noexcept { return control_; }

  // Written into the store cell of (control, property) in the row; false
  // without a store or a row.
  bool SetProperty(int32_t property, CTypedValue* value) noexcept;
  // The store's value, else the control's own property; the empty text
  // without a row.
  bool GetProperty(int32_t property, IValueReceiver* receiver) noexcept;

  // 0: "PARENT[n].CONTROL", n from 1.
  ILanguageObject* GetProperty0(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty78(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty78(CTypedValue* out) noexcept override;
#define KP_ROW_PROPERTY(id)                                                      \
  ILanguageObject* SetProperty##id(CTypedValue* value) noexcept override {       \
    SetProperty(id, value);                                                      \
    return this;                                                                 \
  }                                                                              \
  ILanguageObject* GetProperty##id(CTypedValue* out) noexcept override { return GetInto(id, out); }
  KP_ROW_PROPERTY(1) KP_ROW_PROPERTY(4) KP_ROW_PROPERTY(5) KP_ROW_PROPERTY(7) KP_ROW_PROPERTY(8)
  KP_ROW_PROPERTY(9) KP_ROW_PROPERTY(10) KP_ROW_PROPERTY(11) KP_ROW_PROPERTY(16) KP_ROW_PROPERTY(17)
  KP_ROW_PROPERTY(18) KP_ROW_PROPERTY(19) KP_ROW_PROPERTY(20) KP_ROW_PROPERTY(21) KP_ROW_PROPERTY(22)
  KP_ROW_PROPERTY(52) KP_ROW_PROPERTY(56) KP_ROW_PROPERTY(57) KP_ROW_PROPERTY(66) KP_ROW_PROPERTY(73)
  KP_ROW_PROPERTY(80) KP_ROW_PROPERTY(112) KP_ROW_PROPERTY(113) KP_ROW_PROPERTY(114) KP_ROW_PROPERTY(115)
  KP_ROW_PROPERTY(116) KP_ROW_PROPERTY(117) KP_ROW_PROPERTY(118) KP_ROW_PROPERTY(119) KP_ROW_PROPERTY(120)
  KP_ROW_PROPERTY(121) KP_ROW_PROPERTY(132) KP_ROW_PROPERTY(149) KP_ROW_PROPERTY(164) KP_ROW_PROPERTY(165)
#undef KP_ROW_PROPERTY

 private:
  CRowElement(CTable* parent, CField* control, int32_t row) noexcept;
  ~CRowElement() override;
  ILanguageObject* GetInto(int32_t property, CTypedValue* out) noexcept;
  ILanguageObject* RefuseProperty78() noexcept;

  CTable* parent_;
  IRowPropertyStore* store_;
  CField* control_;
  int32_t row_;
};
