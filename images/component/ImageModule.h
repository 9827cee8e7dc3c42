#pragma once
// This component's identity for its error objects and the errors it
// records.
#include <cstdint>

struct ModuleInfo;
class CXError;

// A picture could not be written (or libpng failed).
inline constexpr uint32_t kErrorImageNotWritten = 250001;
// An element of another component could not be sized for its image.
inline constexpr uint32_t kErrorElementNotSized = 250002;
// No image came out of the bytes given.
inline constexpr uint32_t kErrorNoImage = 250004;
// The image kinds do not offer the operation.
inline constexpr uint32_t kErrorNotOffered = 250006;

const ModuleInfo* ImageModuleInfo() noexcept;

// Records error `id` of this component on `error` (none: nothing).
void RecordImageError(CXError* error, uint32_t id) noexcept;
