// The handlers of the server's messages. Questions run their engine work,
// catch its failures and answer with a status; notices apply what they
// carry and answer nothing. The work of the messages about memos, copies,
// histories, record caches and remote calls belongs to the layers that own
// those objects: until they exist here, those questions answer status 11
// with the engine's "not available" error, so the server is never left
// waiting.
#include <cstdlib>
#include <cstring>

#include "common/errors/CXError.h"
#include "database/clientserver/connections/ConnectionTable.h"
#include "database/clientserver/connections/ServerConnection.h"
#include "database/clientserver/connections/ServerManager.h"
#include "database/clientserver/frames/FrameBuffer.h"
#include "database/clientserver/messages/MessageBuffer.h"
#include "database/clientserver/messages/MessageStrings.h"
#include "database/clientserver/messages/ServerErrors.h"
#include "database/clientserver/servermessages/OrderedMessageQueue.h"
#include "database/clientserver/servermessages/ServerMessageDecoder.h"
#include "database/clientserver/servermessages/ServerMessageHandlers.h"
#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "database/context/ServerFile.h"
#include "database/engine/EngineErrors.h"
#include "database/foundation/EngineError.h"
#include "database/foundation/ProgressGauge.h"

namespace {

// The parameter of an ordered block that holds its sequence and generation.
constexpr uint32_t kOrderParameter = 1, kOrderSkip = 9;

// What a question's work gives: its status and the fields before the message.
struct SQuestionAnswer {
  CAnswerPayload head;
  uint32_t status = kStatusNothing;
};

// Runs a question's work and sends its answer: the head fields, the
// message (empty unless the status is 2 or 11) and the status.
template <class Work>
void AnswerQuestion(SServerMessageJob& job, CFrameBuffer* frame, bool convert, Work work) {
  CServerConnection& connection = ConnectionOf(job);
  CMessageBuffer msg;
  msg.Reset();
  SQuestionAnswer answer;
  try {
    CPayloadReader reader(job, frame);
    work(reader, msg, answer);
  } catch (_CXErrorModule7& error) {
    WriteErrorAnswer(error.Error(), msg, connection, convert);
    answer.status = kStatusFailed;
  } catch (...) {
    WriteUnexpectedErrorAnswer(msg, connection);
    answer.status = kStatusFailed;
  }
  CAnswerPayload payload = answer.head;
  if (answer.status == kStatusResult || answer.status == kStatusFailed) payload.Message(msg);
  else payload.U32(0);
  payload.U32(answer.status);
  SendServerMessageAnswer(job, payload);
}

[[noreturn]] void ThrowNotAvailable() { throw _CXErrorModule7(kErrNotAvailable); }

// A question whose work this client does not offer yet.
void AnswerNotAvailable(SServerMessageJob& job, CFrameBuffer* frame, uint32_t headBlobs = 0) {
  AnswerQuestion(job, frame, true, [&](CPayloadReader&, CMessageBuffer&, SQuestionAnswer& answer) {
    for (uint32_t i = 0; i < headBlobs; ++i) answer.head.U32(0);
    ThrowNotAvailable();
  });
}

CDatabaseContext& ContextOf(uint32_t number) {
  CDatabaseContext* context = pEngineManager()->pFindContext(number);
  if (!context) throw _CXErrorModule7(kErrNotAvailable);
  return *context;
}

// The progress gauge registered under a ticket, claimed for the time of
// the change.
template <class Change>
void ChangeProgress(uint64_t ticket, Change change) {
  CServerManager* manager = pEngineManager()->pCurrentServerManager();
  if (!manager) return;
  auto* gauge = reinterpret_cast<CProgressGauge*>(manager->Tickets().nClaimTicket(ticket));
  if (!gauge) return;
  change(*gauge);
  manager->Tickets().UnclaimTicket(ticket);
}

}  // namespace

void OnServerNotification(SServerMessageJob&, CFrameBuffer*) {
  // The server's notification queue (cache clears and lock notices) has no
  // client-side objects to apply to yet: the notice is read and dropped.
}

void OnServerOrderedMessage(SServerMessageJob& job, CFrameBuffer* frame) {
  CPayloadReader reader(job, frame);
  const uint32_t id = reader.U32();
  CMessageBuffer block;
  reader.Message(&block);
  block.ParseParametersOf(job.peer);
  CBinaryStream& stream = block.Seek(job.peer, kOrderParameter, false);
  if (stream.nRemaining() < kOrderSkip + 5) return;
  stream.bSetPosition(stream.nPosition() + kOrderSkip);
  const uint32_t sequence = stream.ReadInt32();
  const uint8_t generation = stream.ReadByte();
  CServerManager* manager = pEngineManager()->pCurrentServerManager();
  if (!manager) return;
  std::lock_guard<std::mutex> lock(manager->RegistryLock());
  auto* object = static_cast<IRemoteResultObject*>(manager->pFindObjectLocked(id));
  if (!object) return;
  uint32_t length = 0;
  uint8_t* data = job.frame->pTakeData(&length);
  object->Queue().Push(sequence, generation, data, length);
}

