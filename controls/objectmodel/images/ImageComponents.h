#pragma once
// The control library's binding to the drawing component's pictures (made
// by its gate "MainPnt") and to the image component's factory (through its
// gate "MainIMG", class 1 of component 25). Both components load through
// the component manager; when one is missing its gate is null and every
// load answers "no image".
#include <cstdint>

#include "common/component/DrawingInterfaces.h"
#include "drawing/pictures/PictureInterface.h"

class CImageFactory;
class IComponentManager;

// The size of an image, in pixels.
struct ImageSize {
  int32_t width = 0;
  int32_t height = 0;
};

// A new multi-format picture of the drawing component over the source
// (null: none); null when the component is not available. The gate is
// destroyed after use.
IPicture* pNewPicture(IComponentManager* manager, void* source) noexcept;

// The size of a loaded picture: its image's when it has one, else its
// cell width and height.
ImageSize ReadImageSize(IPicture* picture) noexcept;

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
