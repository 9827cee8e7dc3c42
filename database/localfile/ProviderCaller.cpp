/*
 * Keeps one caller record per thread, so what one thread sets is never seen by another.
 */
#include "database/localfile/ProviderCaller.h"

namespace {

thread_local SProviderCaller gCaller;

}  // namespace

void SetProviderCaller(uint32_t contextNumber, const void* handle, const char16_t* name) noexcept {
  gCaller = {contextNumber, handle, name ? name : u""};
}

SProviderCaller ProviderCaller() noexcept { return gCaller; }
