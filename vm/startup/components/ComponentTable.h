#pragma once
// The built-in map from a component number to the file name of its library
// and its flags. Rows of desktop-only components are found but cannot be
// loaded here (kComponentUnavailable).
#include <cstdint>

enum : uint32_t {
  kComponentHasElements = 0x00000001,     // element tables, a library object, a library index
  kComponentLoadAtStart = 0x00000002,     // library list flag: load at project start
  kComponentUsedByProject = 0x00000004,   // library list flag: the project uses it
  kComponentNeedsUserInterface = 0x20000000,
  kComponentOnlyWithoutUserInterface = 0x40000000,
  kComponentUnavailable = 0x80000000,
};

// Platform codes of the component manager: 30 is a run without user
// interface; kPlatformUnfiltered asks for no filtering.
constexpr int32_t kPlatformStandard = 6;
constexpr int32_t kPlatformNoUserInterface = 30;
constexpr int32_t kPlatformUnfiltered = -1;

// Bit 0 of the machine's flags (service 4): the control library stays
// available under platform code 30.
constexpr uintptr_t kVmFlagControlsWithoutUserInterface = 1;

struct gstComponentDefRow {
  const char16_t* fileName;
  int32_t componentNumber;
  uint32_t flags;
};

extern const gstComponentDefRow gstComponentDef[];
extern const uint32_t gnComponentDefCount;        // 67
extern const gstComponentDefRow gstComponentDefExtra[];
extern const uint32_t gnComponentDefExtraCount;   // 2

// The row of a component number under a platform code, null when there is
// none or the platform refuses it. vmFlags is the machine's service 4.
const gstComponentDefRow* pFindComponentRow(int32_t componentNumber, int32_t platformCode,
                                            uintptr_t vmFlags) noexcept;
