/*
 * Keeps the position, the delays and the window timer of a picture animation. bStart goes back to
 * the first image and makes the timer, bAdvance passes the state through a common frame walk and
 * stores the new position, and Stop kills the timer and goes back again. A new image count or
 * delay setting rebuilds the delays per image and resets the position. Settings share one index
 * range, in which those from kBaseSettingCount on go to the derived kind.
 */
#include "controls/objectmodel/animation/AnimatedPicture.h"

#include <cstring>

#include "common/animation/FrameStepping.h"
#include "common/binarystream/BinaryStream.h"
#include "common/component/ImageInterfaces.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/animation/AnimationNames.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "platform/ui/Input.h"

namespace ui = platform::ui;

namespace {

bool bIsSettingType(const CTypedValue& value) noexcept {
  const uint8_t type = value.nLowType();
  return type == kTypeBoolean || type == kTypeUInt32 || type == kTypeInt32;
}

}  // namespace

int32_t CAnimatedPicture::nSettingWord(const CTypedValue& value) noexcept {
  int32_t word = 0;
  if (bIsSettingType(value)) {
    std::memcpy(&word, value.pData(),
                sizeof word);  // each of them is one 32-bit word
  } else {
    value.nGetInt32(&word);
  }
  return word;
}

CAnimatedPicture::~CAnimatedPicture() { Stop(); }

// The count starts at 1 for the creator. The result is kept in a local because the members are
// gone once the object is deleted.
int32_t CAnimatedPicture::Release() noexcept {
  const int32_t left = --references_;
  if (left == 0) delete this;
  return left;
}

// Images count from 1, so a reversed animation of 5 images starts at 5 and a forward one at 1.
void CAnimatedPicture::ResetPosition() noexcept {
  step_ = 0;
  current_ = reverse_ ? imageCount_ : 1;
}

// With one image or none the delays stay empty and nImageDelay falls back on delay_.
void CAnimatedPicture::SetImageCount(int32_t count, int32_t) noexcept {
  imageCount_ = count;
  delays_.clear();
  if (count > 1) CreateImageDelays(count);
  ResetPosition();
}

// Appends to the delays, so SetImageCount clears them first to keep one entry per image.
void CAnimatedPicture::CreateImageDelays(int32_t count) noexcept {
  if (count <= 0 || count > kMostImages) return;
  delays_.insert(delays_.end(), size_t(count), delay_);
}

void CAnimatedPicture::SetAllDelays(int32_t delay) noexcept {
  delay_ = delay;
  for (int32_t& each : delays_) each = delay;
}

int32_t CAnimatedPicture::nImageDelay(int32_t image) const noexcept {
  return image >= 1 && size_t(image) <= delays_.size() ? delays_[size_t(image) - 1] : delay_;
}

uint32_t CAnimatedPicture::nIntervalOfCurrentImage() const noexcept {
  return uint32_t(nSpeedFactor() * nImageDelay(current_));
}

// The position is reset even when the kind cannot run; an interval of 0 means the delay of the
// image shown, so the reset must come before the timer is made.
uint32_t CAnimatedPicture::bStart(ui::Hwnd window, uint32_t timerId, uint32_t interval) noexcept {
  if (timer_) Stop();
  ResetPosition();
  if (!bCanRun()) return 0;
  window_ = window;
  timerId_ = timerId;
  timer_ = ui::SetTimer(window, timerId, interval ? interval : nIntervalOfCurrentImage(), nullptr);
  return timer_;
}

// Needs a window left by an earlier bStart: after Stop, window_ is 0 and no timer is made. With a
// null `window` it just kills the running timer. The position is kept in both cases.
int32_t CAnimatedPicture::Restart(uint32_t timerId, ui::Hwnd window, uint32_t interval) noexcept {
  if (timer_) ui::KillTimer(window_, timerId_);
  timer_ = 0;
  if (window && window_ && bCanRun()) {
    window_ = window;
    timerId_ = timerId;
    timer_ = ui::SetTimer(window, timerId, interval ? interval : nIntervalOfCurrentImage(), nullptr);
  }
  return 1;
}

// KillTimer needs the window and id the timer was made with, so they are cleared after it.
void CAnimatedPicture::Stop() noexcept {
  if (timer_) ui::KillTimer(window_, timerId_);
  timer_ = timerId_ = 0;
  window_ = 0;
  ResetPosition();
}

void CAnimatedPicture::SetSetting(int32_t index, const CTypedValue& value) noexcept {
  if (index == kDelay) {
    CTypedValue delay(value);
    if (delay.nConvert(kTypeUInt32, 0, nullptr) >= 100 || !bIsSettingType(delay)) return;
    delay_ = nSettingWord(delay);
    // The count is unchanged, but this call fills the delays again with the new delay; it also
    // returns the animation to its start.
    SetImageCount(imageCount_, 0);
    return;
  }
  if (!bIsSettingType(value)) return;
  // The order must follow the Setting values kLoop, kReverse and kTwoWays, since the index picks
  // the entry.
  int32_t* const settings[] = {&loop_, &reverse_, &twoWays_};
  if (index >= 0 && index < kDelay) *settings[index] = nSettingWord(value);
}

