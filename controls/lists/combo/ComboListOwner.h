#pragma once
// What a list serving as a drop-down tells the field that owns it: a row
// chosen by a tap (reason 2) or by the keyboard (reason 1), rows that the
// list sorted (its current row moved with its row), and a row to insert at
// its sorted place (true when the owner inserted it), and a press outside
// the list while it holds the mouse (the owner may take it and keep the
// list open; otherwise it closes the list and, when it asks, the press goes
// on to the window under it).
#include <cstdint>
#include <string>

#include "platform/ui/Types.h"

class CListBox;

class IComboListOwner {
 public:
  static constexpr int32_t kChosenByKey = 1, kChosenByTap = 2;
  virtual void OnRowChosen(CListBox* list, int32_t reason) noexcept = 0;
  virtual void OnRowsSorted(CListBox*) noexcept {}
  virtual bool bInsertRow(const std::u16string&, int32_t) noexcept { return false; }
  virtual bool bOnHistoryPress(platform::ui::Point, uint32_t) noexcept { return false; }
  virtual void OnPressedOutside(CListBox*) noexcept {}
  virtual bool bResendsOutsidePress(platform::ui::Hwnd) noexcept { return false; }

 protected:
  ~IComboListOwner() = default;
};
