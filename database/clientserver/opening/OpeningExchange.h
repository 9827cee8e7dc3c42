#pragma once
// The opening exchange of server files (and of server connections, which
// the same entries stand for): in request 7 the client sends each file's
// user name, channel options, handle and a fresh nonce, and on a new
// connection who it is; the server answers each with its own nonce, its
// proof of the password (an HMAC keyed with the password's SHA-1 over both
// nonces), the file's server id and, for a cipher, the channel key
// enciphered under the password key. The client checks the proof (73205),
// and in request 8 proves itself in turn and sends what the server needs
// of the file and its context.
#include <cstdint>
#include <vector>

#include "database/clientserver/auth/DigestSet.h"

class CBinaryStream;
class CDatabaseContext;
class CEngineCore;
class CMessageBuffer;
class CRC5Cipher;
class CServerConnection;
class CServerFile;

// The client's build, sent as its identity.
inline constexpr char16_t kClientBuildText[] = u"06F200051m\t20.0.85.0";

void OpenServerFileBatch(SDigestSet& set, uint32_t flags, CServerFile* const* files, uint32_t count);
// Writes the first message; answers the connection (the files hold it).
CServerConnection* BuildOpeningMessage(SDigestSet& set, CMessageBuffer& msg, CServerFile* const* files, uint32_t count,
                                       std::vector<std::vector<uint8_t>>& nonces, uint32_t flags, bool* wasDone);
void ReadOpeningAnswer(SDigestSet& set, CRC5Cipher& cipher, CBinaryStream& parameter,
                       const std::vector<uint8_t>& nonce, CServerFile* file, std::vector<uint8_t>* clientProof);
uint32_t WriteAliasParameter(SDigestSet& set, CEngineCore* core, CServerFile* file, CMessageBuffer& msg);
void WriteFileParameter(SDigestSet& set, CDatabaseContext* context, CServerConnection& connection, CServerFile* file,
                        uint32_t aliasCount, const std::vector<uint8_t>& clientProof, CMessageBuffer& msg);
void ReleaseDigestSet(SDigestSet* set) noexcept;
// Opens one entry on its server: the digest set taken and given back
// around a batch of one.
void ConnectServerFile(CServerFile* file);
