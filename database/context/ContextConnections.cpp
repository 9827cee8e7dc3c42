// The connections of the context opened and closed by name. The core
// keeps them in its connection table; this engine runs no remote-call
// channel, so no change is repeated on a server of the program's code.
#include <algorithm>

#include "database/context/ContextErrors.h"
#include "database/context/ContextOptions.h"
#include "database/context/DatabaseContext.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/datasource/DataSource.h"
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
  // The error is caught by reference and changed in place, and the bare throw at the end passes on
  // that same object, so the lowered level reaches the frame around the call. Catching a copy
  // would lose the change.
  try {
    work();
  } catch (_CXErrorModule7& error) {
    const uint32_t published = nGetPublicErrorCode(error.Error());
    // The list holds published numbers, so the error's own code is translated before the search.
    // An error outside the list keeps the level it was raised with.
    if (std::find(std::begin(kServerConnectionErrors), std::end(kServerConnectionErrors), published) !=
        std::end(kServerConnectionErrors))
      error.Error().nLevel = kErrorLevelWarning;
    throw;
  }
}

// kInfoLocation serves both GetConnectionInfo and pGetConnection; each of the others belongs to
// one check.
constexpr uint32_t kOptionsLocation = 31, kAccessLocation = 32, kPropertyLocation = 33, kInfoLocation = 34;
// A file's connection changed from parameters may not name the engine's
// client/server provider.
constexpr uint32_t kModuleArguments3 = 3, kAccessKindLocation = 35;

// A null text becomes an empty one, so the two can no longer be told apart in the parameters. A
// caller to whom the difference matters has to test the pointer itself, as ChangeFileAccessKind
// does for the password.
std::u16string TextOf(const char16_t* text) { return text ? text : u""; }

// The described connection's parameters, its options and access mode
// checked first.
SConnectionParameters Parameters(const SConnectionValues& values) {
  const uint32_t options = values.options;
  // Bits 0x1 and 0x2 exclude each other, and 0x4 excludes 0x8, 0x10 and 0x100 (together 0x118). So
  // 0x14 is refused because 0x4 meets 0x10, while 0x5 passes.
  if ((options & 0x3) == 0x3 || ((options & 0x4) && (options & 0x118))) RefuseOption(kOptionsLocation);
  SConnectionParameters parameters;
  // Only the modes 1 to 3 are accepted; a mode left at 0 is refused and does not fall back to a
  // default.
  switch (values.accessMode) {
    case 1: parameters.access = 0x80000000u; break;
    case 2: parameters.access = 0; break;
    case 3: parameters.access = 0xC0000000u; break;
    default: RefuseOption(kAccessLocation);
  }
  parameters.name = TextOf(values.name);
  parameters.user = TextOf(values.user);
  parameters.password = TextOf(values.password);
  parameters.source = TextOf(values.server);
  parameters.database = TextOf(values.database);
  parameters.provider = TextOf(values.provider);
  parameters.extended = TextOf(values.extended);
  return parameters;
}

}  // namespace

bool CDatabaseContext::DescribeAndOpenConnection(const SConnectionValues& values) {
  return bRunFramed({}, [&] {
    // The parameters are built inside the frame, so that a refused option is reported like the
    // call's other errors, but outside RunConnectionWork, which handles only the errors of the
    // connection work itself.
    const SConnectionParameters parameters = Parameters(values);
    RunConnectionWork([&] { m_core.OpenConnectionWithParameters(parameters); });
    return true;
  });
}

bool CDatabaseContext::DescribeConnection(const SConnectionValues& values) {
  return bRunFramed({}, [&] {
    const SConnectionParameters parameters = Parameters(values);
    RunConnectionWork([&] { m_core.DescribeConnection(parameters); });
    return true;
  });
}

