#pragma once
// The readings the machine's element dictionary gives a first name: a
// language function, a built-in variable, the first word of composite
// names of either family or of constants.
#include <cstdint>

class CCandidateSet;
class CElementDictionary;
struct CLeaf;

// Kinds of readings of the dictionary's names.
enum : int32_t {
  IK_LANGUAGE_VARIABLE = 91,
  IK_VARIABLE_PREFIX = 92,
  IK_FUNCTION_PREFIX = 169,
  IK_CONSTANT_PREFIX = 170,
};

// One new reading per meaning of the name, in the order constants prefix,
// variable prefix, variable, function prefix, function; answers whether
// the dictionary knows the name.
bool ResolveElementName(const CElementDictionary* dictionary, CCandidateSet& set, const CLeaf& name) noexcept;
