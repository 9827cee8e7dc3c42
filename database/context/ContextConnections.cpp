// The connections of the context opened and closed by name. The core
// keeps them in its connection table; this engine runs no remote-call
// channel, so no change is repeated on a server of the program's code.
#include <algorithm>

#include "database/context/DatabaseContext.h"
#include "database/datasource/DataSource.h"
#include "database/descriptions/Analysis.h"
#include "database/engine/connections/Connection.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/settings/FileSettings.h"

namespace {

// The published errors of an unreachable server: the program may test
// them and go on.
constexpr uint32_t kServerConnectionErrors[] = {73202, 73203, 73204, 73205, 73250, 73252};

// A server's connection error is reported through the result.
template <class Work>
void RunConnectionWork(Work&& work) {
  try {
    work();
  } catch (_CXErrorModule7& error) {
    const uint32_t published = nGetPublicErrorCode(error.Error());
    if (std::find(std::begin(kServerConnectionErrors), std::end(kServerConnectionErrors), published) !=
        std::end(kServerConnectionErrors))
      error.Error().nLevel = kErrorLevelWarning;
    throw;
  }
}

}  // namespace

bool CDatabaseContext::OpenConnection(const std::u16string& name) {
  return bRunFramed({}, [&] {
    RunConnectionWork([&] {
      // A connection the context described connects; else the analysis's.
      if (CConnection* entry = m_core.pFindConnection(name)) {
        if (!entry->bIsConnected()) entry->Connect(m_core);
        return;
      }
      const CAnalysis* analysis = m_core.pGetAnalysis();
      CConnectionDescription* description = analysis ? analysis->pFindConnection(name) : nullptr;
      if (!description) RaiseCoreError(kErrUnknownConnection, 25, name.c_str());
      m_core.OpenConnection(description);
    });
    return true;
  });
}

bool CDatabaseContext::CloseConnection(const std::u16string& name) {
  return bRunFramed({}, [&] {
    m_core.CloseConnectionByName(name);
    return true;
  });
}

// Each file closes first, then takes the connection ("*": every file
// without a connection of its own).
bool CDatabaseContext::ChangeConnection(const std::u16string& names, const std::u16string& connection) {
  FramedCall call;
  call.fileName = pszErrorFileName(names, nullptr);
  return bRunFramed(call, [&] {
    CConnection* entry = m_core.pFindConnection(connection);
    const CAnalysis* analysis = m_core.pGetAnalysis();
    CConnectionDescription* description =
        entry ? entry->pGetDescription() : analysis ? analysis->pFindConnection(connection) : nullptr;
    if (!description) RaiseCoreError(kErrUnknownConnection, 26, connection.c_str());
    if (names == u"*") {
      m_core.CloseAllDataSources();
      m_core.DefaultSettings().SetConnection(description);
      return true;
    }
    if (CDataSource* open = m_core.pFindOpenDataSource(names)) m_core.CloseDataSource(open);
    m_core.pGetFileSettings(names, nullptr, true, true)->SetConnection(description);
    return true;
  });
}

CConnectionDescription* CDatabaseContext::pNewConnection(const std::u16string& base) {
  FramedCall call;
  call.beginCall = false;
  return reinterpret_cast<CConnectionDescription*>(
      nRunFramed(call, [&] { return reinterpret_cast<uintptr_t>(m_core.pNewConnection(base)); }));
}
