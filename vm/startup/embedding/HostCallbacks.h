#pragma once
// The callbacks a host hands to the machine. A host callback is counted;
// named ones hang below an unnamed one for the contexts of the elements of
// those names.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace embedding {

struct SChannel;

// The host's function, called with its user data and a wide text.
using HostFunction = void (*)(uint32_t user, const char16_t* text);

struct KSECallback {
  std::atomic<int32_t> refs{1};
  HostFunction function = nullptr;
  uint32_t user = 0;
  SChannel* channel = nullptr;  // none: the channel current at the time
  std::u16string name;          // empty for an unnamed callback
  std::vector<KSECallback*> children;

  void AddRef() noexcept { refs.fetch_add(1); }
  void Release() noexcept;
};

// Makes the callback the pending host callback (the previous one is
// released) and installs the interpreter's take of it.
void SetPendingHostCallback(KSECallback* callback) noexcept;
// Releases the pending callbacks (machine end).
void DropPendingCallbacks() noexcept;

}  // namespace embedding
