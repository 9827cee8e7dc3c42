#pragma once
// What both sides of the window service share: the request and reply
// layouts, the socket of a process and bounded reads and writes.
//
// Requests (32-bit little-endian words, exact lengths):
//   list     kind 1                                  4 bytes
//   forward  kind 2, window, show command            12 bytes
// Replies: the answer word; a list that is done follows with a count, then
// for each window its identifier, owner, visible flag (0 or 1), class name
// length in UTF-16 units and the name's units.
#include <sys/un.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform::ui::service {

inline constexpr uint32_t kRequestList = 1;
inline constexpr uint32_t kRequestForward = 2;
inline constexpr size_t kListRequestSize = 4;
inline constexpr size_t kForwardRequestSize = 12;
inline constexpr size_t kLongestRequest = kForwardRequestSize;
// Every read and write of a connection ends within this time, and the
// service waits no longer for its threads.
inline constexpr int kChannelTimeoutMs = 2000;
// The asking side waits longer for a reply, so that it hears a request that
// was not served in time.
inline constexpr int kReplyTimeoutMs = 2 * kChannelTimeoutMs;

void PutWord(std::vector<uint8_t>& bytes, uint32_t value);
// Reads a word at `*at` and moves past it; false when the bytes end first.
bool TakeWord(const std::vector<uint8_t>& bytes, size_t* at, uint32_t* value);

// The socket path of a process's service, or "" without a safe folder or
// when the path does not fit a socket address.
std::string SocketPathOf(uint32_t processId);
// The address of a path SocketPathOf gave.
sockaddr_un SocketAddress(const std::string& path);
// Writes time out after kChannelTimeoutMs, reads after `readMs`.
void BoundWaits(int socket, int readMs = kChannelTimeoutMs);
bool WriteAll(int socket, const std::vector<uint8_t>& bytes);
// Reads until the other side ends its writing; false past `longest` bytes,
// on a time-out or an error.
bool ReadToEnd(int socket, size_t longest, std::vector<uint8_t>* bytes);

}  // namespace platform::ui::service
