#pragma once
// What a list serving as a drop-down tells the field that owns it: a row
// chosen by a tap (reason 2) or by the keyboard (reason 1), and rows
// that the list sorted (its current row moved with its row).
#include <cstdint>

class CListBox;

class IComboListOwner {
 public:
  static constexpr int32_t kChosenByKey = 1, kChosenByTap = 2;
  virtual void OnRowChosen(CListBox* list, int32_t reason) noexcept = 0;
  virtual void OnRowsSorted(CListBox*) noexcept {}

 protected:
  ~IComboListOwner() = default;
};
