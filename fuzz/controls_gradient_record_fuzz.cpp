// Feeds arbitrary bytes to a gradient as its description record and as its
// text: nothing may crash or leak, every position gives a colour, and a
// record that loads writes bytes that load again into the same gradient.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "controls/appearance/colours/Gradient.h"
#include "controls/objectmodel/errors/ControlsError.h"

namespace {

bool bNoError() {
  CXError* pending = pTakePendingError();
  if (!pending) return true;
  pending->Release();
  return false;
}

void ColourEverywhere(CGradient& gradient) {
  for (int32_t position = -1; position <= 101; ++position) gradient.nColourAt(position, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CBinaryStream stream;
  stream.WriteBytes(data, uint32_t(size));
  stream.bSetPosition(0);
  CGradient gradient;
  gradient.Read(stream);
  const bool loaded = bNoError();
  ColourEverywhere(gradient);
  if (loaded) {
    CBinaryStream out;
    if (!gradient.Write(out)) std::abort();
    out.bSetPosition(0);
    CGradient again;
    again.Read(out);
    if (!bNoError() || again.FormatText() != gradient.FormatText()) std::abort();
  }
  CGradient parsed;
  std::u16string text(size / 2, u'\0');
  std::memcpy(text.data(), data, text.size() * 2);
  parsed.ParseText(text);
  ColourEverywhere(parsed);
  return 0;
}
