#include "database/clientserver/opening/OpeningExchange.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <mutex>

#include "database/clientserver/auth/BlockRandom.h"
#include "database/clientserver/connections/ConnectionTable.h"
#include "database/clientserver/connections/ServerConnection.h"
#include "database/clientserver/engine/ClientServerEngine.h"
#include "database/clientserver/messages/MessageBuffer.h"
#include "database/clientserver/messages/MessageStrings.h"
#include "database/clientserver/messages/ProtocolErrors.h"
#include "database/context/DatabaseContext.h"
#include "database/context/ServerFile.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/foundation/EngineError.h"

namespace {

constexpr uint32_t kCompressionOption = 1, kSecondOption = 2;
constexpr uint32_t kDefaultLocaleId = 0x0409;

void WriteBlob(CBinaryStream& stream, const std::vector<uint8_t>& bytes) {
  stream.WriteInt32(uint32_t(bytes.size()));
  stream.WriteBytes(bytes.data(), uint32_t(bytes.size()));
}

bool bReadBlob(CBinaryStream& stream, std::vector<uint8_t>* bytes) {
  if (stream.nRemaining() < 4) return false;
  const uint32_t n = stream.ReadInt32();
  if (n > stream.nRemaining()) return false;
  bytes->assign(stream.pData() + stream.nPosition(), stream.pData() + stream.nPosition() + n);
  stream.bSetPosition(stream.nPosition() + n);
  return true;
}

const char16_t* OptionalText(const std::u16string& text) { return text.empty() ? nullptr : text.c_str(); }

// The limits the server accepts, kept no larger than ours.
void ReadLimits(CMessageBuffer& answer, CServerConnection& connection, uint32_t count) {
  CBinaryStream& stream = answer.Seek(&connection, count, false);
  if (stream.nRemaining() < 12) ThrowFrameError(&connection, kLineDamagedMessage);
  const uint32_t piece = stream.ReadInt32();
  const uint32_t first = stream.ReadInt32();
  const uint32_t second = stream.ReadInt32();
  connection.Channel().SetLargestSendPiece(std::min(ClientServerEngine().nLargestSendPiece(), piece));
  connection.SetLimits(std::min(first, CServerConnection::kFirstLimit), std::min(second, CServerConnection::kSecondLimit));
}

}  // namespace

CServerConnection* BuildOpeningMessage(SDigestSet& set, CMessageBuffer& msg, CServerFile* const* files, uint32_t count,
                                       std::vector<std::vector<uint8_t>>& nonces, uint32_t, bool* wasDone) {
  msg.Reset();
  CConnectionDescription& first = *files[0]->pDescription();
  CServerConnection* connection = pOpenServerConnection(first.source, nullptr);
  *wasDone = connection->bOpeningDone();
  CBinaryStream& stream = msg.Stream();
  try {
    if (connection->bHasCapability(kCapBatchHead)) {
      msg.BeginParameter();
      stream.WriteInt32(count);
      stream.WriteByte(*wasDone ? 0 : 1);
      msg.EndParameter();
    }
    nonces.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
      CServerFile* file = files[i];
      CConnectionDescription& description = *file->pDescription();
      connection->Channel().SetDelays(file->nDelayBase(), file->nDelayPerSize());
      if (!connection->bHasCapability(kCapCompression)) description.optionFlags &= ~kCompressionOption;
      description.peerAddress = connection->PeerAddress();
      if (file->pConnection() != connection) {
        file->SetServerId(-1);
        file->SetConnection(connection);
      }
      {
        std::lock_guard<std::recursive_mutex> lock(*set.lock);
        set.generator->NextBlock(&nonces[i]);
      }
      msg.BeginParameter();
      WriteOptionalString(connection, stream, description.user.c_str());
      stream.WriteInt32(description.cipherKind | (description.optionFlags & kCompressionOption) << 4);
      stream.WriteInt32(file->nHandle());
      WriteBlob(stream, nonces[i]);
      msg.EndParameter();
    }
    if (!*wasDone) {
      msg.BeginParameter();
      WriteOptionalString(connection, stream, connection->ClientProgram().c_str());
      WriteOptionalString(connection, stream, connection->LocalAddress().c_str());
      WriteOptionalString(connection, stream, connection->StationName().c_str());
      WriteOptionalString(connection, stream, kClientBuildText);
      stream.WriteByte(0);
      msg.EndParameter();
    }
    if (connection->bHasCapability(kCapOpeningLimits)) {
      msg.BeginParameter();
      stream.WriteInt32(ClientServerEngine().nLargestSendPiece());
      stream.WriteInt32(CServerConnection::kFirstLimit);
      stream.WriteInt32(CServerConnection::kSecondLimit);
      msg.EndParameter();
    }
    msg.Rewind();
  } catch (...) {
    ReleaseServerConnection(connection);
    throw;
  }
  // Each file holds its own reference.
  ReleaseServerConnection(connection);
  return connection;
}

