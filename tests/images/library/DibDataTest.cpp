// Pixel data compared for the cache's match loads.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "images/image/DibData.h"
#include "platform/gdi/Records.h"

namespace {

// A 32-bit picture of the size over the given rows.
CDibData* Picture(int32_t width, int32_t height, const std::vector<uint8_t>& rows) {
  // A negative height is the DIB mark for rows stored top-down, so 4 x -8 has as many bytes as 4 x
  // 8 but another header.
  platform::gdi::BitmapInfoHeader header{};
  header.size = sizeof header;
  header.width = width, header.height = height, header.planes = 1, header.bitCount = 32;
  std::vector<uint8_t> info(sizeof header);
  std::memcpy(info.data(), &header, sizeof header);
  CDibData* data = CDibData::pCreate();
  // The caller owns the returned object and must Release it.
  data->Set(std::move(info), rows);
  return data;
}

TEST(DibData, PicturesAreEqualOnlyWithTheSameHeaderAndBytes) {
  // The 128 bytes fit 4 x 8, 8 x 4 and 4 x -8 alike, so in those cases the header alone decides.
  const std::vector<uint8_t> rows(4 * 8 * 4, 0x5A);
  std::vector<uint8_t> other = rows;
  // Changing the last byte catches a comparison that stops early.
  other.back() = 0;
  CDibData* tall = Picture(4, 8, rows);
  const struct {
    int32_t width, height;
    const std::vector<uint8_t>& rows;
    bool equal;
  } cases[] = {{4, 8, rows, true}, {8, 4, rows, false}, {4, -8, rows, false}, {4, 8, other, false}};
  for (const auto& c : cases) {
    CDibData* picture = Picture(c.width, c.height, c.rows);
    EXPECT_EQ(tall->bEquals(*picture), c.equal) << c.width << "x" << c.height;
    // Equality must hold both ways round, so the operands are swapped.
    EXPECT_EQ(picture->bEquals(*tall), c.equal) << c.width << "x" << c.height;
    picture->Release();
  }
  tall->Release();
}

}  // namespace
