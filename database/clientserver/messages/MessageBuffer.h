#pragma once
// CMessageBuffer: the message most requests and answers of the client/server
// protocol carry: a u32 parameter count, then the parameters (u32 length L
// and L bytes, the first of them the parameter's kind byte). It is the call
// buffer without header words, its count in the first four bytes.
#include <cstdint>

#include "database/serverdata/calls/CallBuffer.h"

class IServerPeer;

class CMessageBuffer : public CCallBuffer {
 public:
  static constexpr uint32_t kInitialSize = 10000;

  CMessageBuffer();
  ~CMessageBuffer() override;

  // Empties the message and writes the count placeholder.
  void Reset();
  // Stores the parameter count in the first four bytes; 1.
  int32_t Rewind();
  int32_t StartAnswer() override { return Rewind(); }
  int32_t ReadHeader() override { return 0; }
  // Indexes the parameters from the start; 1, or 0 when the bytes do not
  // hold the count or a parameter they announce.
  int32_t ParseParameters();
  // The same, a damaged message raised as the peer's frame error (73253).
  void ParseParametersOf(const IServerPeer* peer);
  // The message's bytes from its start and their number (the stream is
  // decoded first when it is still encoded).
  const uint8_t* pBytes();
  uint32_t nByteCount();
  // Replaces the content by n bytes of a received message.
  void Assign(const uint8_t* bytes, uint32_t n);

  // Parameter n of a parsed message, its cursor on the kind byte (or on the
  // first content byte); a parameter the message lacks raises the peer's
  // frame error (73253).
  CBinaryStream& Seek(const IServerPeer* peer, uint32_t n, bool onKindByte);

  // Raises the error that parameter n of the answer carries (status 11):
  // the server's error with the name as its function (info item 32) and,
  // unless it is 75104, the engine's message 3496 in front. A damaged error
  // raises 73253 with the peer's address.
  [[noreturn]] void ThrowServerError(const IServerPeer* peer, const char16_t* name, uint32_t n);
};
