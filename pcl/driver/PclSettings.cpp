#include "pcl/driver/PclSettings.h"

#include <cstring>

uint32_t CPclSettings::Release() noexcept {
  const int32_t count = --m_refCount;
  if (count == 0) delete this;
  return uint32_t(count);
}

CPclSettings::~CPclSettings() {
  if (m_attachment) m_attachment->Replaced(nullptr, 0);
}

void CPclSettings::SetAttachment(ISettingsAttachment* attachment, uint32_t argument) noexcept {
  if (m_attachment) m_attachment->Replaced(attachment, argument);
  m_attachment = attachment;
}

void CPclSettings::Reset() noexcept {
  std::memset(m_block, 0, sizeof(m_block));
  m_block[0] = kSettingsSize;
  m_block[1] = kSettingsVersion;
}
