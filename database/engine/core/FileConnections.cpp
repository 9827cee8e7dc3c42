// The connection that serves a file: assigned by the program, or changed
// from the parameters it gives.
#include "database/datasource/DataSource.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/core/EngineCore.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/settings/FileSettings.h"

namespace {

constexpr uint32_t kAssignLocation = 92;

// An empty password still counts as a parameter when passwordGiven is set, which its text alone
// could not show.
bool bAnyParameter(const SConnectionParameters& parameters, bool passwordGiven) noexcept {
  return passwordGiven || !parameters.user.empty() || !parameters.source.empty() || !parameters.provider.empty() ||
         !parameters.extended.empty();
}

// The field takes the value when it is given and differs; true then.
bool bChanged(std::u16string& field, const std::u16string& value, bool given) {
  if (!given || field == value) return false;
  field = value;
  return true;
}

}  // namespace

// Sets or, with a null description, clears the connection of one file, or under "*" of the
// defaults and each table entry. The check for a server without a database comes first, so a
// refused description closes nothing. Sources are closed before their settings change.
void CEngineCore::AssignConnection(const std::u16string& name, CConnectionDescription* description) {
  if (description && description->nGetProviderKind() == kProviderServer && description->database.empty())
    ThrowInternalError(kModuleEngineCore, kAssignLocation, kErrServerWithoutDatabase, description->name.c_str());
  if (name == u"*") {
    CloseAllDataSources();
    m_defaultSettings.SetConnection(description);
    ForEachSettings([description](CFileSettings& settings) { settings.SetConnection(description); });
    return;
  }
  if (CDataSource* open = pFindOpenDataSource(name)) CloseDataSource(open);
  pGetFileSettings(name, nullptr, true, true)->SetConnection(description);
}

// Works on local strings, so the copy stays as it was when nothing differs. Empty texts leave the
// old value; the password goes by passwordGiven instead.
void CEngineCore::UpdateConnectionCopy(CConnectionDescription& copy, const SConnectionParameters& parameters,
                                       bool passwordGiven) const {
  std::u16string user = copy.user, password = copy.password, source = copy.source, provider = copy.provider,
                 extended = copy.extended;
  bool changed = bChanged(user, parameters.user, !parameters.user.empty());
  changed |= bChanged(password, parameters.password, passwordGiven);
  changed |= bChanged(source, parameters.source, !parameters.source.empty());
  changed |= bChanged(provider, parameters.provider, !parameters.provider.empty());
  changed |= bChanged(extended, parameters.extended, !parameters.extended.empty());
  // Access only widens: read becomes read-write, but a read request leaves a read-write connection
  // alone.
  const bool widened = copy.access == kAccessRead && parameters.access == kAccessReadWrite;
  if (!changed && !widened) return;
  // Once altered, the copy no longer goes by the name of the description it came from.
  copy.name.clear();
  copy.user = user;
  copy.password = password;
  copy.source = source;
  copy.provider = provider;
  copy.extended = extended;
  if (widened) copy.access = kAccessReadWrite;
}

// With no parameter at all the assigned connection is removed. Otherwise the serving connection is
// copied, so the description that other files may share stays unchanged.
void CEngineCore::ChangeFileConnection(const std::u16string& name, const SConnectionParameters& parameters,
                                       bool passwordGiven) {
  if (!bAnyParameter(parameters, passwordGiven)) {
    AssignConnection(name, nullptr);
    return;
  }
  CConnectionDescription* serving = name == u"*" ? nullptr : pGetAssignedConnection(name);
  // Under "*" there is no single serving connection, so the description is made from the
  // parameters alone.
  CConnectionDescription* changed = serving ? serving->pCopy() : pMakeConnectionDescription(parameters);
  try {
    if (serving) UpdateConnectionCopy(*changed, parameters, passwordGiven);
    AssignConnection(name, changed);
  } catch (...) {
    changed->Release();
    throw;
  }
  // This method's own reference is dropped on success and on failure alike.
  changed->Release();
}
