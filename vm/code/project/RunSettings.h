#pragma once
// The run settings that the virtual machine offers the development
// environment: observers told of run events, the run level, the character
// set and language, and the current date and time, which may be simulated
// by a fixed date, a fixed time or both.
#include <cstdint>
#include <string>
#include <vector>

#include "common/datetime/DateTime.h"

class IRunObserver {
 public:
  // 1 lets the broadcast go on to the next observer.
  virtual int32_t nNotice(uint32_t event, uint32_t value) noexcept = 0;

 protected:
  ~IRunObserver() = default;
};

// Clock modes.
enum : uint32_t { kClockFixedDate = 1, kClockFixedTime = 2, kClockFixedBoth = 3 };

struct CRunSettings {
  std::vector<IRunObserver*> observers;
  uint32_t runLevel = 0;
  bool levelChanged = false;
  uint32_t charset = 0;
  uint32_t language = 0;
  uint32_t clockMode = 0;
  std::u16string fixedDate;  // YYYYMMDD
  std::u16string fixedTime;  // HHMMSS then milliseconds, hundredths or tenths

  // Every observer in order until one answers other than 1; that answer
  // (1 when all went on).
  int32_t nBroadcast(uint32_t event, uint32_t value) const noexcept;
  // changed: the level differs from the previous one or a change was
  // marked; the mark is cleared.
  bool bSetRunLevel(uint32_t level, bool& changed) noexcept;
  // A language without its low 10 bits takes the primary language of the
  // character set.
  bool bSetCharsetAndLanguage(uint32_t newCharset, uint32_t newLanguage, uint32_t& oldCharset,
                              uint32_t& oldLanguage) noexcept;
  SDateTime CurrentDateTime() const noexcept;
};

// The run settings of the process.
CRunSettings& MachineRunSettings() noexcept;
