/*
 * Adds a grid of images to the base animation. SetGrid derives the image count from the grid, and
 * both the settings and Read go through it, so count, delays and position follow a change.
 * DrawCurrent turns the current image into a source index for the frames object, after
 * AdvanceAndDraw has moved through the base's bAdvance.
 */
#include "controls/objectmodel/animation/ImageStripAnimation.h"

#include <cstdint>

#include "common/binarystream/BinaryStream.h"
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "platform/ui/Paint.h"

namespace {

// A product of description words kept within 32 bits; out of range gives 0.
int32_t Product(int64_t a, int64_t b, int64_t c = 0) noexcept {
  // Two 32-bit factors and a 32-bit addend fit in 64 bits, so the range test sees the true result.
  const int64_t result = a * b + c;
  return result >= INT32_MIN && result <= INT32_MAX ? int32_t(result) : 0;
}

}  // namespace

void CImageStripAnimation::SetGrid(int32_t across, int32_t down) noexcept {
  across_ = across;
  down_ = down;
  const int64_t count = int64_t(down_) * across_;
  // A grid of 300 x 300 gives 90000, over kMostImages, so the count becomes 0.
  SetImageCount(count >= 0 && count <= kMostImages ? int32_t(count) : 0, across_);
}

void CImageStripAnimation::SetOwnSetting(int32_t index, const CTypedValue& value) noexcept {
  const int32_t word = nSettingWord(value);
  switch (index) {
    case kImagesAcross: SetGrid(word, down_); break;
    case kImagesDown: SetGrid(across_, word); break;
    case kStepMultiplier: multiplier_ = word; break;
    case kFirstImage: first_ = word; break;
    default: break;
  }
}

void CImageStripAnimation::GetOwnSetting(int32_t index, CTypedValue* out) const noexcept {
  if (index == kImagesAcross || index == kImagesDown) {
    out->SetInt32(index == kImagesAcross ? across_ : down_);
  } else {
    CAnimatedPicture::GetOwnSetting(index, out);
  }
}

void CImageStripAnimation::DrawCurrent(IAnimationFrames* frames) const noexcept {
  if (!frames) return;
  frames->SetSourceGrid(Product(across_, multiplier_), down_);
  // With multiplier 2 and first image 1, image 3 selects source image 2 x 2 + 1 = 5.
  frames->SelectSourceImage(Product(multiplier_, int64_t(current_) - 1, first_));
}

bool CImageStripAnimation::AdvanceAndDraw(platform::ui::Hwnd window, bool run, IAnimationFrames* frames) noexcept {
  if (!run) return true;
  // bAdvance is called first, so the animation moves on even without frames to draw into.
  if (!bAdvance() || !frames) return false;
  DrawCurrent(frames);
  if (window) platform::ui::InvalidateRect(window, nullptr, false);
  return true;
}

bool CImageStripAnimation::bWrite(CBinaryStream& stream) const noexcept {
  const uint32_t start = stream.nPosition();
  bool ok = bWriteInts(stream, {0, 0});
  // The base writes a whole record of its own inside this one, which Read takes back the same way.
  ok = CAnimatedPicture::bWrite(stream) && ok;
  ok = bWriteInts(stream, {across_, down_}) && ok;
  return ok && bEndSizedRecord(stream, start);
}

void CImageStripAnimation::Read(CBinaryStream& stream) noexcept {
  const uint32_t start = stream.nPosition();
  const uint32_t length = stream.ReadInt32();
  stream.ReadInt32();
  CAnimatedPicture::Read(stream);
  across_ = ReadInt(stream);
  down_ = ReadInt(stream);
  EndRecord(stream, start, length);
  // Comes last because the base's Read neither knows the new count nor refills the delays; this
  // does both.
  SetGrid(across_, down_);
}
