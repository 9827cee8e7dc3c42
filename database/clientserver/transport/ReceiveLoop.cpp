/*
 * Runs the thread that reads a server connection frame by frame until a stop is asked or something
 * fails. ReceiveHeader fills m_state, then ReceivePacket reads and checks the payload; an answer
 * goes to the request waiting on its slot, anything else goes through HandOnServerMessage to a
 * worker. Functions that return false have already reported their failure, so their callers only
 * unwind. Releasing a frame's target can end the connection itself, which is why m_alive is tested
 * before m_connection is used again.
 */
#include "database/clientserver/transport/ReceiveLoop.h"

#include <new>
#include <thread>

#include "common/errors/CXError.h"
#include "database/clientserver/connections/ConnectionTable.h"
#include "database/clientserver/connections/ServerConnection.h"
#include "database/clientserver/engine/ClientServerEngine.h"
#include "database/clientserver/frames/FrameHeader.h"
#include "database/clientserver/frames/FrameSending.h"
#include "database/clientserver/messages/ProtocolErrors.h"
#include "database/component/DatabaseModule.h"
#include "database/context/ServerFile.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/foundation/EngineError.h"

namespace {

bool bEnciphersFor(uint16_t code, uint16_t requestCode) {
  // A server message is judged by its own code, an answer by the request it answers. The second
  // test accepts request 1250 and refuses 1251, and also 0, the value used when no request waits
  // on the slot.
  return (code >= 1000 && code <= 1018) || (code == kAnswerCode && requestCode >= 1000 && requestCode <= 1250);
}

// An error that is no engine error becomes one, with its published number.
void FailWith(uint32_t identifier, const char16_t* line, CXError* out) {
  _CXErrorModule7 raised(identifier);
  raised.Error().AddText(line);
  // The published number must be set before the copy, because raised ends with this function and
  // only the copy reaches the caller.
  nFixPublicErrorCode(raised.Error());
  out->CopyFrom(raised.Error());
}

}  // namespace

void CReceiveLoop::ReceiveThreadMain(CServerConnection* connection) {
  // The thread keeps its own share of the flag, so it can still be read after the connection has
  // been destroyed.
  const std::shared_ptr<std::atomic<bool>> alive = connection->m_alive;
  connection->m_receiverId.store(std::this_thread::get_id());
  connection->SetThreadState(CServerConnection::kThreadRunning, 0);
  CReceiveLoop loop(*connection);
  loop.m_alive = alive.get();
  loop.ReceiveLoop();
  // The connection may be gone by now. The flag is tested before and after the last target is
  // released, and the state is written only if the connection still lives.
  if (!alive->load() || loop.bClearTargetEndedConnection()) return;
  connection->SetThreadState(CServerConnection::kThreadStop, CServerConnection::kThreadRunning);
}

bool CReceiveLoop::bStopAsked() { return (m_connection.nThreadState() & CServerConnection::kThreadStop) != 0; }

bool CReceiveLoop::bClearTargetEndedConnection() noexcept {
  CServerFile* target = m_state.target;
  // The member is emptied before the release, so the reference cannot be given back twice. After
  // the release only m_alive may be read, as m_connection may no longer exist.
  m_state.target = nullptr;
  if (target) target->Release();
  return !m_alive->load();
}

void CReceiveLoop::FailPendingRequests(const CXError& error) {
  ClientServerEngine().PendingRequests().FailConnection(error, &m_connection);
  m_connection.SetThreadState(CServerConnection::kThreadStop, CServerConnection::kThreadRunning);
}

// The callers pass drop as true for a failed header check, a refused length or a failed payload
// check, and as false for the end-of-frames code or an unknown code. Pending requests fail in both
// cases.
void CReceiveLoop::FailWithFrameError(uint32_t line, bool drop) {
  _CXErrorModule7 error;
  SetFrameError(error.Error(), &m_connection, line, drop);
  if (drop) DropServerConnection(&m_connection);
  FailPendingRequests(error.Error());
}

void CReceiveLoop::ReceiveLoop() {
  CClientServerEngine& engine = ClientServerEngine();
  try {
    for (;;) {
      // The order matters: the target left from the previous round is released first, and
      // bStopAsked, which reads the connection, runs only if that did not end it.
      if (bClearTargetEndedConnection() || bStopAsked()) return;
      if (!ReceiveHeader()) return;
      if (m_state.code == kEndOfFramesCode) {
        FailWithFrameError(kLineEndOfFrames, false);
        return;
      }
      CFrameBufferHold buffer;
      {
        std::lock_guard<std::recursive_mutex> lock(m_connection.ReceiveLock());
        if (m_state.code != kAnswerCode) {
          HandOnServerMessage();
          // HandOnServerMessage returns nothing, so a failure inside it shows only as the stop
          // state.
          if (bStopAsked()) return;
          continue;
        }
        buffer.Reset(engine.FramePool().pTake());
        buffer->pSetSize(m_state.payloadLength);
        if (!ReceivePacket(buffer.pGet())) return;
      }
      // The frame's target goes back before the answer wakes its request:
      // once woken, the requester may give back what it thinks is the last
      // reference, and the release it then sends needs this thread free.
      const bool ended = bClearTargetEndedConnection();
      // An answer no request waits for (its slot released, or never taken)
      // is dropped.
      engine.PendingRequests().bDeliverAnswer(m_state.slot, buffer.pGet());
      // Delivery needed only the loop's own state and the buffer, so the answer went out even if
      // the connection had ended. Going on would touch the connection.
      if (ended) return;
    }
  } catch (_CXErrorModule7& error) {
    nFixPublicErrorCode(error.Error());
    FailPendingRequests(error.Error());
  } catch (std::bad_alloc&) {
    CXError error;
    FailWith(kErrMemory, u"##MemoryException##", &error);
    FailPendingRequests(error);
  } catch (...) {
    // Nothing may leave the thread's body, since an uncaught exception in a thread ends the whole
    // program.
    CXError error;
    FailWith(kErrInternalFailure, u"##InternalError##", &error);
    FailPendingRequests(error);
  }
}

