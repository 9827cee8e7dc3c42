// Feeds arbitrary texts, read as rich text, to the plain-text reader: it
// never reads past the text and never gives more than two characters for
// one it reads.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "controls/objectmodel/text/RtfPlainText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text = u"{\\rtf1";
  for (size_t i = 0; i < size; ++i) text += char16_t(data[i]);
  if (PlainTextFromRtf(text).size() > 2 * text.size()) std::abort();
  return 0;
}
