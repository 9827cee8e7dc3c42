// The test server's side of the hello and of the opening exchange: the
// version and capability mask, then per file a nonce, the proof of the
// password (an HMAC keyed with its SHA-1 over the client's nonce and its
// own), the server id and the channel key enciphered under the password
// key; the client's proof is checked in the second message.
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <cstring>

#include "database/foundation/Rc5Cipher.h"
#include "tests/support/protocolserver/ProtocolTestServer.h"

namespace protocoltest {

namespace {

Bytes Sha1(const std::string& text) {
  Bytes out(SHA_DIGEST_LENGTH);
  SHA1(reinterpret_cast<const uint8_t*>(text.data()), text.size(), out.data());
  return out;
}

Bytes Hmac(const Bytes& key, const Bytes& first, const Bytes& second) {
  Bytes joined = first;
  joined.insert(joined.end(), second.begin(), second.end());
  Bytes out(SHA_DIGEST_LENGTH);
  unsigned int length = 0;
  HMAC(EVP_sha1(), key.data(), int(key.size()), joined.data(), joined.size(), out.data(), &length);
  return out;
}

Bytes RandomBytes(size_t n) {
  Bytes out(n);
  RAND_bytes(out.data(), int(n));
  return out;
}

}  // namespace

bool CSession::bHello() {
  uint8_t header[kHeaderSize];
  if (!bRead(header, kHeaderSize)) return false;
  const SHeader frame = ParseHeader(header);
  if (frame.code != 11 || !bHeaderValid(header) || frame.total != 43) return false;
  Bytes payload(frame.total - kHeaderSize);
  if (!bRead(payload.data(), payload.size())) return false;
  SRequest hello;
  hello.code = 11;
  hello.slot = frame.slot;
  hello.payload = payload;
  m_server.Record(hello, false);
  const SServerOptions& options = m_server.Options();
  Bytes version;
  Put16(version, uint16_t(options.major));
  Put16(version, uint16_t(options.minor));
  const Bytes mask = m_server.Mask();
  version.insert(version.end(), mask.begin(), mask.end());
  CMessage message;
  if (m_server.bHasCapability(7)) {
    Bytes name;
    PutZ(name, options.serverName);
    if (m_server.bHasCapability(57)) Put32(name, options.handshakeValue);
    message.Add(name);
  }
  Bytes answer;
  PutBlob(answer, version);
  PutBlob(answer, message.Build());
  Put32(answer, 0);
  Bytes out = MakeFrame(kAnswer, frame.slot, 0, answer);
  if (options.badHello) out[11] ^= 0x5A;
  SendRaw(out);
  return true;
}

bool CSession::bOpeningStart(const SRequest& request, Bytes& answer) {
  CReader outer(request.payload);
  const Bytes messageBytes = outer.Blob();
  CMessage message;
  if (!message.bParse(messageBytes.data(), messageBytes.size())) return false;
  size_t at = 0;
  uint32_t count = 1;
  if (m_server.bHasCapability(101)) {
    CReader head(message.Parameter(at++));
    count = head.U32();
  }
  const SServerOptions& options = m_server.Options();
  CMessage reply;
  for (uint32_t i = 0; i < count && at < message.nCount(); ++i) {
    CReader file(message.Parameter(at++));
    SServerFile state;
    state.user = file.OptionalZ();
    const uint32_t channel = file.U32();
    state.cipherKind = channel & 0x0F;
    state.compressed = (channel & 0x10) != 0;
    state.handle = file.U32();
    const Bytes clientNonce = file.Blob();
    const auto account = options.accounts.find(state.user);
    const std::string password = account != options.accounts.end() ? account->second : std::string("\x01");
    state.passwordKey = Sha1(password);
    state.serverNonce = RandomBytes(8);
    state.serverId = m_server.m_nextServerId++;
    Bytes proof = Hmac(state.passwordKey, clientNonce, state.serverNonce);
    if (options.wrongProof) proof[0] ^= 1;
    Bytes parameter{0};
    PutBlob(parameter, state.serverNonce);
    PutBlob(parameter, proof);
    Put32(parameter, state.serverId);
    if (state.cipherKind != 0) {
      state.channelKey = RandomBytes(16);
      Bytes enciphered = state.channelKey;
      CRC5Cipher cipher;
      cipher.SetKey(state.passwordKey.data(), uint32_t(state.passwordKey.size()));
      cipher.Encipher(enciphered.data(), uint32_t(enciphered.size()));
      PutBlob(parameter, enciphered);
    }
    reply.Add(parameter);
    std::lock_guard<std::mutex> lock(m_filesLock);
    m_files.push_back(state);
  }
  if (m_server.bHasCapability(19)) {
    Bytes limits{0};
    Put32(limits, options.largestPiece);
    Put32(limits, options.firstLimit);
    Put32(limits, options.secondLimit);
    reply.Add(limits);
  }
  answer = CommonAnswer(1, reply.Build());
  return true;
}

bool CSession::bOpeningFinish(const SRequest& request, Bytes& answer) {
  CReader outer(request.payload);
  const Bytes messageBytes = outer.Blob();
  CMessage message;
  if (!message.bParse(messageBytes.data(), messageBytes.size())) return false;
  for (size_t at = 1; at < message.nCount(); at += 2) {
    CReader file(message.Parameter(at));
    const uint32_t serverId = file.U32();
    const Bytes clientProof = file.Blob();
    SServerFile* state = pFileById(serverId);
    const Bytes user(state ? state->user.begin() : std::string::const_iterator(),
                     state ? state->user.end() : std::string::const_iterator());
    if (!state || Hmac(state->passwordKey, state->serverNonce, user) != clientProof) {
      SWireError error;
      error.code = 73205;
      error.message = "the client's proof is wrong";
      answer = ErrorAnswer(error, m_server.bHasCapability(24));
      return true;
    }
  }
  answer = CommonAnswer(1);
  return true;
}

}  // namespace protocoltest
