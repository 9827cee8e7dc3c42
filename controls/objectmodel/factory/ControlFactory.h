#pragma once
// The control factory: one entry per control kind 0-115, each with the
// creator that builds a field of that kind. A kind whose entry is marked
// unavailable, or above the last kind, builds nothing. The field kinds fill
// their entries as they come; until then a kind has no creator.
#include <cstdint>

class ILanguageObject;

// The window part of a field, in the order of its first operations.
class IFieldWindowPart {
 public:
  virtual void Reserved0() noexcept {}
  virtual void Reserved1() noexcept {}
  // The interface object the language reaches the field through, made on
  // first use; adds a reference to the field.
  virtual ILanguageObject* pGetLanguageObject() noexcept = 0;  // 2
  virtual void AddReference() noexcept = 0;                    // 3
  virtual void Release() noexcept = 0;                         // 4

 protected:
  ~IFieldWindowPart() = default;
};

// Builds a field of its kind into *out; a negative result is a failure.
using FieldCreator = int32_t (*)(IFieldWindowPart** out);

struct ControlKindEntry {
  int32_t marker;  // kUnavailableKind: the kind is not offered
  FieldCreator creator;
};

inline constexpr uint32_t kLastControlKind = 115;
inline constexpr int32_t kUnavailableKind = -1;

// The entry of a kind; null above the last kind.
const ControlKindEntry* pControlKindEntry(uint32_t kind) noexcept;

// Stores in *out the language object of a field of the kind: the given field
// or, without one, a new field from the kind's creator. 0, changing nothing,
// when *out is already filled or the kind has no creator; 0 with *out null
// for an unavailable kind.
int32_t bCreateLanguageObjectOfType(uint32_t kind, ILanguageObject** out, IFieldWindowPart* field) noexcept;
