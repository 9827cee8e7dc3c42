/*
 * Holds a frame's shape, widths, colours and optional image, derives its geometry from them, and
 * reads and writes its record. Shape decides nearly everything: which width applies, how far the
 * interior is inset, and which extra fields the record has. The image frame is created on demand
 * and owned here, while the image itself is loaded through the owning field, so nothing is loaded
 * by name until SetImage has supplied an owner. Read accepts older records and converts shapes and
 * widths that their version did not support.
 */
#include "controls/appearance/frames/FrameStyle.h"

#include <new>

#include "common/binarystream/BinaryStream.h"
#include "common/component/ImageInterfaces.h"
#include "controls/appearance/colours/Shades.h"
#include "controls/appearance/imageframes/ImageFrame.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "controls/objectmodel/fields/Field.h"

namespace {

constexpr int32_t kImageSlice = 4;

bool bIsStateVariant(int32_t shape) noexcept {
  return shape >= CFrameStyle::kStateFirst && shape <= CFrameStyle::kStateGreyed;
}

bool bIsAscii(const std::u16string& text) noexcept {
  for (char16_t c : text)
    if (c >= 0x80) return false;
  return true;
}

}  // namespace

CFrameStyle::~CFrameStyle() { delete pImageFrame; }

bool CFrameStyle::bIsRoundedShape(int32_t shape) noexcept {
  return shape == kRounded || (shape >= kRoundedWide && shape <= kRounded29);
}

CImageFrame& CFrameStyle::ImageFrame() noexcept {
  if (!pImageFrame) {
    pImageFrame = new (std::nothrow) CImageFrame;
    if (pImageFrame) pImageFrame->SetSliceSizes(kImageSlice, kImageSlice, kImageSlice, kImageSlice);
  }
  static CImageFrame spare;  // stands in when no memory is left
  return pImageFrame ? *pImageFrame : spare;
}

// A ring keeps a width already set and only turns 0 into 1, but the other shapes listed go back to
// 1. A caller that wants a wider line must therefore set nWidth after the shape.
void CFrameStyle::SetShape(int32_t shape) noexcept {
  nShape = shape;
  if (shape == kRing) {
    if (nWidth == 0) nWidth = 1;
  } else if ((shape >= kSunken && shape <= kBackedRing) || shape == kRounded ||
             (shape >= kMiddleLine && shape <= kRounded29)) {
    nWidth = 1;
  } else if (shape == kImage) {
    nWidth = 1;
    ImageFrame();
  }
}

// Replaces the second colour too, so a second colour of its own has to be set afterwards. An RGB
// colour is darkened twice, other colours once, and an unset colour leaves both unset.
void CFrameStyle::SetColour(uint32_t colour) noexcept {
  nFrameColour = colour;
  if (colour == kColourNotSet) nSecondColour = kColourNotSet;
  else if (bIsRgbColour(colour)) nSecondColour = nDarkerShade(nDarkerShade(colour));
  else nSecondColour = nDarkerShade(colour);
}

void CFrameStyle::CopyFrom(const CFrameStyle& other) noexcept {
  if (&other == this) return;
  nShape = other.nShape;
  nWidth = other.nWidth;
  nBackground = other.nBackground, nFrameColour = other.nFrameColour, nSecondColour = other.nSecondColour;
  nCornerHeight = other.nCornerHeight, nCornerWidth = other.nCornerWidth;
  // For other shapes the target keeps its own image name, image frame and state count.
  if (nShape != kImage) return;
  pszImageName = other.pszImageName;
  if (other.pImageFrame) ImageFrame().CopyFrom(*other.pImageFrame);
  nStateCount = other.nStateCount;
  bImageMissing = 0;
  // The owner is not copied: the image is attached on behalf of this frame's own field, and
  // without one that step is left out.
  if (pOwner && other.pImageFrame) AttachImage(other.pImageFrame->pGetImage());
}

void CFrameStyle::SetImage(CField* owner, CImageInterface* image) noexcept {
  // The owner is kept even when the shape has no image, so that a later bSetPattern can load one.
  // A null image means loading by name.
  pOwner = owner;
  if (nShape != kImage || !pImageFrame || !owner) return;
  if (!image) return LoadImageByName();
  AttachImage(image);
  bImageMissing = 0;
}

void CFrameStyle::AttachImage(CImageInterface* image) noexcept {
  if (pImageFrame) pImageFrame->SetImageObject(image);
}

void CFrameStyle::LoadImageByName() noexcept {
  if (nShape != kImage || !pImageFrame || !pOwner) return;
  CImageInterface* image = nullptr;
  if (!pszImageName.empty()) pOwner->LoadImageFile(pszImageName.c_str(), &image, nullptr, nullptr);
  AttachImage(image);
  // An empty name loads nothing and so counts as missing too, which makes Draw show the red cross.
  bImageMissing = image ? 0 : 1;
  if (image) image->Release();  // the frame holds its own reference
}

