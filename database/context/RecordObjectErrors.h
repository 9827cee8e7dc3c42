#pragma once
// The errors of the record variables and their items, and how a failure
// reaches an error object given by the caller.
#include <cstdint>
#include <string>

class CXError;

enum : uint32_t {
  kErrCompositeKeyItem = 71007,   // (file, item) a composite key has no value of its own
  kErrWholeArrayItem = 71010,     // (file, item) an array item read or written without an element
  kErrElementOutOfRange = 71013,  // (n, file, item)
  kErrUnknownRecordItem = 71036,  // (item, file)
  kErrRecordNullRefused = 71039,  // (file) or (item): no null value there
  kErrRecordUnusable = 71805,     // (file) a record without description or buffer
  kErrItemWithoutRecord = 71806,
  kErrRecordMemory = 72319,
};

// The source modules of the record objects' internal-error texts.
inline constexpr uint32_t kModuleRecordObjects = 155;
inline constexpr uint32_t kModuleRecordLookup = 154;

[[noreturn]] void RaiseRecordUnusable(const std::u16string& fileName);
// The exception being handled into the error object (none: nothing): an
// engine error as it stands, memory exhaustion as 72319, anything else as
// 72326, the last two at the place of the module; the object then carries
// the number the language sees.
void ReportRecordFailure(CXError* error, uint32_t module, uint32_t location) noexcept;
