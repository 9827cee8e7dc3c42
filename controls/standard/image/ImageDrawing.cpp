/*
 * Gives an image field an off-screen 32-bit bitmap that drawing functions paint on and that the
 * field then shows in place of its image. The bitmap is made by the first call that needs a device
 * context. From then on dc_ is nonzero, and the picture, pixel and size methods branch on it: with
 * it they work on the bitmap, without it on the field's own image. Replacing the bitmap keeps dc_
 * itself. The last Release detaches the target and may destroy this object.
 */
#include "controls/standard/image/ImageDrawing.h"

#include "common/component/ComponentManager.h"
#include "common/component/DrawingSurfaceInterface.h"
#include "common/errors/CXError.h"
#include "controls/appearance/images/DibSection.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/standard/image/ImageField.h"
#include "controls/standard/image/ImageFieldLock.h"
#include "controls/standard/image/ImageObjects.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/RasterOps.h"
#include "platform/gdi/Records.h"

namespace gdi = platform::gdi;
namespace ui = platform::ui;

namespace {

constexpr uint16_t kImageBits = 32;
constexpr uint32_t kErrSurfaceNotMade = 10089, kErrFieldTooSmall = 10171;

IComponentManager* pManager() noexcept {
  CApplication* application = pTheApplication();
  return application ? application->pComponentManager() : nullptr;
}

// Every pixel of a 32-bit bitmap made opaque (alpha byte 255).
void MakeOpaque(gdi::Hgdi bitmap) noexcept {
  gdi::BitmapRecord record{};
  if (!gdi::ObjectInfo(bitmap, int32_t(sizeof record), &record) || !record.bits || record.bitsPixel != kImageBits) return;
  auto* bytes = reinterpret_cast<uint8_t*>(uintptr_t(record.bits));
  const size_t size = size_t(record.widthBytes) * size_t(record.height);
  // Alpha is the fourth byte of each pixel: a 10 x 4 image has 40 bytes a row and 160 in all, so
  // offsets 3, 7 and so on up to 159 are set.
  for (size_t at = 3; at < size; at += 4) bytes[at] = 0xFF;
}

// The drawing component's picture sharing the image (one reference), or null.
IPicture* pPictureSharing(CImageInterface* image) noexcept {
  IComponentManager* manager = image ? pManager() : nullptr;
  auto* gate = manager ? static_cast<IDrawingObjectFactory*>(manager->pclCreateObject(
                             kDrawingFactoryClass, kDrawingComponentNumber, kDrawingFactoryName, nullptr))
                       : nullptr;
  if (!gate) return nullptr;
  IPicture* picture = gate->pCreatePictureFromImage(image);
  gate->Destroy();
  return picture;
}

}  // namespace

CImageDrawing::~CImageDrawing() {
  target_.DetachDrawing(false);  // the surface goes before the image it draws on
  if (settings_) settings_->Release();
  DropImage();
}

int32_t CImageDrawing::AddRef() noexcept {
  if (references_++ == 0) target_.SetTargetField(&field_);
  return references_;
}

int32_t CImageDrawing::Release() noexcept {
  // A surplus call at zero is ignored, so the count cannot go negative and the detachment below
  // does not run again.
  if (references_ <= 0) return 0;
  if (--references_ > 0) return references_;
  // The field stays alive until both detachments are done: the first one
  // forgets the field, the second one, now without it, resets the burst guard.
  field_.nAddReference();
  target_.DetachDrawing(false);
  target_.DetachDrawing(false);
  // Nothing of this object may be touched after this call, since the field that owns it can be
  // freed here; hence the literal 0 instead of references_.
  field_.nReleaseReference();
  return 0;
}

void CImageDrawing::EndWithComponent() noexcept {
  IComponentManager* manager = references_ > 0 ? pManager() : nullptr;
  if (!manager) return;
  CXError error;
  auto* gate = static_cast<KelscriptPNT*>(
      manager->pclCreateObject(kEndDrawingGateClass, kDrawingComponentNumber, kEndDrawingGateName, &error));
  if (!gate) return;
  gate->EndDrawingOn(static_cast<IDrawingDestination*>(this));
  gate->Destroy();
}

