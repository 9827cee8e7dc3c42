// Display state records from outside: read into an image with settings and
// into one without, then written again and read back.
#include <cstddef>
#include <cstdint>

#include "common/binarystream/BinaryStream.h"
#include "images/image/ImageKinds.h"
#include "images/image/ImageSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > UINT32_MAX) return 0;
  for (bool withSettings : {false, true}) {
    CBmpImage* image = CBmpImage::pCreate();
    if (!image) return 0;
    if (withSettings) {
      CImageSettingsObject* settings = CImageSettingsObject::pCreate();
      image->ShareSettings(settings);
      if (settings) settings->Release();
    }
    CBinaryStream stream;
    if (size) stream.WriteBytes(data, uint32_t(size));
    stream.bSetPosition(0);
    image->ReadDisplayState(&stream);
    if (CBinaryStream* again = image->WriteDisplayState()) {
      image->ReadDisplayState(again);
      again->Release();
    }
    image->Release();
  }
  return 0;
}
