// The requests about a connection or a database context as a whole: the
// lock-retry counts, the end of a context on a server, the batch release
// and close of server files, the opening of server files and tables, and
// the texts, numbers and queued operations the engine hands the servers.
#include "database/clientserver/connections/ServerConnection.h"
#include "database/clientserver/messages/MessageBuffer.h"
#include "database/clientserver/requests/RequestFrame.h"

namespace {

enum : uint16_t {
  kSetLockRetryCount = 17,
  kEndContextOnServer = 18,
  kReleaseServerFiles = 19,
  kSendServerDefinition = 20,
  kOpenServerFiles = 1139,
  kCloseServerFiles = 1140,
  kOpenServerTable = 1141,
  kSendTransactionText = 1142,
  kSendClientContent = 1154,
  kSendElementReference = 1155,
  kNotifyServer = 1156,
  kSendContextText = 1164,
  kSendQueuedOperations = 1177,
};

constexpr int8_t kStatusBroken = 13;
constexpr uint32_t kOpenTableConstant = 2;
constexpr uint32_t kCloseFilesConstant = 1;

}  // namespace

int8_t CServerConnection::nSetLockRetryCount(uint32_t kind, uint32_t count) {
  return CRequestFrame(*this, kSetLockRetryCount).U32(kind).U32(count).Exchange(AnswerWait::kPlain).Status();
}

int8_t CServerConnection::nEndContextOnServer(uint32_t fileId, uint32_t contextNumber, CMessageBuffer& msg) {
  if (bIsBroken()) return kStatusBroken;
  return CRequestFrame(*this, kEndContextOnServer)
      .U32(fileId)
      .U32(contextNumber)
      .Exchange(AnswerWait::kPlain)
      .CommonAnswer(msg);
}

int8_t CServerConnection::nReleaseServerFiles(uint32_t count, uint32_t contextNumber, CMessageBuffer& msg) {
  if (bIsBroken()) return kStatusBroken;
  return CRequestFrame(*this, kReleaseServerFiles)
      .U32(count)
      .U32(contextNumber)
      .MessageBlob(msg)
      .Exchange(AnswerWait::kPlain)
      .CommonAnswer(msg);
}

int8_t CServerConnection::nSendServerDefinition(const char16_t* name, uint32_t a, uint32_t b, uint32_t c,
                                                const char16_t* text1, const char16_t* valueText,
                                                const char16_t* text2, uint32_t* result, CMessageBuffer& msg) {
  CAnswerReader answer = CRequestFrame(*this, kSendServerDefinition)
                             .Text(name)
                             .U32(a)
                             .U32(b)
                             .U32(c)
                             .Text(text1)
                             .Text(valueText)
                             .Text(text2)
                             .Exchange(AnswerWait::kPlain);
  *result = answer.U32();
  return answer.CommonAnswer(msg);
}

int8_t CServerConnection::nOpenServerFiles(CServerFile* target, uint32_t contextNumber, uint32_t mode,
                                           uint32_t options, uint8_t flag, const char16_t* password,
                                           CMessageBuffer& tables, CMessageBuffer& msg) {
  return CRequestFrame(*this, kOpenServerFiles, target)
      .U32(contextNumber)
      .U32(mode)
      .U32(options)
      .U8(flag)
      .Text(password)
      .MessageBlob(tables)
      .Exchange(AnswerWait::kPlain)
      .CommonAnswer(msg);
}

int8_t CServerConnection::nCloseServerFiles(CServerFile* target, CMessageBuffer& tables, CMessageBuffer& msg) {
  return CRequestFrame(*this, kCloseServerFiles, target)
      .U32(kCloseFilesConstant)
      .MessageBlob(tables)
      .Exchange(AnswerWait::kPlain)
      .CommonAnswer(msg);
}

int8_t CServerConnection::nOpenServerTable(CServerFile* target, uint32_t contextNumber, uint32_t flag,
                                           const char16_t* name, const char16_t* password,
                                           const char16_t* connectionName, uint32_t a, uint32_t b,
                                           CMessageBuffer& msg) {
  return CRequestFrame(*this, kOpenServerTable, target)
      .U32(contextNumber)
      .U32(flag)
      .Text(name)
      .U32(kOpenTableConstant)
      .Text(password)
      .Text(connectionName)
      .U32(a)
      .U32(b)
      .Exchange(AnswerWait::kPlain)
      .CommonAnswer(msg);
}

int8_t CServerConnection::nSendTransactionText(CServerFile* target, uint32_t contextNumber, const char16_t* text,
                                               CMessageBuffer& msg) {
  if (!bHasCapability(kCapTransactionText)) return 0;
  return CRequestFrame(*this, kSendTransactionText, target)
      .U32(contextNumber)
      .Text(text)
      .Exchange(AnswerWait::kPlain)
      .CommonAnswer(msg);
}

int8_t CServerConnection::nSendClientContent(CServerFile* target, uint32_t a, uint32_t b, uint32_t c,
                                             const char16_t* name, const char16_t* numberText, const char16_t* text,
                                             uint8_t kind, uint32_t contentHandle, CMessageBuffer& msg) {
  return CRequestFrame(*this, kSendClientContent, target)
      .U32(a)
      .U32(b)
      .U32(c)
      .Text(name)
      .Text(numberText)
      .Text(text)
      .U8(kind)
      .U32(contentHandle)
      .Exchange(AnswerWait::kPlain)
      .CommonAnswer(msg);
}

int8_t CServerConnection::nSendElementReference(CServerFile* target, uint32_t kind, uint32_t id, uint32_t mask,
                                                const char16_t* name, CMessageBuffer& msg) {
  return CRequestFrame(*this, kSendElementReference, target)
      .U32(kind)
      .U32(id)
      .U32(mask)
      .Text(name)
      .Exchange(AnswerWait::kPlain)
      .CommonAnswer(msg);
}

void CServerConnection::NotifyServer(CServerFile* target, uint32_t value) {
  CRequestFrame(*this, kNotifyServer, target).U32(value).SendOneWay();
}

int8_t CServerConnection::nSendContextText(CServerFile* target, uint32_t contextNumber, const char16_t* text,
                                           CMessageBuffer& msg) {
  return CRequestFrame(*this, kSendContextText, target)
      .U32(contextNumber)
      .Text(text)
      .MessageBlob(msg)
      .Exchange(AnswerWait::kPlain)
      .CommonAnswer(msg);
}

int8_t CServerConnection::nSendQueuedOperations(CServerFile* target, CMessageBuffer& queued, CMessageBuffer& msg) {
  return CRequestFrame(*this, kSendQueuedOperations, target)
      .MessageBlob(queued)
      .Exchange(AnswerWait::kPlain)
      .CommonAnswer(msg);
}