void ReadOpeningAnswer(SDigestSet& set, CRC5Cipher& cipher, CBinaryStream& parameter, const std::vector<uint8_t>& nonce,
                       CServerFile* file, std::vector<uint8_t>* clientProof) {
  CServerConnection* connection = file->pConnection();
  std::vector<uint8_t> serverNonce, serverProof;
  if (!bReadBlob(parameter, &serverNonce) || !bReadBlob(parameter, &serverProof) || parameter.nRemaining() < 4)
    ThrowFrameError(connection, kLineDamagedMessage);
  const int32_t serverId = int32_t(parameter.ReadInt32());
  CConnectionDescription& description = *file->pDescription();
  std::vector<uint8_t> key;
  ClientServerEngine().DigestSet().DigestText(&key, description.password);
  VerifyServerProof(set, description.user, key, nonce, serverNonce, serverProof, connection->pszGetAddress());
  file->SetServerId(serverId);
  MakeClientProof(set, key, serverNonce, description.user, clientProof);
  if (description.cipherKind != 0) {
    std::vector<uint8_t>& channelKey = file->Key();
    if (!bReadBlob(parameter, &channelKey)) ThrowFrameError(connection, kLineDamagedMessage);
    std::lock_guard<std::recursive_mutex> lock(*set.lock);
    cipher.SetKey(key.data(), uint32_t(key.size()));
    cipher.Decipher(channelKey.data(), uint32_t(channelKey.size()));
  }
  OPENSSL_cleanse(key.data(), key.size());
}

uint32_t WriteAliasParameter(SDigestSet&, CEngineCore*, CServerFile*, CMessageBuffer& msg) {
  // No alias of this engine is kept for a file of a server: the list ends
  // at once, and the core's settings block is empty.
  msg.BeginParameter();
  msg.Stream().WriteByte(0);
  msg.Stream().WriteInt32(0);
  msg.EndParameter();
  return 1;
}

void WriteFileParameter(SDigestSet&, CDatabaseContext*, CServerConnection& connection, CServerFile* file,
                        uint32_t aliasCount, const std::vector<uint8_t>& clientProof, CMessageBuffer& msg) {
  CConnectionDescription& description = *file->pDescription();
  CBinaryStream& stream = msg.Stream();
  msg.BeginParameter();
  stream.WriteInt32(uint32_t(file->nServerId()));
  WriteBlob(stream, clientProof);
  WriteOptionalString(&connection, stream, OptionalText(description.database));
  if (connection.bHasCapability(kCapSecondOption)) stream.WriteInt32((description.optionFlags & kSecondOption) ? 1 : 0);
  if (connection.bHasCapability(kCapSecondText)) WriteOptionalString(&connection, stream, OptionalText(description.secondText));
  stream.WriteInt32(file->nContextNumber());
  stream.WriteInt32(aliasCount);
  if (connection.bHasCapability(kCapOpeningDataFormat)) stream.WriteInt32(kDefaultLocaleId);
  if (connection.bHasCapability(kCapAccessValue)) stream.WriteInt32(ClientServerEngine().nAccessLibraryValue());
  msg.EndParameter();
}

void OpenServerFileBatch(SDigestSet& set, uint32_t flags, CServerFile* const* files, uint32_t count) {
  CMessageBuffer request, answer;
  CRC5Cipher cipher;
  std::vector<std::vector<uint8_t>> nonces;
  CServerConnection* connection = nullptr;
  try {
    bool wasDone = false;
    connection = BuildOpeningMessage(set, request, files, count, nonces, flags, &wasDone);
    if (connection->nOpenBatchStart(request, answer) == 11)
      answer.ThrowServerError(connection, connection->pszGetAddress(), 0);
    connection->SetOpeningDone();
    answer.ParseParametersOf(connection);
    if (connection->bHasCapability(kCapOpeningLimits)) ReadLimits(answer, *connection, count);
    request.Reset();
    for (uint32_t i = 0; i < count; ++i) {
      std::vector<uint8_t> proof;
      ReadOpeningAnswer(set, cipher, answer.Seek(connection, i, false), nonces[i], files[i], &proof);
      CDatabaseContext* context = files[i]->pContext();
      const uint32_t aliases = WriteAliasParameter(set, context ? &context->Core() : nullptr, files[i], request);
      WriteFileParameter(set, context, *connection, files[i], aliases, proof, request);
    }
    request.Rewind();
    if (connection->nOpenBatchFinish(request) == 11) request.ThrowServerError(connection, connection->pszGetAddress(), 0);
  } catch (...) {
    for (uint32_t i = 0; i < count; ++i) {
      files[i]->SetServerId(-1);
      if (CServerConnection* used = files[i]->pConnection()) used->Channel().Shutdown();
    }
    throw;
  }
}

void ReleaseDigestSet(SDigestSet* set) noexcept { ClientServerEngine().DigestSet().GiveBackDigestSet(set); }

void ConnectServerFile(CServerFile* file) {
  SDigestSet set;
  ClientServerEngine().DigestSet().TakeDigestSet(&set);
  try {
    OpenServerFileBatch(set, 0, &file, 1);
  } catch (...) {
    ReleaseDigestSet(&set);
    throw;
  }
  ReleaseDigestSet(&set);
}
