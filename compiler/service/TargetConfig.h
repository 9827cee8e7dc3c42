#pragma once
// The target configuration of the compile service, which the code
// generator reads to know what the compiled code runs on.
#include <cstdint>

class CCompileEnvironment;

// Single target kinds (the configuration's compile kind).
enum TargetKind : int32_t {
  kTargetKelvara = 1,
  kTargetUnchecked = 2,
  kTargetWindowsMobile = 3,
  kTargetTessaline = 4,
  kTargetPhp = 5,
  kTargetSecondTessaline = 6,
  kTargetUncheckedOther = 7,
};

// Configuration flags: the product edition's messages, a request asking
// for them, properties checked on several targets.
inline constexpr uint32_t kServiceProductTwenty = 0x1;
inline constexpr uint32_t kServiceRequestFlagged = 0x2;
inline constexpr uint32_t kTargetCheckProperties = 0x4;

struct CTargetConfig {
  CCompileEnvironment* environment;
  // 2 warns of element properties the targets may lack.
  int32_t target = 0;
  // The single target kind, used when the target set is empty.
  int32_t compileKind;
  // The set of target platforms (bits).
  int32_t featureMask = 0;
  uint32_t flags;
  const char16_t* productName;
  void* contextObject = nullptr;
  void* hostContext = nullptr;
};
