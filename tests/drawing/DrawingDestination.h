#pragma once
// A destination of the language's drawing over a white 10 x 10 32-bit
// memory bitmap that records what it is told: its refreshes and drawing
// switches.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/component/DrawingInterfaces.h"
#include "drawing/pictures/PictureInterface.h"
#include "drawing/state/DrawingSettings.h"
#include "drawing/surface/DrawingSurface.h"
#include "drawing/targets/DrawingTarget.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Objects.h"

namespace drawing_fixtures {

using namespace platform::gdi;

inline constexpr int kSide = 10;
inline constexpr uint32_t kRed = 0x0000FF, kBlue = 0xFF0000;  // colour values

// A destination over a white square bitmap (10 x 10 unless told) that
// records what it is told.
class Destination final : public IDrawingDestination {
 public:
  explicit Destination(int side = kSide) : width(side), m_side(side) {
    BitmapInfo info{};
    info.header = {40, side, side, 1, 32, 0, 0, 0, 0, 0, 0};
    m_dc = CreateMemoryDc(0);
    void* bits = nullptr;
    m_bitmap = CreateDibSection(m_dc, &info, DIB_RGB_COLORS, &bits);
    m_pixels = static_cast<uint32_t*>(bits);
    m_previous = SelectObject(m_dc, m_bitmap);
    for (int i = 0; i < side * side; ++i) m_pixels[i] = 0xFFFFFF;
    m_surface->bAttachTarget(new CDCTarget(m_dc));
  }
  ~Destination() {
    for (IPicture* picture : kept) picture->Release();
    if (m_settings) m_settings->Release();
    EXPECT_EQ(m_surface->Release(), 0);
    SelectObject(m_dc, m_previous);
    DeleteObject(m_bitmap);
    DeleteDc(m_dc);
  }
  int32_t AddRef() noexcept override { return ++references; }
  int32_t Release() noexcept override { return --references; }
  int32_t nVersion() noexcept override { return version; }
  double dZoomFactor() noexcept override { return zoom; }
  void* pGetSurface(uint32_t, uint32_t) noexcept override {
    m_surface->AddRef();
    return m_surface;
  }
  void Refresh(const int32_t* rect, int32_t flag) noexcept override {
    refreshes.push_back(rect ? std::vector<int32_t>{rect[0], rect[1], rect[2], rect[3], flag}
                             : std::vector<int32_t>{flag});
  }
  int32_t nWidth() noexcept override { return width; }
  int32_t nHeight() noexcept override { return m_side; }
  IDrawingSettings* pGetSettings() noexcept override { return m_settings; }
  void AttachSettings(IDrawingSettings* settings) noexcept override { m_settings = settings; }
  uint32_t hGetDc(uint32_t, uint32_t) noexcept override { return m_dc; }
  void SetDrawingSwitch(int32_t on) noexcept override { switches.push_back(on); }
  uint32_t hWindow() noexcept override { return window; }
  // The working picture (one more reference), when the test gives one.
  void* pGetWorkingPicture(uint32_t, uint32_t, uint32_t) noexcept override {
    if (working) working->AddRef();
    return working;
  }
  void GiveBackPicture(void* picture) noexcept override {
    givenBack.push_back(picture);
    if (keepsGiven && picture) {
      static_cast<IPicture*>(picture)->AddRef();
      kept.push_back(static_cast<IPicture*>(picture));
    }
  }
  // Its picture (one more reference) and its own pixel lock, when the test
  // gives them; its background and whether it turns.
  void* pGetPicture(uint32_t, uint32_t) noexcept override {
    if (picture) picture->AddRef();
    return picture;
  }
  void* pGetPixelLock() noexcept override {
    if (lock) lock->AddRef();
    return lock;
  }
  bool bBackground(uint32_t* colour, uint8_t* alpha) noexcept override {
    if (!background) return false;
    *colour = *background;
    *alpha = backgroundAlpha;
    return true;
  }
  bool bAllowsRotation(double) noexcept override { return turns; }

  // The colour value of (x, y), y from the top.
  uint32_t At(int x, int y) const {
    const uint32_t p = m_pixels[(m_side - 1 - y) * m_side + x] & 0xFFFFFF;
    return (p >> 16 & 0xFF) | (p & 0xFF00) | (p & 0xFF) << 16;
  }
  std::string Row(int y) const {
    std::string row;
    for (int x = 0; x < m_side; ++x) row += At(x, y) == 0xFFFFFF ? '.' : At(x, y) == kRed ? 'r' : At(x, y) == kBlue ? 'b' : '?';
    return row;
  }
  CDrawingSettings* Settings() const { return static_cast<CDrawingSettings*>(m_settings); }
  Hdc Dc() const { return m_dc; }

  int32_t references = 0;
  int32_t width;
  uint32_t window = 0;
  int32_t version = 8;
  double zoom = 1.0;
  IPicture* working = nullptr;
  IPicture* picture = nullptr;
  IPictureLock* lock = nullptr;
  std::optional<uint32_t> background;
  uint8_t backgroundAlpha = 255;
  bool turns = false;
  // Whether the pictures given back are kept (one reference each) until the end.
  bool keepsGiven = false;
  std::vector<IPicture*> kept;
  std::vector<void*> givenBack;
  std::vector<std::vector<int32_t>> refreshes;
  std::vector<int32_t> switches;

 private:
  int m_side;
  Hdc m_dc = 0;
  Hgdi m_bitmap = 0, m_previous = 0;
  uint32_t* m_pixels = nullptr;
  CDrawingSurface* m_surface = CDrawingSurface::pCreate();
  IDrawingSettings* m_settings = nullptr;
};

}  // namespace drawing_fixtures
