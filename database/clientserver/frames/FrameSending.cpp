#include "database/clientserver/frames/FrameSending.h"

#include <cstring>
#include <mutex>

#include "common/packer/LzwPacker.h"
#include "database/clientserver/engine/ClientServerEngine.h"
#include "database/clientserver/frames/FrameBuffer.h"
#include "database/clientserver/frames/FrameHeader.h"
#include "database/clientserver/messages/ProtocolErrors.h"
#include "database/clientserver/transport/SocketChannel.h"
#include "database/context/ServerFile.h"

void ApplyChannelCipher(CServerFile* target, uint8_t* bytes, uint32_t n, bool encipher) {
  const uint32_t kind = target->nCipherKind();
  if ((kind != kChannelStreamCipher && kind != kChannelRc5) || n == 0) return;
  CClientServerEngine& engine = ClientServerEngine();
  const std::vector<uint8_t>& key = target->Key();
  uint8_t key16[16] = {};
  std::memcpy(key16, key.data(), key.size() < 16 ? key.size() : 16);
  std::lock_guard<std::recursive_mutex> lock(engine.CipherLock());
  if (kind == kChannelStreamCipher) {
    if (encipher) engine.StreamCipher().Encipher(bytes, n, key16);
    else engine.StreamCipher().Decipher(bytes, n, key16);
  } else {
    if (encipher) engine.Rc5Cipher().Encipher(bytes, n, key16);
    else engine.Rc5Cipher().Decipher(bytes, n, key16);
  }
}

void SendFrame(CSocketChannel& channel, CFrameBuffer* buffer, uint32_t total, CServerFile* target,
               const char16_t* name) {
  uint8_t* frame = buffer->pData();
  SetPayloadCheckWord(frame, total);
  if (target && target->bIsCompressed() && total > kFrameHeaderSize) {
    CLzwPacker& packer = ClientServerEngine().Packer();
    const uint32_t plain = total - kFrameHeaderSize;
    const uint32_t room = CLzwPacker::nPackRoom(plain);
    uint8_t* work = buffer->pWorkBlock(room + kFrameHeaderSize);
    std::memcpy(work, frame, kFrameHeaderSize);
    int64_t packed;
    {
      std::lock_guard<std::mutex> lock(packer.CriticalSection());
      packed = packer.nPack(frame + kFrameHeaderSize, plain, work + kFrameHeaderSize, room);
    }
    if (packed < 0) ThrowFrameError(nullptr, kLineUnpack);
    total = kFrameHeaderSize + uint32_t(packed);
    SetFrameTotal(work, total);
    frame = work;
  }
  if (target) ApplyChannelCipher(target, frame + kFrameHeaderSize, total - kFrameHeaderSize, true);
  channel.Send(frame, total, name);
}

void ReceivePayload(CSocketChannel& channel, CFrameBuffer* buffer, uint32_t* length, CServerFile* target,
                    uint32_t largest, const IServerPeer* peer) {
  const bool compressed = target && target->bIsCompressed();
  uint8_t* into = compressed ? buffer->pWorkBlock(*length) : buffer->pData();
  channel.ReceiveExactly(into, *length);
  if (target) ApplyChannelCipher(target, into, *length, false);
  if (!compressed) return;
  const int64_t plain = CLzwPacker::nUnpackedLength(into, *length);
  const int64_t size = CLzwPacker::nBlockSize(into, *length);
  if (plain < 0 || size < 0 || size > int64_t(*length) || plain > int64_t(largest)) ThrowFrameError(peer, kLineUnpack);
  uint8_t* out = buffer->pSetSize(uint32_t(plain));
  CLzwPacker& packer = ClientServerEngine().Packer();
  int64_t unpacked;
  {
    std::lock_guard<std::mutex> lock(packer.CriticalSection());
    unpacked = packer.nUnpack(into, uint32_t(size), out, uint32_t(plain ? plain : 1));
  }
  if (unpacked != plain) ThrowFrameError(peer, kLineUnpack);
  buffer->SetLength(uint32_t(plain));
  *length = uint32_t(plain);
}
