// The size in bytes of a local data file, by its logical name or by its
// path on a connection, and of the companion files asked (index, full
// text, memos), summed into an unsigned 64-bit value.
#include "database/context/ContextFileSizeOperations.h"

#include <string>

#include "common/files/FileHelpers.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "common/files/PathHelpers.h"
#include "database/context/ContextOptions.h"
#include "database/context/DatabaseContext.h"
#include "database/context/OperationWords.h"
#include "database/descriptions/Analysis.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/descriptions/FileDescription.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/connections/Connection.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/foundation/EngineFiles.h"
#include "platform/FileFind.h"

namespace {

using namespace operationwords;

enum : uint32_t { kSizeData = 0x1, kSizeIndex = 0x2, kSizeMemo = 0x4, kSizeFullText = 0x8 };
constexpr uint32_t kSizeOptionsLimit = 0x10000, kLocationSizeOptions = 85, kLocationSizeServer = 86,
                   kLocationSizeConnection = 93;
constexpr int32_t kLocalPhysicalFile = 1;

uint64_t nSizeOf(const std::u16string& path) {
  platform::FindData entry;
  const platform::FindHandle find = platform::FindFirstFile(path, &entry);
  if (find == platform::kInvalidFindHandle) return 0;
  platform::CloseFind(find);
  return entry.size;
}

// The data file at the path and its companions of the same folder and base
// name; a path too long for the engine has none.
uint64_t nSumLocalFileSizes(const std::u16string& path, bool data, bool index, bool fullText, bool memo) {
  uint64_t total = data ? nSizeOf(path) : 0;
  if (path.size() >= kEnginePathChars) return total;
  const size_t fileStart = path.find_last_of(u"\\/") + 1;
  const size_t dot = path.rfind(u'.');
  const std::u16string base = dot == std::u16string::npos || dot < fileStart ? path : path.substr(0, dot);
  if (index) total += nSizeOf(base + u".ndx");
  if (fullText) total += nSizeOf(base + u".ftx");
  if (memo) total += nSizeOf(base + u".mmo");
  return total;
}

// The files of a client/server connection are measured by the server,
// which this engine does not reach.
void RequireLocalFile(CEngineCore& core, const std::u16string& name) {
  CConnectionDescription* connection = core.pGetConnectionDescription(name);
  if (!connection) return;
  const uint32_t kind = connection->nGetProviderKind();
  connection->Release();
  if (kind != kProviderNative) ThrowInternalError(kModuleEngineCore, kLocationSizeServer, kErrNotAvailable);
}

uint64_t nDataFileSize(CEngineCore& core, const std::u16string& name, uint32_t options) {
  RequireLocalFile(core, name);
  const std::u16string resolved = core.pszResolveAlias(name);
  CFileDescription* description = core.pFindDescription(resolved);
  struct SReleased {
    CFileDescription* held;
    ~SReleased() { held->Release(); }
  } released{description};
  const std::u16string path = core.pszFilePath(resolved, *description, kLocalPhysicalFile);
  return nSumLocalFileSizes(path, options & kSizeData, (options & kSizeIndex) && description->nGetKeyCount() > 0,
                            (options & kSizeFullText) && !description->FullTextIndexes().empty(),
                            (options & kSizeMemo) && description->nGetMemoCount() > 0);
}

// The connection of the name, in use or described by the analysis.
const CConnectionDescription& ConnectionOf(CEngineCore& core, const std::u16string& name) {
  const CConnection* entry = core.pFindConnection(name);
  const CAnalysis* analysis = core.pGetAnalysis();
  const CConnectionDescription* description =
      entry ? entry->pGetDescription() : analysis ? analysis->pFindConnection(name) : nullptr;
  if (!description) RaiseCoreError(kErrUnknownConnection, kLocationSizeConnection, name.c_str());
  return *description;
}

// A data file of a local connection, its relative path taken from the
// connection's folder; false for a connection of an access provider,
// which measures nothing.
bool bPhysicalFileSize(CEngineCore& core, const std::u16string& connection, const std::u16string& path,
                       uint32_t options, uint64_t* size) {
  const CConnectionDescription& described = ConnectionOf(core, connection);
  const uint32_t kind = described.nGetProviderKind();
  if (kind == kProviderServer) ThrowInternalError(kModuleEngineCore, kLocationSizeServer, kErrNotAvailable);
  if (kind != kProviderNative) return false;
  std::u16string full = path;
  const bool relative = path == u"." || path.rfind(u".\\", 0) == 0 || path.rfind(u"..\\", 0) == 0;
  char16_t resolved[kEnginePathChars] = {};
  if (!described.source.empty() && relative && ResolveRelativePath(resolved, path.c_str(), described.source.c_str()))
    full = resolved;
  *size = 0;
  if (!bPathExists(full.c_str())) return true;
  bool index = false, memo = false;
  if (options & (kSizeIndex | kSizeMemo)) {
    CFileDescription* stored = core.pReadFileDescription(full);
    index = (options & kSizeIndex) && stored->nGetKeyCount() > 0;
    memo = (options & kSizeMemo) && stored->nGetMemoCount() > 0;
    stored->Release();
  }
  *size = nSumLocalFileSizes(full, options & kSizeData, index, options & kSizeFullText, memo);
  return true;
}

// The size into the caller's typed value as an unsigned 64-bit number;
// options from 0x10000 on are refused.
template <class Measure>
Words MeasureInto(CDatabaseContext& context, Words out, const std::u16string& fileName, Words options,
                  Measure&& measure) {
  auto* value = reinterpret_cast<CTypedValue*>(out);
  FramedCall call;
  call.fileName = fileName;
  return context.bRunFramed(call, [&] {
    if (options >= kSizeOptionsLimit) RefuseOption(kLocationSizeOptions);
    uint64_t size = 0;
    if (measure(uint32_t(options), &size) && value) value->SetUInt64(uint32_t(size), uint32_t(size >> 32));
    return true;
  }) ? 1 : 0;
}

// (out typed value, logical name, options).
Words GetDataFileSize(IDatabaseContextFace* self, Words out, Words name, Words options, Words, Words, Words) {
  CDatabaseContext& context = Context(self);
  return MeasureInto(context, out, CDatabaseContext::pszErrorFileName(Text(name), nullptr), options,
                     [&](uint32_t checked, uint64_t* size) {
                       *size = nDataFileSize(context.Core(), Text(name), checked);
                       return true;
                     });
}
// (out typed value, connection name, path of a data file, options).
Words GetPhysicalFileSize(IDatabaseContextFace* self, Words out, Words connection, Words path, Words options,
                          Words, Words) {
  CDatabaseContext& context = Context(self);
  return MeasureInto(context, out, u"", options, [&](uint32_t checked, uint64_t* size) {
    return bPhysicalFileSize(context.Core(), Text(connection), Text(path), checked, size);
  });
}

}  // namespace

void InstallFileSizeOperations(ContextOperation* table) noexcept {
  table[433] = GetPhysicalFileSize;
  table[434] = GetDataFileSize;
}
