// Installs the opening of the debugger link at library start: a run whose
// shared-memory request is the debugger's gets the link, and every context
// without a project link of its own reaches it.
#include <memory>

#include "common/errors/CXError.h"
#include "common/profile/ProfileFile.h"
#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/native/debugger/DebugLink.h"

namespace {

constexpr uint32_t kLinkBit = 1;
constexpr uint32_t kSettingText = 261;

std::unique_ptr<debuglink::CDebugLink> gLink;
// The link of the run before: code that took it just before its close may
// still call it, and finds it inactive. It goes when the next link closes.
std::unique_ptr<debuglink::CDebugLink> gClosedLink;

// The host the settings allow besides the loopback: [DEBUG] HOTE_DEBOGUEUR,
// else DEBUGGER_HOST.
std::u16string AllowedHost(const char16_t* settingsPath) {
  if (!settingsPath || !*settingsPath) return {};
  char16_t text[kSettingText] = {};
  nGetProfileString(u"DEBUG", u"HOTE_DEBOGUEUR", u"", text, kSettingText, settingsPath);
  if (!*text) nGetProfileString(u"DEBUG", u"DEBUGGER_HOST", u"", text, kSettingText, settingsPath);
  return text;
}

int32_t nOpenRunLink(const char16_t* baseName, const char16_t* settingsPath, CXError* error) noexcept {
  if (gLink) return debuglink::kStartDebugged;
  std::unique_ptr<debuglink::CDebugLink> link(new (std::nothrow) debuglink::CDebugLink(kLinkBit));
  if (!link) return debuglink::kStartFailed;
  int32_t started = debuglink::kStartFailed;
  try {
    debuglink::SDebugLinkParams params;
    params.baseName = baseName ? baseName : u"";
    params.allowedHost = AllowedHost(settingsPath);
    started = link->nStart(params);
  } catch (...) {
  }
  if (started != debuglink::kStartDebugged) {
    if (started == debuglink::kStartFailed && error) error->CopyFrom(link->m_clError);
    return started;
  }
  link->bSyncBreakpoints();
  gLink = std::move(link);
  SetRunDebuggerLink(gLink.get());
  return started;
}

void CloseRunLink() noexcept {
  SetRunDebuggerLink(nullptr);
  if (!gLink) return;
  gLink->Stop();  // says goodbye to the peer
  gClosedLink = std::move(gLink);
}

__attribute__((constructor)) void InstallDebuggerStarter() {
  DebuggerStarter() = SDebuggerStarter{nOpenRunLink, CloseRunLink};
}

}  // namespace
