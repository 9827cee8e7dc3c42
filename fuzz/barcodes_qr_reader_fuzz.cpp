// QR Code grids, data codewords and images from outside: the first byte
// chooses a version, the rest fills its module grid row by row (the grid is
// decoded) and is read as a bit stream of that version; the same bytes are
// an 8-bit image whose width the second byte chooses, read whole.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "barcodes/qrcode/BitMatrix.h"
#include "barcodes/qrcode/QrBitStream.h"
#include "barcodes/qrcode/QrDecoder.h"
#include "barcodes/qrcode/QrImageReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int32_t version = 1 + data[0] % 40;
  const int32_t width = 1 + data[1];
  data += 2;
  size -= 2;
  const int32_t dimension = 4 * version + 17;
  CBitMatrix grid(dimension, dimension);
  for (size_t bit = 0; bit < size * 8 && bit < size_t(dimension) * size_t(dimension); ++bit)
    if ((data[bit / 8] >> (bit % 8)) & 1) grid.Set(int32_t(bit % size_t(dimension)), int32_t(bit / size_t(dimension)));
  QrResult result;
  DecodeQRCode(grid, &result);
  DecodeBitStream(std::vector<uint8_t>(data, data + size), version, 0, &result);

  const int32_t height = int32_t(size / size_t(width));
  if (height > 0) {
    QrLuminance image{width, height, std::vector<uint8_t>(data, data + size_t(width) * size_t(height))};
    ReadQRCodeFromLuminance(image, &result);
  }
  return 0;
}
