// The image's frames played with a window timer: each tick of the running
// timer shows the next frame and sets the timer again with that frame's
// delay, until the animation ends.
#include "images/image/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"

using platform::ui::Hwnd;

void CImage::KillAnimationTimer() noexcept {
  if (m_timerId == 0) return;
  platform::ui::KillTimer(m_timerWindow, m_timerId);
  m_timerId = 0;
  m_timerWindow = 0;
}

uint32_t CImage::nSetAnimationTimer(Hwnd window, uint32_t timerId) noexcept {
  const int32_t delay = m_animation.nFrameDelay();
  m_timerId = platform::ui::SetTimer(window, timerId, uint32_t(delay > 0 ? delay : 0), nullptr);
  m_timerWindow = m_timerId != 0 ? window : 0;
  return m_timerId;
}

void CImage::ShowFrame(Hwnd window) noexcept {
  SetCurrentCell(m_animation.nCurrentFrame());
  if (window != 0) platform::ui::InvalidateRect(window, &m_dest, false);
}

bool CImage::bAnimationStep(Hwnd window) noexcept {
  if (!m_animation.bStep()) return false;
  ShowFrame(window);
  return true;
}

uint32_t CImage::nAnimationStart(Hwnd window, uint32_t timerId) noexcept {
  AnimationStop();
  if (!m_animation.bAnimates()) return 0;
  return nSetAnimationTimer(window, timerId);
}

int32_t CImage::nAnimationTick(uint32_t timerId) noexcept {
  if (m_timerId == 0 || timerId != m_timerId) return 0;
  const Hwnd window = m_timerWindow;
  KillAnimationTimer();
  if (!bAnimationStep(window)) return 1;  // the animation has ended
  nSetAnimationTimer(window, timerId);
  return 1;
}

void CImage::AnimationStop() noexcept {
  KillAnimationTimer();
  m_animation.Rewind();
}
