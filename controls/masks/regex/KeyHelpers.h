#pragma once
// The key helpers of the predefined masks: they fill in separators and
// check digits while the user types.
#include <cstdint>
#include <string>

struct KeyHelperState {
  char16_t character;
  int32_t selStart, selEnd;
  std::u16string text;
  bool changed;
};

bool bHasKeyHelper(int32_t id) noexcept;
// Runs the helper of an id on a typed character; false refuses it. A
// rewrite of the text and the selection sets `changed`.
bool bRunKeyHelper(int32_t id, KeyHelperState& state) noexcept;
