#pragma once
// Whether an element of the language (a function, a variable, a property,
// a member of a family or class) may be used on the targets the code is
// compiled for. Each element carries a mask of the platforms it is not
// available on; a refused use gets a message naming the platform, gathered
// with the other messages of the same check into one message group.
#include <cstdint>

#include "compiler/syntax/SyntaxRecords.h"

class CCompileMessageGroup;
class ICompileMessage;
struct CTargetConfig;

// The kinds of use checked: the row of the message table.
enum AvailabilityCheckKind : int32_t {
  kCheckFunction = 0,
  kCheckVariable = 2,
  kCheckProperty = 3,
  kCheckMember = 6,
};

// Severities of a check.
enum AvailabilitySeverity : int32_t {
  kAvailable = 0,
  kAvailableWithWarning = 100,
  kAvailableWithContextWarning = 101,
  kNotAvailable = 200,
};

// Bits of the mask's low word (a set bit: not available there).
inline constexpr uint32_t kUnavailableKelvara = 0x4;
inline constexpr uint32_t kUnavailableTessaline = 0x8;
inline constexpr uint32_t kUnavailableTessalinePhp = 0x10;
inline constexpr uint32_t kUnavailableAnywhere = 0x20;
inline constexpr uint32_t kUnavailableProductEdition = 0x80;
inline constexpr uint32_t kUnavailableWindowsMobile = 0x200;
inline constexpr uint32_t kUnavailableTessalineLinux = 0x400;
inline constexpr uint32_t kUnavailableKelvaraContext1 = 0x1000;
inline constexpr uint32_t kUnavailableLinux = 0x2000;
inline constexpr uint32_t kUnavailableKelvaraContext0 = 0x8000;
inline constexpr uint32_t kUnavailableStoreApp = 0x200000;
inline constexpr uint32_t kUnavailableSecondTessaline = 0x10000000;
inline constexpr uint32_t kUnavailablePhp = 0x20000000;
// Of the mask's high word: not available in the context of context bit 2.
inline constexpr uint32_t kUnavailableInContext2 = 0x40;
// Query extra flag: the Linux and context refusals are only warnings.
inline constexpr uint32_t kAvailabilityWarnOnly = 0x4;

// One use of an element, filled by the caller.
struct CAvailabilityQuery {
  const char16_t* name = u"";
  int32_t checkKind = kCheckFunction;
  uint32_t maskLow = 0;
  uint32_t maskHigh = 0;
  CSourceSpan span;
  CCompileMessageGroup* group = nullptr;
  // Receives the group, made without a reference as the environment's
  // messages are (its holder takes one); without a slot no message is
  // built.
  ICompileMessage** result = nullptr;
  uint32_t context = 0;
  int32_t ownerComponent = -1;
  int32_t ownerType = -1;
  int32_t memberKind = -1;
  uint32_t extraFlags = 0;
};

// The largest severity of the checks the configuration asks for; a
// message for each refusal.
int32_t nCheckAvailability(const CTargetConfig& config, CAvailabilityQuery& query) noexcept;
// The same for an element without owner type or member kind.
int32_t nCheckAvailabilityOf(const CTargetConfig& config, int32_t checkKind, uint32_t maskLow, uint32_t maskHigh,
                             uint32_t context, const char16_t* name, const CSourceSpan& span,
                             ICompileMessage** result) noexcept;
// The checks of each platform family.
int32_t nCheckKelvara(const CTargetConfig& config, CAvailabilityQuery& query) noexcept;
int32_t nCheckKelvaraTargets(const CTargetConfig& config, CAvailabilityQuery& query, uint32_t linux) noexcept;
int32_t nCheckTessaline(const CTargetConfig& config, CAvailabilityQuery& query, uint32_t linux) noexcept;
int32_t nCheckPhp(const CTargetConfig& config, CAvailabilityQuery& query) noexcept;
// Builds the message of the column naming the platform and adds it to the
// query's group (made at its first message).
void AddPlatformMessage(const CTargetConfig& config, CAvailabilityQuery& query, const char16_t* platform,
                        int32_t column, uint32_t flags, bool suppress) noexcept;
// Appends, on a line of its own, the note of the component's message table
// in a language column (0 French, 1 English, 2 Chinese).
void AddComponentNote(ICompileMessage& message, int32_t column) noexcept;

class CCodeGenerator;
struct CInstrRecord;

// The check of the language element a call instruction names (its
// record's flag words are its mask; the messages give it the name) on the
// targets of the compile service; available when the compilation has no
// service.
int32_t nCheckElementCall(CCodeGenerator& generator, const CInstrRecord& call, const char16_t* name,
                          ICompileMessage** diagnostic) noexcept;
