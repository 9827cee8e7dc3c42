#include "images/image/ImageSettings.h"

#include <new>

CImageSettingsObject* CImageSettingsObject::pCreate() noexcept { return new (std::nothrow) CImageSettingsObject; }

void CImageSettingsObject::Destroy() noexcept { delete this; }

int32_t CImageSettingsObject::AddRef() noexcept { return ++m_references; }

int32_t CImageSettingsObject::Release() noexcept {
  const int32_t count = --m_references;
  if (count == 0) delete this;
  return count;
}

uint32_t CImageSettingsObject::SetDisplayMode(uint32_t mode) noexcept {
  const uint32_t previous = m_displayMode;
  m_displayMode = mode;
  return previous;
}

uint32_t CImageSettingsObject::nDisplayMode() noexcept { return m_displayMode; }

void CImageSettingsObject::SetTiling(int32_t across, int32_t down) noexcept {
  m_tilesAcross = across;
  m_tilesDown = down;
}
