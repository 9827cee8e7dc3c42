// Reindexing a file and checking its indexes: the work is done by a data
// source of the file of its own, so that the places of the program's data
// source are not disturbed; the program's data source becomes current.
#include <string>

#include "database/context/ContextErrors.h"
#include "database/context/ContextOptions.h"
#include "database/context/DatabaseContext.h"
#include "database/context/SeparateUse.h"
#include "database/datasource/FileDataSource.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/foundation/ProgressGauge.h"

namespace {

// Bits 0 to 12 are accepted, 0x1000 among them. kNotWithCopy holds bits 0, 2, 4, 6 and 9, so
// 0x1001 is refused as a mix while 0x1008 passes.
constexpr uint32_t kReindexOptions = 0x1FFF, kReindexByCopy = 0x1000, kNotWithCopy = 0x255;
constexpr uint32_t kOptionsLocation = 61, kTogetherLocation = 62, kNoCurrentLocation = 63, kServerRoadLocation = 144;
constexpr uint32_t kDefaultFill = 80, kMaximumFill = 100;
enum : uint32_t { kCheckSound = 0, kCheckFaults = 1, kCheckFailed = 2 };

// The code of a failed reindex, by the internal error's number.
int32_t nReindexResultCode(uint32_t number) noexcept {
  // Several errors share a code and no failure gives 0, which ReindexWithResult keeps for success:
  // 70116 gives 6, and a number not listed, such as 70115, gives 7.
  switch (number) {
    case 70101: return 13;
    case 70114: case 70116: case 70117: case 70118: case 70132: return 6;
    case 70407: case 70602: case 72109: return 3;
    case 71301: case 71302: case 71304: case 71305: case 71306: case 71307: case 71310: return 15;
    case 71312: return 9;
    case 72121: return 11;
    case 72302: return 14;
    default: return 7;
  }
}

void ResetGauge(CProgressGauge* gauge) noexcept {
  // Callers hand their gauge on unchecked, so null has to end here.
  if (!gauge) return;
  gauge->SetMinimum(0);
  gauge->SetMaximum(100);
  gauge->SetPosition(int64_t(0));
}

}  // namespace

// A file served by a client/server connection is reindexed and checked by
// its server, which this engine does not reach.
void CDatabaseContext::RefuseServerFile(const std::u16string& name) {
  if (m_core.pGetServerFileConnection(name, false)) RaiseUnavailable(kServerRoadLocation);
}

// An empty name stands for the file of the current data source, which must then exist. The caller
// takes over the use of the result and puts it into a CSeparateUse at once, as ReindexFile and
// CheckIndex do.
CFileDataSource& CDatabaseContext::SeparateSource(const std::u16string& name, const std::u16string& physical,
                                                  const std::u16string& folder) {
  const CDataSource* current = m_core.pGetCurrentDataSource();
  if (name.empty() && !current) RaiseCoreError(kErrNoCurrentSource, kNoCurrentLocation);
  const std::u16string file = name.empty() ? current->LogicalName() : name;
  const std::u16string path = folder + u"\\" + physical;
  // The path counts only when both parts are given; with one of them empty, null is passed and
  // path goes unused.
  const bool atPath = !physical.empty() && !folder.empty();
  CDataSource* opened = m_core.pOpenDataSource(file, false, atPath ? &path : nullptr, u"", false, 0);
  auto* source = dynamic_cast<CFileDataSource*>(opened);
  // No CSeparateUse holds the source yet, so its use is released here before the error leaves.
  if (!source) {
    opened->ReleaseUse();
    RaiseCoreError(kErrNotATableKind, kNoCurrentLocation, file.c_str());
  }
  return *source;
}

void CDatabaseContext::ReindexFile(const std::u16string& name, const std::u16string& physical,
                                   const std::u16string& folder, uint32_t options, CProgressGauge* gauge,
                                   uint32_t density) {
  // The refusals come before SeparateSource, so that a refused call opens no data source.
  if (options & ~kReindexOptions) RefuseOption(kOptionsLocation);
  if ((options & kReindexByCopy) && (options & kNotWithCopy))
    ThrowInternalError(kModuleArguments, kTogetherLocation, kErrReindexOptionsTogether);
  // 1 to 100 are taken as given; 0 and 101 both become 80.
  if (density == 0 || density > kMaximumFill) density = kDefaultFill;
  RefuseServerFile(name);
  CFileDataSource& source = SeparateSource(name, physical, folder);
  {
    // The inner block ends this use before the program's own data source is fetched below. If
    // Reindex throws, that step is not reached.
    const CSeparateUse use(source);
    ResetGauge(gauge);
    source.Reindex(options, gauge, density);
  }
  if (!name.empty()) m_core.SetCurrentDataSource(pGetOperationSource(name, kNeedNoCheck, false, u""));
}

bool CDatabaseContext::ReindexWithDensity(const std::u16string& name, const std::u16string& physical,
                                          const std::u16string& folder, uint32_t options, CProgressGauge* gauge,
                                          uint32_t density) {
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    ReindexFile(name, physical, folder, options, gauge, density);
    return true;
  });
}

bool CDatabaseContext::ReindexWithResult(int32_t* out, const std::u16string& name, const std::u16string& physical,
                                         const std::u16string& folder, uint32_t options, CProgressGauge* gauge) {
  FramedCall call;
  call.levelTwo = true;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    try {
      ReindexFile(name, physical, folder, options, gauge, kDefaultReindexDensity);
    } catch (_CXErrorModule7& failure) {
      // The code is stored and the error thrown on, so that bRunFramed still sees the failure.
      if (out) *out = nReindexResultCode(uint32_t(failure.Error().nCode));
      throw;
    }
    if (out) *out = 0;
    return true;
  });
}

bool CDatabaseContext::CheckIndex(uint32_t* out, const std::u16string& name, uint32_t, CProgressGauge* gauge) {
  // Stored first, so that a failure before the check has finished leaves 2 behind.
  if (out) *out = kCheckFailed;
  FramedCall call;
  call.levelTwo = true;
  call.noAutoHandling = true;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    RefuseServerFile(name);
    std::u16string report;
    {
      CFileDataSource& source = SeparateSource(name, u"", u"");
      const CSeparateUse use(source);
      if (m_bReopenOnCheck) source.OpenFile(kAccessReadWrite, false);
      ResetGauge(gauge);
      source.bCheckIndex(nullptr, &report);
    }
    if (gauge) gauge->SetPosition(gauge->nGetMaximum());
    // The verdict comes from the report's text, not from the result of bCheckIndex: an empty
    // report gives 0, any text gives 1. Faults found still make a successful call, which returns
    // true.
    if (out) *out = report.empty() ? kCheckSound : kCheckFaults;
    if (!name.empty()) m_core.SetCurrentDataSource(pGetOperationSource(name, kNeedNoCheck, false, u""));
    return true;
  });
}
