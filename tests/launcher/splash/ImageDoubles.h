/*
 * Lets the splash run its whole image path without the real component: the manager gives a gate,
 * the gate a factory, and the factory an image and its settings. The doubles are linked by plain
 * pointers that a test sets, and a null pointer breaks the chain at that link. Handing an object
 * out raises its count and Release lowers it without deleting anything, so a test can still read
 * counts and recorded calls after the splash is closed. A count back at zero means that everything
 * taken was returned.
 */
#pragma once
// Stand-ins for the image component's gate, factory, image and settings:
// each counts its references and records what the splash asked of it. The
// image paints its destination rectangle in one colour.
#include <string>
#include <utility>
#include <vector>

#include "common/component/ComponentManager.h"
#include "common/errors/CXError.h"
#include "common/component/ImageInterfaces.h"
#include "tests/component/support/ImageFactoryDouble.h"
#include "tests/component/support/ImageInterfaceDouble.h"
#include "launcher/splash/Splash.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"

namespace launcher {

class FakeSettings final : public CImageSettingsDouble {
 public:
  CImageSettings* pIdentity() noexcept override { return this; }
  int32_t AddRef() noexcept override { return ++references; }
  int32_t Release() noexcept override { return --references; }
  CImageSettings* pIdentity3() noexcept override { return this; }
  // Returns the mode that was set before, as the image's offscreen setter does with its flag.
  uint32_t SetDisplayMode(uint32_t m) noexcept override { return std::exchange(mode, m); }
  uint32_t nDisplayMode() noexcept override { return mode; }
  uint32_t SetSecondMode(uint32_t) noexcept override { return 0; }
  uint32_t nSecondMode() noexcept override { return 0; }
  void SetCellCounts(int32_t c, int32_t r) noexcept override {
    columns = c;
    rows = r;
  }
  int32_t nFirstCellCount() noexcept override { return columns; }
  int32_t nSecondCellCount() noexcept override { return rows; }

  int32_t references = 0;  // the ones handed out by the factory
  int32_t columns = 0, rows = 0;
  uint32_t mode = 0;
};

class FakeImage final : public CImageInterfaceDouble {
 public:
  // Destroy and the deleting destructor do nothing, because the test owns the double and reads it
  // after the splash has let go of it.
  void Destroy() noexcept override {}
  int32_t AddRef() noexcept override { return ++references; }
  int32_t Release() noexcept override { return --references; }
  void* pImage() noexcept override { return this; }
  // Keeps the pointer without adding a reference, so the count of the settings shows just what the
  // factory handed out and what was released.
  void ShareSettings(CImageSettings* s) noexcept override { settings = s; }
  // The rectangle is copied, so the caller's may go out of scope after the call.
  void SetSourceRect(const platform::gdi::Rect* rect) noexcept override { source = *rect; }
  void SetDestRect(const platform::gdi::Rect* rect) noexcept override { destination = *rect; }
  void GetSize(int32_t* size) noexcept override {
    size[0] = width;
    size[1] = height;
  }
  int32_t nCellWidth() noexcept override { return width; }
  int32_t nCellHeight() noexcept override { return height; }
  // Fills the whole destination and ignores the source rectangle and the cells. Tests of cells
  // therefore look at the recorded settings, not at the pixels. The brush is deleted after each
  // draw so that repeated paints leave no drawing objects behind.
  bool bDraw(platform::gdi::Hdc dc) noexcept override {
    ++draws;
    const platform::gdi::Hgdi brush = platform::gdi::CreateSolidBrush(colour);
    platform::gdi::FillRect(dc, destination, brush);
    platform::gdi::DeleteObject(brush);
    return true;
  }
  CImageSettings* pSettings() noexcept override { return settings; }
  int32_t SetOffscreenComposition(int32_t flag) noexcept override { return std::exchange(offscreen, flag); }
  void GetDestRect(platform::gdi::Rect* rect) noexcept override { *rect = destination; }
  void GetClipRect(platform::gdi::Rect* rect) noexcept override { *rect = destination; }
  int32_t nKind() noexcept override { return 0; }
  void SetAlphaOptions(int32_t, uint32_t) noexcept override {}
  int32_t nBitsPerPixel() noexcept override { return 24; }
  int32_t ConfigureStrip(int32_t a, int32_t b, int32_t c, int32_t d) noexcept override {
    strip = {a, b, c, d};
    return 0;
  }
  void SetAlphaOptions2(int32_t, uint32_t) noexcept override {}
  int32_t nImageCount() noexcept override { return 1; }
  bool bHasAlpha() noexcept override { return false; }
  // Goes through Release, so either way of releasing lowers the same count.
  int32_t Release2() noexcept override { return Release(); }
  void DeletingDestructor(uint32_t) noexcept override {}

