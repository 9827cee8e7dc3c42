// Feeds arbitrary bytes to the media player's reader of sound files: it
// must not crash, and a format it reads has a data chunk within the bytes.
#include <cstdint>
#include <cstdlib>

#include "platform/media/AudioPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::media::WaveFormat format;
  if (platform::media::bReadWaveFormat(data, size, &format)) {
    if (format.dataBytes > size || format.byteRate == 0 || format.channels == 0) std::abort();
  }
  return 0;
}
