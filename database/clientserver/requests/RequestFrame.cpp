#include "database/clientserver/requests/RequestFrame.h"

#include <cstring>

#include "database/clientserver/connections/ServerConnection.h"
#include "database/clientserver/engine/ClientServerEngine.h"
#include "database/clientserver/frames/FrameBuffer.h"
#include "database/clientserver/frames/FrameHeader.h"
#include "database/clientserver/frames/FrameSending.h"
#include "database/clientserver/messages/MessageBuffer.h"
#include "database/clientserver/messages/ProtocolErrors.h"
#include "database/clientserver/messages/WireText.h"
#include "database/context/ServerFile.h"

CAnswerReader::CAnswerReader(CServerConnection& connection, CPendingRequestTable& table, CRequestWait* wait) noexcept
    : m_connection(connection), m_table(table), m_wait(wait) {
  if (wait && wait->answer) {
    m_bytes = wait->answer->pData();
    m_length = wait->answer->nLength();
  }
}

CAnswerReader::CAnswerReader(CAnswerReader&& other) noexcept
    : m_connection(other.m_connection), m_table(other.m_table), m_wait(other.m_wait), m_bytes(other.m_bytes),
      m_length(other.m_length), m_at(other.m_at) {
  other.m_wait = nullptr;
}

CAnswerReader::~CAnswerReader() {
  if (m_wait) m_table.ReleaseRequestSlot(m_wait->slot);
}

const uint8_t* CAnswerReader::pTake(uint32_t n) {
  if (n > m_length - m_at) ThrowFrameError(&m_connection, kLineDamagedMessage);
  const uint8_t* p = m_bytes + m_at;
  m_at += n;
  return p;
}

uint32_t CAnswerReader::U32() { return GetU32(pTake(4)); }

uint8_t CAnswerReader::U8() { return *pTake(1); }

std::u16string CAnswerReader::Text() {
  const uint32_t n = U32();
  const char* bytes = reinterpret_cast<const char*>(pTake(n));
  const std::string_view text(bytes, strnlen(bytes, n));
  return TextOfWireBytes(&m_connection, text);
}

void CAnswerReader::MessageInto(CMessageBuffer& msg) {
  const uint32_t n = U32();
  const uint8_t* bytes = pTake(n);
  CBinaryStream& stream = msg.Stream();
  stream.WriteBytes(bytes, n);
  stream.SetSize(stream.nPosition());
}

int8_t CAnswerReader::CommonAnswer(CMessageBuffer& msg) {
  MessageInto(msg);
  return Status();
}

CRequestFrame::CRequestFrame(CServerConnection& connection, uint16_t code, CServerFile* target)
    : m_connection(connection), m_code(code), m_target(target) {
  m_payload.reserve(64);
}

const char16_t* CRequestFrame::pszName() const noexcept { return m_target ? m_target->pszName() : nullptr; }

CRequestFrame& CRequestFrame::U8(uint8_t value) {
  m_payload.push_back(value);
  return *this;
}

CRequestFrame& CRequestFrame::U16(uint16_t value) {
  m_payload.push_back(uint8_t(value));
  m_payload.push_back(uint8_t(value >> 8));
  return *this;
}

CRequestFrame& CRequestFrame::U32(uint32_t value) {
  for (int i = 0; i < 4; ++i) m_payload.push_back(uint8_t(value >> (8 * i)));
  return *this;
}

CRequestFrame& CRequestFrame::U64(uint64_t value) {
  U32(uint32_t(value));
  return U32(uint32_t(value >> 32));
}

CRequestFrame& CRequestFrame::Text(const char16_t* text) {
  if (!text) return U32(0);
  const std::string bytes = WireBytesOf(&m_connection, text);
  U32(uint32_t(bytes.size() + 1));
  m_payload.insert(m_payload.end(), bytes.begin(), bytes.end());
  return U8(0);
}

CRequestFrame& CRequestFrame::Blob(const uint8_t* bytes, uint32_t n) {
  U32(n);
  m_payload.insert(m_payload.end(), bytes, bytes + n);
  return *this;
}

CRequestFrame& CRequestFrame::MessageBlob(CMessageBuffer& msg) {
  const uint32_t n = msg.Stream().nRewind();
  return Blob(msg.Stream().pData(), n);
}

void CRequestFrame::SendWithSlot(uint8_t slot) {
  CClientServerEngine& engine = ClientServerEngine();
  const uint32_t total = kFrameHeaderSize + uint32_t(m_payload.size());
  CFrameBufferHold buffer(engine.FramePool().pTake());
  uint8_t* frame = buffer->pSetSize(total);
  WriteFrameHeader(frame, m_code, total, slot, m_target ? uint32_t(m_target->nServerId()) : 0);
  if (!m_payload.empty()) std::memcpy(frame + kFrameHeaderSize, m_payload.data(), m_payload.size());
  try {
    SendFrame(m_connection.Channel(), buffer.pGet(), total, m_target, pszName());
  } catch (...) {
    m_connection.SetBroken();
    throw;
  }
}

CAnswerReader CRequestFrame::Exchange(AnswerWait wait) {
  CPendingRequestTable& table = ClientServerEngine().PendingRequests();
  CRequestWaitHolder holder(table, table.TakeRequestSlot(m_code, &m_connection));
  SendWithSlot(holder->slot);
  try {
    if (wait == AnswerWait::kPumping) WaitForAnswer(holder, pszName());
    else WaitPlain(holder, pszName());
  } catch (...) {
    m_connection.SetBroken();
    throw;
  }
  CRequestWait* taken = holder.pGet();
  CAnswerReader reader(m_connection, table, taken);
  holder.Detach();
  return reader;
}

void CRequestFrame::SendOneWay() { SendWithSlot(0); }
