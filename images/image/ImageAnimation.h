#pragma once
// The animation state every image carries: the frames of an animated
// picture with their delays and transparency, the current frame and the
// looping, backwards and two-ways flags. The image drives it with a window
// timer (ImageAnimationTimer.cpp).
#include <cstdint>
#include <vector>

#include "common/animation/FrameStepping.h"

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
  int32_t nFrameCount() const noexcept { return m_walk.count; }
  // 1-based.
  int32_t nCurrentFrame() const noexcept { return m_walk.current; }
  void SetLooping(bool looping) noexcept { m_walk.loop = looping; }
  bool bLooping() const noexcept { return m_walk.loop; }
  void SetBackwards(bool backwards) noexcept { m_walk.backwards = backwards; }
  void SetTwoWays(bool twoWays) noexcept { m_walk.twoWays = twoWays; }
  // Moves to the next frame; false when the animation has ended.
  bool bStep() noexcept { return common::bAdvanceFrame(m_walk); }
  // Back to the start: forwards, at the last frame when backwards, else the first.
  void Rewind() noexcept;
  // Whether there is more than one frame to show.
  bool bAnimates() const noexcept { return m_walk.count > 1; }
  // The current frame's own delay, or the default delay without one.
  int32_t nFrameDelay() const noexcept;
  // The frames' values, by 0-based frame index.
  void SetFrames(std::vector<ImageFrame> frames) noexcept { m_frames = std::move(frames); }
  const std::vector<ImageFrame>& Frames() const noexcept { return m_frames; }

 private:
  int32_t m_delay = 300;
  common::FrameWalk m_walk;
  std::vector<ImageFrame> m_frames;
};
