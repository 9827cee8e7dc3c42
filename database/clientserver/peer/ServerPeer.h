#pragma once
// IServerPeer: what the protocol asks about the server at the other end of
// a connection: which optional features it announced at the handshake
// (capability numbers, each naming one bit of a 14-byte mask), under which
// address it was reached, and what kind of peer it is.
#include <cstdint>

inline constexpr uint32_t kCapabilityMaskSize = 14;

// Capability numbers the protocol branches on.
enum : uint32_t {
  kCapAnswerName = 7,          // the hello answer carries the server's name
  kCapOpeningDataFormat = 4,   // the second opening message carries the locale
  kCapSecondOption = 17,
  kCapOpeningLimits = 19,
  kCapSecondText = 20,
  kCapAccessValue = 21,        // the access-library value; notice 1156
  kCapErrorInfo22 = 22,        // serialised errors carry info items 22 to 25
  kCapErrorPosition = 24,      // serialised errors carry the code position
  kCapStringFlagWord = 28,
  kCapCompression = 31,
  kCapTransactionText = 50,
  kCapLockRetries = 53,
  kCapHandshakeValue = 57,
  kCapOpenTable = 60,
  kCapEndContextOnServer = 65,
  kCapReleaseEntryEx = 47,
  kCapServerDefinition = 71,
  kCapContextText = 75,
  kCapContextSetting = 83,
  kCapOrderedCancel = 91,
  kCapBatchHead = 101,
  kCapUtf8 = 106,
  kCapErrorPlace = 122,
};

class IServerPeer {
 public:
  virtual bool bHasCapability(uint32_t capability) const noexcept = 0;
  // The requested address, or an empty text.
  virtual const char16_t* pszGetAddress() const noexcept = 0;
  // 0 for a database server connection.
  virtual uint32_t nGetPeerKind() const noexcept = 0;

 protected:
  ~IServerPeer() = default;
};

// The bit of the mask a capability number names: its byte (0-13) and its
// bit mask; false for the numbers without a bit.
bool bCapabilityBit(uint32_t capability, uint32_t* byte, uint8_t* bit) noexcept;
// Whether the 14-byte mask holds the capability.
bool bMaskHasCapability(const uint8_t mask[kCapabilityMaskSize], uint32_t capability) noexcept;
// Sets the capability's bit (nothing for a number without a bit).
void SetMaskCapability(uint8_t mask[kCapabilityMaskSize], uint32_t capability) noexcept;

// The code page of the texts a peer exchanges: UTF-8 with capability 106.
inline bool bPeerUsesUtf8(const IServerPeer* peer) noexcept { return peer && peer->bHasCapability(kCapUtf8); }