void CAnimatedPicture::GetSetting(CTypedValue* out, int32_t index) const noexcept {
  const int32_t settings[] = {loop_, reverse_, twoWays_};
  if (index >= 0 && index < kDelay) {
    out->SetInt32(settings[index]);
  } else if (index == kDelay) {
    const uint32_t delay = uint32_t(delay_);
    out->nSetFromBytes(&delay, sizeof delay, kTypeUInt32);
  } else {
    out->SetType(kTypeEmpty);
  }
}

void CAnimatedPicture::GetOwnSetting(int32_t, CTypedValue* out) const noexcept { out->SetType(kTypeEmpty); }

int32_t CAnimatedPicture::nSettingIndex(const std::u16string& name) const noexcept {
  return nFindSettingName(name, nSettingCount());
}

bool CAnimatedPicture::GetSettingName(int32_t index, std::u16string* name) const noexcept {
  if (index < 0 || index >= nSettingCount()) return false;
  *name = SettingDisplayName(index);
  return true;
}

// Index 4 is the kind's own setting 0. A negative index goes to the base, which ignores it.
void CAnimatedPicture::SetSettingValue(int32_t index, const CTypedValue& value) noexcept {
  if (index < kBaseSettingCount) {
    SetSetting(index, value);
  } else {
    SetOwnSetting(index - kBaseSettingCount, value);
  }
}

void CAnimatedPicture::GetSettingValue(int32_t index, CTypedValue* out) const noexcept {
  if (index < kBaseSettingCount) {
    GetSetting(out, index);
  } else {
    GetOwnSetting(index - kBaseSettingCount, out);
  }
}

bool CAnimatedPicture::bAdvance() noexcept {
  // The walk works on copies; the position and the step are the two values taken back from it.
  common::FrameWalk walk{imageCount_, current_, step_, loop_ != 0, reverse_ != 0, twoWays_ != 0};
  const bool advanced = common::bAdvanceFrame(walk);
  current_ = walk.current;
  step_ = walk.step;
  return advanced;
}

bool CAnimatedPicture::bIsAnimated(CImageInterface* image, ui::Hwnd window, uint32_t timerId) const noexcept {
  if (image && image->bAnimates() && image->nAnimationStart(window, timerId) != 0) return true;
  return bIsAnimated();
}

bool CAnimatedPicture::bIsFinished() const noexcept {
  if (imageCount_ <= 1) return true;
  // The end depends on the direction of travel: playing 5 images forward it is image 5, and after
  // a two-ways turn (step_ 1) it is image 1. A reversed animation has the two swapped.
  const int32_t end = reverse_ == step_ ? imageCount_ : 1;
  if (current_ != end) return false;
  // A two-ways animation at its first end still has the way back to play.
  if (twoWays_ && step_ == 0) return false;
  return !loop_;
}

bool CAnimatedPicture::bWrite(CBinaryStream& stream) const noexcept {
  const uint32_t start = stream.nPosition();
  // The two zeros take the places of the length and of a word that Read skips. The order of the
  // others must match Read; it is not the order of the setting indexes.
  if (!bWriteInts(stream, {0, 0, twoWays_, loop_, reverse_, delay_})) return false;
  return bEndSizedRecord(stream, start);
}

void CAnimatedPicture::Read(CBinaryStream& stream) noexcept {
  const uint32_t start = stream.nPosition();
  const uint32_t length = stream.ReadInt32();
  stream.ReadInt32();
  twoWays_ = ReadInt(stream);
  loop_ = ReadInt(stream);
  reverse_ = ReadInt(stream);
  delay_ = ReadInt(stream);
  EndRecord(stream, start, length);
  // Comes after the fields are read, because the start position depends on reverse_.
  ResetPosition();
}

bool CAnimatedPicture::SaveToBuffer(std::vector<uint8_t>* buffer) const noexcept {
  CBinaryStream stream;
  // A failed write leaves the caller's buffer as it was.
  if (!bWrite(stream)) return false;
  buffer->assign(stream.pData(), stream.pData() + stream.nSize());
  return true;
}

void CAnimatedPicture::LoadFromBuffer(const std::vector<uint8_t>& buffer) noexcept {
  CBinaryStream stream;
  stream.WriteBytes(buffer.data(), uint32_t(buffer.size()));
  // Writing leaves the position behind the bytes, and Read starts from the current position.
  stream.bSetPosition(0);
  Read(stream);
}
