#include "communication/ftp/FileTransfer.h"

#include <cstdio>
#include <filesystem>
#include <new>

namespace ftp {

namespace {

constexpr char kClientName[] = "Kelvara 20.0";
// The progress counts are 32-bit: larger files are refused.
constexpr curl_off_t kLargestFile = curl_off_t(UINT32_MAX);

struct Sink {
  FILE* file;
  FtpProgress progress;
  void* user;
  uint64_t written = 0;
  bool tooLarge = false;  // more came than a size announced beforehand would allow
};

size_t WriteBlock(char* data, size_t size, size_t count, void* context) {
  auto& sink = *static_cast<Sink*>(context);
  const uint64_t bytes = uint64_t(size) * count;
  // A server that announces no size is held to the same limit as it sends.
  if (sink.written + bytes > uint64_t(kLargestFile)) {
    sink.tooLarge = true;
    return 0;
  }
  sink.written += bytes;
  return std::fwrite(data, size, count, sink.file) * size;
}

int ReportProgress(void* context, curl_off_t total, curl_off_t done, curl_off_t, curl_off_t) {
  const auto& sink = *static_cast<const Sink*>(context);
  const bool goOn = !sink.progress || sink.progress(uint32_t(done), uint32_t(total), sink.user) != 0;
  return goOn ? 0 : 1;
}

}  // namespace

void SetTransferBasics(CURL* curl, long timeoutSeconds) {
  curl_easy_setopt(curl, CURLOPT_USERAGENT, kClientName);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, timeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
}

std::string EscapedUrlPath(std::string_view remotePath) {
  std::string url;
  for (size_t start = 0;;) {
    const size_t slash = remotePath.find('/', start);
    const std::string_view name = remotePath.substr(start, slash - start);
    if (!name.empty()) {  // libcurl reads a length of 0 as "up to the zero"
      char* escaped = curl_easy_escape(nullptr, name.data(), int(name.size()));
      if (!escaped) throw std::bad_alloc();  // its only failure
      url += escaped;
      curl_free(escaped);
    }
    if (slash == std::string_view::npos) return url;
    url += '/';
    start = slash + 1;
  }
}

FileTransferEnd FetchIntoFile(CURL* curl, const std::string& localFile, FtpProgress progress, void* user) {
  FileTransferEnd end;
  Sink sink{std::fopen(localFile.c_str(), "wb"), progress, user};
  if (!sink.file) return end;
  end.created = true;
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, kLargestFile);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBlock);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, ReportProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &sink);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  end.code = curl_easy_perform(curl);
  if (sink.tooLarge) end.code = CURLE_FILESIZE_EXCEEDED;
  // The handle may serve further requests: none of them reaches this sink.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 1L);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, nullptr);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, nullptr);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
  end.closed = std::fclose(sink.file) == 0;
  if (!end.bDone()) {
    std::error_code error;
    std::filesystem::remove(localFile, error);
  }
  return end;
}

}  // namespace ftp