void OnServerOrderedMessage1016(SServerMessageJob& job, CFrameBuffer* frame) { OnServerOrderedMessage(job, frame); }

void OnAskRecordCacheState(SServerMessageJob& job, CFrameBuffer* frame) {
  // No record cache of this client is shared with a server yet: the cache
  // is told to be in no particular state.
  CPayloadReader reader(job, frame);
  reader.U32();
  reader.Text();
  CAnswerPayload payload;
  payload.U32(0).U32(kStatusDone);
  SendServerMessageAnswer(job, payload);
}

void OnAskFileServerId(SServerMessageJob& job, CFrameBuffer* frame) {
  uint32_t value = 0;
  AnswerQuestion(job, frame, true, [&](CPayloadReader& reader, CMessageBuffer&, SQuestionAnswer& answer) {
    const uint32_t number = reader.U32();
    const std::u16string name = reader.Text();
    value = reader.U32();
    answer.head.U32(value);
    CDatabaseContext& context = ContextOf(number);
    CServerFile* file = context.Core().pFindFileEntry(name);
    if (!file) return;
    answer.head = CAnswerPayload();
    answer.head.U32(uint32_t(file->nServerId()));
    file->Release();
    answer.status = kStatusDone;
  });
}

void OnAskFileDescription(SServerMessageJob& job, CFrameBuffer* frame) { AnswerNotAvailable(job, frame); }

void OnAskNameKnown(SServerMessageJob& job, CFrameBuffer* frame) {
  CPayloadReader reader(job, frame);
  const uint32_t number = reader.U32();
  const std::u16string name = reader.Text();
  CDatabaseContext& context = ContextOf(number);
  CAnswerPayload payload;
  payload.U32(context.Core().bIsKnownName(name) ? 1 : 0);
  SendServerMessageAnswer(job, payload);
}

void OnServerObjectError(SServerMessageJob& job, CFrameBuffer* frame) {
  CPayloadReader reader(job, frame);
  const uint32_t id = reader.U32();
  CMessageBuffer message;
  reader.Message(&message);
  message.ParseParametersOf(job.peer);
  CBinaryStream& stream = message.Seek(job.peer, 0, true);
  stream.ReadByte();
  _CXErrorModule7 error;
  if (!ReadServerError(job.peer, stream, error.Error())) return;
  CServerManager* manager = pEngineManager()->pCurrentServerManager();
  if (!manager) return;
  std::lock_guard<std::mutex> lock(manager->RegistryLock());
  if (auto* object = static_cast<IRemoteResultObject*>(manager->pFindObjectLocked(id))) object->SetAsyncError(error.Error());
}

void OnAskContextSettings(SServerMessageJob& job, CFrameBuffer* frame) {
  AnswerQuestion(job, frame, true, [&](CPayloadReader& reader, CMessageBuffer& msg, SQuestionAnswer& answer) {
    CDatabaseContext& context = ContextOf(reader.U32());
    CServerConnection& connection = ConnectionOf(job);
    msg.BeginParameter();
    // The three option flags of the core, all set when it is made.
    for (int flag = 0; flag < 3; ++flag) msg.Stream().WriteInt32(1);
    msg.EndParameter();
    msg.BeginParameter();
    WriteZText(&connection, msg.Stream(), context.ContextText());
    msg.EndParameter();
    msg.BeginParameter();
    const CRefString& setting = context.Variables().Text(93);
    WriteZText(&connection, msg.Stream(), std::u16string_view(setting.pszGet() ? setting.pszGet() : u"", setting.nWideLength()));
    msg.EndParameter();
    msg.Rewind();
    answer.status = kStatusResult;
  });
}

void OnAskFilePaths(SServerMessageJob& job, CFrameBuffer* frame) { AnswerNotAvailable(job, frame); }

void OnProgressPosition(SServerMessageJob& job, CFrameBuffer* frame) {
  CPayloadReader reader(job, frame);
  const uint64_t ticket = reader.U64();
  const double position = reader.F64();
  ChangeProgress(ticket, [&](CProgressGauge& gauge) { gauge.SetPosition(position); });
}

