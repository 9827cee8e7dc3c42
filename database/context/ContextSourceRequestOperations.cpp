// The requests a program passes on to the data source of a file. The data
// files of this engine answer none of the counter, text and record
// requests (73269 once the call's own checks have passed); the access
// request needs only the file open for writing.
#include "database/context/ContextSourceRequestOperations.h"

#include <string>

#include "database/context/ContextErrors.h"
#include "database/context/ContextOptions.h"
#include "database/context/DatabaseContext.h"
#include "database/context/OperationWords.h"
#include "database/datasource/DataSource.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/errors/ErrorReporting.h"

namespace {

using namespace operationwords;

constexpr uint32_t kLocationRecordCounter = 88, kLocationTextRequest = 89, kLocationRecordRequest = 90;
constexpr uint32_t kLocationAccessRequest = 91;
// (file) the remote-call server's data sources take no access request.
constexpr uint32_t kErrRemoteAccessRequest = 72321;

// The request on the data source of the file, opened for the access it
// needs; the current data source stays as it was unless the work changes it.
template <class Work>
Words SourceRequest(IDatabaseContextFace* self, Words name, int32_t need, bool levelTwo, Work&& work) {
  CDatabaseContext& context = Context(self);
  FramedCall call;
  call.levelTwo = levelTwo;
  call.fileName = CDatabaseContext::pszErrorFileName(Text(name), nullptr);
  return context.bRunFramed(call, [&] {
    work(*context.pGetOperationSource(Text(name), need, false, u""));
    return true;
  }) ? 1 : 0;
}

// (file, value low, high); a negative value is refused.
Words bSetRecordCounter(IDatabaseContextFace* self, Words name, Words low, Words high, Words, Words, Words) {
  return SourceRequest(self, name, kNeedReadWrite, false, [&](CDataSource&) {
    CheckRecordNumber(RecordNumber(low, high));
    RaiseUnavailable(kLocationRecordCounter);
  });
}
// (file, value, two options).
Words bDataSourceTextOp(IDatabaseContextFace* self, Words name, Words, Words, Words, Words, Words) {
  return SourceRequest(self, name, kNeedNoCheck, false, [](CDataSource&) { RaiseUnavailable(kLocationTextRequest); });
}
// (file, value, second value, three options): the last one asks for
// writing. The failure is reported through the result.
Words bDataSourceRecordOp(IDatabaseContextFace* self, Words name, Words, Words, Words, Words, Words write) {
  return SourceRequest(self, name, write ? kNeedReadWrite : kNeedRead, true,
                       [](CDataSource&) { RaiseUnavailable(kLocationRecordRequest); });
}
// (file): the data source, open for writing, becomes current.
Words bDataSourceAccessOp(IDatabaseContextFace* self, Words name, Words, Words, Words, Words, Words) {
  return SourceRequest(self, name, kNeedReadWrite, false, [&](CDataSource& source) {
    if (source.nGetKind() == kSourceRemoteCall)
      ThrowInternalError(kModuleEngineCore, kLocationAccessRequest, kErrRemoteAccessRequest, source.pszGetName());
    Context(self).Core().SetCurrentDataSource(&source);
  });
}
// (file): no lock, no frame, nothing recorded. Only a query result keeps
// a query object, and without a query engine no source holds one.
Words pGetQueryObject(IDatabaseContextFace*, Words, Words, Words, Words, Words, Words) { return 0; }

}  // namespace

void InstallSourceRequestOperations(ContextOperation* table) noexcept {
  table[375] = bSetRecordCounter;
  table[382] = bDataSourceTextOp;
  table[403] = bDataSourceRecordOp;
  table[534] = bDataSourceAccessOp;
  table[601] = pGetQueryObject;
}
