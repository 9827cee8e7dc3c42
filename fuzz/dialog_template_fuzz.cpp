// Dialog templates from outside: parsed, and when they parse, built into a
// dialog whose controls are then destroyed again.
#include <cstddef>
#include <cstdint>

#include "platform/controls/Dialog.h"
#include "platform/ui/Window.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace platform::ui;
  DialogTemplate parsed;
  if (!ParseDialogTemplate(data, size, &parsed)) return 0;
  if (parsed.items.size() > 64) return 0;
  Hwnd dialog = CreateDialog(nullptr, data, size, 0, nullptr, 0);
  if (dialog) DestroyWindow(dialog);
  return 0;
}