void OnProgressMinimum(SServerMessageJob& job, CFrameBuffer* frame) {
  CPayloadReader reader(job, frame);
  const uint64_t ticket = reader.U64();
  const uint32_t minimum = reader.U32();
  ChangeProgress(ticket, [&](CProgressGauge& gauge) { gauge.SetMinimum(minimum); });
}

void OnProgressMaximum(SServerMessageJob& job, CFrameBuffer* frame) {
  CPayloadReader reader(job, frame);
  const uint64_t ticket = reader.U64();
  const uint32_t maximum = reader.U32();
  ChangeProgress(ticket, [&](CProgressGauge& gauge) { gauge.SetMaximum(maximum); });
}

void OnProgressAll(SServerMessageJob& job, CFrameBuffer* frame) {
  CPayloadReader reader(job, frame);
  const uint64_t ticket = reader.U64();
  const uint32_t minimum = reader.U32();
  const uint32_t maximum = reader.U32();
  const double position = reader.F64();
  ChangeProgress(ticket, [&](CProgressGauge& gauge) {
    gauge.SetMinimum(minimum);
    gauge.SetMaximum(maximum);
    gauge.SetPosition(position);
  });
}

void OnServerEvent(SServerMessageJob&, CFrameBuffer*) {
  // The application's server events have no handlers to run yet: the
  // event is read and dropped.
}

void OnServerDisconnect(SServerMessageJob& job, CFrameBuffer*) { ShutdownAndDropConnection(job.peer); }

void OnReadLocalFileBlock(SServerMessageJob& job, CFrameBuffer* frame) { AnswerNotAvailable(job, frame, 1); }
void OnWriteLocalFileBlock(SServerMessageJob& job, CFrameBuffer* frame) { AnswerNotAvailable(job, frame); }
void OnRelayRequest(SServerMessageJob& job, CFrameBuffer* frame) { AnswerNotAvailable(job, frame, 1); }
void OnMemoChunk(SServerMessageJob& job, CFrameBuffer* frame) { AnswerNotAvailable(job, frame); }
void OnGiveMemoChunk(SServerMessageJob& job, CFrameBuffer* frame) { AnswerNotAvailable(job, frame, 1); }
void OnOpenMemoReceiver(SServerMessageJob& job, CFrameBuffer* frame) { AnswerNotAvailable(job, frame); }

void OnShutdownTransport(SServerMessageJob& job, CFrameBuffer* frame) {
  CMessageBuffer received;
  {
    CPayloadReader reader(job, frame);
    reader.Message(&received);
  }
  CAnswerPayload payload;
  payload.Message(received).U32(kStatusDone);
  SendServerMessageAnswer(job, payload);
  ConnectionOf(job).Channel().Shutdown();
}

void OnAskFileList(SServerMessageJob& job, CFrameBuffer* frame) { AnswerNotAvailable(job, frame); }
void OnAskPasswords(SServerMessageJob& job, CFrameBuffer* frame) { AnswerNotAvailable(job, frame); }
void OnAskCachedRecord(SServerMessageJob& job, CFrameBuffer* frame) { AnswerNotAvailable(job, frame); }
void OnHistoryChunk(SServerMessageJob& job, CFrameBuffer* frame) { AnswerNotAvailable(job, frame); }
void OnReadUploadBlock(SServerMessageJob& job, CFrameBuffer* frame) { AnswerNotAvailable(job, frame, 1); }

void OnIgnoredBlock(SServerMessageJob& job, CFrameBuffer*) {
  CAnswerPayload payload;
  payload.U32(0).U32(kStatusDone);
  SendServerMessageAnswer(job, payload);
}

void OnServerCallBlock(SServerMessageJob& job, CFrameBuffer*) {
  CAnswerPayload payload;
  payload.U32(kStatusFailed);
  SendServerMessageAnswer(job, payload);
}

void OnServerCallBlockEcho(SServerMessageJob& job, CFrameBuffer* frame) {
  std::vector<uint8_t> block;
  {
    CPayloadReader reader(job, frame);
    const uint32_t n = reader.U32();
    const uint8_t* bytes = reader.pBytes(n);
    block.assign(bytes, bytes + n);
  }
  CAnswerPayload payload;
  payload.Blob(block.data(), uint32_t(block.size())).U32(kStatusFailed);
  SendServerMessageAnswer(job, payload);
}

void OnCloseViewsOfPath(SServerMessageJob& job, CFrameBuffer* frame) { AnswerNotAvailable(job, frame); }
void OnAskLogicalName(SServerMessageJob& job, CFrameBuffer* frame) { AnswerNotAvailable(job, frame); }
