// UTF-8 and code-page decoding of arbitrary bytes: never reads past the input,
// and UTF-8 that decodes and encodes again decodes to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/text/CodePages.h"
#include "common/text/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::u16string wide = Utf8ToUtf16(bytes);
  if (Utf8ToUtf16(Utf16ToUtf8(wide)) != wide) abort();
  char16_t* converted = nullptr;
  int32_t length = 0;
  for (uint32_t codePage : {1252u, 65001u, 932u, 1251u})
    if (bAnsiToNewWide(bytes.data(), int32_t(size), codePage, &converted, &length, 0)) free(converted);
  return 0;
}