void* CImageDrawing::pGetSurface(uint32_t settingsFlags, uint32_t bits) noexcept {
  // hGetDc makes the image on demand before the target is asked. The reference added below belongs
  // to the caller, apart from the one the target keeps.
  ISurface* surface = target_.pGetSurface(pManager(), hGetDc(settingsFlags, bits));
  if (surface) surface->AddRef();
  return surface;
}

IPicture* CImageDrawing::pPictureOfPixels(const FieldPixels& pixels) noexcept {
  CImageInterface* image = pImageOfPixels(pixels);
  IPicture* picture = pPictureSharing(image);
  ReleaseImageObject(image);
  return picture;
}

IPicture* CImageDrawing::pFieldPicture() noexcept {
  // The field's image itself when its pixels are true-colour rows; a
  // palette, grey or one-bit image gives its pixels as the field draws them.
  if (IPicture* shared = dc_ ? nullptr : pPictureSharing(field_.pImage())) {
    void* rows = nullptr;
    int32_t rowSize = 0;
    // An 8-bit image fails the depth test, gives its shared picture back and goes on to the copy
    // made from Pixels().
    if (shared->nBitsPerPixel() >= 24 && shared->GetBitmapLayout(&rows, 0, &rowSize) && rows) return shared;
    shared->Release();
  }
  const std::optional<FieldPixels> pixels = Pixels();
  return pixels ? pPictureOfPixels(*pixels) : nullptr;
}

void* CImageDrawing::pGetPicture(uint32_t, uint32_t) noexcept { return pFieldPicture(); }

void* CImageDrawing::pGetWorkingPicture(uint32_t, uint32_t, uint32_t) noexcept { return pFieldPicture(); }

void* CImageDrawing::pGetPixelLock() noexcept { return static_cast<IPictureLock*>(CImageFieldLock::pCreate(*this)); }

void CImageDrawing::GiveBackPicture(void* given) noexcept {
  CImageInterface* image = given ? static_cast<IPicture*>(given)->GetImage() : nullptr;
  if (!image) return;
  if (!dc_ && image == field_.pImage()) return target_.InvalidateTarget(nullptr);
  if (dc_) {
    if (const std::optional<FieldPixels> pixels = PixelsOfImage(image)) TakePixels(*pixels);
    return;
  }
  field_.TakeTurnedImage(pHoldImageObject(image));
}

std::optional<FieldPixels> CImageDrawing::Pixels() const noexcept {
  return dc_ ? PixelsOfBitmap(bitmap_) : PixelsOfImage(field_.pImage());
}

bool CImageDrawing::TakePixels(const FieldPixels& pixels) noexcept {
  if (!dc_) {
    CImageInterface* image = pImageOfPixels(pixels);
    if (!image) return false;
    field_.TakeTurnedImage(image);
    return true;
  }
  // The new bitmap is made before anything is given up, so a failure leaves the drawing as it was.
  const gdi::Hgdi bitmap = hBitmapOfPixels(pixels);
  if (!bitmap) return false;
  // The device context stays, so the drawing component's surface over it does.
  gdi::SelectObject(dc_, bitmap);
  // The old bitmap has just been replaced in dc_; GDI does not delete a bitmap that is still
  // selected.
  gdi::DeleteObject(bitmap_);
  bitmap_ = bitmap, width_ = pixels.width, height_ = pixels.height;
  target_.InvalidateTarget(nullptr);
  return true;
}

void CImageDrawing::Refresh(const int32_t* rect, int32_t) noexcept {
  if (!rect) return target_.InvalidateTarget(nullptr);
  const ui::Rect area{rect[0], rect[1], rect[2], rect[3]};
  target_.InvalidateTarget(&area);
}

int32_t CImageDrawing::nWidth() noexcept {
  if (dc_) return width_;
  return field_.pImage() ? SizeOfImage(field_.pImage()).width : field_.nWidth;
}

int32_t CImageDrawing::nHeight() noexcept {
  if (dc_) return height_;
  return field_.pImage() ? SizeOfImage(field_.pImage()).height : field_.nHeight;
}

void CImageDrawing::AttachSettings(IDrawingSettings* settings) noexcept {
  if (settings == settings_) return;
  if (settings_) settings_->Release();
  settings_ = settings;
}

