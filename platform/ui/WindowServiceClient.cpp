// The asking side of the window service: one connection per request, every
// wait bounded, every reply checked before anything is taken from it.
#include <sys/socket.h>
#include <unistd.h>


#include "platform/ui/WindowService.h"
#include "platform/ui/WindowServiceChannel.h"

namespace platform::ui {

namespace {

using namespace service;

constexpr size_t kWindowEntryWords = 4;
// 8 bytes for the answer and count words, then the largest possible entries: 8 + 4096 * (16 +
// 1024) = 4259848 bytes.
constexpr size_t kLongestReply = 8 + kMaxServiceWindows * (4 * kWindowEntryWords + 2 * kMaxServiceClassName);

// The answer of a reply that holds nothing else.
WindowServiceAnswer AnswerOf(const std::vector<uint8_t>& reply) {
  size_t at = 0;
  uint32_t answer = 0;
  // The reply must be exactly one word. kNoAnswer is this side's own verdict, so a received 4 or
  // more counts as a damaged reply, while a received 3 becomes kNotServed.
  if (!TakeWord(reply, &at, &answer) || at != reply.size() || answer >= uint32_t(WindowServiceAnswer::kNoAnswer))
    return WindowServiceAnswer::kNoAnswer;
  return WindowServiceAnswer(answer);
}

bool bTakeEntry(const std::vector<uint8_t>& reply, size_t* at, TopLevelWindowInfo* entry) {
  uint32_t visible = 0, length = 0;
  if (!TakeWord(reply, at, &entry->window) || !TakeWord(reply, at, &entry->owner) ||
      !TakeWord(reply, at, &visible) || !TakeWord(reply, at, &length))
    return false;
  // The length is checked against both the limit and the bytes left before the name is resized or
  // read. TakeWord never moves the position past the end, so the subtraction can't wrap.
  if (visible > 1 || length > kMaxServiceClassName || reply.size() - *at < 2 * size_t(length)) return false;
  entry->visible = visible == 1;
  entry->className.resize(length);
  for (char16_t& c : entry->className) {
    // Units arrive low byte first, matching ListReply: bytes 41 00 (hex) give the letter A.
    c = char16_t(reply[*at] | reply[*at + 1] << 8);
    *at += 2;
  }
  return true;
}

}  // namespace

bool ExchangeWithWindowService(uint32_t processId, const std::vector<uint8_t>& request,
                               std::vector<uint8_t>* reply) noexcept {
  try {
    const std::string path = SocketPathOf(processId);
    if (path.empty()) return false;
    const int channel = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (channel < 0) return false;
    BoundWaits(channel, kReplyTimeoutMs);
    const sockaddr_un address = SocketAddress(path);
    // The steps stop at the first failure. Shutting down the writing half is what ends the
    // service's ReadToEnd; without it the service would wait for more bytes until its read limit
    // and then refuse the request. The reading half stays open for the reply.
    const bool exchanged = connect(channel, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                           WriteAll(channel, request) && shutdown(channel, SHUT_WR) == 0 &&
                           ReadToEnd(channel, kLongestReply, reply);
    close(channel);
    return exchanged;
  } catch (...) {
    return false;
  }
}

WindowServiceAnswer ListProcessWindows(uint32_t processId, std::vector<TopLevelWindowInfo>* windows) noexcept {
  try {
    windows->clear();
    std::vector<uint8_t> request, reply;
    PutWord(request, kRequestList);
    if (!ExchangeWithWindowService(processId, request, &reply)) return WindowServiceAnswer::kNoAnswer;
    size_t at = 0;
    uint32_t answer = 0, count = 0;
    // Anything but kDone carries no list, so AnswerOf reads the reply again from its start and
    // also rejects extra bytes after the word.
    if (!TakeWord(reply, &at, &answer) || answer != uint32_t(WindowServiceAnswer::kDone)) return AnswerOf(reply);
    // The count comes from the other process, so it is bounded before it sizes the vector.
    if (!TakeWord(reply, &at, &count) || count > kMaxServiceWindows) return WindowServiceAnswer::kNoAnswer;
    // Entries are gathered apart from the caller's vector, which stays empty unless the whole
    // reply proves well formed.
    std::vector<TopLevelWindowInfo> taken(count);
    for (TopLevelWindowInfo& entry : taken)
      if (!bTakeEntry(reply, &at, &entry)) return WindowServiceAnswer::kNoAnswer;
    // Bytes left after the last entry mean that the count and the contents disagree, so the whole
    // list is dropped.
    if (at != reply.size()) return WindowServiceAnswer::kNoAnswer;
    *windows = std::move(taken);
    return WindowServiceAnswer::kDone;
  } catch (...) {
    return WindowServiceAnswer::kNoAnswer;
  }
}

WindowServiceAnswer BringProcessWindowForward(uint32_t processId, uint32_t window, int32_t showCommand) noexcept {
  try {
    std::vector<uint8_t> request, reply;
    PutWord(request, kRequestForward);
    PutWord(request, window);
    // The cast keeps the bit pattern, and the service casts back to signed: -1 travels as FFFFFFFF
    // (hex) and arrives as -1.
    PutWord(request, uint32_t(showCommand));
    if (!ExchangeWithWindowService(processId, request, &reply)) return WindowServiceAnswer::kNoAnswer;
    // A forward reply has no body, so its single word is the whole result, kDone included.
    return AnswerOf(reply);
  } catch (...) {
    return WindowServiceAnswer::kNoAnswer;
  }
}

}  // namespace platform::ui
