// Feeds arbitrary text to the control library's Base64 decoder: the counting
// pass and the writing pass agree, and what it decodes encodes to a text that
// decodes to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "controls/objectmodel/text/Base64Alphabet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.c_str();  // up to the first 0, as the decoder reads it
  const IBase64Alphabet& alphabet = StandardBase64Alphabet();
  size_t count = nDecodeBase64(alphabet, text.c_str(), nullptr);
  std::vector<uint8_t> bytes(count + 1);
  if (nDecodeBase64(alphabet, text.c_str(), bytes.data()) != count) std::abort();
  bytes.resize(count);
  std::vector<char> encoded(nEncodeBase64(alphabet, bytes.data(), count, 19, nullptr) + 1);
  nEncodeBase64(alphabet, bytes.data(), count, 19, encoded.data());
  std::vector<uint8_t> again(count + 1);
  if (nDecodeBase64(alphabet, encoded.data(), again.data()) != count) std::abort();
  again.resize(count);
  if (again != bytes) std::abort();
  return 0;
}