bool CDatabaseContext::GetConnectionInfo(std::u16string* out, const std::u16string& name, uint32_t property) {
  // The text is emptied before the frame starts, so a failed call leaves no old text behind. The
  // out pointer is used without a test and must not be null.
  out->clear();
  return bRunFramed({}, [&] {
    // Of the four accepted properties only 0 fills the text; with 32, for example, the call
    // succeeds and the text stays empty.
    if (property != 0 && property != 32 && property != 64 && property != 128) RefuseOption(kPropertyLocation);
    const CConnection* entry = m_core.pFindConnection(name);
    const CConnectionDescription* description = entry ? entry->pGetDescription() : nullptr;
    // A connection that is not in the core's table and one that has no description end in the same
    // error.
    if (!description) ThrowInternalError(kModuleEngineCore, kInfoLocation, kErrConnectionNotHeld, name.c_str());
    if (property == 0) *out = description->pszGetConnectionText();
    return true;
  });
}

CConnectionDescription* CDatabaseContext::pGetConnection(const std::u16string& name) {
  FramedCall call;
  call.beginCall = false;
  // The frame hands back an integer, so the pointer travels through it as uintptr_t and is cast
  // back here.
  return reinterpret_cast<CConnectionDescription*>(nRunFramed(call, [&] {
    CConnectionDescription* description = m_core.pFindConnectionDescription(name);
    if (!description) RaiseCoreError(kErrUnknownConnection, kInfoLocation, name.c_str());
    return reinterpret_cast<uintptr_t>(description);
  }));
}

bool CDatabaseContext::OpenConnection(const std::u16string& name) {
  return bRunFramed({}, [&] {
    RunConnectionWork([&] { m_core.OpenConnectionByName(name); });
    return true;
  });
}

bool CDatabaseContext::CloseConnection(const std::u16string& name) {
  return bRunFramed({}, [&] {
    // Closing does not go through RunConnectionWork, so its errors keep their level even when
    // their published number is in the list above.
    m_core.CloseConnectionByName(name);
    return true;
  });
}

// Each file closes first, then takes the connection ("*": the defaults
// and every file's settings; a group or a list of the analysis: each of
// its files).
bool CDatabaseContext::ChangeConnection(const std::u16string& names, const std::u16string& connection) {
  FramedCall call;
  call.fileName = pszErrorFileName(names, nullptr);
  return bRunFramed(call, [&] {
    // The connection is looked up before any file is touched, so an unknown connection changes no
    // file.
    CConnectionDescription* description = m_core.pFindConnectionDescription(connection);
    if (!description) RaiseCoreError(kErrUnknownConnection, 26, connection.c_str());
    // "*" goes to the core as it stands, and so does a name that is no list; only a group or a
    // list is taken apart here.
    if (names == u"*" || !bIsNameList(names)) {
      m_core.AssignConnection(names, description);
      return true;
    }
    // The files are changed one after the other, and an error ends the loop: the files before it
    // already have the new connection.
    for (const SFileNameRecord& record : CollectNameRecords(names)) m_core.AssignConnection(record.name, description);
    return true;
  });
}

bool CDatabaseContext::ChangeFileAccessKind(const std::u16string& name, const SConnectionValues& values) {
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    // The provider is tested first, then the need for a current file, then the options and access
    // mode, so a refused call ends before the core changes anything.
    if (nAccessKindOfProviderName(TextOf(values.provider)) == kProviderServer)
      ThrowInternalError(kModuleArguments3, kAccessKindLocation, kErrServerProviderRefused);
    const CDataSource* current = currentSource();
    if (name.empty() && !current) RaiseCoreError(kErrNoCurrentSource, kAccessKindLocation);
    const SConnectionParameters parameters = Parameters(values);
    // An empty name stands for the current file. The last argument tells whether a password was
    // given at all: a null password passes false, an empty text passes true, though both are empty
    // in the parameters.
    m_core.ChangeFileConnection(name.empty() ? current->LogicalName() : name, parameters, values.password != nullptr);
    return true;
  });
}

CConnectionDescription* CDatabaseContext::pNewConnection(const std::u16string& base) {
  FramedCall call;
  call.beginCall = false;
  return reinterpret_cast<CConnectionDescription*>(
      nRunFramed(call, [&] { return reinterpret_cast<uintptr_t>(m_core.pNewConnection(base)); }));
}
