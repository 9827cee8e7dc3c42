// The context's calls on a source that reads no data file: each refused as
// having no current data file.
#include "database/datasource/DataSource.h"

#include "database/engine/EngineErrors.h"

int32_t CDataSource::nGetPositionFraction(int32_t*, const char16_t*, uint32_t, uint32_t) {
  RaiseCoreError(kErrNoCurrentSource, 18);
}

void CDataSource::SendBinaryMemoText(const std::u16string&, const std::u16string*) {
  RaiseCoreError(kErrNoCurrentSource, 18);
}

bool CDataSource::ReadMemoPart(const std::u16string&, int64_t, uint32_t, uint32_t, uint32_t, CTypedValue*) {
  RaiseCoreError(kErrNoCurrentSource, 18);
}
