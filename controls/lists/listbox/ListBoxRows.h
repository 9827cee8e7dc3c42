#pragma once
// The rows of a list box (and of a table, which is one) as other libraries
// walk them through the list-content interface: rows numbered from 0, the
// selected rows in their order, its enumeration walked. A list shows
// no extra rows, columns or looper rows here, and needs no walk to be
// counted.
#include "common/rowsource/ListContent.h"

class CListBox;

class CListBoxRows final : public IListContent {
 public:
  explicit CListBoxRows(CListBox* list) noexcept : list_(list) {}

  int32_t nSelectedRow(int32_t rank) noexcept override;
  int32_t nMustCountByWalking() noexcept override { return 0; }
  // The moves are the list's enumeration steps (first, next, previous,
  // end, a kind's extra rows); the end always succeeds.
  int32_t nMove(int32_t code) noexcept override;
  // The row the language addresses (rows outside the list are refused;
  // -1: none).
  void SetCurrentRow(int32_t row) noexcept override;
  int32_t nSpecialRowCode() noexcept override { return 0; }
  int32_t nColumnCount() noexcept override { return 0; }
  IControlObject* pColumn(int32_t) noexcept override { return nullptr; }
  int32_t nColumnIndex(const char16_t*) noexcept override { return -1; }
  int32_t nRowCount() noexcept override;
  int32_t nExtraRowCount() noexcept override { return 0; }
  bool bColumnTitle(IControlObject*, int32_t, CTypedValue*) noexcept override { return false; }
  int32_t nRowAtDisplayPosition(int32_t position) noexcept override { return position; }
  bool bColumnNameAndKind(int32_t, const char16_t**, uint32_t*) noexcept override { return false; }
  int32_t nLooperRowCount() noexcept override { return 0; }
  IControlObject* pLooperRowObject(int32_t) noexcept override { return nullptr; }

 private:
  CListBox* list_;
};
