// The automatic identifiers of a data file: the range of the two 64-bit
// values it keeps and the reservation of a count of identifiers.
#include "database/context/ContextAutoIdOperations.h"

#include <string>

#include "database/context/DatabaseContext.h"
#include "database/context/OperationWords.h"
#include "database/datasource/FileDataSource.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/errors/ErrorReporting.h"

namespace {

using namespace operationwords;

constexpr uint32_t kLocationNoIdentifiers = 84;

// The work on the data file of the name, opened for the access it needs;
// the current data source stays as it was.
template <class Work>
Words IdentifierCall(IDatabaseContextFace* self, Words name, int32_t need, Work&& work) {
  CDatabaseContext& context = Context(self);
  FramedCall call;
  call.fileName = CDatabaseContext::pszErrorFileName(Text(name), nullptr);
  return context.bRunFramed(call, [&] {
    auto* file = dynamic_cast<CFileDataSource*>(context.pGetOperationSource(Text(name), need, false, u""));
    if (!file) ThrowInternalError(kModuleEngineCore, kLocationNoIdentifiers, kErrNotAvailable);
    work(*file);
    return true;
  }) ? 1 : 0;
}

// (file, first low, high, last low, high).
Words SetAutoIdState(IDatabaseContextFace* self, Words name, Words firstLow, Words firstHigh, Words lastLow,
                     Words lastHigh, Words) {
  return IdentifierCall(self, name, kNeedReadWrite, [&](CFileDataSource& file) {
    file.nSetNumberRange(RecordNumber(firstLow, firstHigh), RecordNumber(lastLow, lastHigh));
  });
}
// (file, out first, out last).
Words GetAutoIdState(IDatabaseContextFace* self, Words name, Words first, Words last, Words, Words, Words) {
  return IdentifierCall(self, name, kNeedRead, [&](CFileDataSource& file) {
    int64_t from = 0, to = 0;
    file.GetNumberRange(&from, &to);
    PutTwoWords(first, from);
    PutTwoWords(last, to);
  });
}
// (file, count low, high, out first, out last).
Words ReserveAutoIds(IDatabaseContextFace* self, Words name, Words countLow, Words countHigh, Words first,
                     Words last, Words) {
  return IdentifierCall(self, name, kNeedReadWrite, [&](CFileDataSource& file) {
    int64_t from = 0, to = 0;
    file.ReserveNumbers(RecordNumber(countLow, countHigh), &from, &to);
    PutTwoWords(first, from);
    PutTwoWords(last, to);
  });
}

}  // namespace

void InstallAutoIdOperations(ContextOperation* table) noexcept {
  table[298] = ReserveAutoIds;
  table[380] = SetAutoIdState;
  table[381] = GetAutoIdState;
}
