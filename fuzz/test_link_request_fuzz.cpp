// Reads outside bytes as the test link a development environment leaves in
// shared memory: the link request text and the folder check of its test
// runner (the launch block and the options have targets of their own).
#include <cstddef>
#include <cstdint>
#include <string>

#include "vm/startup/run/TestLink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string text = WideTextOfBytes(data, size);
  std::u16string name, debugger;
  int32_t number = 0;
  ParseLinkRequest(text, &name, &debugger, &number);
  bFolderInsideFramework(text, u"\\Framework");
  return 0;
}