// Gives the thickness the painting takes up: nWidth where it can vary, 2 for two nested rings, 4
// for four. A new shape needs a case here as well as in Draw, or its border is counted as 0.
int32_t CFrameStyle::nBorderWidth() const noexcept {
  switch (nShape) {
    case kRing: case kRingFrameSecond: case kRingSecondFrame: case kRoundedWide: case kRounded28: case kRounded29:
    case kImage:
      return nWidth;
    case kSunken: case kRaised: case kDoubleSecondFrame: case kDoubleFrameSecond: case kBlackSecond:
    case kBlackFrame: case kEtched: case kBackedRing:
      return 2;
    case kQuadSunken: case kQuadRaised:
      return 4;
    case kDarkSideOnly: case kBottomLine: case 18: case 19: case 20: case kRounded: case kFrameDarkSideOnly:
      return 1;
    default:
      return 0;
  }
}

// These shapes have no left or top side, so only the edges painted are taken off; the others lose
// the border all round, as when a quadruple ring turns 0, 0, 100, 20 into 4, 4, 96, 16. r and out
// may be the same rectangle, as in CFrameAppearance::InnerRect, so each new side must depend on
// its own old value alone.
void CFrameStyle::GetInnerRect(const platform::ui::Rect& r, platform::ui::Rect* out) const noexcept {
  switch (nShape) {
    case kBottomLine:
      *out = {r.left, r.top, r.right, r.bottom - 1};
      return;
    case kDarkSideOnly: case 18: case 19: case 20: case kFrameDarkSideOnly:
      *out = {r.left, r.top, r.right - 1, r.bottom - 1};
      return;
    default: {
      const int32_t g = nBorderWidth();
      *out = {r.left + g, r.top + g, r.right - g, r.bottom - g};
    }
  }
}

bool CFrameStyle::bIsTransparent() const noexcept {
  if (bIsRoundedShape(nShape)) return true;
  // A drawn image covers the frame unless it has see-through parts.
  if (nShape == kImage && pImageFrame && !bImageMissing)
    return bIsTransparentColour(nBackground) && pImageFrame->bIsTransparent();
  // A missing image also ends up here, since its cross is drawn over the plain background.
  return bIsTransparentColour(nBackground);
}

bool CFrameStyle::bIs3DShape() const noexcept {
  return nShape == kSunken || nShape == kRaised || nShape == kQuadSunken || nShape == kQuadRaised;
}

bool CFrameStyle::bImageFillsInterior() const noexcept {
  if (nShape == kRoundedWide) return true;
  return nShape == kImage && pImageFrame && pImageFrame->bFillsInterior(nWidth);
}

bool CFrameStyle::bNeedsShapeRegion() const noexcept {
  if (nShape == kRegion) return true;
  if (nShape != kRounded && nShape != kRoundedWide && nShape != kRounded29) return false;
  // Only equal corners above 4 qualify: with the flag set, 8 by 8 needs a region, while 8 by 6 and
  // 4 by 4 do not.
  return bRegionFlag && nCornerHeight == nCornerWidth && nCornerHeight > 4;
}

bool CFrameStyle::bSetImageState(int32_t state) noexcept {
  if (!pImageFrame) return false;
  pImageFrame->SelectState(nStateCount, state);
  return true;
}

// The change goes one way: a raised frame made sunken by the down state stays sunken when another
// state follows, so the caller must restore the original shape itself. SetShape runs even if the
// shape stays the same, and its width rules apply again.
void CFrameStyle::SetShapeForState(int32_t state) noexcept {
  int32_t shape = nShape;
  if (state == kStateDown) {
    if (shape == kRaised || shape == kEtched) shape = kSunken;
    else if (shape == kRingFrameSecond) shape = kRingSecondFrame;
    else if (shape == kStateFirst) shape = kStatePressed;
  } else if (state == kStateDisabled && shape == kStateFirst) {
    shape = kStateGreyed;
  }
  SetShape(shape);
  if (shape == kImage) bSetImageState(state);
}

// Returns whether the name changed. Without an owner the new name is only stored, and SetImage
// with a null image loads it later.
bool CFrameStyle::bSetPattern(const std::u16string& name) noexcept {
  if (name == pszImageName) return false;
  pszImageName = name;
  if (pOwner) LoadImageByName();
  return true;
}

