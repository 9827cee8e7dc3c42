#pragma once
// This component's identity for its error objects (component 61, errors
// 610000-610009), the errors its language functions raise, and its
// message table.
#include <cstdint>

struct ModuleInfo;
class CMessageTable;
struct MessageLookup;

inline constexpr uint32_t kDrawingComponent = 61;

enum DrawingError : uint32_t {
  kErrorUnusablePoints = 610005,    // a point array of another number of dimensions
  kErrorNoPointBuffer = 610006,     // (count) no room for the points
  kErrorTooManyPoints = 610007,     // (count) too many points, or a point argument missing
  kErrorPointNotANumber = 610008,   // (position) a point argument that is not a number
};

const ModuleInfo* DrawingModuleInfo() noexcept;
const CMessageTable& DrawingMessageTable() noexcept;
bool bLookUpDrawingMessage(MessageLookup* request) noexcept;
