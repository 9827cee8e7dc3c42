/*
 * Turns a text of steps from the environment into input, one step per call. The first use of the
 * shared Script reads and parses the setting; after that the number of steps is fixed and only
 * `next` moves on, under the lock. Feeding takes a step under the lock and delivers it after
 * letting go. Keys with Alt are posted as messages here, while plain keys and text go through Key
 * and TypeText.
 */
#include "platform/ui/InputScript.h"

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Testing.h"

namespace platform::ui {

namespace {

constexpr char kScriptSetting[] = "KP_INPUT_SCRIPT";
constexpr std::string_view kAltPrefix = "alt+";
constexpr int32_t kAltContext = 1 << 29;
// In lParam the low bit is a repeat count of 1; bits 30 and 31 mark a key that was down and is now
// released, so the up value comes to 0xE0000001.
constexpr int32_t kKeyDownFlags = 1 | kAltContext, kKeyUpFlags = int32_t(0xC0000001u) | kAltContext;

// Splits at the first space only, so "text a b" types "a b", while a space after a ';' leaves an
// empty word and fails the step. `step` may be half filled on false.
bool bReadStep(std::string_view text, InputStep* step) {
  const size_t space = text.find(' ');
  if (space == std::string_view::npos) return false;
  const std::string_view word = text.substr(0, space);
  std::string_view rest = text.substr(space + 1);
  if (word == "key") {
    uint32_t key = 0;
    step->alt = rest.substr(0, kAltPrefix.size()) == kAltPrefix;
    if (step->alt) rest = rest.substr(kAltPrefix.size());
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), key);
    // The number must use up the whole rest: "13x" stops at the x and fails, as do an empty rest
    // and a value too large for 32 bits.
    if (error != std::errc() || end != rest.data() + rest.size() || key < 1 || key > 254) return false;
    step->kind = InputStep::Kind::kKey;
    step->key = key;
    return true;
  }
  if (word != "text" || rest.empty()) return false;
  step->kind = InputStep::Kind::kText;
  for (char c : rest) {
    // Each byte becomes one UTF-16 unit, which is right for ASCII alone; a UTF-8 sequence would
    // turn into several wrong characters. The cast matters where char is signed.
    if (static_cast<unsigned char>(c) >= 0x80) return false;
    step->text.push_back(char16_t(c));
  }
  return true;
}

// The setting's steps and the next one to feed; `spent` lets the message
// loops' idle turns pass without a lock once every step is fed (or when
// there are none).
struct Script {
  std::mutex lock;
  std::vector<InputStep> steps;
  size_t next = 0;
  std::atomic<bool> spent{true};
  Script() {
    const char* text = std::getenv(kScriptSetting);
    // A script that fails to parse leaves `steps` empty and `spent` true, the same state as no
    // setting.
    if (text && ParseInputScript(text, &steps)) spent = steps.empty();
  }
};

// Built on the first call, so later changes to the environment are not seen.
Script& TheScript() {
  static Script script;
  return script;
}

// A key pressed with Alt held comes as the system sends it: a system key
// down and up with the Alt context bit.
void AltKey(uint32_t key) noexcept {
  const Hwnd target = GetFocus() ? GetFocus() : GetActiveWindow();
  PostMessage(target, WM_SYSKEYDOWN, key, kKeyDownFlags);
  PostMessage(target, WM_SYSKEYUP, key, kKeyUpFlags);
}

}  // namespace

// All or nothing: one bad step drops those already read. An empty script is valid with no steps,
// and so is a trailing ';' ("key 13;" gives one step), but an empty step between two ';' fails.
bool ParseInputScript(std::string_view script, std::vector<InputStep>* steps) noexcept {
  if (!steps) return false;
  steps->clear();
  try {
    for (size_t start = 0; start < script.size();) {
      size_t end = script.find(';', start);
      if (end == std::string_view::npos) end = script.size();
      InputStep step;
      if (!bReadStep(script.substr(start, end - start), &step)) {
        steps->clear();
        return false;
      }
      steps->push_back(std::move(step));
      start = end + 1;
    }
    return true;
  } catch (...) {
    steps->clear();
    return false;
  }
}

bool bScriptedInputGiven() noexcept {
  try {
    Script& script = TheScript();
    std::lock_guard guard(script.lock);
    // Fed steps stay in the vector, so the answer does not change as the script runs.
    return !script.steps.empty();
  } catch (...) {
    return false;
  }
}

bool bFeedScriptedInput() noexcept {
  try {
    Script& script = TheScript();
    // Without an active window the step is not taken, only left for a later call.
    if (script.spent || !GetActiveWindow()) return false;
    InputStep step;
    {
      std::lock_guard guard(script.lock);
      // Checked again under the lock, since another thread may have taken the last step after
      // `spent` was read.
      if (script.next >= script.steps.size()) return false;
      step = std::move(script.steps[script.next]);
      // The step counts as fed before it is delivered, so a nested call would get the next one and
      // a failed delivery is not repeated.
      if (++script.next == script.steps.size()) script.spent = true;
    }
    if (step.kind == InputStep::Kind::kKey && step.alt)
      AltKey(step.key);
    else if (step.kind == InputStep::Kind::kKey)
      Key(step.key);
    else
      TypeText(step.text.c_str());
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace platform::ui
