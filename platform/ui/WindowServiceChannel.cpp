/*
 * Gives both ends of the local socket one word coding, one way to name the socket and one set of
 * transfer loops. A path starts in WindowServiceFolder, passes the length check of SocketPathOf
 * and only then goes to SocketAddress. BoundWaits has to run before WriteAll and ReadToEnd,
 * because their waits end only through the limits it sets on the socket.
 */
#include "platform/ui/WindowServiceChannel.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/ui/WindowService.h"

namespace platform::ui {

namespace {

// A real folder (not a link) of the user that no one else may enter.
bool bPrivateFolder(const std::string& path) {
  struct stat status {};
  // lstat looks at the entry itself; stat would follow a link and report on its target instead.
  if (lstat(path.c_str(), &status) != 0) return false;
  return S_ISDIR(status.st_mode) && status.st_uid == geteuid() && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

std::string FolderPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') return std::string(runtime) + "/kp-windows";
  return "/tmp/kp-windows-" + std::to_string(geteuid());
}

}  // namespace

std::string WindowServiceFolder() noexcept {
  try {
    const std::string path = FolderPath();
    // A folder that exists already is accepted here only provisionally: bPrivateFolder then checks
    // its owner and mode, whoever made it.
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return {};
    return bPrivateFolder(path) ? path : std::string();
  } catch (...) {
    return {};
  }
}

namespace service {

void PutWord(std::vector<uint8_t>& bytes, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(value >> shift));
}

bool TakeWord(const std::vector<uint8_t>& bytes, size_t* at, uint32_t* value) {
  // Testing the position first keeps the unsigned subtraction from wrapping. On failure neither
  // the position nor the value changes.
  if (*at > bytes.size() || bytes.size() - *at < 4) return false;
  *value = 0;
  for (int i = 0; i < 4; ++i) *value |= uint32_t(bytes[*at + i]) << (8 * i);
  *at += 4;
  return true;
}

std::string SocketPathOf(uint32_t processId) {
  const std::string folder = WindowServiceFolder();
  if (folder.empty()) return {};
  std::string path = folder + "/" + std::to_string(processId) + ".sock";
  // The strict comparison leaves room for the terminating zero that SocketAddress copies along:
  // with Linux's 108-byte sun_path, the longest path is 107 bytes.
  return path.size() < sizeof(sockaddr_un::sun_path) ? path : std::string();
}

sockaddr_un SocketAddress(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

void BoundWaits(int socket, int readMs) {
  const auto limit = [](int ms) { return timeval{ms / 1000, (ms % 1000) * 1000}; };
  const timeval read = limit(readMs), write = limit(kChannelTimeoutMs);
  setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &read, sizeof read);
  setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &write, sizeof write);
}

bool WriteAll(int socket, const std::vector<uint8_t>& bytes) {
  for (size_t written = 0; written < bytes.size();) {
    // One send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer
    // into an error return instead of a SIGPIPE that could end the process.
    const ssize_t n = send(socket, bytes.data() + written, bytes.size() - written, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += size_t(n);
  }
  return true;
}

bool ReadToEnd(int socket, size_t longest, std::vector<uint8_t>* bytes) {
  bytes->clear();
  uint8_t chunk[4096];
  while (true) {
    const ssize_t n = recv(socket, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    // Checked before appending, so the buffer never outgrows the limit: with 12 allowed, 12 bytes
    // pass and a 13th fails. Bytes read earlier stay in the buffer on failure.
    if (bytes->size() + size_t(n) > longest) return false;
    bytes->insert(bytes->end(), chunk, chunk + n);
  }
}

}  // namespace service

}  // namespace platform::ui