// The fields and their order must match Read. The shape comes before the fields that depend on it,
// because the reader uses it to decide whether corner sizes, an image or a region payload follow.
bool CFrameStyle::bWrite(CBinaryStream& stream) const noexcept {
  bool ok = stream.WriteInt32(uint32_t(kVersionWritten)) && stream.WriteInt32(uint32_t(nShape)) &&
            stream.WriteInt32(nBackground) && stream.WriteInt32(nFrameColour) && stream.WriteInt32(nSecondColour) &&
            stream.WriteInt32(uint32_t(nWidth));
  if (ok && bIsRoundedShape(nShape))
    ok = stream.WriteInt32(uint32_t(nCornerWidth)) && stream.WriteInt32(uint32_t(nCornerHeight));
  if (!ok) return false;
  const uint32_t extension = stream.nBeginSizedBlock();
  if (nShape == kImage) {
    // A name of plain letters is the documented zero-terminated text; any
    // other goes as a string record, which readers take as UTF-8 rather
    // than as 8-bit text.
    ok = bIsAscii(pszImageName) ? stream.WriteUtf8Z(pszImageName) : stream.WriteStringRecord(pszImageName);
    // An image shape without an image frame still writes a default one, since the reader expects
    // that part for this shape.
    const CImageFrame defaults;
    ok = ok && (pImageFrame ? *pImageFrame : defaults).bWrite(stream) && stream.WriteInt32(uint32_t(nStateCount));
  }
  ok = ok && stream.WriteInt32(0);  // no sub-record
  if (ok && nShape == kRegion) ok = stream.WriteInt32(0);
  // The block is closed even after a failed write; the result then still reports the failure.
  stream.nEndSizedBlock(extension);
  return ok;
}

void CFrameStyle::Read(CBinaryStream& stream) noexcept {
  const uint32_t start = stream.nPosition();
  // The version word is unsigned: a word with the top bit set is too new.
  uint32_t version = stream.ReadInt32();
  if (stream.bReadPastEnd()) return;
  if (version <= uint32_t(kLastUnversionedShape)) {
    // The oldest records have no version word and begin with the shape. A first word small enough
    // to be a shape is therefore read again as one, and the record is treated as the oldest
    // version.
    stream.bSetPosition(start);  // the word is the shape
    version = kOldestVersion;
  } else if (version < uint32_t(kOldestVersion) || version > uint32_t(kNewestVersion)) {
    SetPendingError(version > uint32_t(kNewestVersion) ? kErrDescriptionTooNew : kErrDescriptionTooOld,
                    kDescriptionModuleName, kDescriptionModuleNumber);
    return;
  }
  nShape = int32_t(stream.ReadInt32());
  nBackground = stream.ReadInt32();
  nFrameColour = stream.ReadInt32();
  nSecondColour = stream.ReadInt32();
  nWidth = int32_t(stream.ReadInt32());
  if (bIsRoundedShape(nShape)) {
    nCornerWidth = int32_t(stream.ReadInt32());
    nCornerHeight = int32_t(stream.ReadInt32());
  }
  if (version >= uint32_t(kVersionExtension)) ReadExtension(stream, int32_t(version));
  // This follows the extension, which is read by the stored shape. State variants become a plain
  // ring, rounded frames from before stored widths get width 1, and images from before image
  // support become a plain background.
  if (bIsStateVariant(nShape)) nShape = kRing;
  if (version < uint32_t(kVersionRoundedWidth) && (nShape == kRounded || nShape == kRoundedWide)) nWidth = 1;
  if (nShape == kImage && version < uint32_t(kVersionImage)) nShape = kBackgroundOnly;
  // The state is selected last because the state count may only just have arrived with the
  // extension.
  if (nShape == kImage) ImageFrame().SelectState(nStateCount, 0);
}

void CFrameStyle::ReadExtension(CBinaryStream& stream, int32_t version) noexcept {
  const uint32_t start = stream.nPosition();
  const uint32_t length = stream.ReadInt32();
  if (nShape == kImage && version >= kVersionImage) {
    bReadDescText(stream, pszImageName);
    ImageFrame().Read(stream);
    if (version >= kVersionStateCount) nStateCount = int32_t(stream.ReadInt32());
  }
  if (version >= kVersionSubRecord && stream.ReadInt32() != 0) {
    stream.ReadInt32();  // skipped word
    const uint32_t subStart = stream.nPosition();
    EndRecord(stream, subStart, stream.ReadInt32());
  }
  if (version >= kVersionPayload && nShape == kRegion) {
    // The length is read in its own statement because the position must be taken after it, and C++
    // does not fix the order in which arguments are evaluated. The extension and the sub-record
    // instead start at their length word.
    const uint32_t payload = stream.ReadInt32();
    EndRecord(stream, stream.nPosition(), payload);
  }
  // The block ends by its stored length and not by what was read, so parts this version check
  // passed over do not shift the data that follows.
  EndRecord(stream, start, length);
}
