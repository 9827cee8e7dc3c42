// The transfer of an image onto a target's surface: the order of the calls,
// the buffer size rule, and the answers without an image or surface.
#include <gtest/gtest.h>

#include <string>

#include "controls/objectmodel/images/ImageTransfer.h"

namespace {

// Checks TransferImage with small fakes that append their calls to this one shared string, so a
// single comparison proves both the calls and their order. A test clears it, runs a transfer and
// compares the whole text. An empty string means that the transfer gave up before reaching the
// drawer or the target.
std::string gCalls;

class CImage final : public ITransferImage {
 public:
  void GetSize(int32_t* w, int32_t* h) noexcept override {
    *w = width;
    *h = height;
  }
  uint32_t nBitsPerPixel() noexcept override { return bits; }
  int32_t width = 10, height = 3;
  uint32_t bits = 24;
};

class CSurface final : public IDrawingSurface {
 public:
  uintptr_t nFinish() noexcept override {
    // The closing call, whose 42 must come back as the result of the whole transfer.
    gCalls += "finish ";
    return 42;
  }
};

class CTarget final : public ITransferTarget {
 public:
  IDrawingSurface* pSurface() noexcept override {
    gCalls += "surface ";
    return surface;
  }
  IDrawingSurface* surface = nullptr;
};

class CDrawer final : public IImageDrawer {
 public:
  void Transfer(ITransferImage*, IDrawingSurface* onto, uint32_t flag, uintptr_t argument) noexcept override {
    gCalls += "transfer(" + std::to_string(flag) + "," + std::to_string(argument) + ") ";
    EXPECT_NE(onto, nullptr);
  }
  void PrepareBuffer(ITransferImage*, uint32_t format, uint32_t bytes) noexcept override {
    gCalls += "prepare(" + std::to_string(format) + "," + std::to_string(bytes) + ") ";
  }
};

// 10 by 3 pixels of 24 bits are 720 bits, hence the 90 bytes in the prepare call. The caller's 9
// travels through to the drawer.
TEST(ImageTransfer, PreparesTheBufferThenDrawsOnTheTargetsSurface) {
  CImage image;
  CSurface surface;
  CTarget target;
  target.surface = &surface;
  CDrawer drawer;
  gCalls.clear();
  EXPECT_EQ(TransferImage(&target, &drawer, &image, 9), 42u);
  EXPECT_EQ(gCalls, "prepare(22,90) surface transfer(0,9) finish ");
}

TEST(ImageTransfer, NothingWithoutAnImageASurfaceOrABufferThatFits) {
  CImage image;
  CTarget target;
  CDrawer drawer;
  gCalls.clear();
  EXPECT_EQ(TransferImage(&target, &drawer, nullptr, 0), 0u);
  EXPECT_EQ(gCalls, "");
  // The surface is asked for only after the buffer is prepared, so the prepare call is on record
  // although nothing is drawn.
  EXPECT_EQ(TransferImage(&target, &drawer, &image, 0), 0u);  // no surface
  EXPECT_EQ(gCalls, "prepare(22,90) surface ");
  gCalls.clear();
  image.width = image.height = 65536;
  image.bits = 8;  // 2^32 bytes: does not fit
  EXPECT_EQ(TransferImage(&target, &drawer, &image, 0), 0u);
  // A negative width is refused before any call.
  image.width = -1;
  EXPECT_EQ(TransferImage(&target, &drawer, &image, 0), 0u);
  image.width = 131072;  // 2^33 pixels of 2^31 bits: 2^64 bits wraps to 0 in 64 bits
  image.bits = 0x80000000u;
  EXPECT_EQ(TransferImage(&target, &drawer, &image, 0), 0u);
  EXPECT_EQ(gCalls, "");
  image.bits = 8;
  // The height is still 65536: 65535 * 65536 = 4294901760 bytes, which is below 2^32.
  image.width = 65535;  // the largest buffer that fits
  target.surface = nullptr;
  EXPECT_EQ(TransferImage(&target, &drawer, &image, 0), 0u);
  EXPECT_EQ(gCalls, "prepare(22,4294901760) surface ");
}

}  // namespace
