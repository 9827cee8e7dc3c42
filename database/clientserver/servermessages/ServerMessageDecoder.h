#pragma once
// The messages a server sends on its own (codes 0..14 for the connection,
// 1000..1018 bound to a server file of this client): each runs on a pooled
// worker through the engine manager's executor, which picks its handler
// from the table of 34; questions are answered with an answer frame that
// carries the server's slot.
#include <cstdint>
#include <string>
#include <vector>

#include "database/clientserver/engine/EngineWorkerPool.h"

class CMessageBuffer;
class CServerConnection;
class CXError;

using ServerMessageHandler = void (*)(SServerMessageJob& job, CFrameBuffer* frame);

inline constexpr uint32_t kServerMessageHandlers = 34;

// The table index of a code: the code below 1000, else code - 985.
constexpr uint32_t nHandlerIndex(uint16_t code) noexcept { return code < 1000 ? code : uint32_t(code) - 985; }

IServerMessageExecutor& ServerMessageExecutor();
void DispatchServerMessage(SServerMessageJob& job, CFrameBuffer* frame);
ServerMessageHandler HandlerOf(uint16_t code) noexcept;

// Status values of the answers.
enum : uint32_t { kStatusNothing = 0, kStatusDone = 1, kStatusResult = 2, kStatusFailed = 11 };

// The message of a failed handler: one parameter, kind byte 1 and the
// serialised error (its number made the published one when asked).
void WriteErrorAnswer(const CXError& error, CMessageBuffer& msg, const CServerConnection& connection, bool convert);
void WriteUnexpectedErrorAnswer(CMessageBuffer& msg, const CServerConnection& connection);

// Reads a server message's payload with every field checked.
class CPayloadReader {
 public:
  CPayloadReader(const SServerMessageJob& job, const CFrameBuffer* frame) noexcept;
  uint32_t U32();
  uint64_t U64();
  uint8_t U8();
  double F64();
  // A text: u32 count with the terminator, then the bytes; count 0 is null.
  std::u16string Text(bool* present = nullptr);
  // u32 n and n bytes, as a message.
  void Message(CMessageBuffer* msg);
  const uint8_t* pBytes(uint32_t n);

 private:
  const SServerMessageJob& m_job;
  const uint8_t* m_bytes;
  uint32_t m_length;
  uint32_t m_at = 0;
};

// The payload of an answer being built.
class CAnswerPayload {
 public:
  CAnswerPayload& U32(uint32_t value);
  // u32 n and the message's n bytes.
  CAnswerPayload& Message(CMessageBuffer& msg);
  CAnswerPayload& Blob(const uint8_t* bytes, uint32_t n);
  const std::vector<uint8_t>& Bytes() const noexcept { return m_bytes; }

 private:
  std::vector<uint8_t> m_bytes;
};

// Sends the answer in the message's own frame buffer: code 0xFFFF, the
// server's slot, the target's server id for an object-bound message (sent
// with its channel settings), else 0.
void SendServerMessageAnswer(SServerMessageJob& job, const CAnswerPayload& payload);
CServerConnection& ConnectionOf(const SServerMessageJob& job) noexcept;
