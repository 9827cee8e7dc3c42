#pragma once
// The numbers the run-time compiler gives a project's classes and their
// methods, in the order their elements are compiled: the packer writes the
// methods' code under the same numbers.
#include <cstdint>

// The identifier of the n-th class (from 0), which owns its methods' code.
inline constexpr uint64_t kFirstClassId = 0x7C000001;
// The code number of a class's n-th method (from 0).
inline constexpr uint32_t kFirstMethodCode = 0x00050001;
// The tag a class description stream begins with.
inline constexpr uint16_t kClassDescriptionTag = 0xA1C1;
