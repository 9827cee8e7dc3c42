// The openings of an analysis beyond the plain one: with an option word,
// handed straight to the core, and on a remote-call server; its closing. This engine
// runs no remote-call channel: the analysis opens locally and the server's
// connection fails with its error, naming the server, port and user.
#include <string>

#include "database/context/DatabaseContext.h"
#include "database/engine/EngineErrors.h"
#include "vm/interpreter/context/IExecContext.h"

namespace {

constexpr uint32_t kRemoteCallPort = 5001;
constexpr uint32_t kFrenchLanguage = 12;
constexpr uint32_t kNoNameLocation = 30;

}  // namespace

bool CDatabaseContext::OpenAnalysisFile(const std::u16string& path, const std::u16string* password) {
  return bOpenAnalysis(path, password ? *password : u"");
}

// The core keeps no options of the analysis: the word is not read.
bool CDatabaseContext::OpenAnalysisEx(const std::u16string& path, const std::u16string& password, uint32_t) {
  return bOpenAnalysis(path, password);
}

bool CDatabaseContext::SetAnalysisDirect(const std::u16string& path, uint32_t) {
  return bOpenAnalysis(path, u"");
}

// Closing the analysis closes every file and declaration opened under it.
bool CDatabaseContext::CloseAnalysis() {
  return bRunFramed({}, [&] {
    m_core.CloseAll();
    return true;
  });
}

bool CDatabaseContext::OpenAnalysisOnServer(const std::u16string& path, const std::u16string& password,
                                            const std::u16string& server, const std::u16string& user,
                                            const std::u16string& userPassword) {
  FramedCall call;
  call.levelTwo = true;
  return bRunFramed(call, [&]() -> bool {
    if (path.empty()) RaiseCoreError(kErrNoAnalysisName, kNoNameLocation);
    m_core.SetAnalysis(path, password);
    std::u16string login = user;
    if (user.empty() && userPassword.empty()) {
      IExecContext* host = m_handling.procedureHost;
      login = host && host->nGetLanguage() == kFrenchLanguage ? u"ANONYME" : u"ANONYMOUS";
    }
    const std::string port = std::to_string(kRemoteCallPort);
    throw _CXErrorModule7(kErrServerConnection, server.c_str(), std::u16string(port.begin(), port.end()).c_str(),
                          login.c_str());
  });
}
