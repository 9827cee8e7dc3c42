#pragma once
// Stand-ins for the image component's gate, factory, image and settings:
// each counts its references and records what the splash asked of it. The
// image paints its destination rectangle in one colour.
#include <string>
#include <vector>

#include "common/component/ComponentManager.h"
#include "common/errors/CXError.h"
#include "launcher/splash/ImageInterfaces.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"

namespace launcher {

class FakeSettings final : public CImageSettings {
 public:
  void Destroy() noexcept override {}
  void AddRef() noexcept override { ++references; }
  void Release() noexcept override { --references; }
  void SetCellGrid(int32_t c, int32_t r) noexcept override {
    columns = c;
    rows = r;
  }
  void SetDisplayMode(int32_t m) noexcept override { mode = m; }

  int32_t references = 0;  // the ones handed out by the factory
  int32_t columns = 0, rows = 0, mode = 0;
};

class FakeImage final : public CImageObject {
 public:
  void Destroy() noexcept override {}
  void AddRef() noexcept override { ++references; }
  void Release() noexcept override { --references; }
  void* pImage() noexcept override { return this; }
  void ShareSettings(CImageSettings* s) noexcept override { settings = s; }
  void SetSourceRect(const platform::gdi::Rect* rect) noexcept override { source = *rect; }
  void SetDestinationRect(const platform::gdi::Rect* rect) noexcept override { destination = *rect; }
  void GetSize(int32_t* size) noexcept override {
    size[0] = width;
    size[1] = height;
  }
  int32_t nCellWidth() noexcept override { return width; }
  int32_t nCellHeight() noexcept override { return height; }
  int32_t SetCurrentCell(int32_t number) noexcept override {
    cell = number;
    return 1;
  }
  bool bDraw(platform::ui::Hdc dc) noexcept override {
    ++draws;
    const platform::gdi::Hgdi brush = platform::gdi::CreateSolidBrush(colour);
    platform::gdi::FillRect(dc, destination, brush);
    platform::gdi::DeleteObject(brush);
    return true;
  }

  int32_t width = 0, height = 0;
  int32_t references = 0;  // the ones handed out by the factory
  CImageSettings* settings = nullptr;
  platform::gdi::Rect source{-1, -1, -1, -1};
  platform::gdi::Rect destination{};
  int32_t cell = -1;
  int32_t draws = 0;
  platform::gdi::ColourRef colour = 0x00804020;
};

class FakeFactory final : public CImageFactory {
 public:
  void Destroy() noexcept override {}
  void AddRef() noexcept override { ++references; }
  int32_t Release() noexcept override { return --references; }
  void* pLibrary() noexcept override { return nullptr; }
  CImageObject* LoadFromStreamI(void*, uint32_t, CXError*) noexcept override { return nullptr; }
  CImageObject* LoadFromProviderI(void*, const char16_t*, const char16_t*, CXError*) noexcept override {
    return nullptr;
  }
  CImageObject* LoadFromMemoryI(const char16_t* name, const uint8_t* data, uint32_t size,
                                CXError*) noexcept override {
    loadedName = name;
    loadedBytes.assign(data, data + size);
    if (image) image->AddRef();
    return image;
  }
  CImageObject* LoadFromFileI(const char16_t*, CXError*) noexcept override { return nullptr; }
  CImageObject* LoadFromResourceI(void*, const char16_t*, const char16_t*, CXError*) noexcept override {
    return nullptr;
  }
  CImageSettings* CreateSettings() noexcept override {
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
  int32_t nComponentNumber() noexcept override { return int32_t(kImageComponent); }
  CImageLibraryProxy* Notice3() noexcept override { return this; }
  CImageLibraryProxy* Notice4() noexcept override { return this; }
  CImageLibraryProxy* Notice5() noexcept override { return this; }
  int32_t Release() noexcept override { return --references; }
  CImageFactory* pGetFactory() noexcept override {
    if (factory) ++factory->references;
    return factory;
  }

  FakeFactory* factory = nullptr;
  int32_t references = 0;
};

// A component manager that hands out one image gate, counted.
class FakeImageManager final : public IComponentManager {
 public:
  using IComponentManager::pclCreateObject;
  void* pclCreateObject(uint32_t classId, uint32_t componentNumber, const char16_t* name,
                        CXError* error) noexcept override {
    askedClass = classId;
    askedComponent = componentNumber;
    askedName = name;
    if (!gate) {
      if (error) error->nLevel = kErrorLevelError;
      return nullptr;
    }
    ++gate->references;
    return static_cast<CImageLibraryProxy*>(gate);
  }
  platform::ModuleHandle hGetModule(uint32_t, CXError*) noexcept override { return nullptr; }

  FakeImageGate* gate = nullptr;
  uint32_t askedClass = 0, askedComponent = 0;
  std::u16string askedName;
};

}  // namespace launcher
