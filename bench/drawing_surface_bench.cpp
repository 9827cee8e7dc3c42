// The drawing component's surface beside pixman in one run: 100 filled
// rectangles and a full copy of a 240x320 32-bit picture per iteration,
// through the surface (brushes made and selected per call, the target's
// device context lent around each) and straight through pixman.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <vector>

#include "drawing/surface/DrawingSurface.h"
#include "drawing/targets/DrawingTarget.h"
#include "platform/gdi/Gdi.h"

namespace {

using namespace platform::gdi;

constexpr int32_t kWidth = 240, kHeight = 320, kRectangles = 100;

struct Canvas {
  Canvas() {
    BitmapInfo info{};
    info.header = {40, kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    dc = CreateMemoryDc(0);
    bitmap = CreateDibSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits));
    SelectObject(dc, bitmap);
  }
  ~Canvas() {
    DeleteDc(dc);
    DeleteObject(bitmap);
  }
  Hgdi bitmap = 0;
  Hdc dc = 0;
  uint32_t* bits = nullptr;
};

void FillAndCopySurface(benchmark::State& state) {
  Canvas target, source;
  CDrawingSurface* surface = CDrawingSurface::pCreate();
  surface->bAttachTarget(new CDCTarget(target.dc));
  for (auto _ : state) {
    for (int32_t i = 0; i < kRectangles; ++i)
      surface->DrawRectangle({nullptr, 24, kBrushSolid, 6, uint32_t(i * 0x010203), 255}, nullptr,
                             {i % 200, i % 280, 40, 40});
    Blit(target.dc, 0, 0, kWidth, kHeight, source.dc, 0, 0, SRCCOPY);
  }
  surface->Release();
}

void FillAndCopyPixman(benchmark::State& state) {
  std::vector<uint32_t> target(size_t(kWidth) * kHeight), source(size_t(kWidth) * kHeight);
  pixman_image_t* to = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, target.data(), kWidth * 4);
  pixman_image_t* from = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, source.data(), kWidth * 4);
  for (auto _ : state) {
    for (int32_t i = 0; i < kRectangles; ++i)
      pixman_fill(target.data(), kWidth, 32, i % 200, i % 280, 40, 40, uint32_t(i * 0x010203));
    pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
  }
  pixman_image_unref(from);
  pixman_image_unref(to);
}

}  // namespace

BENCHMARK(FillAndCopySurface);
BENCHMARK(FillAndCopyPixman);
