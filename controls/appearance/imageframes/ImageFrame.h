#pragma once
// CImageFrame: a frame painted from an image cut into nine parts (corners
// as they are, edges and centre tiled or stretched), with several state
// images side by side. This holds its geometry, its state selection and its
// record in descriptions.
#include <cstdint>

#include "controls/appearance/base/AppearanceObject.h"
#include "controls/appearance/base/PaintTarget.h"
#include "common/imagesettings/ImageSettingsRecord.h"
#include "platform/gdi/Geometry.h"

class CBinaryStream;
class CField;
class CImageInterface;

class CImageFrame : public CAppearanceObject {
 public:
  static constexpr uint32_t kRecordVersion = 701;
  static constexpr uint32_t kRecordSize = 17 * 4;
  static constexpr int32_t kPartCount = 9;
  enum Part : int32_t { kCentrePart = 4 };

  CImageFrame() noexcept { Settings.nSecondMode = kOpaqueSecondMode; }
  // The image is held through its count: a frame is never copied whole.
  CImageFrame(const CImageFrame&) = delete;
  CImageFrame& operator=(const CImageFrame&) = delete;
  ~CImageFrame() override;

  // Copies the geometry: slices, tiling, parts, sub-rectangle, state columns
  // and current column; the image stays. Onto itself it changes nothing.
  void CopyFrom(const CImageFrame& other) noexcept;
  // The same copy; none changes nothing.
  void CopyGeometry(const CImageFrame* other) noexcept {
    if (other) CopyFrom(*other);
  }
  // Negative sizes become 0; the drawn sizes follow.
  void SetSliceSizes(int32_t left, int32_t top, int32_t right, int32_t bottom) noexcept;
  // The state of the owners: `columns` state columns, the state as current
  // column when below them (else 0), one row, row 0.
  void SelectState(int32_t columns, int32_t state) noexcept;
  // True when the centre part is drawn or a slice is at least `width`.
  bool bFillsInterior(int32_t width) const noexcept;

  // Gives back the current image and keeps `image` (a reference added);
  // none leaves the frame without image.
  void SetImageObject(CImageInterface* image) noexcept;
  CImageInterface* pGetImage() const noexcept { return pImage; }
  // True when the image has see-through parts, or when the frame's own
  // settings are not in the opaque second mode.
  bool bIsTransparent() const noexcept;
  // The nine parts of the current state image over width x height, moved
  // by the drawing origin and the context's offset; nothing without image.
  void Draw(const SPaintTarget& paint, int32_t width, int32_t height, uint32_t background) noexcept;
  void DrawAt(const SPaintTarget& paint, int32_t x, int32_t y, int32_t width, int32_t height,
              uint32_t background) noexcept;

  // The middle pixel of the third state image's centre drawn over the
  // background (white when none); 0 without image.
  uint32_t nCentreColour(uint32_t background) noexcept;

  // Asks the field to redraw the bands of its client area that a change
  // of size from old to new moves (the right and bottom slices, and the
  // stretched edges or the centre).
  void InvalidateForResize(CField& field, int32_t oldWidth, int32_t oldHeight, int32_t width,
                           int32_t height) const noexcept;

  bool bWrite(CBinaryStream& stream) const noexcept;
  // The version word is read and not checked; the drawn sizes become the
  // source sizes, corner mode 1, resolution 96.
  void Read(CBinaryStream& stream) noexcept;

  static constexpr uint32_t kOpaqueSecondMode = 1;
  ImageSettingsWords Settings;  // its own display settings, second mode 1
  int32_t nLeft = 30, nRight = 30, nTop = 20, nBottom = 50;
  int32_t bTileEdgesTopBottom = 1, bTileEdgesLeftRight = 1, bTileCentre = 1;
  int32_t Parts[kPartCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  uint32_t nBackground = 0xFBADC0DE;
  int32_t nDrawnLeft = 30, nDrawnRight = 30, nDrawnTop = 20, nDrawnBottom = 50;
  int32_t nCornerMode = 1;
  int32_t nResolution = 96;
  int32_t nStateColumns = 1, nCurrentColumn = 0, nStateRows = 1, nCurrentRow = 0;
  int32_t nOriginX = 0, nOriginY = 0;
  int32_t nSubLeft = 0, nSubTop = 0, nSubRight = 0, nSubBottom = 0;

 private:
  void DrawnFromSource() noexcept;
  void DrawPart(const SPaintTarget& paint, int32_t part, platform::gdi::Rect source, platform::gdi::Rect destination,
                uint32_t mode) noexcept;

  CImageInterface* pImage = nullptr;  // one reference held
};
