#pragma once
// The download server setting: an optional scheme and "://", the host (with
// an optional ":port"), then an optional folder from the first "/" on.
#include <string>
#include <string_view>

namespace launcher {

enum class TransferKind {
  kRefused,   // a scheme the launcher does not speak, or an empty host
  kHttps,     // "https"
  kFtp,       // no scheme, "ftp" or "ftpes": FTP on port 21 that turns to TLS before the login
  kFtps,      // "ftps": FTP inside TLS from the first byte
  kSftp,      // "sftp": SSH, refused (the settings give no host key to trust)
};

struct ServerAddress {
  TransferKind kind = TransferKind::kRefused;
  std::string host;    // "name" or "name:port"
  std::string folder;  // "" or "/..."; the first folder after the connection
};

ServerAddress ParseServerAddress(std::string_view text);

}  // namespace launcher