void CReceiveLoop::HandOnServerMessage() {
  CClientServerEngine& engine = ClientServerEngine();
  CEngineWorker* worker = engine.Workers().pTakeWorker(1);
  CFrameBufferHold buffer;
  try {
    buffer.Reset(engine.FramePool().pTake());
    buffer->pSetSize(m_state.payloadLength);
  } catch (...) {
    engine.Workers().GiveBackWorker(worker);
    throw;
  }
  if (!ReceivePacket(buffer.pGet())) {
    engine.Workers().GiveBackWorker(worker);
    return;
  }
  SServerMessageJob& job = worker->Job();
  job.reserved = 0;
  job.executor = &engine.Executor();
  // The code fills the low 16 bits and the slot the bits above: code 1016 (0x03F8) on slot 2 gives
  // 0x000203F8.
  job.codeWord = uint32_t(m_state.code) | uint32_t(m_state.slot) << 16;
  job.executor->OnServerMessageQueued(&engine.Manager(), job.codeWord);
  job.frame = buffer.pDetach();
  job.target = m_state.target;
  // The reference now belongs to the job; without this line the next round would release it while
  // the worker uses it.
  m_state.target = nullptr;
  job.peer = &m_connection;
  // The job takes its own reference before the worker starts, so the connection cannot end under
  // it through another release.
  m_connection.AddRef();
  job.connection = &m_connection;
  // This comes last because the worker may read the job from here on.
  worker->Start();
}

bool CReceiveLoop::ReceiveHeader() {
  uint8_t header[kFrameHeaderSize];
  try {
    // A silent server is no failure, so this wait has no limit; the time-outs of ReceiveExactly
    // start only once the socket is readable.
    m_connection.Channel().WaitReadable();
    m_connection.Channel().ReceiveExactly(header, kFrameHeaderSize);
  } catch (_CXErrorModule7& error) {
    error.Error().AddText(kReceiveHeaderPlace);
    m_connection.Channel().Shutdown();
    FailPendingRequests(error.Error());
    return false;
  }
  if (bStopAsked()) return false;
  if (!bHeaderCheckMatches(header)) {
    FailWithFrameError(kLineHeaderCheck, true);
    return false;
  }
  const SFrameHeader frame = ReadFrameHeader(header);
  m_state.code = frame.code;
  // The remaining fields are left unread for this code, so m_state still holds the length and slot
  // of an earlier frame.
  if (frame.code == kEndOfFramesCode) return true;
  if (frame.code != kAnswerCode && !bIsServerMessageCode(frame.code)) {
    FailWithFrameError(kLineFrameCode, false);
    return false;
  }
  // A length the header check let through but that the connection does
  // not accept is refused before anything is allocated for it.
  if (frame.total < kFrameHeaderSize || frame.total - kFrameHeaderSize > m_connection.nLargestFrame()) {
    FailWithFrameError(kLineFrameTooLarge, true);
    return false;
  }
  // This cannot wrap below zero, because a total smaller than the header was refused above.
  m_state.payloadLength = frame.total - kFrameHeaderSize;
  m_state.slot = frame.slot;
  uint16_t requestCode = 0;
  if (frame.code == kAnswerCode) {
    if (CRequestWait* wait = ClientServerEngine().PendingRequests().pFindWait(frame.slot)) requestCode = wait->requestCode;
  }
  m_state.eligible = bEnciphersFor(frame.code, requestCode);
  if (m_state.eligible) m_state.target = CServerFile::pFindByHandle(frame.target);
  m_state.payloadCheck = frame.payloadCheck;
  return true;
}

bool CReceiveLoop::ReceivePacket(CFrameBuffer* buffer) {
  // An empty payload is accepted without comparing its check word.
  if (m_state.payloadLength == 0) return true;
  // ReceivePayload gets a pointer to this copy and may change it; the check word below is computed
  // over the resulting length, not the one from the header.
  uint32_t length = m_state.payloadLength;
  try {
    ReceivePayload(m_connection.Channel(), buffer, &length, m_state.eligible ? m_state.target : nullptr,
                   m_connection.nLargestFrame(), &m_connection);
  } catch (_CXErrorModule7& error) {
    if (uint32_t(error.Error().nCode) == kErrBadFrame) {
      DropServerConnection(&m_connection);
    } else {
      error.Error().AddText(kReceivePacketPlace);
      m_connection.Channel().Shutdown();
    }
    FailPendingRequests(error.Error());
    return false;
  }
  if (bStopAsked()) return false;
  if (nPayloadCheckWord(buffer->pData(), length) != m_state.payloadCheck) {
    FailWithFrameError(kLinePayloadCheck, true);
    return false;
  }
  return true;
}
