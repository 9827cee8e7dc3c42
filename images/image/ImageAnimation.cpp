/*
 * Positions the 1-based walk and looks up the current frame's delay.
 */
#include "images/image/ImageAnimation.h"

#include <cstddef>

// Keeps step as it is; current becomes 1 even when backwards.
void CImageAnimation::SetFrameCount(int32_t count) noexcept {
  m_walk.count = count;
  m_walk.current = 1;
}

void CImageAnimation::Rewind() noexcept {
  m_walk.step = 0;
  m_walk.current = m_walk.backwards ? m_walk.count : 1;
}

// Frame 3 with two entries gives m_delay.
int32_t CImageAnimation::nFrameDelay() const noexcept {
  const size_t index = size_t(m_walk.current - 1);
  if (m_walk.current < 1 || index >= m_frames.size()) return m_delay;
  return m_frames[index].delay;
}
