// Reads outside bytes as the test link a development environment leaves in
// shared memory: the launch block's three lists, the test-run options text
// of its first options record, and the bytes as a link request text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "vm/startup/run/LaunchBlock.h"
#include "vm/startup/run/TestLink.h"
#include "vm/startup/run/TestRunOptions.h"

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
  CLaunchBlock block;
  if (block.bParse(data, size))
    if (const CLaunchBlock::SRecord* record = block.pFind(kLaunchRecordTestOptions))
      ParseTestRunOptions(WideText(record->data, record->length));
  const std::u16string text = WideText(data, size);
  std::u16string name, debugger;
  int32_t number = 0;
  ParseLinkRequest(text, &name, &debugger, &number);
  ParseTestRunOptions(text);
  bFolderInsideFramework(text, u"\\Framework");
  return 0;
}
