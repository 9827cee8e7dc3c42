#pragma once
// CFrameStyle: the background and border of a field or of a part of one: a
// shape code chooses the border design, three colours colour it, a border
// width and two corner sizes shape it, and shape 24 draws a nine-part image
// frame instead. It also draws the arrow glyph of drop-down and scroll
// buttons, and reads and writes its record in control descriptions.
#include <cstdint>
#include <string>

#include "controls/appearance/base/AppearanceObject.h"
#include "controls/appearance/base/PaintTarget.h"
#include "platform/ui/Types.h"

class CBinaryStream;
class CField;
class CImageFrame;
class CImageInterface;

class CFrameStyle : public CAppearanceObject {
 public:
  // Shapes that the code tells apart.
  enum Shape : int32_t {
    kNone = 0,
    kBackgroundOnly = 1,
    kRing = 2,
    kRingFrameSecond = 3,
    kRingSecondFrame = 4,
    kSunken = 5,
    kRaised = 6,
    kDoubleSecondFrame = 7,
    kDoubleFrameSecond = 8,
    kQuadSunken = 9,
    kQuadRaised = 10,
    kBlackSecond = 11,
    kBlackFrame = 12,
    kDarkSideOnly = 13,
    kEtched = 14,
    kBottomLine = 15,
    kBackedRing = 16,
    kStateFirst = 17,
    kStatePressed = 21,
    kStateGreyed = 22,
    kRounded = 23,
    kImage = 24,
    kMiddleLine = 25,
    kFrameDarkSideOnly = 26,
    kRoundedWide = 27,
    kRounded28 = 28,
    kRounded29 = 29,
    kRegion = 30
  };
  // Visual states of SetShapeForState.
  enum State : int32_t { kStatePlain = 0, kStateDown = 1, kStateDisabled = 4 };
  // Record versions.
  static constexpr int32_t kVersionWritten = 609;
  static constexpr int32_t kOldestVersion = 600;
  static constexpr int32_t kNewestVersion = 701;
  static constexpr int32_t kLastUnversionedShape = 16;
  static constexpr int32_t kVersionExtension = 602;
  static constexpr int32_t kVersionImage = 603;
  static constexpr int32_t kVersionStateCount = 604;
  static constexpr int32_t kVersionSubRecord = 605;
  static constexpr int32_t kVersionRoundedWidth = 608;
  static constexpr int32_t kVersionPayload = 609;
  static constexpr int32_t kLargestSide = 32000;

  explicit CFrameStyle(int32_t shape = kNone) noexcept : nShape(shape) {}
  ~CFrameStyle() override;

  // Stores the shape with its side effects on the border width (and the
  // image frame of shape 24).
  void SetShape(int32_t shape) noexcept;
  // Stores the frame colour and derives the second colour from it.
  void SetColour(uint32_t colour) noexcept;
  // Copies shape, width, colours, corners; for shape 24 also the image
  // name, a fresh copy of the image frame and the state count.
  void CopyFrom(const CFrameStyle& other) noexcept;
  // The width the shape takes off each side.
  int32_t nBorderWidth() const noexcept;
  void GetInnerRect(const platform::ui::Rect& rect, platform::ui::Rect* out) const noexcept;
  void GetOwnInnerRect(platform::ui::Rect* out) const noexcept { GetInnerRect(rect, out); }
  void SetRect(int32_t left, int32_t top, int32_t right, int32_t bottom) noexcept { rect = {left, top, right, bottom}; }
  void SetRectFromRect(const platform::ui::Rect& r) noexcept { rect = r; }
  void GetRect(platform::ui::Rect* out) const noexcept { *out = rect; }
  bool bIsTransparent() const noexcept;
  bool bIs3DShape() const noexcept;
  bool bImageFillsInterior() const noexcept;
  bool bNeedsShapeRegion() const noexcept;
  // Maps the shape for a visual state and applies it; for shape 24 also
  // selects the state image. The caller restores the shape it had.
  void SetShapeForState(int32_t state) noexcept;
  // Only the image-state part; false without image frame.
  bool bSetImageState(int32_t state) noexcept;
  // Sets the image name; false when it did not change. A frame with an
  // owning field loads the new image.
  bool bSetPattern(const std::u16string& name) noexcept;
  // Stores the owning field; a shape-24 frame then takes `image`, or
  // without one loads its image by name.
  void SetImage(CField* owner, CImageInterface* image) noexcept;
  // Gives the image to the image frame (a reference added); none detaches.
  void AttachImage(CImageInterface* image) noexcept;
  // The named image through the owning field; an empty name or a failed
  // load leaves no image and sets the image-missing flag.
  void LoadImageByName() noexcept;

  void Draw(const SPaintTarget& paint) noexcept;
  // Direction 0 up, 1 left, 2 down, 3 right.
  void DrawArrow(const SPaintTarget& paint, int32_t direction, int32_t margin, uint32_t colour,
                 bool shifted) noexcept;

  bool bWrite(CBinaryStream& stream) const noexcept;
  // Reads one record; a version it cannot accept becomes the pending
  // description error and leaves the frame's values.
  void Read(CBinaryStream& stream) noexcept;

  int32_t nShape;
  uint32_t nBackground = 0xFF000000;
  uint32_t nFrameColour = 0xF1000000;
  uint32_t nSecondColour = 0xF3000000;
  int32_t nWidth = 1;
  int32_t nCornerHeight = 4, nCornerWidth = 4;
  std::u16string pszImageName;
  CImageFrame* pImageFrame = nullptr;  // owned, made on first need
  uint32_t bImageMissing = 0;
  int32_t nStateCount = 4;
  CField* pOwner = nullptr;  // the field images load through, not owned
  platform::ui::Rect rect{};
  uint8_t nAlpha = 255;
  uint32_t bNoBackground = 0;
  uint32_t bRegionFlag = 0;

 private:
  static bool bIsRoundedShape(int32_t shape) noexcept;
  CImageFrame& ImageFrame() noexcept;
  void FillBackground(const SPaintTarget& paint) noexcept;
  void DrawBevelSide(const SPaintTarget& paint, int32_t left, int32_t bottom, int32_t right, int32_t top,
                     uint32_t colour, bool light) noexcept;
  void DrawBorder(const SPaintTarget& paint, uint32_t light, uint32_t dark) noexcept;
  void DrawDoubleBorder(const SPaintTarget& paint, platform::ui::Rect r, uint32_t outerLight, uint32_t innerLight,
                        uint32_t outerDark, uint32_t innerDark) noexcept;
  void DrawRoundRect(const SPaintTarget& paint) noexcept;
  void DrawLine(const SPaintTarget& paint, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour,
                int32_t width) noexcept;
  void DrawImageShape(const SPaintTarget& paint) noexcept;
  void ReadExtension(CBinaryStream& stream, int32_t version) noexcept;
};
