/*
 * Keeps the current print destination for the process and derives a page format, a numeric kind
 * and a host file path from a destination. Only SetDestination and CurrentDestination touch the
 * shared value, under its lock; the other functions work on the destination they are given. The
 * format comes from the path alone, while the kind looks at the layout first.
 */
#include "printing/component/Destination.h"

#include <mutex>

#include "common/text/Utf8.h"
#include "platform/DevicePaths.h"
#include "printing/component/PrintingModule.h"

namespace printing {

namespace {

constexpr int32_t kKindPreview = 1;
constexpr int32_t kKindPdf = 16;
constexpr int32_t kKindPng = 17;
constexpr int32_t kKindContinuous = 10001;
constexpr int32_t kKindAsDesigned = 7;

std::mutex gLock;
SDestination gDestination;

std::u16string LowerExtension(const std::u16string& path) {
  const size_t dot = path.rfind(u'.');
  const size_t slash = path.find_last_of(u"\\/");
  // A dot before the last separator belongs to a folder name: "a.b\plan" has no extension, while
  // "a.b\plan.PDF" gives "pdf".
  if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) return {};
  std::u16string extension = path.substr(dot + 1);
  for (char16_t& c : extension)
    if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
  return extension;
}

bool bIsPrinter(const std::u16string& path) {
  std::u16string lower = path;
  for (char16_t& c : lower)
    if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
  // rfind with position 0 can match only at the start, so it serves as a prefix test.
  return lower.rfind(u"printer:", 0) == 0 || lower.rfind(u"lpt", 0) == 0;
}

}  // namespace

void SetDestination(SDestination destination) {
  std::lock_guard lock(gLock);
  gDestination = std::move(destination);
}

SDestination CurrentDestination() {
  std::lock_guard lock(gLock);
  // The copy is made while the lock is held, so a later SetDestination doesn't change what the
  // caller got.
  return gDestination;
}

PageFormat FormatOfDestination(const SDestination& destination, CXError* error) noexcept {
  if (destination.path.empty()) {
    RaisePrintingError(error, kErrNoDestination);
    return PageFormat::kNone;
  }
  // Tested before the extension, so a printer path reports kErrNoPrinter rather than an unknown
  // extension.
  if (bIsPrinter(destination.path)) {
    RaisePrintingError(error, kErrNoPrinter);
    return PageFormat::kNone;
  }
  const std::u16string extension = LowerExtension(destination.path);
  if (extension == u"emf") return PageFormat::kEmf;
  if (extension == u"pdf") return PageFormat::kPdf;
  if (extension == u"png") return PageFormat::kPng;
  RaisePrintingError(error, kErrUnknownExtension, destination.path.c_str());
  return PageFormat::kNone;
}

int32_t nKindOfDestination(const SDestination& destination) noexcept {
  // These two layouts decide the kind without looking at the path, so even an empty path gets a
  // nonzero kind here.
  if (destination.layout == kLayoutContinuous) return kKindContinuous;
  if (destination.layout == kLayoutAsDesigned) return kKindAsDesigned;
  switch (FormatOfDestination(destination, nullptr)) {
    case PageFormat::kEmf: return kKindPreview;
    case PageFormat::kPdf: return kKindPdf;
    case PageFormat::kPng: return kKindPng;
    default: return 0;
  }
}

std::string PagePath(const SDestination& destination, int32_t page, bool onePerPage) noexcept {
  std::u16string device = destination.path;
  // The first page keeps the plain name and later ones get their number before the extension: page
  // 3 of "plan.png" becomes "plan-3.png".
  if (onePerPage && page > 1) {
    const size_t dot = device.rfind(u'.');
    device = device.substr(0, dot) + u"-" + Utf8ToUtf16(std::to_string(page)) + device.substr(dot);
  }
  platform::HostPath host;
  // An empty result means that the device path did not resolve or that its parent folder does not
  // exist.
  if (!platform::ResolveDevicePath(device, &host) || !host.parentExists) return {};
  return host.path;
}

}  // namespace printing
