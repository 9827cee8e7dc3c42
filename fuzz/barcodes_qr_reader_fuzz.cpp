// QR Code grids and data codewords from outside: the first byte chooses a
// version, the rest fills its module grid row by row (the grid is decoded)
// and is read as a bit stream of that version.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "barcodes/qrcode/BitMatrix.h"
#include "barcodes/qrcode/QrBitStream.h"
#include "barcodes/qrcode/QrDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int32_t version = 1 + data[0] % 40;
  ++data;
  --size;
  const int32_t dimension = 4 * version + 17;
  CBitMatrix grid(dimension, dimension);
  for (size_t bit = 0; bit < size * 8 && bit < size_t(dimension) * size_t(dimension); ++bit)
    if ((data[bit / 8] >> (bit % 8)) & 1) grid.Set(int32_t(bit % size_t(dimension)), int32_t(bit / size_t(dimension)));
  QrResult result;
  DecodeQRCode(grid, &result);
  DecodeBitStream(std::vector<uint8_t>(data, data + size), version, 0, &result);
  return 0;
}
