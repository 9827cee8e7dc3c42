#pragma once
// CPaneDispatch: the object a pane hands to the virtual machine and to the
// other components in its place. It answers for the pane (reference count,
// the object itself) and for the pane's fields as a field container: how
// many there are, which one is at a position or has a name, and, for a
// page of a tab, adding a field at run time. It holds no reference: the
// pane owns it and destroys it with itself.
#include <cstdint>

#include "controls/objectmodel/language/KnownCompanion.h"
#include "platform/ui/Types.h"

class CField;
class CPane;

class CPaneDispatch final : public CKnownCompanion {
 public:
  explicit CPaneDispatch(CPane* pane) noexcept : pane_(pane) {}
  void Destroy() noexcept override { delete this; }
  uint32_t nAddReference() noexcept override;
  uint32_t nReleaseReference() noexcept override;
  ILanguageObject* pObject() noexcept override;

  platform::ui::Hwnd hGetPaneWindow() noexcept;
  // The fields of the pane's list.
  uint32_t nFieldCount() noexcept;
  CField* pFieldAt(uint32_t position) noexcept;
  CField* pFieldByName(const char16_t* name) noexcept;
  // The fields counted with the elements each holds, and the element at a
  // position of that order.
  uint32_t nCountFields() noexcept;
  ILanguageObject* pFieldAtIndex(uint32_t index) noexcept;
  // Adds a field to a page of a tab at run time; its position is read in
  // the coordinates of the window that holds the tab. True when the field
  // got its window; false before the page has one.
  bool bAddField(CField* field) noexcept;

 private:
  ~CPaneDispatch() = default;
  CPane* pane_;
};
