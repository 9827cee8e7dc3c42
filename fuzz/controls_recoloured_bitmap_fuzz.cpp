// Feeds arbitrary bytes as a bitmap file to the recolouring and to the
// header's bitmap reader: a recoloured copy is never longer than its input
// and keeps it outside the palette, and the reader's pictures fit their
// sizes.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "controls/appearance/captions/HeaderImages.h"
#include "controls/appearance/images/RecolouredImages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CRecolourCaches caches;
  auto* bitmap = new CRecolouredBitmap(caches, 1, {1, 2, 3, 4, 5, 6, 7});
  const SharedBytes file = RecolourBitmapFile(*bitmap, std::span<const uint8_t>(data, size));
  if (file && file->size() > size) std::abort();
  for (int32_t position : bitmap->Positions)
    if (position < -1 || position > 255) std::abort();
  bitmap->Release();
  const std::vector<uint8_t> bytes(data, data + size);
  const CHeaderImage image = HeaderImageFromBitmap(bytes, 2);
  if (image.bLoaded() && image.pixels.size() != size_t(image.width) * size_t(image.height)) std::abort();
  return 0;
}