uint32_t CImageDrawing::hGetDc(uint32_t, uint32_t) noexcept { return bMakeImage() ? uint32_t(dc_) : 0; }

uint32_t CImageDrawing::hWindow() noexcept { return uint32_t(field_.hWnd()); }

void CImageDrawing::PaintInto(ui::Hdc dc) const noexcept {
  if (dc_ && dc) gdi::Blit(dc, 0, 0, width_, height_, dc_, 0, 0, gdi::SRCCOPY);
}

uint64_t CImageDrawing::nImageBytes() const noexcept {
  // Four bytes a pixel: 100 x 50 gives 5000 * 32 / 8 = 20000. The factors are widened first so
  // that the product is not limited to 32 bits.
  return dc_ ? uint64_t(width_) * uint64_t(height_) * kImageBits / 8 : 0;
}

bool CImageDrawing::bMakeImage() noexcept {
  if (dc_) return true;
  const int32_t width = field_.nWidth, height = field_.nHeight;
  if (width < 1 || height < 1) {
    SetPendingError(kErrFieldTooSmall, field_.pszGetName(), width, height);
    return false;
  }
  const gdi::Hdc dc = gdi::CreateMemoryDc(0);
  const gdi::Hgdi bitmap = dc ? hCreateDibSection(dc, width, height, kImageBits) : 0;
  if (!bitmap) {
    if (dc) gdi::DeleteDc(dc);
    SetPendingError(kErrSurfaceNotMade, field_.pszGetName(), width, height);
    return false;
  }
  // The bitmap that came with the device context is kept, because DropImage has to put it back
  // before it can delete the drawn one.
  oldBitmap_ = gdi::SelectObject(dc, bitmap);
  gdi::PatternBlit(dc, 0, 0, width, height, gdi::WHITENESS);
  // What lies behind a transparent field, the field's background, then its content.
  if (field_.bIsTransparent()) field_.PaintParentBackground(dc, {0, 0, width, height});
  field_.PaintAppearance(dc);
  field_.PaintContent(dc);
  // GDI painting does not maintain the alpha bytes, so they are set once all of it is done.
  MakeOpaque(bitmap);
  // dc_ is set only after the painting. PaintContent looks at bHasImage(), and with dc_ already
  // set it would copy this unfinished bitmap onto itself instead of drawing the field's picture.
  dc_ = dc, bitmap_ = bitmap, width_ = width, height_ = height;
  return true;
}

void CImageDrawing::ResizeKeepingContent(int32_t width, int32_t height) noexcept {
  if (!dc_ || width < 1 || height < 1 || (width == width_ && height == height_)) return;
  const gdi::Hdc copy = gdi::CreateMemoryDc(0);
  const gdi::Hgdi bitmap = copy ? hCreateDibSection(copy, width, height, kImageBits) : 0;
  if (!bitmap) {
    if (copy) gdi::DeleteDc(copy);
    return;  // the drawing keeps its image as it is
  }
  const gdi::Hgdi held = gdi::SelectObject(copy, bitmap);
  gdi::PatternBlit(copy, 0, 0, width, height, gdi::WHITENESS);
  // Copied at the origin without scaling: going from 200 x 100 to 300 x 120 leaves 100 white
  // columns at the right and 20 white rows at the bottom.
  gdi::Blit(copy, 0, 0, width_, height_, dc_, 0, 0, gdi::SRCCOPY);
  MakeOpaque(bitmap);
  // A bitmap can be selected into only one device context at a time, so the new one leaves the
  // helper before dc_ takes it.
  gdi::SelectObject(copy, held);
  gdi::DeleteDc(copy);
  // The device context stays, so the drawing component's surface over it does.
  gdi::SelectObject(dc_, bitmap);
  gdi::DeleteObject(bitmap_);
  bitmap_ = bitmap, width_ = width, height_ = height;
}

void CImageDrawing::DropImage() noexcept {
  if (!dc_) return;
  // The drawn bitmap is deselected first, since GDI would not delete it while selected. width_ and
  // height_ keep their old values, which are read only while dc_ is set.
  gdi::SelectObject(dc_, oldBitmap_);
  gdi::DeleteDc(dc_);
  gdi::DeleteObject(bitmap_);
  dc_ = 0, bitmap_ = 0, oldBitmap_ = 0;
}
