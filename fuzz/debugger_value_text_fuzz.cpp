// Reads outside bytes as a value text from the debugger: the first two bytes
// choose the type the value is to have, the rest is the UTF-16 text, parsed
// by both readers and shown back in both display modes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "common/values/CTypedValue.h"
#include "vm/native/debugger/DebugValueText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  uint16_t type = 0;
  std::memcpy(&type, data, sizeof type);
  std::u16string text((size - 2) / 2, u'\0');
  std::memcpy(text.data(), data + 2, text.size() * sizeof(char16_t));
  for (auto parse : {debuglink::ParseDebuggerValue, debuglink::ParseDebuggerValueText}) {
    CTypedValue value;
    if (!parse(&value, text, type)) continue;
    for (uint32_t mode : {debuglink::kDisplayPlain, debuglink::kDisplayDetailed}) {
      std::u16string shown;
      uint32_t flags = 0;
      debuglink::FormatValueForDebugger(value, &shown, 64, &flags, mode);
    }
  }
  return 0;
}
