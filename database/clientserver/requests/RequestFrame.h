#pragma once
// The common road of a request: its payload written field by field
// (u8 to u64, text: u32 byte count with the terminator then the bytes,
// blob: u32 length then the bytes), a pending-request slot and a frame
// buffer taken, the header written, the frame sent with the target's
// channel settings, the answer waited for, and its payload read with every
// field checked against the bytes that arrived.
#include <cstdint>
#include <string_view>
#include <vector>

#include "database/clientserver/frames/PendingRequests.h"

class CMessageBuffer;
class CServerConnection;
class CServerFile;

enum class AnswerWait { kPlain, kPumping };

// The payload of an answer, held (with its slot) until the reader ends.
class CAnswerReader {
 public:
  // Takes over the wait (its slot released when the reader ends).
  CAnswerReader(CServerConnection& connection, CPendingRequestTable& table, CRequestWait* wait) noexcept;
  ~CAnswerReader();
  CAnswerReader(CAnswerReader&& other) noexcept;
  CAnswerReader(const CAnswerReader&) = delete;
  CAnswerReader& operator=(const CAnswerReader&) = delete;

  uint32_t U32();
  uint8_t U8();
  // A text of the answer (u32 count, bytes up to the first 0).
  std::u16string Text();
  // u32 n, then n bytes written into the message at its cursor (the
  // message then ends there).
  void MessageInto(CMessageBuffer& msg);
  // The common answer: the message into msg, then the status's low byte.
  int8_t CommonAnswer(CMessageBuffer& msg);
  // The status alone.
  int8_t Status() { return int8_t(uint8_t(U32())); }
  uint32_t nRemaining() const noexcept { return m_length - m_at; }

 private:
  const uint8_t* pTake(uint32_t n);
  CServerConnection& m_connection;
  CPendingRequestTable& m_table;
  CRequestWait* m_wait;
  const uint8_t* m_bytes = nullptr;
  uint32_t m_length = 0;
  uint32_t m_at = 0;
};

class CRequestFrame {
 public:
  // A request of the code, addressed to the target (its server id in the
  // header, its channel settings and name on the send) or to none.
  CRequestFrame(CServerConnection& connection, uint16_t code, CServerFile* target = nullptr);

  CRequestFrame& U8(uint8_t value);
  CRequestFrame& U16(uint16_t value);
  CRequestFrame& U32(uint32_t value);
  CRequestFrame& U64(uint64_t value);
  // A missing text (null) is u32 0 and no bytes.
  CRequestFrame& Text(const char16_t* text);
  CRequestFrame& Blob(const uint8_t* bytes, uint32_t n);
  // The message's bytes from its start (the cursor goes back to its
  // start, so that an answer written there replaces them).
  CRequestFrame& MessageBlob(CMessageBuffer& msg);

  // Sends and waits; the reader keeps the slot until it ends. Failures of
  // the send or the wait mark the connection broken and pass on.
  CAnswerReader Exchange(AnswerWait wait);
  // A one-way notice: slot 0, no answer.
  void SendOneWay();
  const char16_t* pszName() const noexcept;

 private:
  void SendWithSlot(uint8_t slot);

  CServerConnection& m_connection;
  uint16_t m_code;
  CServerFile* m_target;
  std::vector<uint8_t> m_payload;
};
