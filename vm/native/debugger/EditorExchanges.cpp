// The exchanges with the development environment's editor at the start of
// a debugged run: the editor steps aside before the application shows
// itself, and a window is exchanged between the two.
#include <string>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "vm/native/debugger/DebugLink.h"
#include "vm/native/debugger/DebugMessages.h"

namespace debuglink {

namespace {

constexpr uint32_t kExchangeVersion = 1;

}  // namespace

// Without an active link there is nothing to ask, which counts as success. The dialogue lock is
// held for the whole exchange, so another thread taking the same lock cannot mix its messages in.
bool CDebugLink::bMinimiseEditeur() noexcept {
  std::lock_guard<std::recursive_mutex> dialogue(m_dialogue);
  if (!m_bActive) return true;
  const bool wasListening = bPauseListening();
  CBinaryStream body, reply;
  uint32_t answer = 0;
  const bool done = body.WriteInt32(kExchangeVersion) && body.WriteInt64(0) && body.WriteInt32(0) &&
                    bSendAndWait(kMsgMinimiseEditor, &body, &answer, reply);
  // A failure is recorded but does not return here: listening must be resumed on this path too.
  if (!done) m_clError.AddText(u"VM -> DBG : bMinimiseEditeur -> echec du dialogue");
  if (wasListening) ResumeListening();
  return done;
}

// Sends the kind and a text, then waits for an answer laid out like the request: two numbers, a
// third one, the text and a 64-bit handle. A peer that is gone counts as success with *window at
// 0, so a true answer does not prove that a handle came.
bool CDebugLink::bExchangeWindow(int32_t kind, const char16_t* text, uint64_t* window) noexcept {
  std::lock_guard<std::recursive_mutex> dialogue(m_dialogue);
  if (window) *window = 0;
  if (!m_bActive || !m_channel || m_dropped) return false;
  const bool wasListening = bPauseListening();
  CBinaryStream body, reply;
  bool sent = body.WriteInt32(kExchangeVersion) && body.WriteInt32(uint32_t(kind)) && body.WriteInt32(0) &&
              WriteText(body, text ? text : u"") && body.WriteInt64(0) && m_channel->bSend(kMsgExchangeWindow, &body);
  if (!sent) Drop();
  uint32_t answer = 0;
  const int32_t waited = sent ? nWaitMessage(&answer, reply) : kMessageFailed;
  bool same = waited == kPeerGone;
  if (waited == kMessageRead) {
    std::u16string answerText;
    reply.ReadInt32();
    const int32_t answerKind = int32_t(reply.ReadInt32());
    reply.ReadInt32();
    const bool read = bReadText(reply, &answerText);
    const uint64_t handle = reply.ReadInt64();
    // An answer for another kind gives false, although *window is still set once the text was
    // read; callers must go by the result.
    same = read && !reply.bReadPastEnd() && answerKind == kind;
    if (window && read) *window = handle;
  }
  if (wasListening) ResumeListening();
  return same;
}

}  // namespace debuglink
