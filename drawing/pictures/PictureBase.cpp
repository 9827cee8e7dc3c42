/*
 * Works out where a picture lands in a box and which part of an image one cell covers, and builds
 * convenience forms of loading and icon conversion on the virtual operations of the derived
 * picture. Loads from memory are wrapped in a stream and handed to bLoadFromStream; the other
 * forms fill in default arguments and forward. The reduction level in m_reduction, which a load
 * can set, scales the natural size in GetPlacement.
 */
#include "drawing/pictures/PictureBase.h"

#include <algorithm>

#include "common/component/ImageInterfaces.h"
#include "common/streams/MemoryStream.h"

namespace {

constexpr int32_t kStreamTypeMemory = 3;
constexpr int32_t kDepth24 = 1;
constexpr int32_t kDepth32 = 2;

// Values of the low 16 bits of the display mode word; the alignment flags below sit in bits 16 to
// 19, so both fit in one word.
enum PlacementMode : uint32_t {
  kNatural = 1,
  kNaturalCentred = 2,
  kStretched = 3,
  kFitted = 5,
  kFittedCentred = 6,
  kFilled = 7,
  kFilledCentred = 8,
  kNaturalOrFitted = 9,
  kNaturalOrFittedCentred = 10,
};
constexpr uint32_t kCentreVertically = 1u << 16;
constexpr uint32_t kAlignBottom = 1u << 17;
constexpr uint32_t kCentreHorizontally = 1u << 18;
constexpr uint32_t kAlignRight = 1u << 19;

// Modes 9 and 10 keep the natural size only if both sides fit: an 80 x 120 picture in a 100 x 100
// box is fitted instead.
uint32_t ResolvedMode(uint32_t mode, const PictureRect& box, const PictureRect& picture) noexcept {
  const bool fits = picture.width <= box.width && picture.height <= box.height;
  if (mode == kNaturalOrFitted) return fits ? kNatural : kFitted;
  if (mode == kNaturalOrFittedCentred) return fits ? kNaturalCentred : kFittedCentred;
  return mode;
}

// Centring wins over bottom or right when both bits are set; with neither, the position stays. For
// a box at x 10, 100 wide, and a picture 40 wide, right gives x 70 and centre gives 40.
void Align(PictureRect& out, const PictureRect& box, uint32_t word) noexcept {
  if (word & kCentreVertically) out.y = box.y + (box.height - out.height) / 2;
  else if (word & kAlignBottom) out.y = box.y + box.height - out.height;
  if (word & kCentreHorizontally) out.x = box.x + (box.width - out.width) / 2;
  else if (word & kAlignRight) out.x = box.x + box.width - out.width;
}

// A picture larger than the box starts before it: 200 wide in 100 gives an offset of -50.
void Centre(PictureRect& out, const PictureRect& box) noexcept {
  out.x = box.x + (box.width - out.width) / 2;
  out.y = box.y + (box.height - out.height) / 2;
}

}  // namespace

// Level 2, for example, turns 300 pixels into 150; levels outside 1 to 4 leave the size alone.
double ReductionFactor(int32_t level) noexcept {
  switch (level) {
    case 1: return 2.0 / 3.0;
    case 2: return 0.5;
    case 3: return 1.0 / 3.0;
    case 4: return 0.25;
    default: return 1.0;
  }
}

// The result must not be the same object as the box: the box is read again for alignment after the
// result's size has changed.
void CPictureBase::GetPlacement(PictureRect* out, CImageSettings* settings, const PictureRect* box,
                                const PictureRect* picture, const PictureSize* size) noexcept {
  if (!out || !box) return;
  const uint32_t word = settings ? settings->nDisplayMode() : 0;
  const PictureRect pictureRect = picture ? *picture : PictureRect{};
  const PictureSize pictureSize = size ? *size : PictureSize{};
  const uint32_t mode = ResolvedMode(word & 0xFFFF, *box, pictureRect);
  const double factor = ReductionFactor(m_reduction);
  *out = *box;
  // The smaller ratio fits the picture inside, the larger covers the box. For 400 x 100 in 200 x
  // 100 the ratios are 0.5 and 1, giving 200 x 50 or 400 x 100. An empty size keeps the box and
  // avoids dividing by zero.
  auto scaled = [&](bool larger) {
    if (pictureSize.width <= 0 || pictureSize.height <= 0) return;
    const double rx = double(box->width) / pictureSize.width, ry = double(box->height) / pictureSize.height;
    const double ratio = larger ? std::max(rx, ry) : std::min(rx, ry);
    out->width = int32_t(pictureSize.width * ratio);
    out->height = int32_t(pictureSize.height * ratio);
  };
  switch (mode) {
    case kNatural:
    case kNaturalCentred:
      out->width = int32_t(pictureSize.width * factor);
      out->height = int32_t(pictureSize.height * factor);
      break;
    case kFitted:
    case kFittedCentred: scaled(false); break;
    case kFilled:
    case kFilledCentred: scaled(true); break;
    default: return;  // stretched, tiled and the rest: the box
  }
  // The centred modes ignore the alignment bits; the others follow them.
  if (mode == kNaturalCentred || mode == kFittedCentred || mode == kFilledCentred) Centre(*out, *box);
  else Align(*out, *box, word);
}

