/*
 * Keeps the drawing state behind the language's drawing functions and tracks which library object
 * is current. OnInit publishes the object in g_current and installs the two callbacks that supply
 * an image factory and a surface's picture; OnTerm takes both away. BeginDrawing holds a counted
 * destination, on which SetRasterMode and, by default, EndDrawing then work. Separate helpers
 * settle the names of image outputs.
 */
#include "drawing/component/DrawingLibrary.h"

#include <atomic>
#include <new>

#include "common/component/ComponentManager.h"
#include "common/component/DrawingInterfaces.h"
#include "common/component/ImageInterfaces.h"
#include "drawing/component/DrawingFactory.h"
#include "drawing/state/DrawingSettings.h"
#include "drawing/surface/SurfaceServices.h"
#include "platform/gdi/Dc.h"

namespace {

std::atomic<CDrawingLibrary*> g_current{nullptr};

CImageFactory* pLibraryImageFactory() noexcept {
  CDrawingLibrary* library = CDrawingLibrary::pCurrent();
  return library ? library->pImageFactory() : nullptr;
}

// A surface's new picture: the gate's multi-format picture from it.
IPicture* pSurfacePicture(ISurface* source) noexcept {
  CDrawingFactory gate;
  return gate.pCreateMultiFormatPicture(source, 0);
}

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
  if (m_destination) m_destination->Release();
  m_destination = nullptr;
  // On a mismatch compare_exchange_strong writes the value it found into its first argument, so it
  // gets a copy of this. g_current is cleared only while it still names this object.
  CDrawingLibrary* self = this;
  g_current.compare_exchange_strong(self, nullptr);
  ReleaseErrorObject(flags);
  if (flags & 1) delete this;
}

bool CDrawingLibrary::OnInit(uintptr_t, uintptr_t) noexcept {
  g_current = this;
  InstallSurfaceServices({pLibraryImageFactory, pSurfacePicture});
  return true;
}

void CDrawingLibrary::OnTerm(uintptr_t, uintptr_t) noexcept {
  InstallSurfaceServices({});
  g_current = nullptr;
}

CDrawingLibrary* CDrawingLibrary::pCurrent() noexcept { return g_current; }

CImageFactory* CDrawingLibrary::pImageFactory() noexcept {
  return pTakeImageFactory(static_cast<IComponentManager*>(manager()));
}

namespace {

constexpr uint32_t kOptionNoSwitch = 1;
constexpr uint32_t kOptionDeviceContext = 16;
constexpr uint32_t kSurfaceBits = 32;
constexpr int32_t kPenFlagBit = 256;

}  // namespace

uint32_t CDrawingLibrary::BeginDrawing(IDrawingDestination* destination, uint32_t options) noexcept {
  if (!destination) return 0;
  destination->SetDrawingSwitch(options & kOptionNoSwitch ? 0 : 1);
  CDrawingSettings* settings = pSettingsOf(*destination);
  if (settings) settings->SetFlags(options);
  // Counted before the old destination is released: when both are the same object, its last count
  // cannot go in between.
  destination->AddRef();
  if (m_destination) m_destination->Release();
  m_destination = destination;
  destination->Refresh(nullptr, 0);
  if (destination->bDirectAccess() || (options & kOptionDeviceContext))
    return destination->hGetDc(settings ? settings->nFlags() : options, kSurfaceBits);
  return destination->nHeight() != 0 && destination->nWidth() != 0 ? 1 : 0;
}

void CDrawingLibrary::EndDrawing(IDrawingDestination* destination) noexcept {
  IDrawingDestination* ended = destination ? destination : m_destination;
  if (!ended) return;
  ended->Refresh(nullptr, 0);
  ended->SetDrawingSwitch(1);
  // Ending a destination that is not the current one leaves the current one and its count in
  // place.
  if (ended == m_destination) {
    m_destination->Release();
    m_destination = nullptr;
  }
}

void CDrawingLibrary::SetRasterMode(int32_t mode) noexcept {
  if (!m_destination) return;
  CDrawingSettings* settings = pSettingsOf(*m_destination);
  // Set before the early return below, so the flag changes even when the mode does not: 256 sets
  // the flag, loses bit 8, becomes 0 and then 13, which is the mode at start.
  m_penFlag = (mode & kPenFlagBit) ? 1 : 0;
  mode &= ~kPenFlagBit;
  if (mode == 0) mode = kRasterCopy;
  if (mode == m_rasterMode) return;
  // Only the return to the copy mode is sent to the device context here; other modes are just kept
  // in m_rasterMode.
  if (mode == kRasterCopy)
    platform::gdi::SetRop2(m_destination->hGetDc(settings ? settings->nFlags() : 0, kSurfaceBits), kRasterCopy);
  m_rasterMode = mode;
}

std::u16string ImageOutputName(std::u16string_view name, int32_t format) {
  std::u16string built(name);
  const size_t slash = name.find_last_of(u"\\/");
  const size_t dot = name.rfind(u'.');
  // A dot counts only after the last separator: in "v1.2/pic" the dot is at 2 and the slash at 4,
  // so the PNG format gives "v1.2/pic.png". "pic.dat" stays as it is, whatever the format.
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
