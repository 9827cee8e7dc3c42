/*
 * Describes the colour and palette types to the machine as two static type records. Each record
 * holds, as integers, the addresses of the functions that create, assign and empty a value; the
 * colour record adds eight properties, the palette record one list member. ColourTypeRecords
 * builds them all on its first call. The function in a record's registered field stores the type's
 * handle in g_handles, from where nColourTypeHandle and nPaletteTypeHandle read it.
 */
#include "drawing/elements/ColourTypeRecords.h"

#include <atomic>
#include <cstring>

#include "common/values/TypeCodes.h"
#include "drawing/colour/ColourObject.h"
#include "drawing/colour/PaletteObject.h"
#include "drawing/elements/ElementTables.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/members/AccessRecord.h"
#include "vm/types/dictionary/ComponentType.h"

namespace {

constexpr uint32_t kColourFlags = 0x21000210, kPaletteFlags = 0xE1000210;
constexpr uint32_t kCreatorFlags = 0x200;
constexpr uint32_t kRecordWord = 2;
constexpr uint32_t kFirstPropertyName = 81;
// Property flags by order: the RGB bytes and alpha, the HSL bytes, the whole colour.
constexpr uint32_t kPropertyFlags[] = {0x202, 0x202, 0x202, 0x202, 0x002, 0x002, 0x002, 0x102};
constexpr uint32_t kColourPropertyCount = sizeof kPropertyFlags / sizeof *kPropertyFlags;
// The palette's element access: a list of colours (member kind 4), shown.
constexpr uint32_t kElementName = 100, kElementIndex = 1;
constexpr uint8_t kListMember = 4, kShownMember = 0x2;
// An object of the component's second type ("Couleur"): the type code with
// the type's place in the descriptor table, counted from 1.
constexpr uint32_t kColourObjectType = 111 + (2u << 16);
// Result code 0, no argument.
constexpr uint32_t kCreatorSignature[] = {0, 0};

std::atomic<uintptr_t> g_handles[kColourTypeRecordCount];

// The callback gets a handle but no type number, so the slot is a template argument and each type
// has its own function. The handle is passed back unchanged.
template <uint32_t Type>
uintptr_t KeepTypeHandle(uintptr_t handle) {
  g_handles[Type].store(handle);
  return handle;
}

// Answers false when the object, the access record or its context is null. A null object also
// leaves context null, so the stand-by value 0 is never handed out.
template <uint32_t Property>
bool GetProperty(void* object, SAccessRecord* access, CXError*) {
  auto* context = access && object ? static_cast<IExecContext*>(access->pContext) : nullptr;
  const int32_t value = object ? CColourObject::pFrom(object)->nGet(Property) : 0;
  return context && context->SetCallResult(access, &value, kTypeInt32);
}

template <uint32_t Property>
bool SetProperty(void* object, const void* value, uintptr_t, CXError*) {
  if (!object || !value) return false;
  int32_t word;
  std::memcpy(&word, value, sizeof word);
  CColourObject::pFrom(object)->Set(Property, word);
  return true;
}

void* pCreateColour() { return static_cast<IValueInterface*>(CColourObject::pCreate()); }
// The void* must hold the IValueInterface address, because pFrom casts back from that type;
// CPaletteObject has two base interfaces, whose addresses can differ.
void* pCreatePalette() { return static_cast<IValueInterface*>(CPaletteObject::pCreate()); }

bool bAssignColour(void* target, const void* source, SAccessRecord*, CXError*) {
  if (!target || !source) return false;
  CColourObject::pFrom(target)->Assign(*CColourObject::pFrom(const_cast<void*>(source)));
  return true;
}

bool bAssignPalette(void* target, const void* source, SAccessRecord*, CXError*) {
  return target && source && CPaletteObject::pFrom(target)->bAssign(*CPaletteObject::pFrom(const_cast<void*>(source)));
}

// The list face through which the machine indexes and edits a palette, with a count.
void* pPaletteElements(void* object) {
  if (!object) return nullptr;
  CPaletteObject* palette = CPaletteObject::pFrom(object);
  palette->AddRef();
  // This is the address of the other base interface, so it must not be given to pFrom.
  return static_cast<IListCollectionFace*>(palette);
}

void ReleaseColour(void* object) {
  if (object) CColourObject::pFrom(object)->Clear();
}

// Empties the list, which gives back the palette's count on each colour. The palette's own count
// is untouched, so the object itself lives on.
void ReleasePalette(void* object) {
  if (object) CPaletteObject::pFrom(object)->Clear();
}

using Getter = bool (*)(void*, SAccessRecord*, CXError*);
using Setter = bool (*)(void*, const void*, uintptr_t, CXError*);
// The order must match kPropertyFlags and kSetters, since Records uses one index for all three:
// index 3 is alpha, with name 81 + 3 = 84 and flags 0x202. A missing entry at the end would
// compile and leave a null address.
constexpr Getter kGetters[kColourPropertyCount] = {
    GetProperty<kPropertyRed>, GetProperty<kPropertyGreen>,      GetProperty<kPropertyBlue>,
    GetProperty<kPropertyAlpha>, GetProperty<kPropertyHue>,      GetProperty<kPropertySaturation>,
    GetProperty<kPropertyLightness>, GetProperty<kPropertyColour>};
constexpr Setter kSetters[kColourPropertyCount] = {
    SetProperty<kPropertyRed>, SetProperty<kPropertyGreen>,      SetProperty<kPropertyBlue>,
    SetProperty<kPropertyAlpha>, SetProperty<kPropertyHue>,      SetProperty<kPropertySaturation>,
    SetProperty<kPropertyLightness>, SetProperty<kPropertyColour>};

struct TypeRow {
  uint32_t name, descriptor, flags;
  void* (*creator)();
  bool (*assign)(void*, const void*, SAccessRecord*, CXError*);
  void (*release)(void*);
  uintptr_t (*keepHandle)(uintptr_t);
};

// The row order is fixed: Records gives the properties to row 0 and the element access to row 1,
// and the KeepTypeHandle arguments must equal the row numbers for the handle functions to answer
// the right type.
const TypeRow kTypes[kColourTypeRecordCount] = {
    {kColourTypeName, 1, kColourFlags, pCreateColour, bAssignColour, ReleaseColour, KeepTypeHandle<0>},
    {kPaletteTypeName, 4, kPaletteFlags, pCreatePalette, bAssignPalette, ReleasePalette, KeepTypeHandle<1>},
};

// The records point into this same object (creators, properties, elements, types), so it must stay
// where it was built: a copy would still point at the members of the first one.
struct Records {
  SOverloadEntry creators[kColourTypeRecordCount] = {};
  SPropertyMemberRecord properties[kColourPropertyCount] = {};
  SOperationMemberRecord elements = {};
  STypeRecord types[kColourTypeRecordCount] = {};
  const STypeRecord* pointers[kColourTypeRecordCount] = {&types[0], &types[1]};

