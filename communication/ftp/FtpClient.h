#pragma once
// The FTP client: connections known by number in a table shared by the whole
// process, each with its current remote folder. Every session runs inside
// TLS: explicit (no scheme, "ftp", "ftpes") or implicit ("ftps"); a server
// that does not offer TLS is not used, so the account never travels in the
// clear. Failures answer -1 or 0 and leave their number (FtpErrors.h) in the
// caller's error object.
#include <cstdint>
#include <string>
#include <string_view>

#include "communication/ftp/FtpProgress.h"

class CXError;

namespace ftp {

enum FtpTransferMode : int32_t {
  kFtpTransferText = 1,
  kFtpTransferBinary = 2,
};

// Whether a remote name names one file exactly: its last name is neither
// empty nor ".." (a parent's tree would land beside the local folder), and
// no part holds "*" or "?".
bool bIsPlainRemoteName(std::string_view name);

// Connects to `address` (see ServerAddress.h), logs in and, when the address
// names a folder, makes it current; answers the connection number, or -1.
// `port` 0 takes the kind's own (21, or 990 for "ftps"); a port in the
// address wins. `certificateFile` names the trusted certificates (empty:
// the system's).
int32_t nFtpConnectByAddress(std::string_view address, const std::string& user, const std::string& password,
                             uint16_t port, bool passive, int32_t timeoutSeconds, CXError* error,
                             const std::string& certificateFile = {});

// Makes `folder` the connection's current remote folder: from the root when
// it starts with "/", else below the current one.
bool bFtpSetCurrentFolder(int32_t connection, std::string_view folder, CXError* error);

// Fetches `remoteName` (relative to the current remote folder) into
// `localPath`, or into that folder under the remote name when it is an
// existing folder. A name that is not plain fails before any exchange; the
// others are looked up first in their remote folder among the names
// starting with them, and one not listed there is not found.
// A remote folder is fetched with its whole tree into a local folder (made
// when missing): the tree is listed first (MLSD), and refused when a name
// in it could leave the local folder, when it holds more than 10,000 files
// and folders, more than 16 folder levels or a folder listing of more than
// 4 MB, or when its files add up to 4 GB or more.
// `progress` (may be null) follows the transfer; in a tree, its counts are
// the whole tree's. A failed or stopped transfer leaves nothing it wrote.
bool bFtpGet(int32_t connection, std::string_view remoteName, const std::string& localPath, FtpProgress progress,
             FtpTransferMode mode, void* user, CXError* error);

// Closes every connection; the numbers start again from 0.
void FtpDisconnectAll(CXError* error);

}  // namespace ftp
