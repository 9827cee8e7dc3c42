// The copy of the current record between two names (a file and its
// alias, or two aliases) that stand for the same physical file.
#include "database/context/ContextAliasCopyOperations.h"

#include <string>

#include "database/context/ContextErrors.h"
#include "database/context/DatabaseContext.h"
#include "database/context/OperationWords.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/foundation/TextFolding.h"
#include "database/records/ItemLists.h"

namespace {

using namespace operationwords;

constexpr uint32_t kLocationNotTheSameFile = 90;

// (out result, first name, second name, flag: automatic identifiers
// copied too). The out result is 0 whatever the copy's end.
Words CopyRecordBetweenAliases(IDatabaseContextFace* self, Words out, Words first, Words second, Words flag, Words,
                               Words) {
  PutHandle(out, 0);
  CDatabaseContext& context = Context(self);
  FramedCall call;
  call.fileName = CDatabaseContext::pszErrorFileName(Text(first), nullptr);
  const bool sameFile = context.bRunFramed(call, [&] {
    for (Words name : {first, second}) context.pGetOperationSource(Text(name), kNeedRead, false, u"");
    CEngineCore& core = context.Core();
    if (CompareFoldedName(core.pszResolveAlias(Text(first)).c_str(), core.pszResolveAlias(Text(second)).c_str()))
      ThrowInternalError(kModuleEngineCore, kLocationNotTheSameFile, kErrNotTheSameFile, Text(first).c_str(),
                         Text(second).c_str());
    return true;
  });
  return sameFile && context.CopyRecord(Text(first), Text(second), nullptr, nullptr, flag ? kCopyAutoIds : 0) ? 1 : 0;
}

}  // namespace

void InstallAliasCopyOperations(ContextOperation* table) noexcept { table[135] = CopyRecordBetweenAliases; }
