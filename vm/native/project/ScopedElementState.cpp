#include "vm/native/project/ScopedElementState.h"

void CScopedElementState::KeepIndex(int32_t index, uint32_t word1, uint32_t word2) noexcept {
  m_index = index;
  m_word1 = word1;
  m_word2 = word2;
}

void CScopedElementState::Restore() noexcept {
  if (!m_value && m_index == kNoIndex) return;
  if (m_value) m_owner.RestoreValue(*m_value);
  if (m_index != kNoIndex) m_owner.RestoreIndex(m_index, m_word1, m_word2);
  m_value.reset();
  m_index = kNoIndex;
}

int32_t CScopedElementState::nApply() noexcept {
  if (!m_owner.bHasPendingChange()) return kStateNothingToApply;
  return m_owner.bApplyPendingChange() ? kStateApplied : kStateApplyFailed;
}
