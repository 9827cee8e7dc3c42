// Opening a data source's file: the open, the creation of a missing file,
// the open that creates the file when the context creates files
// automatically, and its forms for callers that take no exception.
#include "database/context/DatabaseContext.h"
#include "database/datasource/DataSource.h"
#include "database/datasource/GuardedCall.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/engine/core/EngineCore.h"
#include "database/engine/errors/ErrorReporting.h"

namespace {

// System errors of a file or a folder that is not there.
constexpr int32_t kSystemFileNotFound = 2;
constexpr int32_t kSystemPathNotFound = 3;

uint32_t nAccessOf(uint32_t mode) noexcept { return mode == kAccessRead ? kAccessRead : kAccessReadWrite; }

// A negotiation that answers false leaves the open in force.
bool bOpenNegotiated(CDataSource& source, uint32_t mode, uint32_t options, const std::u16string& password,
                     bool negotiate) {
  if (!negotiate || source.bNegotiateOpenMode(mode, false)) source.OpenOrCreate(mode, options, password);
  return true;
}

}  // namespace

void CDataSource::Open(uint32_t mode, uint32_t, const std::u16string& password) {
  if (!password.empty()) SetPassword(password);
  OpenFile(nAccessOf(mode), false);
}

void CDataSource::CreateIfMissing(uint32_t mode, const std::u16string& password) {
  if (!password.empty()) SetPassword(password);
  OpenFile(nAccessOf(mode), true);
}

void CDataSource::Create(uint32_t mode, const std::u16string& password) {
  if (!password.empty()) SetPassword(password);
  MakeFileAnew(nAccessOf(mode));
}

void CDataSource::OpenOrCreate(uint32_t mode, uint32_t options, const std::u16string& password) {
  try {
    Open(mode, options, password);
  } catch (const _CXErrorModule7& raised) {
    const int32_t system = raised.Error().nSystemError;
    if ((system != kSystemFileNotFound && system != kSystemPathNotFound) || !m_core.Owner().bAutoCreation()) throw;
    CreateIfMissing(mode, password);
  }
}

bool CDataSource::bNegotiateOpenMode(uint32_t, bool) { return true; }

bool CDataSource::bOpenSafe(uint32_t mode, uint32_t options, const std::u16string& password, bool negotiate,
                            CXError* error) {
  return GuardedEntry(error, 59, [&] { return bOpenNegotiated(*this, mode, options, password, negotiate); });
}

bool CDataSource::bOpenSafeStrict(uint32_t mode, uint32_t options, const std::u16string& password, bool negotiate,
                                  CXError* error) {
  return Guarded(error, [&] { return bOpenNegotiated(*this, mode, options, password, negotiate); });
}
