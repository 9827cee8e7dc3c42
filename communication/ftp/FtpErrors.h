#pragma once
// The FTP client's errors: the numbers it records in the caller's error
// object, with the texts of its own message table.
#include <cstdint>
#include <string_view>

struct ModuleInfo;
class CXError;

namespace ftp {

enum FtpError : uint32_t {
  kErrorLoginRefused = 6,     // (host, user)
  kErrorConnect = 7,          // (host)
  kErrorNotFound = 8,         // (remote name): missing, or a name that is empty or holds "*" or "?"
  kErrorFolder = 15,          // (folder)
  kErrorTooLarge = 17,        // (remote name): 4 GB or more
  kErrorLocalFile = 18,       // (local path): cannot be created
  kErrorRead = 19,            // (remote name)
  kErrorWrite = 20,           // (local path)
  kErrorNoProtocol = 32,      // (address): no handler speaks its scheme
};

const ModuleInfo* FtpModuleInfo() noexcept;

// The texts an error carries (UTF-8): its arguments, and the server's last
// response, added as a further line when there is one.
struct FtpErrorDetail {
  std::string_view first = {}, second = {}, response = {};
};

// Records `id` on `error` (none: nothing).
void RecordFtpError(CXError* error, FtpError id, const FtpErrorDetail& detail) noexcept;

}  // namespace ftp
