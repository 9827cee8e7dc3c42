#pragma once
// Scripted input for runs without a person at the screen: the steps of the
// KP_INPUT_SCRIPT setting are fed one at a time, each when the thread that
// waits for messages finds its queue empty while a window is active (so a
// box that waits for an answer gets it). Steps are separated by ';':
//   key <code>      a key press and release (decimal virtual-key code)
//   key alt+<code>  the same with Alt held: system key messages with the
//                   Alt context bit (29) set, to the focus window
//   text <chars>    the characters typed, one key each
// A script that cannot be read feeds nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Export.h"

namespace platform::ui {

struct InputStep {
  enum class Kind { kKey, kText } kind = Kind::kKey;
  uint32_t key = 0;
  bool alt = false;
  std::u16string text;
};

// The steps of a script; false (and no steps) when a step is not one of
// the forms above or a key code is not a number from 1 to 254.
KP_PLATFORM_API bool ParseInputScript(std::string_view script, std::vector<InputStep>* steps) noexcept;

// Feeds the next step of the setting's script when a window is active;
// true when one was fed.
bool bFeedScriptedInput() noexcept;

// Whether the setting gives the run a script of one step or more (fed or
// not yet).
KP_PLATFORM_API bool bScriptedInputGiven() noexcept;

}  // namespace platform::ui
