// Feeds arbitrary bytes to the reader of text style blocks: it never reads
// past the data, and a style it read writes back into a block that reads
// into the same style.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/text/TextStyle.h"

namespace {
bool bSame(const CTextStyle& a, const CTextStyle& b) {
  return a.nTextColour == b.nTextColour && a.nRenderingSwitch == b.nRenderingSwitch &&
         a.nVerticalAlignment == b.nVerticalAlignment && a.nHorizontalAlignment == b.nHorizontalAlignment &&
         std::memcmp(&a.font, &b.font, sizeof a.font) == 0 && a.nFontWord == b.nFontWord &&
         a.bMultiLine == b.bMultiLine && a.nEffect == b.nEffect &&
         (a.nEffect == 0 || (a.nEffectColour == b.nEffectColour && a.nEffectColour2 == b.nEffectColour2));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CBinaryStream stream;
  stream.WriteBytes(data, uint32_t(size));
  stream.bSetPosition(0);
  CTextStyle style;
  CTextStyle::Read(stream, style);
  if (stream.nPosition() > size) std::abort();
  CBinaryStream out;
  if (!style.bWrite(out)) return 0;
  out.bSetPosition(0);
  CTextStyle again;
  CTextStyle::Read(out, again);
  if (!bSame(style, again)) std::abort();
  return 0;
}
