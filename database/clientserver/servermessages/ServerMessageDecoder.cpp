#include "database/clientserver/servermessages/ServerMessageDecoder.h"

#include <cstring>

#include "common/errors/CXError.h"
#include "database/clientserver/connections/ServerConnection.h"
#include "database/clientserver/frames/FrameBuffer.h"
#include "database/clientserver/frames/FrameHeader.h"
#include "database/clientserver/frames/FrameSending.h"
#include "database/clientserver/messages/MessageBuffer.h"
#include "database/clientserver/messages/ProtocolErrors.h"
#include "database/clientserver/messages/ServerErrors.h"
#include "database/clientserver/messages/WireText.h"
#include "database/clientserver/servermessages/ServerMessageHandlers.h"
#include "database/context/ServerFile.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/foundation/EngineError.h"

namespace {

constexpr uint8_t kErrorParameterKind = 1;

class CServerMessageExecutor final : public IServerMessageExecutor {
 public:
  void DispatchServerMessage(SServerMessageJob& job, CFrameBuffer* frame) override {
    ::DispatchServerMessage(job, frame);
  }
  void OnServerMessageQueued(void*, uint32_t) noexcept override {}
  void OnServerMessageDone(SServerMessageJob&) noexcept override {}
};

constexpr ServerMessageHandler kHandlers[kServerMessageHandlers] = {
    OnServerNotification,  OnServerOrderedMessage, OnAskRecordCacheState, OnAskFileServerId,
    OnAskFileDescription,  OnAskNameKnown,         OnServerObjectError,   OnAskContextSettings,
    OnAskFilePaths,        OnProgressPosition,     OnProgressMinimum,     OnProgressMaximum,
    OnProgressAll,         OnServerEvent,          OnServerDisconnect,    OnReadLocalFileBlock,
    OnWriteLocalFileBlock, OnRelayRequest,         OnMemoChunk,           OnGiveMemoChunk,
    OnOpenMemoReceiver,    OnMemoChunk,            OnShutdownTransport,   OnAskFileList,
    OnAskPasswords,        OnAskCachedRecord,      OnHistoryChunk,        OnReadUploadBlock,
    OnIgnoredBlock,        OnServerCallBlock,      OnServerCallBlockEcho, OnServerOrderedMessage1016,
    OnCloseViewsOfPath,    OnAskLogicalName,
};

}  // namespace

IServerMessageExecutor& ServerMessageExecutor() {
  static CServerMessageExecutor executor;
  return executor;
}

ServerMessageHandler HandlerOf(uint16_t code) noexcept {
  return bIsServerMessageCode(code) ? kHandlers[nHandlerIndex(code)] : nullptr;
}

void DispatchServerMessage(SServerMessageJob& job, CFrameBuffer* frame) {
  // The receive thread admits only the 34 codes.
  HandlerOf(job.nCode())(job, frame);
}

CServerConnection& ConnectionOf(const SServerMessageJob& job) noexcept { return *job.connection; }

void WriteErrorAnswer(const CXError& error, CMessageBuffer& msg, const CServerConnection& connection, bool convert) {
  CXError copy(error);
  if (convert) nFixPublicErrorCode(copy);
  msg.Reset();
  msg.BeginParameter();
  msg.Stream().WriteByte(kErrorParameterKind);
  WriteServerError(&connection, msg.Stream(), copy);
  msg.EndParameter();
  msg.Rewind();
}

void WriteUnexpectedErrorAnswer(CMessageBuffer& msg, const CServerConnection& connection) {
  _CXErrorModule7 error(kErrInternalFailure);
  error.Error().AddText(u"##InternalError##");
  error.Error().AddText(u"com cliente");
  WriteErrorAnswer(error.Error(), msg, connection, true);
}

CPayloadReader::CPayloadReader(const SServerMessageJob& job, const CFrameBuffer* frame) noexcept
    : m_job(job), m_bytes(frame ? frame->pData() : nullptr), m_length(frame ? frame->nLength() : 0) {}

const uint8_t* CPayloadReader::pBytes(uint32_t n) {
  if (n > m_length - m_at) ThrowFrameError(m_job.peer, kLineDamagedMessage);
  const uint8_t* p = m_bytes + m_at;
  m_at += n;
  return p;
}

uint32_t CPayloadReader::U32() { return GetU32(pBytes(4)); }

uint64_t CPayloadReader::U64() {
  const uint64_t low = U32();
  return low | uint64_t(U32()) << 32;
}

uint8_t CPayloadReader::U8() { return *pBytes(1); }

double CPayloadReader::F64() {
  const uint64_t bits = U64();
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::u16string CPayloadReader::Text(bool* present) {
  const uint32_t n = U32();
  if (present) *present = n != 0;
  const char* bytes = reinterpret_cast<const char*>(pBytes(n));
  return TextOfWireBytes(m_job.peer, std::string_view(bytes, strnlen(bytes, n)));
}

void CPayloadReader::Message(CMessageBuffer* msg) {
  const uint32_t n = U32();
  msg->Assign(pBytes(n), n);
}

CAnswerPayload& CAnswerPayload::U32(uint32_t value) {
  for (int i = 0; i < 4; ++i) m_bytes.push_back(uint8_t(value >> (8 * i)));
  return *this;
}

CAnswerPayload& CAnswerPayload::Blob(const uint8_t* bytes, uint32_t n) {
  U32(n);
  m_bytes.insert(m_bytes.end(), bytes, bytes + n);
  return *this;
}

CAnswerPayload& CAnswerPayload::Message(CMessageBuffer& msg) { return Blob(msg.pBytes(), msg.nByteCount()); }

void SendServerMessageAnswer(SServerMessageJob& job, const CAnswerPayload& payload) {
  const bool objectBound = job.nCode() >= 1000;
  CServerFile* target = objectBound ? job.target : nullptr;
  const uint32_t total = kFrameHeaderSize + uint32_t(payload.Bytes().size());
  uint8_t* frame = job.frame->pSetSize(total);
  WriteFrameHeader(frame, kAnswerCode, total, job.nSlot(), target ? uint32_t(target->nServerId()) : 0);
  if (!payload.Bytes().empty()) std::memcpy(frame + kFrameHeaderSize, payload.Bytes().data(), payload.Bytes().size());
  SendFrame(ConnectionOf(job).Channel(), job.frame, total, target, nullptr);
}
