#pragma once
// The exports a host program that embeds the machine calls to open the
// application's windows itself: open a window by name (run modally or
// not), run a window it opened modally later, and get the system window of
// an open window. The results come back in a call record the host owns.
#include <cstdint>

#include "common/Export.h"
#include "platform/ui/Types.h"

class CWindow;
class CXError;

// The host's call record, 32-bit words in this order.
struct HostWindowCall {
  uint32_t unused;
  // Out: null, or the failure of the modal run; the library's, valid until
  // the next opening call or a failing modal run.
  CXError* error;
  // In: the machine context the window opens below; null: the
  // application's.
  void* machine;
  uint32_t resultKind;  // out: kHostResult...
  int32_t integer;
  // Out: the library's text, valid until the next opening call.
  const char16_t* text;
  // In: the host's parameters object; taken (the word is cleared).
  void* parameters;
};
static_assert(sizeof(void*) != 4 || sizeof(HostWindowCall) == 28);

enum HostResultKind : uint32_t { kHostResultNone = 0, kHostResultInteger = 1, kHostResultText = 2 };

// Opens the window, and runs it modally: true when it opened (and ran).
KP_EXPORT int32_t KSE_bOuvre(HostWindowCall* call, const char16_t* name, platform::ui::Hwnd parent) noexcept;
KP_EXPORT int32_t KSE_bOuvre2(HostWindowCall* call, const char16_t* name, platform::ui::Hwnd parent,
                              int32_t modal) noexcept;
// Runs modally the open window of that name that KSE_bOuvre2 opened
// without modal run; answers the record.
KP_EXPORT HostWindowCall* KSE_DoModal(HostWindowCall* call, const char16_t* name) noexcept;
KP_EXPORT platform::ui::Hwnd KSE_hHandle(uint32_t ignored, const char16_t* name) noexcept;

// At the library's end: the error and the text last handed out go.
void ReleaseWindowExportsState() noexcept;

// The most recently opened window of the application with a system window,
// not bare, whose alias (else name) or name is `name`, case and accents
// ignored; null for an empty name or none.
CWindow* pFindOpenWindowByName(const char16_t* name) noexcept;
