#pragma once
// The image component's objects as the splash uses them: the "MainIMG" gate,
// its image factory, the image object it hands out and the display settings
// that serve as the image's drawing surface. The gate, factory and image keep
// the component's operation order up to the last operation the splash calls;
// the settings' two setters follow its reference operations in an order of
// this header's own.
#include <cstdint>

#include "platform/gdi/Geometry.h"
#include "platform/ui/Types.h"

class CXError;

namespace launcher {

// The gate asked of the component manager: class 1 of component 25.
inline constexpr uint32_t kImageGateClass = 1;
inline constexpr uint32_t kImageComponent = 25;
inline constexpr char16_t kImageGateName[] = u"MainIMG";

// The image component's display settings of one image.
class CImageSettings {
 public:
  virtual void Destroy() noexcept = 0;                                      // 0
  virtual void AddRef() noexcept = 0;                                       // 1
  virtual void Release() noexcept = 0;                                      // 2
  virtual void SetCellGrid(int32_t columns, int32_t rows) noexcept = 0;    // 3
  virtual void SetDisplayMode(int32_t mode) noexcept = 0;                   // 4

 protected:
  ~CImageSettings() = default;
};

// An image object, reached through the interface the component hands out.
class CImageObject {
 public:
  virtual void Destroy() noexcept = 0;                                      // 0
  virtual void AddRef() noexcept = 0;                                       // 1
  virtual void Release() noexcept = 0;                                      // 2
  virtual void* pImage() noexcept = 0;                                      // 3
  virtual void ShareSettings(CImageSettings* settings) noexcept = 0;        // 4
  virtual void SetSourceRect(const platform::gdi::Rect* rect) noexcept = 0;       // 5
  virtual void SetDestinationRect(const platform::gdi::Rect* rect) noexcept = 0;  // 6
  // 7: width and height into size[0] and size[1].
  virtual void GetSize(int32_t* size) noexcept = 0;
  virtual int32_t nCellWidth() noexcept = 0;                                // 8
  virtual int32_t nCellHeight() noexcept = 0;                               // 9
  virtual int32_t SetCurrentCell(int32_t number) noexcept = 0;              // 10
  virtual bool bDraw(platform::ui::Hdc dc) noexcept = 0;                    // 11

 protected:
  ~CImageObject() = default;
};

// The image factory of the component's main image library.
class CImageFactory {
 public:
  virtual void Destroy() noexcept = 0;                                      // 0
  virtual void AddRef() noexcept = 0;                                       // 1
  virtual int32_t Release() noexcept = 0;                                   // 2
  virtual void* pLibrary() noexcept = 0;                                    // 3
  virtual CImageObject* LoadFromStreamI(void* stream, uint32_t mode, CXError* error) noexcept = 0;  // 4
  virtual CImageObject* LoadFromProviderI(void* provider, const char16_t* name, const char16_t* second,
                                          CXError* error) noexcept = 0;  // 5
  // 6: an image read from a copy of `size` bytes, named `name`; null when
  // the bytes hold no image.
  virtual CImageObject* LoadFromMemoryI(const char16_t* name, const uint8_t* data, uint32_t size,
                                        CXError* error) noexcept = 0;
  virtual CImageObject* LoadFromFileI(const char16_t* path, CXError* error) noexcept = 0;  // 7
  virtual CImageObject* LoadFromResourceI(void* module, const char16_t* name, const char16_t* type,
                                          CXError* error) noexcept = 0;  // 8
  // 9: new display settings with one reference.
  virtual CImageSettings* CreateSettings() noexcept = 0;

 protected:
  ~CImageFactory() = default;
};

// The "MainIMG" gate: hands out the factory and is released at once.
class CImageLibraryProxy {
 public:
  virtual int32_t nMajorVersion() noexcept = 0;                             // 0
  virtual int32_t nMinorVersion() noexcept = 0;                             // 1
  virtual int32_t nComponentNumber() noexcept = 0;                          // 2
  virtual CImageLibraryProxy* Notice3() noexcept = 0;                       // 3
  virtual CImageLibraryProxy* Notice4() noexcept = 0;                       // 4
  virtual CImageLibraryProxy* Notice5() noexcept = 0;                       // 5
  virtual int32_t Release() noexcept = 0;                                   // 6
  // 7: the factory, with one more reference on the image library.
  virtual CImageFactory* pGetFactory() noexcept = 0;

 protected:
  ~CImageLibraryProxy() = default;
};

}  // namespace launcher
