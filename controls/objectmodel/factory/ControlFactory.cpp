#include "controls/objectmodel/factory/ControlFactory.h"

#include <algorithm>
#include <array>
#include <utility>

#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/Field.h"

namespace {

constexpr uint32_t kTableSize = 117;

// Kinds that do not exist on this platform.
constexpr uint32_t kUnavailableKinds[] = {13, 15, 21, 22, 23, 25, 26, 34, 36,  37,  38,  61,  62,  64,  66,
                                          67, 68, 74, 76, 80, 81, 82, 83, 84,  85,  86,  87,  88,  89,  94,
                                          95, 96, 97, 98, 99, 102, 106, 107, 108, 110, 111, 112, 113, 114, 115, 116};

// Kinds a window description may hold as child fields; some of them are
// unavailable in the table.
constexpr uint32_t kWindowFieldKinds[] = {2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 14, 16, 17, 18, 19, 20,
                                          23, 24, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40,
                                          42, 43, 47, 70, 72, 74, 76, 80, 81, 85, 86, 87, 88, 92, 93, 95, 97,
                                          99, 102, 111, 113, 114};

// Kinds that exist but have no class of their own on this platform: the
// generic object of kind 58 stands for them.
constexpr uint32_t kGenericKinds[] = {42, 44, 45, 46, 48, 49, 60, 65, 71, 73, 75, 77,
                                      78, 79, 90, 91, 100, 101, 103, 104, 105, 109};

// The kind whose objects are their class's variant (the internal window
// field holding its children inline).
constexpr uint32_t kVariantKind = 32;

void MarkVariant(uint32_t kind, IFieldWindowPart* made) noexcept {
  if (kind != kVariantKind) return;
  if (CField* field = made->pOwningField()) field->SetVariantFlag();
}

// Kind 0 builds nothing: it hands out the one application object. Its
// callers talk to it through its companion, so without one it hands out
// nothing and keeps no reference for anyone.
int32_t nTakeApplication(IFieldWindowPart** out) {
  CApplication* application = pTheApplication();
  *out = nullptr;
  if (!application) return 0;
  if (!application->CreateCompanion()) return kCreateOutOfMemory;
  application->AddReference();
  *out = application;
  return 0;
}

constexpr std::array<ControlKindEntry, kTableSize> BuildKinds() {
  std::array<ControlKindEntry, kTableSize> kinds{};
  for (uint32_t kind = 0; kind < kTableSize; ++kind) kinds[kind] = {int32_t(kind), nullptr};
  for (uint32_t kind : kUnavailableKinds) kinds[kind].marker = kUnavailableKind;
  kinds[CApplication::kControlType].creator = nTakeApplication;
  return kinds;
}

std::array<ControlKindEntry, kTableSize> gstControlKinds = BuildKinds();

bool bIsUnavailable(const ControlKindEntry* entry) { return !entry || entry->marker == kUnavailableKind; }

}  // namespace

const ControlKindEntry* pControlKindEntry(uint32_t kind) noexcept {
  return kind <= kLastControlKind ? &gstControlKinds[kind] : nullptr;
}

FieldCreator SetKindCreator(uint32_t kind, FieldCreator creator) noexcept {
  if (kind > kLastControlKind || gstControlKinds[kind].marker == kUnavailableKind) return nullptr;
  return std::exchange(gstControlKinds[kind].creator, creator);
}

void SetGenericKindCreator(FieldCreator creator) noexcept {
  SetKindCreator(kGenericObjectKind, creator);
  for (uint32_t kind : kGenericKinds)
    if (!gstControlKinds[kind].creator) gstControlKinds[kind].creator = creator;
}

int32_t nCreateObjectOfType(uint32_t kind, IFieldWindowPart** out) noexcept {
  *out = nullptr;
  const ControlKindEntry* entry = pControlKindEntry(kind);
  if (bIsUnavailable(entry)) {
    SetPendingError(kErrUnknownControlKind, kind);
    return kCreateFailed;
  }
  if (!entry->creator) return kCreateFailed;
  const int32_t created = entry->creator(out);
  if (created < 0) return created;
  if (!*out) return kCreateOutOfMemory;
  MarkVariant(kind, *out);
  return 0;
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
  MarkVariant(kind, field);
  field->Release();
  return 1;
}

int32_t bIsWindowFieldKind(uint32_t kind) noexcept {
  return std::find(std::begin(kWindowFieldKinds), std::end(kWindowFieldKinds), kind) != std::end(kWindowFieldKinds);
}
