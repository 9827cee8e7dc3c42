// The requests that open a batch of server connections (7 and 8), end a
// context's session on a server (6) and release a server entry (15, 16),
// and the one that passes a context's setting text (1181).
#include "database/clientserver/connections/ServerConnection.h"
#include "database/clientserver/messages/MessageBuffer.h"
#include "database/clientserver/requests/RequestFrame.h"

namespace {

enum : uint16_t {
  kEndContext = 6,
  kOpenBatchStart = 7,
  kOpenBatchFinish = 8,
  kReleaseServerEntry = 15,
  kReleaseServerEntryEx = 16,
  kSendContextSetting = 1181,
};

constexpr int8_t kStatusBroken = 13;

}  // namespace

int8_t CServerConnection::nOpenBatchStart(CMessageBuffer& request, CMessageBuffer& answer) {
  return CRequestFrame(*this, kOpenBatchStart).MessageBlob(request).Exchange(AnswerWait::kPumping).CommonAnswer(answer);
}

int8_t CServerConnection::nOpenBatchFinish(CMessageBuffer& msg) {
  return CRequestFrame(*this, kOpenBatchFinish).MessageBlob(msg).Exchange(AnswerWait::kPumping).CommonAnswer(msg);
}

int8_t CServerConnection::nEndContext(uint32_t contextNumber, CMessageBuffer& msg) {
  if (bIsBroken()) return kStatusBroken;
  return CRequestFrame(*this, kEndContext).U32(contextNumber).Exchange(AnswerWait::kPlain).CommonAnswer(msg);
}

int8_t CServerConnection::nReleaseServerEntry(uint32_t entryId, CMessageBuffer& msg) {
  if (bIsBroken()) return kStatusBroken;
  return CRequestFrame(*this, kReleaseServerEntry).U32(entryId).Exchange(AnswerWait::kPlain).CommonAnswer(msg);
}

int8_t CServerConnection::nReleaseServerEntryEx(uint32_t entryId, uint32_t contextNumber, CMessageBuffer& msg) {
  if (bIsBroken()) return kStatusBroken;
  return CRequestFrame(*this, kReleaseServerEntryEx)
      .U32(entryId)
      .U32(contextNumber)
      .Exchange(AnswerWait::kPlain)
      .CommonAnswer(msg);
}

int8_t CServerConnection::nSendContextSetting(CServerFile* target, uint32_t contextNumber, const char16_t* text,
                                              CMessageBuffer& msg) {
  return CRequestFrame(*this, kSendContextSetting, target)
      .U32(contextNumber)
      .Text(text)
      .Exchange(AnswerWait::kPlain)
      .CommonAnswer(msg);
}
