#include "common/component/LibraryError.h"

#include <new>

// Stand-in until the error object is available: a level word only, and
// load failures are not described.
namespace {
struct PendingError {
  uint32_t level = 1;
};
}  // namespace

CXError* NewLibraryError() noexcept { return reinterpret_cast<CXError*>(new (std::nothrow) PendingError); }
void ReleaseLibraryError(CXError* error, uint32_t) noexcept { delete reinterpret_cast<PendingError*>(error); }
bool LibraryErrorIsClear(const CXError* error) noexcept {
  return !error || reinterpret_cast<const PendingError*>(error)->level == 1;
}

void ReportComponentLoadFailure(CXError*, uint32_t, const std::u16string&, const std::u16string&,
                                const std::u16string*, const std::u16string*) noexcept {}
