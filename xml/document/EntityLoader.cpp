/*
 * Decides which external DTD or entity libxml2 may open during a parse. The URL is first reduced
 * to a device path, which is then resolved to an existing host file; a refusal at either step
 * answers null, and libxml2 gets no input.
 */
#include "xml/document/EntityLoader.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/uri.h>

#include <cstring>
#include <mutex>
#include <string>

#include "common/text/Utf8.h"
#include "platform/DevicePaths.h"

namespace {

// The device path a URL names: a plain path as it stands, a "file" URL's
// path (on no host but "localhost"); false for any other URL.
bool bDevicePathOfUrl(const char* pszUrl, std::u16string* pOut) {
  xmlURIPtr uri = xmlParseURI(pszUrl);
  if (!uri) return false;
  const bool bFile = uri->scheme && std::strcmp(uri->scheme, "file") == 0 &&
                     (!uri->server || std::strcmp(uri->server, "localhost") == 0);
  const bool bPlain = !uri->scheme && !uri->server;
  // A "file" URL for /a/b.dtd yields /a/b.dtd, and a plain a/b.dtd is used as written. An "http"
  // URL sets neither flag and is refused below.
  const char* pszPath = bFile ? uri->path : pszUrl;
  const bool bTaken = (bFile || bPlain) && pszPath && *pszPath;
  // The path may point into the parsed URI, so it is copied out before xmlFreeURI.
  if (bTaken) *pOut = Utf8ToUtf16(pszPath);
  xmlFreeURI(uri);
  return bTaken;
}

xmlParserInputPtr pLoadExternal(const char* pszUrl, const char*, xmlParserCtxtPtr context) {
  constexpr int kAskedForExternal = XML_PARSE_DTDLOAD | XML_PARSE_NOENT;
  // Either option is enough to let the load go on.
  if (!context || !pszUrl || !(context->options & kAskedForExternal)) return nullptr;
  std::u16string devicePath;
  platform::HostPath host;
  if (!bDevicePathOfUrl(pszUrl, &devicePath) || !platform::ResolveDevicePath(devicePath, &host) || !host.exists)
    return nullptr;
  return xmlNewInputFromFile(context, host.path.c_str());
}

}  // namespace

void InstallEntityLoader() noexcept {
  static std::once_flag once;
  std::call_once(once, [] { xmlSetExternalEntityLoader(pLoadExternal); });
}
