#pragma once
// The image objects of the drawing component (gate "MainPnt", class 47 of
// component 61), as the control library calls them, and the binding to the
// image component's factory (through its gate "MainIMG", class 1 of
// component 25). Both components load through the component manager; when
// one is missing its gate is null and every load answers "no image".
// Operations keep their positions.
#include <cstdint>

#include "controls/objectmodel/images/ReservedSlots.h"
#include "platform/Modules.h"

class CImageFactory;
class CImageInterface;
class CXError;
class IComponentManager;
class IXStream;


// An image object of the drawing component.
class IPaintImage {
 public:
  KP_RESERVED_SLOT(0)
  virtual void Release() noexcept = 0;                                                        // 1
  KP_RESERVED_SLOT(2) KP_RESERVED_SLOT(3) KP_RESERVED_SLOT(4) KP_RESERVED_SLOT(5)
  virtual bool bLoadFile(const char16_t* path, uint32_t mode, uintptr_t) noexcept = 0;       // 6
  KP_RESERVED_SLOT(7) KP_RESERVED_SLOT(8)
  virtual bool bLoadStream(IXStream* stream, uint32_t kind, uintptr_t) noexcept = 0;         // 9
  virtual bool bLoadFromContainer(void* container, const char16_t* name, const char16_t* path,
                                  uintptr_t) noexcept = 0;                                    // 10
  KP_RESERVED_SLOT(11) KP_RESERVED_SLOT(12) KP_RESERVED_SLOT(13) KP_RESERVED_SLOT(14)
  virtual int32_t nWidth() noexcept = 0;                                                      // 15
  virtual int32_t nHeight() noexcept = 0;                                                     // 16
  KP_RESERVED_SLOT(17)
  virtual class IImageFrames* pFrames() noexcept = 0;                                        // 18
  KP_RESERVED_SLOT(19) KP_RESERVED_SLOT(20) KP_RESERVED_SLOT(21) KP_RESERVED_SLOT(22) KP_RESERVED_SLOT(23)
  KP_RESERVED_SLOT(24) KP_RESERVED_SLOT(25) KP_RESERVED_SLOT(26) KP_RESERVED_SLOT(27) KP_RESERVED_SLOT(28)
  KP_RESERVED_SLOT(29) KP_RESERVED_SLOT(30) KP_RESERVED_SLOT(31) KP_RESERVED_SLOT(32) KP_RESERVED_SLOT(33)
  KP_RESERVED_SLOT(34) KP_RESERVED_SLOT(35) KP_RESERVED_SLOT(36) KP_RESERVED_SLOT(37) KP_RESERVED_SLOT(38)
  KP_RESERVED_SLOT(39) KP_RESERVED_SLOT(40) KP_RESERVED_SLOT(41) KP_RESERVED_SLOT(42) KP_RESERVED_SLOT(43)
  KP_RESERVED_SLOT(44) KP_RESERVED_SLOT(45) KP_RESERVED_SLOT(46) KP_RESERVED_SLOT(47) KP_RESERVED_SLOT(48)
  KP_RESERVED_SLOT(49) KP_RESERVED_SLOT(50) KP_RESERVED_SLOT(51) KP_RESERVED_SLOT(52) KP_RESERVED_SLOT(53)
  virtual bool bLoadResource(platform::ModuleHandle module, const char16_t* name, uint32_t mode,
                             uintptr_t) noexcept = 0;                                         // 54

 protected:
  ~IPaintImage() = default;
};

// The multi-frame interface of an image: its size.
struct ImageSize {
  int32_t width = 0;
  int32_t height = 0;
};
class IImageFrames {
 public:
  KP_RESERVED_SLOT(0) KP_RESERVED_SLOT(1) KP_RESERVED_SLOT(2) KP_RESERVED_SLOT(3) KP_RESERVED_SLOT(4)
  KP_RESERVED_SLOT(5) KP_RESERVED_SLOT(6)
  virtual void GetSize(ImageSize* size) noexcept = 0;  // 7

 protected:
  ~IImageFrames() = default;
};

// The drawing component's gate: it makes image objects.
class IDrawingGate {
 public:
  KP_RESERVED_SLOT(0) KP_RESERVED_SLOT(1) KP_RESERVED_SLOT(2) KP_RESERVED_SLOT(3) KP_RESERVED_SLOT(4)
  KP_RESERVED_SLOT(5)
  virtual void Release() noexcept = 0;  // 6
  KP_RESERVED_SLOT(7) KP_RESERVED_SLOT(8) KP_RESERVED_SLOT(9) KP_RESERVED_SLOT(10) KP_RESERVED_SLOT(11)
  KP_RESERVED_SLOT(12) KP_RESERVED_SLOT(13) KP_RESERVED_SLOT(14) KP_RESERVED_SLOT(15) KP_RESERVED_SLOT(16)
  KP_RESERVED_SLOT(17) KP_RESERVED_SLOT(18) KP_RESERVED_SLOT(19)
  virtual IPaintImage* pNewImage(void* imageList, uintptr_t, uint32_t flags, uintptr_t) noexcept = 0;  // 20

 protected:
  ~IDrawingGate() = default;
};

inline constexpr uint32_t kDrawingGateClass = 47;
inline constexpr uint32_t kDrawingComponent = 61;
inline constexpr char16_t kDrawingGateName[] = u"MainPnt";

// A new image object of the drawing component; null when the component is
// not available. The gate is released after use.
IPaintImage* pNewPaintImage(IComponentManager* manager, void* imageList, uint32_t flags) noexcept;

// The size of a loaded image: through its multi-frame interface when it has
// one, else its width and height.
ImageSize ReadImageSize(IPaintImage* image) noexcept;

// The image component's factory, bound on first use: taken from the gate,
// which is given back at once, and kept (one reference) until the binding
// ends; null when the component is not available (asked again next time).
class CImageModule {
 public:
  CImageModule() noexcept = default;
  CImageModule(const CImageModule&) = delete;
  CImageModule& operator=(const CImageModule&) = delete;
  ~CImageModule();
  // The factory, bound on first use; null once released.
  CImageFactory* pBind(IComponentManager* manager) noexcept;
  // Gives the factory back before the image component goes, and binds no
  // other one after.
  void Release() noexcept;

 private:
  CImageFactory* factory_ = nullptr;
  bool released_ = false;
};
