// Reads outside bytes as the test link a development environment leaves in
// shared memory: the link request text and the folder check of its test
// runner (the launch block and the options have targets of their own).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "vm/startup/run/TestLink.h"

namespace {

std::u16string WideText(const uint8_t* data, size_t size) {
  std::u16string text;
  for (size_t at = 0; at + 1 < size; at += 2) {
    char16_t c;
    std::memcpy(&c, data + at, 2);
    if (!c) break;
    text.push_back(c);
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string text = WideText(data, size);
  std::u16string name, debugger;
  int32_t number = 0;
  ParseLinkRequest(text, &name, &debugger, &number);
  bFolderInsideFramework(text, u"\\Framework");
  return 0;
}
