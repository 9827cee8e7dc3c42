/*
 * Reads the socket parameters out of the shared-memory block and connects the debug channel to the
 * host they name. nOpenDebugChannel opens and maps the block, checks the keyword, parses the text
 * and passes it to nConnectChannel, which resolves and checks the host before connecting. The
 * parameter structure owns the handle and the view: they are released on success or by its
 * destructor, so a call after a failed connect starts from the view it already has.
 */
#include "vm/native/debugger/ChannelOpen.h"

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "platform/LastError.h"
#include "platform/SharedMemory.h"
#include "vm/native/debugger/DebugMessages.h"
#include "vm/startup/run/RunRoad.h"
#include "vm/startup/run/TestLink.h"

namespace debuglink {

namespace {

constexpr char16_t kSocketForm[] = u"DBGSOC";
constexpr char16_t kMemorySuffix[] = u"_MEM";
constexpr char16_t kGlobalPrefix[] = u"Global\\";
constexpr int32_t kLevelLink = 3;

void SetLinkError(CXError& error, const char16_t* line, bool withSystemError) noexcept {
  // Read first, since the calls on the error object below could change the system's last error.
  const uint32_t system = platform::GetLastError();
  error.SetError(VmModuleInfo(), kErrLinkSetup);
  error.nLevel = kLevelLink;
  error.AddText(line);
  if (withSystemError) error.SetSystemError(system);
}

// The field up to the next ',' (the rest when there is none).
std::u16string NextField(const std::u16string& text, size_t* at) {
  // A position past the end means that the last field has been taken. With "a,5" the calls give a
  // (position 2), 5 (position 4, one past the size of 3) and then empty texts.
  if (*at > text.size()) return {};
  const size_t comma = text.find(u',', *at);
  const size_t end = comma == std::u16string::npos ? text.size() : comma;
  std::u16string field = text.substr(*at, end - *at);
  *at = comma == std::u16string::npos ? text.size() + 1 : comma + 1;
  return field;
}

// The leading decimal number, as _wtol reads it.
int32_t LeadingNumber(const std::u16string& text) noexcept {
  size_t at = 0;
  while (at < text.size() && (text[at] == u' ' || text[at] == u'\t')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) negative = text[at++] == u'-';
  int64_t value = 0;
  for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
    value = value * 10 + (text[at] - u'0');
    // Clamping at each digit keeps the 64-bit value from overflowing: 99999999999 gives
    // 2147483647, which nConnectChannel then refuses as a port.
    if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;
  }
  return int32_t(negative ? -value : value);
}

std::string AnsiOf(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out.push_back(c < 0x100 ? char(c) : '?');
  return out;
}

bool bSameText(const std::u16string& a, const std::u16string& b) noexcept {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

bool bOpenBlock(SDebugLinkParams& params, CXError& error) {
  const std::u16string name = params.baseName + kMemorySuffix;
  params.memory = platform::OpenSharedMemory(name);
  // The name is tried in the caller's own session first, then in the global namespace.
  if (!params.memory) params.memory = platform::OpenSharedMemory(kGlobalPrefix + name);
  if (!params.memory) {
    SetLinkError(error, u"OpenFileMapping a echoue.", true);
    return false;
  }
  return true;
}

// Both fields are cleared, so the destructor finds nothing more to release after a successful
// connect.
void ReleaseBlock(SDebugLinkParams& params) noexcept {
  if (params.view) platform::UnmapSharedMemory(const_cast<uint8_t*>(params.view));
  if (params.memory) platform::CloseObject(params.memory);
  params.view = nullptr;
  params.memory = platform::kNoObject;
}

int32_t nConnectChannel(SDebugLinkParams& params, const SSocketParams& socket, CXError& error) {
  uint32_t address = 0;
  if (!platform::bResolveHost(AnsiOf(socket.host), &address)) {
    SetLinkError(error, u"Mauvais parametres socket", true);
    return kOpenFailed;
  }
  // Tested with the resolved address, and that same address is the one connected to; the name is
  // not looked up again.
  if (!bHostAllowed(socket.host, address, params.allowedHost)) {
    SetLinkError(error, u"Mauvais parametres socket", false);
    error.AddFormattedText(u"Hote refuse : %s", socket.host.c_str());
    return kOpenFailed;
  }
  if (socket.port <= 0 || socket.port > 65535) {
    SetLinkError(error, u"Mauvais parametres socket", false);
    return kOpenFailed;
  }
  auto channel = std::make_unique<CSocketDebugChannel>(address, uint16_t(socket.port));
  channel->nAttempts = params.attempts;
  channel->nRetryMs = params.retryMs;
  const int32_t connected = channel->nConnect(false);
  if (connected != kChannelConnected) {
    // The channel's own error wins; the general text is set only when it left none.
    error.CopyFrom(channel->m_clError);
    if (!error.bIsError()) SetLinkError(error, u"Connexion au debogueur impossible", true);
    return connected == kConnectRefused ? int32_t(kConnectRefused) : int32_t(kOpenFailed);
  }
  // The results are stored only once connected, so a failed try leaves the channel, texts and port
  // as they were.
  params.channel = std::move(channel);
  params.textA = socket.textA;
  params.textB = socket.textB;
  params.port = socket.port;
  ReleaseBlock(params);
  return kOpenConnected;
}

}  // namespace

SDebugLinkParams::~SDebugLinkParams() { ReleaseBlock(*this); }

bool bParseSocketParams(const std::u16string& text, SSocketParams* params) noexcept {
  try {
    const size_t keyword = std::char_traits<char16_t>::length(kSocketForm);
    if (text.compare(0, keyword, kSocketForm) != 0 || text.size() <= keyword || text[keyword] != u':')
      return false;
    size_t at = keyword + 1;
    params->host = NextField(text, &at);
    params->port = LeadingNumber(NextField(text, &at));
    params->textA = NextField(text, &at);
    params->textB = NextField(text, &at);
    return true;
  } catch (...) {
    return false;
  }
}

bool bHostAllowed(const std::u16string& host, uint32_t address, const std::u16string& allowedHost) noexcept {
  // An empty allowedHost is ruled out first, or it would match an empty host.
  return platform::bIsLoopbackAddress(address) || (!allowedHost.empty() && bSameText(host, allowedHost));
}

int32_t nOpenDebugChannel(SDebugLinkParams& params, CXError& error) noexcept {
  try {
    if (!params.memory && !bOpenBlock(params, error)) {
      params.noSharedMemory = true;
      return kOpenNoSharedMemory;
    }
    if (!params.view) {
      params.viewSize = platform::SharedMemorySize(params.memory);
      params.view = static_cast<const uint8_t*>(platform::MapSharedMemory(params.memory, false));
      if (!params.view) {
        SetLinkError(error, u"MapViewOfFile a echoue.", true);
        platform::CloseObject(params.memory);
        params.memory = platform::kNoObject;
        return kOpenFailed;
      }
    }
    const std::u16string text = WideTextOfBytes(params.view, params.viewSize);
    // A block of another form is answered without an error set; the keyword without its ':' gets
    // the socket message below.
    if (text.compare(0, std::char_traits<char16_t>::length(kSocketForm), kSocketForm) != 0) return kOpenFailed;
    SSocketParams socket;
    if (!bParseSocketParams(text, &socket)) {
      SetLinkError(error, u"Mauvais parametres socket", false);
      return kOpenFailed;
    }
    return nConnectChannel(params, socket, error);
  } catch (...) {
    return kOpenFailed;
  }
}

}  // namespace debuglink
