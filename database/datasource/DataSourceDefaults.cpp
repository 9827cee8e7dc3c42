// What the base of the data sources answers for the operations only some
// kinds offer: each raises its error, naming the source where the message
// takes a name.
#include "database/datasource/DataSource.h"
#include "database/datasource/FileDataSourceErrors.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/localfile/LocalFileErrors.h"

namespace {

constexpr uint32_t kModuleDataSource = 27;
constexpr uint32_t kModuleUnsupported = 26;

}  // namespace

namespace {

[[noreturn]] void RaiseNotOffered(const CDataSource& source, uint32_t line) {
  ThrowInternalError(kModuleDataSource, line, kErrSourceNotOpen, source.pszGetName());
}

}  // namespace

void CDataSource::ExecuteQuerySorted() { RaiseNotOffered(*this, 29); }
void CDataSource::ExecuteQueryText() { RaiseNotOffered(*this, 8); }
void CDataSource::ExecuteQuery() { RaiseNotOffered(*this, 9); }
void CDataSource::WriteResultToSource() { RaiseNotOffered(*this, 10); }
void CDataSource::SortResult() { RaiseNotOffered(*this, 11); }
void CDataSource::DropResultOrders() { RaiseNotOffered(*this, 12); }
void CDataSource::DiscardResult() { RaiseNotOffered(*this, 13); }
void CDataSource::ResetResult() { RaiseNotOffered(*this, 14); }
void CDataSource::ReservedFailingOperation() { RaiseNotOffered(*this, 27); }

uint32_t CDataSource::nGetVersion() { ThrowInternalError(kModuleDataSource, 16, kErrNoChangeCounter); }

uint32_t CDataSource::nConvertFrom(CDataSource&, uint32_t) {
  ThrowInternalError(kModuleDataSource, 15, kErrNoStructureChange, pszGetName());
}

CDataSource* CDataSource::pAsQuery3() {
  if (bHoldsQueryResult()) return this;
  ThrowInternalError(kModuleDataSource, 61, kErrInternalFailure);
}

void CDataSource::UnsupportedOperation() const {
  ThrowInternalError(kModuleUnsupported, 1, kErrUnsupportedOperation, pszGetName());
}

int32_t CDataSource::nCallCallback(SourceCallback function, void* a, void* b) { return function(*this, a, b); }

int32_t CDataSource::AppendToArray(std::vector<CDataSource*>& sources) {
  sources.push_back(this);
  return 0;
}
