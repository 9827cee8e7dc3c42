#include "communication/ftp/FileTransfer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <new>

namespace ftp {

namespace {

constexpr char kClientName[] = "Kelvara 20.0";

// Progress is reported after each block of this many bytes written, and
// after the last, shorter one.
constexpr uint64_t kBlockSize = 64000;

struct Sink {
  FILE* file;
  CURL* curl;
  FtpProgress progress;
  void* user;
  TransferCounts counts;
  uint64_t written = 0;
  uint64_t reported = 0;  // the count the progress last received
  bool tooLarge = false;  // more came than a size announced beforehand would allow
  bool stopped = false;   // the progress answered 0
};

// The size the server announced; 0 when it announced none.
uint32_t TotalOf(CURL* curl) {
  curl_off_t total = -1;
  curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
  return total > 0 ? uint32_t(total) : 0;
}

// Answers false when the progress asks to stop.
bool bReport(Sink& sink) {
  sink.reported = sink.written;
  if (!sink.progress) return true;
  const uint32_t total = sink.counts.total >= 0 ? uint32_t(sink.counts.total) : TotalOf(sink.curl);
  return sink.progress(uint32_t(sink.counts.before + sink.written), total, sink.user) != 0;
}

size_t WriteBlock(char* data, size_t size, size_t count, void* context) {
  auto& sink = *static_cast<Sink*>(context);
  const uint64_t bytes = uint64_t(size) * count;
  // A server that announces no size is held to the same limit as it sends.
  if (sink.counts.before + sink.written + bytes > kLargestFetch) {
    sink.tooLarge = true;
    return 0;
  }
  // Written up to each block end in turn, reporting there.
  for (uint64_t left = bytes; left > 0;) {
    const uint64_t part = std::min(left, kBlockSize - sink.written % kBlockSize);
    if (std::fwrite(data + (bytes - left), 1, size_t(part), sink.file) != part) return 0;
    sink.written += part;
    left -= part;
    if (sink.written % kBlockSize == 0 && !bReport(sink)) {
      sink.stopped = true;
      return 0;
    }
  }
  return bytes;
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

FileTransferEnd FetchIntoFile(CURL* curl, const std::string& localFile, FtpProgress progress, void* user,
                              const TransferCounts& counts) {
  FileTransferEnd end;
  Sink sink{std::fopen(localFile.c_str(), "wb"), curl, progress, user, counts};
  if (!sink.file) return end;
  end.created = true;
  // A size announced beyond what the fetch may still take is refused before the transfer.
  const auto left = curl_off_t(kLargestFetch - std::min(counts.before, kLargestFetch));
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, left);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBlock);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  end.code = curl_easy_perform(curl);
  if (sink.tooLarge) end.code = CURLE_FILESIZE_EXCEEDED;
  if (sink.stopped) end.code = CURLE_ABORTED_BY_CALLBACK;
  // The last, shorter block: the file is whole, so its answer only stops
  // what may follow it.
  if (end.code == CURLE_OK && sink.written != sink.reported) end.stopAsked = !bReport(sink);
  end.bytes = sink.written;
  // The handle may serve further requests: none of them reaches this sink.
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
