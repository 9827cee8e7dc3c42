#include "images/image/ImageAnimation.h"

void CImageAnimation::SetFrameCount(int32_t count) noexcept {
  m_frameCount = count;
  m_currentFrame = 1;
}
