/*
 * Keeps one process-wide table from format number to memory block, guarded by a mutex that each
 * call takes for itself. An open flag and an owner sit beside the table: changing it requires the
 * open state, while lookup, enumeration and counting do not. The two text helpers run the whole
 * sequence of open, change or read, and close through the single calls.
 */
#include "platform/ui/Clipboard.h"

#include <cstring>
#include <map>
#include <mutex>

#include "platform/LastError.h"
#include "platform/ui/Queue.h"

namespace platform::ui {

namespace {

struct ClipboardState {
  std::mutex lock;
  bool open = false;
  Hwnd owner = 0;
  std::map<uint32_t, LocalBlock> data;
};

ClipboardState& State() {
  // Allocated once and never deleted, so the state stays usable while static destructors run at
  // process exit.
  static auto* state = new ClipboardState;
  return *state;
}

void FreeAll(ClipboardState& s) {
  for (auto& [format, block] : s.data) LocalFree(block);
  s.data.clear();
}

LocalBlock TextBlockOf(std::u16string_view text) {
  // The extra zeroed unit is the terminator: "Hi" gets 3 units (6 bytes), of which 2 are copied.
  LocalBlock block = LocalAlloc(LMEM_ZEROINIT, (text.size() + 1) * sizeof(char16_t));
  if (block) std::memcpy(block, text.data(), text.size() * sizeof(char16_t));
  return block;
}

// CF_TEXT from Unicode text: one byte per character, '?' past U+00FF.
LocalBlock NarrowCopy(LocalBlock wide) {
  // The count comes from the block's size and the loop also stops at a zero, so text without a
  // terminator is not read past its end. The spare zeroed byte ends the copy.
  size_t count = LocalSize(wide) / sizeof(char16_t);
  const auto* text = static_cast<const char16_t*>(wide);
  LocalBlock block = LocalAlloc(LMEM_ZEROINIT, count + 1);
  if (!block) return nullptr;
  auto* out = static_cast<char*>(block);
  for (size_t i = 0; i < count && text[i]; ++i) out[i] = text[i] < 0x100 ? static_cast<char>(text[i]) : '?';
  return block;
}

}  // namespace

bool OpenClipboard(Hwnd owner) noexcept {
  ClipboardState& s = State();
  std::lock_guard lock(s.lock);
  // The owner that has it open may open it again. Nothing counts the openings, so a single close
  // ends them all.
  if (s.open && s.owner != owner) {
    SetLastError(kErrorAccessDenied);
    return false;
  }
  s.open = true;
  s.owner = owner;
  return true;
}

bool CloseClipboard() noexcept {
  ClipboardState& s = State();
  std::lock_guard lock(s.lock);
  if (!s.open) {
    SetLastError(kErrorClipboardNotOpen);
    return false;
  }
  s.open = false;
  return true;
}

bool EmptyClipboard() noexcept {
  ClipboardState& s = State();
  std::lock_guard lock(s.lock);
  if (!s.open) {
    SetLastError(kErrorClipboardNotOpen);
    return false;
  }
  FreeAll(s);
  return true;
}

LocalBlock SetClipboardData(uint32_t format, LocalBlock data) noexcept {
  ClipboardState& s = State();
  std::lock_guard lock(s.lock);
  if (!s.open) {
    SetLastError(kErrorClipboardNotOpen);
    return nullptr;
  }
  // Ownership passes only beyond this check; after a null answer the block still belongs to the
  // caller, which is why PutClipboardText frees it then.
  if (!data || !IsLocalBlock(data)) return nullptr;
  auto found = s.data.find(format);
  // A block set again under its own format must survive, since the next line stores it again.
  if (found != s.data.end() && found->second != data) LocalFree(found->second);
  s.data[format] = data;
  if (format == CF_UNICODETEXT) {
    if (auto narrow = s.data.find(CF_TEXT); narrow != s.data.end()) LocalFree(narrow->second);
    s.data[CF_TEXT] = NarrowCopy(data);
  }
  return data;
}

LocalBlock ClipboardData(uint32_t format) noexcept {
  ClipboardState& s = State();
  std::lock_guard lock(s.lock);
  auto found = s.data.find(format);
  return found == s.data.end() ? nullptr : found->second;
}

bool HasClipboardFormat(uint32_t format) noexcept { return ClipboardData(format) != nullptr; }

uint32_t NextClipboardFormat(uint32_t format) noexcept {
  ClipboardState& s = State();
  std::lock_guard lock(s.lock);
  // The map is ordered, so this finds the smallest format above the given one. With 1 and 13
  // stored, 0 leads to 1, 1 to 13, and 13 to 0, the end.
  auto next = s.data.upper_bound(format);
  return next == s.data.end() ? 0 : next->first;
}

int32_t ClipboardFormatCount() noexcept {
  ClipboardState& s = State();
  std::lock_guard lock(s.lock);
  return static_cast<int32_t>(s.data.size());
}

uint32_t RegisterClipboardFormat(std::u16string_view name) noexcept { return RegisterWindowMessage(name); }

bool PutClipboardText(Hwnd owner, std::u16string_view text) noexcept {
  if (!OpenClipboard(owner)) return false;
  EmptyClipboard();
  LocalBlock block = TextBlockOf(text);
  bool done = block && SetClipboardData(CF_UNICODETEXT, block);
  if (block && !done) LocalFree(block);
  CloseClipboard();
  return done;
}

bool ClipboardText(Hwnd owner, std::u16string* text) noexcept {
  if (!text || !OpenClipboard(owner)) return false;
  LocalBlock block = ClipboardData(CF_UNICODETEXT);
  if (block) {
    size_t count = LocalSize(block) / sizeof(char16_t);
    const auto* chars = static_cast<const char16_t*>(block);
    size_t length = 0;
    while (length < count && chars[length]) ++length;
    text->assign(chars, length);
  }
  CloseClipboard();
  return block != nullptr;
}

}  // namespace platform::ui
