// The requests a program passes on to the data source of a file. The data
// files of this engine answer none of the counter, value, text, record and
// item setting requests (73269 once the call's own checks have passed);
// the access request needs only the file open for writing.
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
constexpr uint32_t kLocationAccessRequest = 91, kLocationNumberedValue = 93, kLocationItemSetting = 94;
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

// (out number, file, argument).
Words GetDataSourceValue(IDatabaseContextFace* self, Words out, Words name, Words, Words, Words, Words) {
  PutHandle(out, 0);
  return SourceRequest(self, name, kNeedRead, false, [](CDataSource&) { RaiseUnavailable(kLocationNumberedValue); });
}
// The counter queries run without lock or frame and leave the last error
// as it is: (out number, file[, argument]), the last one's number of 64
// bits. None is answered, so each gives 0.
Words GetDataSourceValue77(IDatabaseContextFace*, Words out, Words, Words, Words, Words, Words) {
  PutHandle(out, 0);
  return 0;
}
constexpr ContextOperation GetDataSourceValue78 = GetDataSourceValue77;
Words GetDataSourceValue79(IDatabaseContextFace*, Words out, Words, Words, Words, Words, Words) {
  PutTwoWords(out, 0);
  return 0;
}
// (file, item name or number, value, second value).
Words SetItemProperty(IDatabaseContextFace* self, Words name, Words, Words, Words, Words, Words) {
  return SourceRequest(self, name, kNeedRead, false, [](CDataSource&) { RaiseUnavailable(kLocationItemSetting); });
}
constexpr ContextOperation SetItemPropertyValue = SetItemProperty;

}  // namespace

void InstallSourceRequestOperations(ContextOperation* table) noexcept {
  table[241] = GetDataSourceValue;
  table[273] = GetDataSourceValue77;
  table[375] = bSetRecordCounter;
  table[382] = bDataSourceTextOp;
  table[403] = bDataSourceRecordOp;
  table[475] = GetDataSourceValue78;
  table[476] = GetDataSourceValue79;
  table[534] = bDataSourceAccessOp;
  table[582] = SetItemProperty;
  table[583] = SetItemPropertyValue;
  table[601] = pGetQueryObject;
}
