#pragma once
// The event record a field's input handler builds for one pointer, key,
// size, move, timer or close message, with the modifier keys held.
#include <cstdint>
#include <utility>

struct CFieldEvent {
  static constexpr uint32_t kShift = 0x2000000;
  static constexpr uint32_t kCtrl = 0x4000000;
  static constexpr uint32_t kAlt = 0x8000000;

  uint32_t wParam = 0;
  int32_t lParam = 0;
  // The last modifier found (Ctrl, then Shift, then Alt), and the sum of
  // the held ones when two or more are held (else 0).
  uint32_t modifier = 0;
  uint32_t modifiers = 0;
  // Pointer, size and move: the signed halves of the second parameter;
  // keys: the key code and the key flags.
  int32_t x = 0, y = 0;
  uint32_t message = 0;

  // Pointer events: Ctrl and Shift from the key-state bits of the first
  // parameter, never Alt.
  static CFieldEvent Pointer(uint32_t wParam, int32_t lParam) noexcept;
  // Size, move, timer and close: coordinates from the second parameter.
  static CFieldEvent Plain(uint32_t wParam, int32_t lParam) noexcept;
  // Keys: Ctrl and Shift from the keyboard state, Alt from bit 29.
  static CFieldEvent Key(uint32_t message, uint32_t key, int32_t flags) noexcept;
  void SetModifiers(bool ctrl, bool shift, bool alt) noexcept;
};
