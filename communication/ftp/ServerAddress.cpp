#include "communication/ftp/ServerAddress.h"

#include <array>
#include <utility>

#include "communication/ftp/AsciiText.h"

namespace ftp {

namespace {

constexpr std::string_view kSchemeEnd = "://";

TransferKind KindOfScheme(std::string_view scheme) {
  constexpr std::array<std::pair<std::string_view, TransferKind>, 5> kSchemes = {{
      {"https", TransferKind::kHttps},
      {"ftp", TransferKind::kFtp},
      {"ftpes", TransferKind::kFtp},
      {"ftps", TransferKind::kFtps},
      {"sftp", TransferKind::kSftp},
  }};
  for (const auto& [name, kind] : kSchemes)
    if (bSameIgnoringCase(scheme, name)) return kind;
  // An unknown scheme is refused rather than treated as FTP; only an address without "://" gets
  // that default.
  return TransferKind::kRefused;
}

}  // namespace

ServerAddress ParseServerAddress(std::string_view text) {
  ServerAddress address;
  address.kind = TransferKind::kFtp;
  const size_t schemeEnd = text.find(kSchemeEnd);
  if (schemeEnd != std::string_view::npos) {
    address.kind = KindOfScheme(text.substr(0, schemeEnd));
    text.remove_prefix(schemeEnd + kSchemeEnd.size());
  }
  const size_t slash = text.find('/');
  address.host = std::string(text.substr(0, slash));
  if (slash != std::string_view::npos) address.folder = std::string(text.substr(slash));
  if (address.host.empty()) address.kind = TransferKind::kRefused;
  return address;
}

}  // namespace ftp
