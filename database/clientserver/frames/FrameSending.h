#pragma once
// Sending a frame and taking one in: the payload check word is that of the
// plain payload; a target that asks for it has the payload packed by the
// engine's packer, then enciphered with its channel cipher and key (kind 1
// the common stream cipher, kind 3 RC5). Receiving undoes the steps in the
// opposite order.
#include <cstdint>

class CFrameBuffer;
class CServerFile;
class CSocketChannel;
class IServerPeer;

void SendFrame(CSocketChannel& channel, CFrameBuffer* buffer, uint32_t total, CServerFile* target,
               const char16_t* name);
// Reads a payload of the length into the buffer (deciphered, unpacked:
// the buffer's length becomes the plain length). An unpacked size above
// the largest frame, or a damaged packed block, raises the frame error.
void ReceivePayload(CSocketChannel& channel, CFrameBuffer* buffer, uint32_t* length, CServerFile* target,
                    uint32_t largest, const IServerPeer* peer);
// Enciphers or deciphers bytes in place for the target's channel kind.
void ApplyChannelCipher(CServerFile* target, uint8_t* bytes, uint32_t n, bool encipher);
