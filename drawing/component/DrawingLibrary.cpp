#include "drawing/component/DrawingLibrary.h"

#include <atomic>
#include <new>

#include "common/component/ComponentManager.h"
#include "common/component/ImageInterfaces.h"

namespace {

std::atomic<CDrawingLibrary*> g_current{nullptr};

}  // namespace

CDrawingLibrary* CDrawingLibrary::pCreate() noexcept {
  auto* library = new (std::nothrow) CDrawingLibrary;
  if (library && !library->TakeErrorObject()) {
    library->Destroy(1);
    return nullptr;
  }
  return library;
}

void CDrawingLibrary::Destroy(uint32_t flags) noexcept {
  CDrawingLibrary* self = this;
  g_current.compare_exchange_strong(self, nullptr);
  ReleaseErrorObject(flags);
  if (flags & 1) delete this;
}

bool CDrawingLibrary::OnInit(uintptr_t, uintptr_t) noexcept {
  g_current = this;
  return true;
}

void CDrawingLibrary::OnTerm(uintptr_t, uintptr_t) noexcept { g_current = nullptr; }

CDrawingLibrary* CDrawingLibrary::pCurrent() noexcept { return g_current; }

CImageFactory* CDrawingLibrary::pImageFactory() noexcept {
  return pTakeImageFactory(static_cast<IComponentManager*>(manager()));
}

std::u16string ImageOutputName(std::u16string_view name, int32_t format) {
  std::u16string built(name);
  const size_t slash = name.find_last_of(u"\\/");
  const size_t dot = name.rfind(u'.');
  if (dot != std::u16string_view::npos && (slash == std::u16string_view::npos || dot > slash)) return built;
  switch (format) {
    case kFormatBitmap:
      return built + u".bmp";
    case kFormatPng:
      return built + u".png";
    case kFormatJpeg:
      return built + u".jpg";
    case kFormatGif:
      return built + u".gif";
    case kFormatIcon:
      return built + u".ico";
    case kFormatTiff:
      return built + u".tif";
    default:
      return built;
  }
}

bool bIsMemoryOutput(std::u16string_view name) noexcept { return name == kMemoryOutputName; }
