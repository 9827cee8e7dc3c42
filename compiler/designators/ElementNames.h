#pragma once
// The readings the machine's element dictionary gives a first name: a
// language function, a built-in variable, the first word of composite
// names of either family or of constants.
#include <cstdint>
#include <string>

class CCandidateSet;
class CElementDictionary;
class CInstrList;
class CTypedValue;
struct CAny;
struct CLeaf;
struct SElementRecord;

// Kinds of readings of the dictionary's names.
enum : int32_t {
  IK_LANGUAGE_VARIABLE = 91,
  IK_VARIABLE_PREFIX = 92,
  IK_FUNCTION_PREFIX = 169,
  IK_CONSTANT_PREFIX = 170,
  IK_LANGUAGE_PREFIX = 98,
  // Constants of the special types 52, 51, 75 and 17.
  IK_SPECIAL_CONSTANT_52 = 4,
  IK_SPECIAL_CONSTANT_51 = 127,
  IK_SPECIAL_CONSTANT_75 = 171,
  IK_SPECIAL_CONSTANT_17 = 172,
};

// The reading of a constant record: the kind of its type byte and, for a
// literal constant (kind 2), its value as a new counted value (one
// reference, the caller's); false when the value could not be made.
bool bElementConstantKind(const SElementRecord& constant, int32_t* kind, CAny** value) noexcept;
// Fills the typed value from the constant record: truth values, 32-bit
// integers, reals and wide texts; other types leave it empty.
void ConstantToTypedValue(const SElementRecord& constant, CTypedValue& value) noexcept;

// The single best meaning of a name: function, function prefix,
// variable, variable prefix, constant, constants prefix; false when the
// dictionary has none. A constant's value (kind 2) is a new counted value
// (one reference, the caller's).
bool bLookupElement(const CElementDictionary* dictionary, const char16_t* name, int32_t* kind, const void** record,
                    CAny** value) noexcept;
// The step for the name after the language prefix and a full stop: each
// reading of the prefix becomes the element of the bare name, or else of
// the name with the prefix written before it.
void ResolveLanguagePrefix(const CElementDictionary* dictionary, CCandidateSet& set, const CLeaf& name) noexcept;
// The step for the name after the first word of a composite name and a
// full stop: each reading of a variable, function or constants prefix
// becomes the element of that family the joined name gives, its span
// running from the prefix to the name; a prefix the joined name does not
// complete is left pending.
void ResolveCompositeNames(const CElementDictionary* dictionary, CCandidateSet& set, const CLeaf& name) noexcept;

// The name of the list's current element as the element table spells it
// (case and accents), preferring the column's name among those that equal
// the written one; the written name for readings that are no function or
// when none is equal.
std::u16string pszElementSpelling(const CElementDictionary* dictionary, const CInstrList& list, int32_t column);

// One new reading per meaning of the name, in the order constants prefix,
// constant, variable prefix, variable, function prefix, function; answers whether
// the dictionary knows the name.
bool ResolveElementName(const CElementDictionary* dictionary, CCandidateSet& set, const CLeaf& name) noexcept;
