// What a database server sends, from a hostile one: the first byte picks
// the capabilities the server announced, the next 19 are a frame header,
// the rest a message whose parameters are read as serialised errors,
// counted and terminated texts and typed values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "database/clientserver/frames/FrameHeader.h"
#include "database/clientserver/messages/MessageBuffer.h"
#include "database/clientserver/messages/MessageStrings.h"
#include "database/clientserver/messages/ServerErrors.h"
#include "database/clientserver/peer/ServerPeer.h"
#include "database/foundation/EngineError.h"

namespace {

// Gives each named capability its own bit and lets one bit answer for all the rest. Flags of 5
// announce kCapUtf8 and 28, but neither 24 nor any other number.
class CFuzzPeer final : public IServerPeer {
 public:
  explicit CFuzzPeer(uint8_t flags) : m_flags(flags) {}
  bool bHasCapability(uint32_t capability) const noexcept override {
    switch (capability) {
      case kCapUtf8: return m_flags & 1;
      case 24: return m_flags & 2;
      case 28: return m_flags & 4;
      default: return m_flags & 8;
    }
  }
  const char16_t* pszGetAddress() const noexcept override { return u"127.0.0.1:1"; }
  uint32_t nGetPeerKind() const noexcept override { return 0; }

 private:
  uint8_t m_flags;
};

// Reads the same parameter bytes in six ways: first as a server error, then in the five forms of
// the loop. A parameter that yields no stream is skipped.
void ReadParameter(const CFuzzPeer& peer, CMessageBuffer& message, uint32_t n) {
  CBinaryStream* stream = message.pSeekParameter(n, true);
  if (!stream) return;
  const uint32_t start = stream->nPosition();
  CXError error;
  ReadServerError(&peer, *stream, error);
  std::u16string text;
  bool present = false;
  // Each form starts again from the parameter's first byte, wherever the one before stopped. An
  // engine error ends that form alone, so the later ones still run.
  for (int form = 0; form < 5; ++form) {
    stream->bSetPosition(start);
    try {
      switch (form) {
        case 0: bReadZText(&peer, *stream, &text); break;
        case 1: bReadOptionalText(&peer, *stream, &text, &present); break;
        case 2: bReadAnsiZ(*stream, &text); break;
        case 3: {
          CRefString value;
          ReadVersionedString(&peer, *stream, value);
          break;
        }
        default: {
          CTypedValue value;
          ReadCallValue(*stream, &value, &peer, true);
          break;
        }
      }
    } catch (_CXErrorModule7&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Guarantees the flag byte and a whole header, so the subtraction for n cannot wrap; an empty
  // payload gives n = 0.
  if (size < 1 + kFrameHeaderSize) return 0;
  const CFuzzPeer peer(data[0]);
  const uint8_t* header = data + 1;
  // A header that fails its check is merely not decoded. The payload is parsed either way, so
  // inputs need no matching check to reach the parameter readers.
  if (bHeaderCheckMatches(header)) {
    const SFrameHeader frame = ReadFrameHeader(header);
    (void)bIsServerMessageCode(frame.code);
  }
  const uint8_t* payload = header + kFrameHeaderSize;
  const uint32_t n = uint32_t(size - 1 - kFrameHeaderSize);
  (void)nPayloadCheckWord(payload, n);
  CMessageBuffer message;
  message.Assign(payload, n);
  if (!message.ParseParameters()) return 0;
  // The cap of 16 bounds the work when a message states many parameters.
  for (uint32_t i = 0; i < message.nParsedCount() && i < 16; ++i) ReadParameter(peer, message, i);
  return 0;
}
