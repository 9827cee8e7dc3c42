#pragma once
// CImageDrawing: the image field as a destination of the language's drawing
// functions (its member 1). The drawings go into an off-screen 32-bit image
// of the field's size, made on first use with what lies behind the field
// (when it is transparent), its background and its content painted into
// it, every pixel opaque; from then on the field shows that image. The drawing component
// draws with its surface over the image's device context, made and kept by
// the field's drawing target, whose invalidation rule keeps the repaints of
// a burst of drawings from flooding the display. While the component holds
// the destination, the field is kept alive.
#include <cstdint>

#include "common/component/DrawingInterfaces.h"
#include "controls/standard/image/FieldPixels.h"
#include "controls/objectmodel/drawingtarget/DrawingTarget.h"
#include "platform/gdi/Objects.h"
#include "platform/ui/Types.h"

class CImageField;

class CImageDrawing final : public IDrawingDestination {
 public:
  static constexpr int32_t kVersion = 8;

  explicit CImageDrawing(CImageField& field) noexcept : field_(field) {}
  ~CImageDrawing();
  CImageDrawing(const CImageDrawing&) = delete;
  CImageDrawing& operator=(const CImageDrawing&) = delete;

  // The first reference makes the field the target; the last one detaches
  // it, which may free the field and this destination with it.
  int32_t AddRef() noexcept override;
  int32_t Release() noexcept override;
  int32_t nVersion() noexcept override { return kVersion; }
  // The drawing component's surface over the image, with one reference.
  void* pGetSurface(uint32_t settingsFlags, uint32_t bits) noexcept override;
  // The field's picture with one reference (a copy of the drawing, or a
  // picture sharing the image); null without either.
  void* pGetPicture(uint32_t flags, uint32_t bits) noexcept override;
  void* pGetWorkingPicture(uint32_t flags, uint32_t bits, uint32_t extra) noexcept override;
  // A lock over a copy of the field's picture (ImageFieldLock.h), or null.
  void* pGetPixelLock() noexcept override;
  // The picture's image becomes the field's picture.
  void GiveBackPicture(void* picture) noexcept override;
  bool bAllowsRotation(double) noexcept override { return true; }
  void Refresh(const int32_t* rect, int32_t flag) noexcept override;
  // The size of the drawing; before one is made, of the field's image, else
  // of the field.
  int32_t nWidth() noexcept override;
  int32_t nHeight() noexcept override;
  IDrawingSettings* pGetSettings() noexcept override { return settings_; }
  void AttachSettings(IDrawingSettings* settings) noexcept override;
  // The image's device context, the image made on demand; 0 when it cannot
  // be (error 10171 for a field smaller than 1 x 1, else 10089).
  uint32_t hGetDc(uint32_t settingsFlags, uint32_t bits) noexcept override;
  void SetDrawingSwitch(int32_t on) noexcept override { switch_ = on; }
  uint32_t hWindow() noexcept override;

  // The drawing component is told to forget this destination, through its
  // gate "KelscriptPNT"; nothing when the component holds it not.
  void EndWithComponent() noexcept;

  bool bHasImage() const noexcept { return dc_ != 0; }
  // The field's picture as pixels: the drawing, else the image at its size.
  std::optional<FieldPixels> Pixels() const noexcept;
  // The pixels become the field's picture: the drawing's at their size
  // when it has one, else a new image; false when nothing changed.
  bool TakePixels(const FieldPixels& pixels) noexcept;
  // A picture of the drawing component holding the pixels (one
  // reference), or null.
  IPicture* pPictureOfPixels(const FieldPixels& pixels) noexcept;
  // The device context of the drawn image; 0 without one.
  platform::ui::Hdc hImageDc() const noexcept { return dc_; }
  // The memory of the drawn image; 0 without one.
  uint64_t nImageBytes() const noexcept;
  int32_t nDrawingSwitch() const noexcept { return switch_; }
  const CDrawingTarget& Target() const noexcept { return target_; }
  // A new image of the size given takes what is drawn on the old one (the
  // rest white); nothing without an image.
  void ResizeKeepingContent(int32_t width, int32_t height) noexcept;
  // The drawn image copied into the field's device context at its origin.
  void PaintInto(platform::ui::Hdc dc) const noexcept;

 private:
  bool bMakeImage() noexcept;
  IPicture* pFieldPicture() noexcept;
  void DropImage() noexcept;

  CImageField& field_;
  CDrawingTarget target_;
  IDrawingSettings* settings_ = nullptr;
  platform::ui::Hdc dc_ = 0;
  platform::gdi::Hgdi bitmap_ = 0, oldBitmap_ = 0;
  int32_t width_ = 0, height_ = 0;
  int32_t references_ = 0;
  int32_t switch_ = 0;
};
