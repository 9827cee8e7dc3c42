/*
 * Wraps a recursive mutex; a successful TryEnter counts as an entry and needs its own Leave.
 */
#include "platform/CriticalSection.h"

namespace platform {

void CriticalSection::Enter() noexcept { mutex_.lock(); }

bool CriticalSection::TryEnter() noexcept { return mutex_.try_lock(); }

void CriticalSection::Leave() noexcept { mutex_.unlock(); }

}  // namespace platform
