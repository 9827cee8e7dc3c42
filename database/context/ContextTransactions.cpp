// The transactions of the context: the context transaction, which spans
// every client/server connection and the local files of its list, and the
// transaction of one connection. This engine keeps local files and reaches
// no server, so no client/server entry is ever begun, committed or rolled
// back here; what is left is the state, the file list and the checks.
#include "database/context/ContextErrors.h"
#include "database/context/DatabaseContext.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/foundation/TextFolding.h"

namespace {

constexpr uint32_t kTransactionModule = 3;
constexpr uint32_t kLocationBegin = 1, kLocationEnd = 2, kLocationCancel = 3, kLocationMode = 4, kLocationServer = 5;
constexpr uint32_t kErrTransactionModeValue = 72302;  // a mode other than 0-3

// The provider name that designates the local engine itself.
bool bIsNativeEngine(const char16_t* name) noexcept { return CompareFoldedName(name, u"KelvaraND7") == 0; }

}  // namespace

bool CDatabaseContext::bIsTransactionOpen() const noexcept { return m_bTransactionOpen; }

// Every connection this engine holds is a local one, on which the
// connection transaction is refused.
void CDatabaseContext::BeginConnectionTransaction() const {
  if (m_bTransactionOpen) ThrowInternalError(kTransactionModule, kLocationBegin, kErrTransactionOpen);
  ThrowInternalError(kTransactionModule, kLocationBegin, kErrNoTransactionConnection);
}

void CDatabaseContext::BeginContextTransaction(const char16_t* files) {
  if (m_bTransactionOpen) ThrowInternalError(kTransactionModule, kLocationBegin, kErrTransactionOpen);
  m_transactionFiles = files ? std::optional<std::u16string>(files) : std::nullopt;
  m_bTransactionOpen = true;
}

void CDatabaseContext::CloseContextTransaction() noexcept {
  m_transactionFiles.reset();
  m_bTransactionOpen = false;
}

bool CDatabaseContext::StartTransaction(const char16_t* name, const char16_t* first, const char16_t* second) {
  return bRunFramed({}, [&] {
    if (!name) {
      BeginContextTransaction(nullptr);
    } else if (bIsNativeEngine(name) || (!*name && first && second) || m_core.pFindConnection(name)) {
      BeginConnectionTransaction();
    } else {
      BeginContextTransaction(first);
    }
    return true;
  });
}

bool CDatabaseContext::EndTransaction(const char16_t* name) {
  return bRunFramed({}, [&]() -> bool {
    if (!name) {
      CloseContextTransaction();
      return true;
    }
    const bool native = bIsNativeEngine(name);
    if (!native && !m_core.pFindConnection(name)) RaiseCoreError(kErrUnknownConnection, kLocationEnd, name);
    if (m_bTransactionOpen) return true;
    if (native) ThrowInternalError(kTransactionModule, kLocationEnd, kErrNoTransactionConnection);
    ThrowInternalError(kTransactionModule, kLocationEnd, kErrEntryWithoutTransaction, name);
  });
}

// A name is usable when it is the local engine's or a connection's; on
// either no transaction can be cancelled here.
bool CDatabaseContext::CancelTransaction(const char16_t* first, const char16_t* second) {
  return bRunFramed({}, [&] {
    const auto usable = [&](const char16_t* name) {
      return name && (bIsNativeEngine(name) || m_core.pFindConnection(name) != nullptr);
    };
    if (usable(first)) {
      if (!second) ThrowInternalError(kTransactionModule, kLocationCancel, kErrNoTransactionConnection);
      return true;
    }
    if (m_bTransactionOpen) {
      CloseContextTransaction();
      return true;
    }
    if (usable(second)) ThrowInternalError(kTransactionModule, kLocationCancel, kErrNoTransactionConnection);
    return true;
  });
}

bool CDatabaseContext::SetConnectionTransactionMode(const char16_t* name, uint32_t mode) {
  return bRunFramed({}, [&]() -> bool {
    if (mode > 3) ThrowInternalError(kModuleArguments, kLocationMode, kErrTransactionModeValue);
    if (m_bTransactionOpen) ThrowInternalError(kTransactionModule, kLocationMode, kErrModeInTransaction);
    const std::u16string connection = name ? name : u"";
    if (!m_core.pFindConnection(connection)) RaiseCoreError(kErrUnknownConnection, kLocationMode, connection.c_str());
    ThrowInternalError(kTransactionModule, kLocationMode, kErrModeOfLocalConnection);
  });
}

// The cancel of what a connection's server keeps for the context: no
// server is reached by this engine.
bool CDatabaseContext::CancelServerTransaction(const std::u16string& name, int32_t) {
  return bRunFramed({}, [&]() -> bool {
    if (!m_core.pFindConnection(name)) RaiseCoreError(kErrUnknownConnection, kLocationServer, name.c_str());
    RaiseUnavailable(kLocationServer);
  });
}

// What the servers keep of the context's transaction: no client/server
// connection is held by this engine, so no server answers.
bool CDatabaseContext::bQueryServerTransactionState() {
  return bRunFramed({}, [] { return false; });
}