IPicture* CPictureBase::GetCellRect(CImageSettings* settings, PictureRect* out, const PictureRect* part) noexcept {
  if (!out) return this;
  int32_t size[2] = {0, 0};
  if (CImageInterface* image = GetImage()) image->GetSize(size);
  *out = {0, 0, size[0], size[1]};
  bool partGiven = false;
  // A part that starts at or before the origin and is at least as large as the image counts as the
  // whole image.
  if (part && (part->x > 0 || part->y > 0 || part->width < size[0] || part->height < size[1])) {
    *out = *part;
    partGiven = true;
  }
  // The settings keep no current cell: the first cell is taken.
  const int32_t columns = settings ? std::max(1, settings->nFirstCellCount()) : 1;
  const int32_t rows = settings ? std::max(1, settings->nSecondCellCount()) : 1;
  if (columns > 1 || rows > 1) {
    // Copied because the next line overwrites it. A 200 x 100 image in 4 columns and 2 rows gives
    // a 50 x 50 cell; division drops any remainder.
    const PictureRect origin = *out;
    *out = {0, 0, origin.width / columns, origin.height / rows};
    if (partGiven) {
      out->x += origin.x;
      out->y += origin.y;
    }
  }
  // Position first, since the room left for the size depends on it: x 80 and width 50 in a
  // 100-wide image become width 20.
  out->x = std::clamp(out->x, 0, std::max(0, size[0]));
  out->y = std::clamp(out->y, 0, std::max(0, size[1]));
  out->width = std::clamp(out->width, 0, size[0] - out->x);
  out->height = std::clamp(out->height, 0, size[1] - out->y);
  return this;
}

// The buffer object has no owner in this system yet: nothing is saved.
bool CPictureBase::bSaveToBuffer(void*, const void*, CXError*) noexcept { return false; }

// The bytes are read in place and stay the caller's, so they must remain valid during the call.
// The cast only satisfies bAttach; the stream is opened for reading.
bool CPictureBase::bLoadFromMemory(const PictureMemory* memory, uintptr_t, CXError* error) noexcept {
  if (!memory || !memory->data) return false;
  CMemoryStream stream;
  stream.bAttach(static_cast<uint8_t*>(const_cast<void*>(memory->data)), memory->size);
  if (!stream.bOpen(nullptr, GENERIC_READ, 0, OPEN_EXISTING, 0, nullptr)) return false;
  const bool loaded = bLoadFromStream(&stream, kStreamTypeMemory, error);
  stream.Close();
  return loaded;
}

bool CPictureBase::bLoadFromResourceIdDefault(void* module, uint32_t identifier, const char16_t* type,
                                              CXError* error) noexcept {
  return bLoadFromResourceId(0, module, identifier, type, error);
}

// Up to 24 bits per pixel asks for 24, anything deeper for 32. Both arguments are ignored.
IPicture* CPictureBase::ConvertForIconAuto(int32_t, int32_t) noexcept {
  const PictureSize size{nCellWidth(), nCellHeight()};
  return ConvertForIcon(nullptr, &size, nBitsPerPixel() < 25 ? kDepth24 : kDepth32);
}

IPicture* CPictureBase::ConvertForIconAuto2(int32_t a, int32_t b) noexcept { return ConvertForIconAuto(a, b); }

bool CPictureBase::bLoadFromListProviderB(CImageListProvider* provider, const char16_t* name, int32_t flag,
                                          CXError* error) noexcept {
  // Any flag other than 0 becomes mode 1; CPicture reads the provider's bytes for mode 0 and asks
  // the factory with a settings key otherwise.
  return bLoadFromListProvider(provider, name, flag ? 1 : 0, error);
}
