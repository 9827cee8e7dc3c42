#pragma once
// Layout constants of a compiled code block: markers and header positions.
// Header fields behind the name slot move 4 bytes out from version 400 on,
// where slots are 8 bytes wide instead of 4.
#include <cstdint>

namespace codeblock {

enum : uint16_t {
  kMagic = 0x0CB1,
  kCodeMarker = 0xDEC0,
  kOpaqueMarker = 0xBABA,
  kStringMarker = 0xDADA,
  kNamesMarker = 0xB0DE,
  kElementRefMarker = 0xD1CA,
  kElementRefEnd = 0xAC1D,
  kCallTargetMarker = 0xD1FF,
  kCallTargetEnd = 0xFF1D,
  kReturnTypeMarker = 0x01F0,
  kReturnTypeEnd = 0x0F10,
  kNestedMarker = 0xD2FF,
  kEndMarker = 0x1BC0,
  kDescriptorMarker = 0xFAFA,
  kLocalsMarker = 0xAEAE,
  kTableEnd = 0xADAD,
  kGlobalsEnd = 0xAFAF,
};

constexpr uint16_t kOldestVersion = 100;
constexpr uint16_t kNewestVersion = 600;
constexpr uint32_t kStringsEnd512 = 0xFF000000u;
constexpr uint32_t kLineEnd = 0xFFFFFFFFu;
constexpr uint8_t kBreakpointOpcode = 0x4C;
// The code section's marker and length word, before its bytes.
constexpr uint32_t kCodeHeaderBytes = 6;

// Fixed header positions.
enum : uint32_t {
  kAtVersion = 2,
  kAtCode = 4,
  kAtOpaque = 8,
  kAtStrings = 12,
  kAtNames = 16,
  kAtElementRefs = 20,
  kAtEnd = 24,
  kAtHeaderName = 28,
};

inline uint32_t nSlotWidth(uint16_t nVersion) { return nVersion < 400 ? 4 : 8; }
// Position of a header field given at its place below version 400.
inline uint32_t nHeaderAt(uint32_t nOldPosition, uint16_t nVersion) {
  return nVersion < 400 ? nOldPosition : nOldPosition + 4;
}
// Header fields behind the slot, at their positions below version 400.
enum : uint32_t {
  kAtHeaderValue = 44,
  kAtCallTargets = 52,
  kAtExit = 56,
  kAtWord1 = 60,
  kAtWord2 = 64,
  kAtReturnType = 68,
  kAtNested = 72,
  kAtValueSlots = 76,
};

// Header bytes the reader of a version looks at.
inline uint32_t nHeaderLength(uint16_t nVersion) {
  const uint32_t nOld = nVersion < 102 ? kAtHeaderValue + 8 : nVersion < 300 ? kAtCallTargets + 4 : kAtValueSlots + 4;
  return nHeaderAt(nOld, nVersion);
}

// Entry sizes of the tables the interpreter reads by index.
inline uint32_t nElementRefEntrySize(uint16_t nVersion) { return 4 + 2 * nSlotWidth(nVersion); }
inline uint32_t nCallTargetEntrySize(uint16_t nVersion) {
  return 16 + 2 * nSlotWidth(nVersion) + (nVersion < 400 ? 0 : 8);
}

}  // namespace codeblock
