// Feeds arbitrary description bytes to the font record reader: the face
// name always ends within its 32 characters, and a refused record leaves
// the font cleared.
#include <cstdint>
#include <cstdlib>

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/containers/LogFontRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto* stream = new CBinaryStream;
  if (!stream->Init(0, 0, 0, 0, nullptr) || !stream->WriteBytes(data, uint32_t(size))) std::abort();
  stream->nRewind();
  LogFontRecord font;
  bool read = ReadLogFont(*stream, &font);
  bool terminated = false;
  for (char16_t c : font.faceName) terminated = terminated || c == 0;
  if (!terminated) std::abort();
  if (!read)
    for (uint8_t b : font.metrics)
      if (b) std::abort();
  stream->Release();
  return 0;
}
