#pragma once
// The cell of a tree-view table: a table cell whose row is a node of the
// tree, with the node's text and its expanded state as properties of its
// own.
#include <cstdint>

#include "controls/tables/cells/CellObject.h"

class CTreeViewTable;

class CTreeCell67 final : public CIndexedObject54 {
 public:
  static constexpr uint32_t kObjectKind = 67;

  static CTreeCell67* pMake(CTreeViewTable* table, int32_t row, int32_t column) noexcept;

  uint32_t nGetControlType() noexcept override { return kObjectKind; }

  // 5: the node's text; a write redraws the node's rows.
  ILanguageObject* SetProperty5(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty5(CTypedValue* out) noexcept override;
  // 35: the column's caption.
  ILanguageObject* SetProperty35(CTypedValue* value) noexcept override { return CIndexedObject54::SetProperty5(value); }
  ILanguageObject* GetProperty35(CTypedValue* out) noexcept override { return CIndexedObject54::GetProperty5(out); }
  // 145 and 146: the name of the node's image when collapsed (or a leaf)
  // and when expanded; a write loads the image named and redraws the node.
  ILanguageObject* SetProperty145(CTypedValue* value) noexcept override { return SetImageName(value, false); }
  ILanguageObject* GetProperty145(CTypedValue* out) noexcept override { return GetImageName(out, false); }
  ILanguageObject* SetProperty146(CTypedValue* value) noexcept override { return SetImageName(value, true); }
  ILanguageObject* GetProperty146(CTypedValue* out) noexcept override { return GetImageName(out, true); }
  // 147: true while the node is collapsed; writing true collapses it,
  // false expands it.
  ILanguageObject* SetProperty147(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty147(CTypedValue* out) noexcept override;

 private:
  CTreeCell67(CTreeViewTable* table, int32_t row, int32_t column) noexcept;
  CTreeViewTable* pTree() const noexcept;
  ILanguageObject* SetImageName(CTypedValue* value, bool expanded) noexcept;
  ILanguageObject* GetImageName(CTypedValue* out, bool expanded) noexcept;
};
