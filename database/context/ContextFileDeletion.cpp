// Deleting a data file: a local file closes its parts and deletes them;
// a file of a client/server database is deleted by its server, which this
// engine does not reach.
#include <string>

#include "database/context/ContextErrors.h"
#include "database/context/DatabaseContext.h"
#include "database/datasource/DataSource.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/connections/Connection.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/localfile/LocalFile.h"

namespace {

constexpr uint32_t kUnknownLocation = 41, kNotServerLocation = 42, kServerLocation = 145, kKindLocation = 146;

}  // namespace

bool CDatabaseContext::DeleteDataFile(const std::u16string& connection, const std::u16string& file, uint32_t) {
  FramedCall call;
  call.fileName = pszErrorFileName(file, nullptr);
  return bRunFramed(call, [&] {
    if (!connection.empty()) {
      const CConnection* entry = m_core.pFindConnection(connection);
      if (!entry || !entry->pGetDescription()) RaiseCoreError(kErrUnknownConnection, kUnknownLocation, connection.c_str());
      if (entry->pGetDescription()->nGetProviderKind() != kProviderServer)
        ThrowInternalError(kModuleEngineCore, kNotServerLocation, kErrNotAServerConnection, connection.c_str());
      RaiseUnavailable(kServerLocation);
    }
    CDataSource* source = pGetOperationSource(file, kNeedNoCheck, false, u"");
    auto* local = dynamic_cast<CLocalFile*>(source->pGetPhysicalFile());
    if (!local) RaiseUnavailable(kKindLocation);
    local->DeleteFiles();
    return true;
  });
}
