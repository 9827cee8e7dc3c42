/*
 * Builds and reads messages whose first four bytes count the parameters that follow. A writer
 * calls Reset, adds parameters and ends with Rewind, which fills in the count; a reader calls
 * Assign, then one of the parse methods, and only then Seek. Damage found on the way is thrown as
 * a frame error of the peer.
 */
#include "database/clientserver/messages/MessageBuffer.h"

#include "common/errors/CXError.h"
#include "database/clientserver/messages/ProtocolErrors.h"
#include "database/clientserver/messages/ServerErrors.h"
#include "database/component/DatabaseModule.h"
#include "database/foundation/EngineError.h"

namespace {

constexpr uint32_t kNoGatewayError = 75104;

}  // namespace

CMessageBuffer::CMessageBuffer() : CCallBuffer(kInitialSize) { m_countPosition = 0; }

CMessageBuffer::~CMessageBuffer() = default;

void CMessageBuffer::Reset() {
  m_stream->Clear();
  m_count = 0;
  m_parameterStart = 0;
  m_parameterOpen = false;
  m_countPosition = 0;
  ClearIndex();
  // Holds the place of the count, so that parameters start at byte 4.
  m_stream->WriteInt32(0);
}

int32_t CMessageBuffer::Rewind() {
  const uint32_t end = m_stream->nSize();
  if (end < 4) m_stream->SetSize(4);
  m_stream->bSetPosition(m_countPosition);
  m_stream->WriteInt32(m_count);
  // The cursor returns to the end, so writing can go on after the count is stored; a message
  // shorter than four bytes has been grown to hold it.
  m_stream->bSetPosition(end < 4 ? 4 : end);
  return 1;
}

int32_t CMessageBuffer::ParseParameters() {
  ClearIndex();
  m_stream->nRewind();
  if (m_stream->nSize() < 4) return 0;
  return IndexParameters(m_stream->ReadInt32()) ? 1 : 0;
}

void CMessageBuffer::ParseParametersOf(const IServerPeer* peer) {
  if (!ParseParameters()) ThrowFrameError(peer, kLineDamagedMessage);
}

const uint8_t* CMessageBuffer::pBytes() {
  if (m_stream->bIsEncoded()) m_stream->bDecode();
  return m_stream->pData();
}

uint32_t CMessageBuffer::nByteCount() {
  if (m_stream->bIsEncoded()) m_stream->bDecode();
  return m_stream->nSize();
}

void CMessageBuffer::Assign(const uint8_t* bytes, uint32_t n) {
  // The old index describes the replaced bytes, so the new content has to be parsed before Seek.
  ClearIndex();
  m_stream->Clear();
  m_stream->WriteBytes(bytes, n);
  m_stream->bSetPosition(0);
  m_count = 0;
  m_parameterOpen = false;
}

CBinaryStream& CMessageBuffer::Seek(const IServerPeer* peer, uint32_t n, bool onKindByte) {
  CBinaryStream* stream = pSeekParameter(n, onKindByte);
  if (!stream) ThrowFrameError(peer, kLineDamagedMessage);
  return *stream;
}

void CMessageBuffer::ThrowServerError(const IServerPeer* peer, const char16_t* name, uint32_t n) {
  _CXErrorModule7 raised;
  ParseParametersOf(peer);
  CBinaryStream& stream = Seek(peer, n, true);
  // Skips the kind byte, because the error's fields start right behind it.
  stream.ReadByte();
  if (!ReadServerError(peer, stream, raised.Error())) ThrowFrameError(peer, kLineDamagedMessage);
  if (name && *name) {
    raised.Error().SetInfoItem(EIT_SERVEURCS, name);
    if (uint32_t(raised.Error().nCode) != kNoGatewayError)
      raised.Error().PrependResourceError(DatabaseModuleInfo(), kErrServerMessageText, name);
  }
  throw raised;
}
