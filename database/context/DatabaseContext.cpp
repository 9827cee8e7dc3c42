/*
 * Sets up a database context around its engine core and does its work on data files: finding and
 * opening sources, setting file modes, creating files and opening an analysis. The calls that
 * return bool fill a FramedCall and run inside bRunFramed, while the helpers that return a source
 * throw and leave the reporting to their caller. Sources are reached through pGetOperationSource,
 * which settles the name, the password and the opening in that order. The creating calls make a
 * source current after its creation has succeeded.
 */
#include "database/context/DatabaseContext.h"

#include <vector>

#include "database/component/DatabaseModule.h"
#include "database/component/EngineManager.h"
#include "database/context/ContextOptions.h"
#include "database/datasource/DataSource.h"
#include "database/descriptions/Analysis.h"
#include "database/engine/EngineErrors.h"
#include "database/foundation/EngineError.h"
#include "database/localfile/PhysicalFile.h"

CDatabaseContext::CDatabaseContext(CEngineManager& manager, uint32_t number, bool runWithoutInterface)
    : m_manager(manager), m_number(number), m_lastError(DatabaseModuleInfo()),
      m_core(*this, manager, runWithoutInterface) {
  pOperations = ContextOperations();
  pBrowseOperations = ContextBrowseOperations();
  ResetSettings();
}

CDatabaseContext::~CDatabaseContext() = default;

// An empty name means the current source, and having none is an error. With kNeedNoCheck the
// physical file is opened if closed; otherwise the source is opened, or created when create is
// set, with the access needed.
CDataSource* CDatabaseContext::pGetOperationSource(const std::u16string& name, int32_t need, bool create,
                                                   const std::u16string& password) {
  CDataSource* source = nullptr;
  if (name.empty()) {
    source = m_core.pGetCurrentDataSource();
    if (!source) RaiseCoreError(kErrNoCurrentSource, 18);
  } else {
    source = m_core.pGetOrOpenDataSource(name, true, password, true, 0);
  }
  if (!password.empty()) source->SetPassword(password);
  if (need != kNeedNoCheck) {
    // Creating asks for read and write access even when the caller needs to read alone.
    const uint32_t access = need == kNeedReadWrite || create ? kAccessReadWrite : kAccessRead;
    create ? source->CreateIfMissing(access, u"") : source->OpenOrCreate(access, kOpenKeepFile, u"");
  } else {
    source->OpenPhysicalFileIfClosed();
  }
  return source;
}

uint32_t CDatabaseContext::SetFileMode(const std::u16string& name, uint32_t mode, uint32_t lockMethod) {
  // Both values must fit: 1030 with 1021 passes, 1032 with 1021 throws. The throw happens outside
  // bRunFramed, so it reaches the caller as an exception.
  if ((mode != 1030 && mode != 1031) || (lockMethod != 1020 && lockMethod != 1021)) {
    const std::u16string text = InternalErrorText(kModuleArguments, 1);
    throw _CXErrorModule7(text.c_str(), kErrOptionOutsideMask);
  }
  return name == u"*" ? m_core.nSetDefaultMode(mode, lockMethod) : m_core.nSetFileMode(name, mode, lockMethod);
}

void* CDatabaseContext::SetCallerLink(void* link) noexcept {
  // The former link is returned so that the caller can put it back later.
  void* previous = m_handling.callerLink;
  m_handling.callerLink = link;
  return previous;
}

void* CDatabaseContext::pGetExecContext() const noexcept {
  // The machine's link keeps no current-call record: a call of the
  // language is told by the bracket it runs in.
  if (m_handling.hostDepth > 0 && m_handling.procedureHost) return m_handling.procedureHost;
  return m_pFallbackExecContext;
}

uint32_t CDatabaseContext::nRelease(void* execContext) noexcept {
  // Done for the last reference, and before the manager is called: the context may be gone after
  // nReleaseContext, so no member may be touched from there on.
  if (nRefs() == 1) m_pFallbackExecContext = execContext;
  return m_manager.nReleaseContext(this);
}

bool CDatabaseContext::bCreateFile(const std::u16string& name, const std::u16string& password) {
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    m_core.SetCurrentDataSource(pCreateFile(name, password, 0));
    return true;
  });
}

CDataSource* CDatabaseContext::pCreateFile(const std::u16string& name, const std::u16string& password, uint32_t) {
  // A named local, so that it covers both the look-up and the creation.
  const CEngineCore::CMakingFile making(m_core);
  CDataSource* source = pGetOperationSource(name, kNeedNoCheck, true, password);
  source->Create(kAccessReadWrite, u"");
  return source;
}

CDataSource* CDatabaseContext::pCreateIfAbsent(const std::u16string& names, const std::u16string& password,
                                               uint32_t options, bool keepExisting) {
  auto one = [&](const std::u16string& name) {
    return keepExisting ? pCreateOrOpen(name, password, options) : pCreateFile(name, password, options);
  };
  // No name: every file of the analysis.
  if (!names.empty() && !bIsNameList(names)) return one(names);
  CDataSource* last = nullptr;
  // Each file is handled in turn and the last one is returned, or null if no record was found. An
  // error stops the loop, and files already created stay.
  for (const SFileNameRecord& record : CollectNameRecords(names.empty() ? u"*" : names)) last = one(record.name);
  return last;
}

CDataSource* CDatabaseContext::pCreateOrOpen(const std::u16string& name, const std::u16string& password,
                                             uint32_t options) {
  constexpr uint32_t kPasswordWhenThere = 0x1;
  // Asked before the source is fetched. If the option is set and the file is there, the source is
  // returned with its password set and no creation is tried.
  const bool onlyPassword = (options & kPasswordWhenThere) && bFileExists(name);
  CDataSource* source = pGetOperationSource(name, kNeedNoCheck, true, password);
  if (onlyPassword) return source;
  try {
    source->CreateIfMissing(kAccessReadWrite, u"");
  } catch (_CXErrorModule7&) {
    // A file there that cannot be written is opened to be read.
    source->CreateIfMissing(kAccessRead, u"");
  }
  return source;
}

bool CDatabaseContext::bCreateFiles(const std::u16string& names, const std::u16string& givenPassword,
                                    uint32_t options, uint32_t allowed, bool keepExisting) {
  FramedCall call;
  call.fileName = pszErrorFileName(names, nullptr);
  std::u16string password = givenPassword;
  return bRunFramed(call, [&] {
    // Example: allowed 0x1 with options 0x3 leaves 0x2 and is refused before any file is touched.
    if (options & ~allowed) RefuseOption(1);
    try {
      // Null means that no file matched; the current source then stays as it was and the call
      // succeeds.
      if (CDataSource* last = pCreateIfAbsent(names, password, options, keepExisting))
        m_core.SetCurrentDataSource(last);
    } catch (_CXErrorModule7& error) {
      if (keepExisting) ForgetRefusedPassword(error.Error(), password);
      throw;
    }
    return true;
  });
}

bool CDatabaseContext::bOpenAnalysis(const std::u16string& path, const std::u16string& password) {
  FramedCall call;
  call.levelTwo = true;
  return bRunFramed(call, [&] {
    m_core.SetAnalysis(path, password);
    return true;
  });
}
