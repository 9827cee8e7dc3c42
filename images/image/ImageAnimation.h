#pragma once
// The animation state every image carries: the frames of an animated
// picture with their delays and transparency, the current frame and the
// looping flag. Stepping through the frames with a window timer belongs to
// the window that shows the image.
#include <cstdint>
#include <vector>

// The values of one frame.
// The transparency mode of a picture or frame that has a transparent colour.
constexpr int32_t kModeTransparent = 4;

struct ImageFrame {
  int32_t transparencyMode = 1;  // kModeTransparent: the frame has a transparent colour
  uint32_t transparentColour = 0;
  int32_t delay = 0;  // in ms
};

class CImageAnimation {
 public:
  void SetDelay(int32_t milliseconds) noexcept { m_delay = milliseconds; }
  int32_t nDelay() const noexcept { return m_delay; }
  // Sets the frame count; the current frame goes back to the first.
  void SetFrameCount(int32_t count) noexcept;
  int32_t nFrameCount() const noexcept { return m_frameCount; }
  // 1-based.
  int32_t nCurrentFrame() const noexcept { return m_currentFrame; }
  void SetLooping(bool looping) noexcept { m_looping = looping; }
  bool bLooping() const noexcept { return m_looping; }
  // The frames' values, by 0-based frame index.
  void SetFrames(std::vector<ImageFrame> frames) noexcept { m_frames = std::move(frames); }
  const std::vector<ImageFrame>& Frames() const noexcept { return m_frames; }

 private:
  int32_t m_delay = 300;
  bool m_looping = true;
  int32_t m_frameCount = 1;
  int32_t m_currentFrame = 1;
  std::vector<ImageFrame> m_frames;
};
