#include "controls/objectmodel/factory/ControlFactory.h"

#include <array>

namespace {

constexpr std::array<ControlKindEntry, kLastControlKind + 1> kControlKinds{};

bool bIsUnavailable(const ControlKindEntry* entry) { return !entry || entry->marker == kUnavailableKind; }

}  // namespace

const ControlKindEntry* pControlKindEntry(uint32_t kind) noexcept {
  return kind <= kLastControlKind ? &kControlKinds[kind] : nullptr;
}

int32_t bCreateLanguageObjectOfType(uint32_t kind, ILanguageObject** out, IFieldWindowPart* field) noexcept {
  if (!out || *out) return 0;
  const ControlKindEntry* entry = pControlKindEntry(kind);
  if (bIsUnavailable(entry)) {
    *out = nullptr;
    return 0;
  }
  if (!entry->creator) return 0;
  if (field) field->AddReference();
  else if (entry->creator(&field) < 0 || !field) return 0;
  *out = field->pGetLanguageObject();
  field->Release();
  return 1;
}
