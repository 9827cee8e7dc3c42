#pragma once
// CAnimatedPicture: the animation of a field's picture. It keeps the
// settings (loop, reverse, two ways, delay), the number of images and the
// one shown, a delay per image, and the window timer that drives it; the
// field's timer asks it to advance. The kinds of animation derive from it
// and add settings of their own after the four of the base.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/Types.h"

class CBinaryStream;
class CImageInterface;
class CTypedValue;

// A picture the animation selects its images in: a grid of source images
// and the one shown.
class IAnimationFrames {
 public:
  virtual void SetSourceGrid(int32_t columns, int32_t rows) noexcept = 0;
  virtual void SelectSourceImage(int32_t index) noexcept = 0;

 protected:
  ~IAnimationFrames() = default;
};

class CAnimatedPicture {
 public:
  static constexpr int32_t kDefaultDelay = 300;
  static constexpr int32_t kBaseSettingCount = 4;
  static constexpr int32_t kBaseKind = 4;
  // More images than this get no delay of their own.
  static constexpr int32_t kMostImages = 65535;
  enum Setting : int32_t { kLoop = 0, kReverse = 1, kTwoWays = 2, kDelay = 3 };

  CAnimatedPicture() = default;
  CAnimatedPicture(const CAnimatedPicture&) = delete;
  CAnimatedPicture& operator=(const CAnimatedPicture&) = delete;

  int32_t AddRef() noexcept { return ++references_; }
  int32_t Release() noexcept;

  // The number of images; the delays are made again (one per image when
  // there are two or more) and the animation goes back to its start.
  virtual void SetImageCount(int32_t count, int32_t extra) noexcept;
  void CreateImageDelays(int32_t count) noexcept;
  void SetAllDelays(int32_t delay) noexcept;

  // Starts the timer of `window` (the given interval, else the delay of the
  // image shown times the kind's speed factor); 0 when the kind cannot run
  // or no timer could be made.
  uint32_t bStart(platform::ui::Hwnd window, uint32_t timerId, uint32_t interval) noexcept;
  // A new timer without going back to the start; answers 1.
  int32_t Restart(uint32_t timerId, platform::ui::Hwnd window, uint32_t interval) noexcept;
  void Stop() noexcept;
  bool bRunning() const noexcept { return timer_ != 0; }
  uint32_t nTimerId() const noexcept { return timerId_; }

  // The four settings of the base by index; values of another type than a
  // boolean or a 4-byte integer are ignored.
  void SetSetting(int32_t index, const CTypedValue& value) noexcept;
  void GetSetting(CTypedValue* out, int32_t index) const noexcept;
  // Every setting of the kind: the base's first, then the kind's own.
  int32_t nSettingIndex(const std::u16string& name) const noexcept;
  // The display name, empty when the message is missing; false past the
  // last setting.
  bool GetSettingName(int32_t index, std::u16string* name) const noexcept;
  void SetSettingValue(int32_t index, const CTypedValue& value) noexcept;
  void GetSettingValue(int32_t index, CTypedValue* out) const noexcept;
  int32_t nSettingCount() const noexcept { return kBaseSettingCount + nOwnSettingCount(); }

  // Moves to the next image; false when the animation has ended.
  bool bAdvance() noexcept;
  // The image shown is the last of the animation (it will not go on).
  bool bIsFinished() const noexcept;
  // Whether the picture animates: two images or more.
  bool bIsAnimated() const noexcept { return imageCount_ >= 2; }
  // An image that animates itself (the frames of its file) is started on
  // the window's timer and the answer is true; else as above.
  bool bIsAnimated(CImageInterface* image, platform::ui::Hwnd window, uint32_t timerId) const noexcept;

  virtual int32_t nKind() const noexcept { return kBaseKind; }
  // The saved description, and the same as bytes.
  virtual bool bWrite(CBinaryStream& stream) const noexcept;
  virtual void Read(CBinaryStream& stream) noexcept;
  bool SaveToBuffer(std::vector<uint8_t>* buffer) const noexcept;
  void LoadFromBuffer(const std::vector<uint8_t>& buffer) noexcept;

  int32_t nImageCount() const noexcept { return imageCount_; }
  int32_t nCurrentImage() const noexcept { return current_; }
  int32_t nDelay() const noexcept { return delay_; }
  int32_t nImageDelay(int32_t image) const noexcept;

 protected:
  virtual ~CAnimatedPicture();
  virtual bool bCanRun() const noexcept { return true; }
  virtual int32_t nSpeedFactor() const noexcept { return 1; }
  // The kind's own settings after the base's.
  virtual int32_t nOwnSettingCount() const noexcept { return 0; }
  virtual void SetOwnSetting(int32_t, const CTypedValue&) noexcept {}
  virtual void GetOwnSetting(int32_t, CTypedValue* out) const noexcept;
  // A boolean or 4-byte integer as its word; another value read as an
  // integer when it can be (else 0).
  static int32_t nSettingWord(const CTypedValue& value) noexcept;
  void ResetPosition() noexcept;
  uint32_t nIntervalOfCurrentImage() const noexcept;

  int32_t delay_ = kDefaultDelay;
  int32_t loop_ = 1, reverse_ = 0, twoWays_ = 0;
  int32_t imageCount_ = 1;
  int32_t step_ = 0;     // 1 after a two-ways turn
  int32_t current_ = 1;  // from 1

 private:
  std::atomic<int32_t> references_{1};
  std::vector<int32_t> delays_;  // per image, in milliseconds
  platform::ui::Hwnd window_ = 0;
  uint32_t timerId_ = 0, timer_ = 0;
};
