#pragma once
// One libcurl transfer into a new local file, with what every transfer of
// this client (and of callers that fetch over other protocols) shares: the
// client name, the time-outs, the 4 GB limit of the 32-bit progress counts,
// the block writer and the progress report.
#include <curl/curl.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "communication/ftp/FtpProgress.h"

namespace ftp {

// The progress counts are 32-bit: a fetch of more bytes is refused.
constexpr uint64_t kLargestFetch = UINT32_MAX;

// The client name, and the connect and stall time-outs.
void SetTransferBasics(CURL* curl, long timeoutSeconds);

// A remote path as URL text: each folder and file name escaped, so that a
// name holding "#", "%" or a blank names that file.
std::string EscapedUrlPath(std::string_view remotePath);

struct FileTransferEnd {
  bool created = false;  // the local file could be created
  CURLcode code = CURLE_OK;
  bool closed = false;   // the local file was written out whole
  uint64_t bytes = 0;    // bytes written
  bool stopAsked = false;  // the report after the last block answered 0
  bool bDone() const { return created && code == CURLE_OK && closed; }
};

// Where one file's transfer stands within a larger fetch.
struct TransferCounts {
  uint64_t before = 0;  // bytes fetched before this file, counted in its reports
  int64_t total = -1;   // the total its reports give; -1: the size the server announces, or 0
};

// Creates `localFile` (existing contents replaced), runs the transfer set
// up on `curl` into it and closes it; anything but a whole transfer deletes
// it. A fetch of 4 GB or more (with `counts.before`) is refused.
// `progress` (may be null) receives (bytes done, total) after each block of
// 64,000 bytes and after the last, shorter one.
FileTransferEnd FetchIntoFile(CURL* curl, const std::string& localFile, FtpProgress progress, void* user,
                              const TransferCounts& counts = {});

}  // namespace ftp