  Records() noexcept {
    for (uint32_t i = 0; i < kColourPropertyCount; ++i) {
      SPropertyMemberRecord& p = properties[i];
      p.name = kFirstPropertyName + i;
      p.memberNumber = i;
      p.flags = kPropertyFlags[i];
      p.valueType = kTypeInt32;
      p.getter = uintptr_t(kGetters[i]);
      p.setter = uintptr_t(kSetters[i]);
    }
    for (uint32_t t = 0; t < kColourTypeRecordCount; ++t) {
      const TypeRow& row = kTypes[t];
      creators[t] = {uintptr_t(row.creator), {0, 0, 0}, uintptr_t(kCreatorSignature), kCreatorFlags};
      STypeRecord& r = types[t];
      r.name = row.name;
      r.descriptor = uintptr_t(TypeDescriptorTable()[row.descriptor]);
      r.flags = row.flags;
      r.flags2 = t;
      r.reserved24[0] = kRecordWord;
      r.assign = uintptr_t(row.assign);
      r.registered = uintptr_t(row.keepHandle);
      r.creators = uintptr_t(&creators[t]);
      r.creatorCount = 1;
      r.release = uintptr_t(row.release);
    }
    types[0].propertyCount = kColourPropertyCount;
    types[0].properties = uintptr_t(properties);
    elements.name = kElementName;
    elements.flags = kPaletteFlags;
    elements.flags2 = kElementIndex;
    // The colour's descriptor index 1 is place 2 when counted from 1, hence 111 + (2 << 16) =
    // 0x2006F.
    elements.valueType = kColourObjectType;
    elements.handler = uintptr_t(pPaletteElements);
    elements.kind = kListMember;
    elements.bits2 = kShownMember;
    types[1].operationCount = 1;
    types[1].operations = uintptr_t(&elements);
  }
};

}  // namespace

const STypeRecord* const* ColourTypeRecords() noexcept {
  // Built once, even when several threads make the first call together; the addresses handed out
  // then stay valid until static objects are destroyed.
  static const Records records;
  return records.pointers;
}

uintptr_t nColourTypeHandle() noexcept { return g_handles[0].load(); }
uintptr_t nPaletteTypeHandle() noexcept { return g_handles[1].load(); }
