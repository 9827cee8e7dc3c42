#pragma once
// The control factory: one entry per control kind 0-116, each with the
// kind's marker and the creator that builds an object of that kind. Only
// kinds 0-115 are looked up; a kind whose entry is marked unavailable, or
// above 115, builds nothing. The field kinds fill their creators as their
// classes come; until then such a kind has no creator.
#include <cstdint>

#include "controls/objectmodel/windows/FieldWindowPart.h"

class ILanguageObject;

// Builds an object of its kind into *out with one reference for the
// caller; a negative result is a failure.
using FieldCreator = int32_t (*)(IFieldWindowPart** out);

struct ControlKindEntry {
  int32_t marker;  // the kind itself, or kUnavailableKind when not offered
  FieldCreator creator;
};

inline constexpr uint32_t kLastControlKind = 115;
inline constexpr int32_t kUnavailableKind = -1;
inline constexpr int32_t kCreateFailed = int32_t(0x80004005);
inline constexpr int32_t kCreateOutOfMemory = int32_t(0x8007000E);

// The entry of a kind; null above the last kind.
const ControlKindEntry* pControlKindEntry(uint32_t kind) noexcept;

// Installs the creator of a kind, as each kind's class comes; answers the
// one it replaces. Unavailable kinds keep none.
FieldCreator SetKindCreator(uint32_t kind, FieldCreator creator) noexcept;

// The kind of the generic language object, whose creator also builds the
// kinds that have no class of their own.
inline constexpr uint32_t kGenericObjectKind = 58;
// Installs the generic object's creator for its kind and for every kind
// without a class of its own that has no creator yet.
void SetGenericKindCreator(FieldCreator creator) noexcept;

// Builds an object of the kind into *out (null first): 0, the creator's
// negative result, kCreateFailed for a kind without creator, or
// kCreateOutOfMemory when the creator stored nothing. An unavailable kind
// gives kCreateFailed and, when no error is pending, pending error 10012.
// An object made for kind 32 is marked as its class's variant.
int32_t nCreateObjectOfType(uint32_t kind, IFieldWindowPart** out) noexcept;

// Stores in *out the language object of a field of the kind: the given field
// or, without one, a new field from the kind's creator. 0, changing nothing,
// when *out is already filled or the kind has no creator; 0 with *out null
// for an unavailable kind. For kind 32 the field is marked as its class's
// variant, a given one too.
int32_t bCreateLanguageObjectOfType(uint32_t kind, ILanguageObject** out, IFieldWindowPart* field) noexcept;

// 1 when a window description may hold a field of the kind as a child.
int32_t bIsWindowFieldKind(uint32_t kind) noexcept;
