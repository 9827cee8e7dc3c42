// Feeds arbitrary bytes to the reader of frame style records: it never
// reads past the data nor grows it, and a frame it read writes back into a
// record that reads into the same frame and writes the same bytes.
#include <cstdint>
#include <cstdlib>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "controls/appearance/frames/FrameStyle.h"
#include "controls/appearance/imageframes/ImageFrame.h"
#include "controls/objectmodel/errors/ControlsError.h"

namespace {
void DropPendingError() {
  if (CXError* pending = pTakePendingError()) pending->Release();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CBinaryStream stream;
  stream.WriteBytes(data, uint32_t(size));
  stream.bSetPosition(0);
  CFrameStyle frame;
  frame.Read(stream);
  if (stream.nPosition() > size || stream.nSize() != size) std::abort();
  DropPendingError();
  CBinaryStream out;
  if (!frame.bWrite(out)) return 0;
  out.bSetPosition(0);
  CFrameStyle again;
  again.Read(out);
  if (out.nPosition() != out.nSize()) std::abort();
  if (again.nShape != frame.nShape || again.nBackground != frame.nBackground ||
      again.nFrameColour != frame.nFrameColour || again.nSecondColour != frame.nSecondColour)
    std::abort();
  CBinaryStream twice;
  if (!again.bWrite(twice) || twice.nSize() != out.nSize()) std::abort();
  for (uint32_t i = 0; i < out.nSize(); ++i)
    if (twice.pData()[i] != out.pData()[i]) std::abort();
  DropPendingError();
  return 0;
}
