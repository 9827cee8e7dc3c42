#pragma once
// One libcurl transfer into a new local file, with what every transfer of
// this client (and of callers that fetch over other protocols) shares: the
// client name, the time-outs, the 4 GB limit of the 32-bit progress counts,
// the block writer and the progress report.
#include <curl/curl.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace ftp {

// Receives (bytes done, bytes in total, user value); 0 stops the transfer.
using FtpProgress = int32_t (*)(uint32_t done, uint32_t total, void* user);

// The client name, and the connect and stall time-outs.
void SetTransferBasics(CURL* curl, long timeoutSeconds);

// A remote path as URL text: each folder and file name escaped, so that a
// name holding "#", "%" or a blank names that file.
std::string EscapedUrlPath(std::string_view remotePath);

struct FileTransferEnd {
  bool created = false;  // the local file could be created
  CURLcode code = CURLE_OK;
  bool closed = false;   // the local file was written out whole
  bool bDone() const { return created && code == CURLE_OK && closed; }
};

// Creates `localFile` (existing contents replaced), runs the transfer set
// up on `curl` into it and closes it; anything but a whole transfer deletes
// it. A file of 4 GB or more is refused. `progress` (may be null) receives
// (bytes written, size announced or 0) after each block of 64,000 bytes
// and after the last, shorter one.
FileTransferEnd FetchIntoFile(CURL* curl, const std::string& localFile, FtpProgress progress, void* user);

}  // namespace ftp