  int32_t width = 0, height = 0;
  int32_t references = 0;  // the ones handed out by the factory
  CImageSettings* settings = nullptr;
  // No real rectangle has these values, so -1 still standing after a paint shows that no source
  // rectangle was set.
  platform::gdi::Rect source{-1, -1, -1, -1};
  platform::gdi::Rect destination{};
  std::vector<int32_t> strip;  // the strip setting, when given
  // Starts at 1 so that a call with 0 can be told from no call.
  int32_t offscreen = 1;
  int32_t draws = 0;
  // A colour value holds blue, green and red from the high byte down: this one is blue 0x80, green
  // 0x40, red 0x20, which reads 0x00204080 as a screen pixel.
  platform::gdi::ColourRef colour = 0x00804020;
};

class FakeFactory final : public CImageFactoryDouble {
 public:
  int32_t AddRef() noexcept override { return ++references; }
  int32_t Release() noexcept override { return --references; }
  CImageObject* LoadFromMemoryI(const char16_t* name, const void* data, uint32_t size,
                                CXError*) noexcept override {
    // Name and bytes are copied before the image is checked, so they are recorded for a failed
    // load too and stay valid after the caller frees its buffer. The name must not be null.
    loadedName = name;
    const auto* bytes = static_cast<const uint8_t*>(data);
    loadedBytes.assign(bytes, bytes + size);
    if (image) image->AddRef();
    return image;
  }
  CImageSettings* CreateSettings() noexcept override {
    // Counts the request even when there are no settings to give, so tests can tell one request
    // from several.
    ++settingsMade;
    if (settings) settings->AddRef();
    return settings;
  }

  FakeImage* image = nullptr;
  FakeSettings* settings = nullptr;
  int32_t references = 0;  // the ones handed out by the gate
  int32_t settingsMade = 0;
  std::u16string loadedName;
  std::vector<uint8_t> loadedBytes;
};

class FakeImageGate final : public CImageLibraryProxy {
 public:
  int32_t nMajorVersion() noexcept override { return 2; }
  int32_t nMinorVersion() noexcept override { return 1; }
  int32_t nComponent() noexcept override { return int32_t(kImageComponent); }
  CImageLibraryProxy* Notice3() noexcept override { return this; }
  CImageLibraryProxy* Notice4() noexcept override { return this; }
  CImageLibraryProxy* Notice5() noexcept override { return this; }
  int32_t Release() noexcept override { return --references; }
  CImageFactory* pGetFactory() noexcept override {
    // Each call adds a reference that the caller must release. Without a factory the result is
    // null and no count changes.
    if (factory) ++factory->references;
    return factory;
  }
  uintptr_t Reserved8() noexcept override { return 0; }

  FakeFactory* factory = nullptr;
  int32_t references = 0;
};

// A component manager that hands out one image gate, counted.
class FakeImageManager final : public IComponentManager {
 public:
  using IComponentManager::pclCreateObject;
  void* pclCreateObject(uint32_t classId, uint32_t componentNumber, const char16_t* name,
                        CXError* error) noexcept override {
    // The request is recorded before the gate is checked, so a refused one is seen as well. A
    // class still at 0 means that the manager was never asked.
    askedClass = classId;
    askedComponent = componentNumber;
    askedName = name;
    if (!gate) {
      if (error) error->nLevel = kErrorLevelError;
      return nullptr;
    }
    ++gate->references;
    // The cast comes before the conversion to void*, so the pointer holds the address of the
    // interface that the caller casts it back to.
    return static_cast<CImageLibraryProxy*>(gate);
  }
  platform::ModuleHandle hGetModule(uint32_t, CXError*) noexcept override { return nullptr; }

  FakeImageGate* gate = nullptr;
  uint32_t askedClass = 0, askedComponent = 0;
  std::u16string askedName;
};

}  // namespace launcher
