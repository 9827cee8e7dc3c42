/*
 * Builds the description of the CodeBarres type that the machine registers, and keeps the type
 * entry it hands back. The single Records object is made on first use and holds the constructor
 * entry, the property records, the type record and the registration words, which point at one
 * another inside that object. The property rows and routines come from BarcodeTypeRoutines, and
 * the names behind the hashes from BarcodeNames.
 */
#include "barcodes/language/BarcodeTypeRecord.h"

#include <atomic>
#include <memory>

#include "barcodes/component/BarcodeMessages.h"
#include "barcodes/language/BarcodeNames.h"
#include "barcodes/language/BarcodeTypeRoutines.h"
#include "barcodes/values/BarcodeValue.h"
#include "common/component/ComponentBase.h"

namespace barcodes {

namespace {

constexpr uint32_t kTypeFlags = 0x61000010, kTypeFlags2 = 0x202, kValueSize = 56;
constexpr uint32_t kPropertyFlags = 0x61000010, kHiddenPropertyFlags = 0xe1000010, kPropertyMarker = 0x202;
constexpr uint32_t kConstructorFlags = 0x200;
// The number of the property whose setter takes a text.
constexpr uint32_t kTextProperty = 60;

const char* const kDescriptors[kBarcodeTypeCount] = {kCodeBarresDescriptor};

std::atomic<uintptr_t> gTypeEntry{0};

// Stored in the type record as its registered hook. It gives the entry back unchanged, and the
// atomic lets nBarcodeTypeEntry read it from another thread.
uintptr_t KeepTypeEntry(uintptr_t entry) {
  gTypeEntry.store(entry);
  return entry;
}

// A constructor entry: the shape of a syntax entry, no parameters.
struct ConstructorEntry {
  uintptr_t constructor;
  uint32_t reserved[3];
  uintptr_t signature;
  uint32_t flags;
};
static_assert(sizeof(uintptr_t) != 4 || sizeof(ConstructorEntry) == 24);
// The first zero stands in the result's place and the second ends the empty parameter list.
constexpr uint32_t kConstructorSignature[] = {0, 0};

// The hash of a member name: equal names (case ignored), equal keys.
uint32_t nNameHash(const char16_t* name) noexcept {
  // Only a to z are folded, so accented letters keep their case. The sum wraps at 32 bits: "Type"
  // and "TYPE" both give 2089591943. A null name hashes like an empty one, to 5381.
  uint32_t hash = 5381;
  for (; name && *name; ++name) hash = hash * 33 + (*name >= u'a' && *name <= u'z' ? char16_t(*name - 32) : *name);
  return hash;
}

// Must not be copied or moved: the type record and the registration words hold addresses of
// members of this very object.
struct Records {
  ConstructorEntry constructor;
  BarcodePropertyRecord properties[kBarcodePropertyCount];
  BarcodeTypeRecord type;
  // The registration record: {type record, 6, 6, 12, product name, 20,
  // message table, message lookup}.
  uintptr_t registration[8];

  Records() noexcept {
    constructor = {uintptr_t(pConstructBarcodeValue), {0, 0, 0}, uintptr_t(kConstructorSignature),
                   kConstructorFlags};
    uint32_t i = 0;
    for (const BarcodePropertyRow& row : BarcodeValueProperties()) {
      // Property 60 leaves the ordinary setter word 0 and fills textSetter, while the other
      // properties do the opposite.
      const bool text = row.number == kTextProperty;
      properties[i++] = {row.number, nNameHash(pszBarcodeElementName(row.number)), {0, 0},
                         row.hidden ? kHiddenPropertyFlags : kPropertyFlags, 1, row.typeCode, uintptr_t(row.getter),
                         0, text ? 0 : uintptr_t(row.setter), text ? uintptr_t(row.setter) : 0, kPropertyMarker};
    }
    // Clears the reserved words too, before the known fields are filled in.
    type = {};
    type.number = kBarcodeTypeNumber;
    type.descriptor = uintptr_t(kDescriptors[0]);
    type.flags = kTypeFlags;
    type.flags2 = kTypeFlags2;
    type.valueSize = kValueSize;
    type.copy = uintptr_t(bCopyBarcodeValue);
    type.registered = uintptr_t(KeepTypeEntry);
    type.constructors = uintptr_t(&constructor);
    type.constructorCount = 1;
    type.propertyCount = kBarcodePropertyCount;
    type.properties = uintptr_t(properties);
    registration[0] = uintptr_t(&type);
    registration[1] = 6;
    registration[2] = 6;
    registration[3] = 12;
    registration[4] = uintptr_t(u"Kelvara");
    registration[5] = 20;
    registration[6] = uintptr_t(&BarcodeMessageTable());
    registration[7] = uintptr_t(bLookUpBarcodeMessage);
  }
};

const Records* pRecords() noexcept {
  // A failed allocation leaves null here for good, as the static is initialised only once.
  static const std::unique_ptr<Records> records(new (std::nothrow) Records);
  return records.get();
}

}  // namespace

const BarcodeTypeRecord* const* BarcodeRegistrationRecord() noexcept {
  const Records* records = pRecords();
  return records ? reinterpret_cast<const BarcodeTypeRecord* const*>(records->registration) : nullptr;
}

const char* const* BarcodeTypeDescriptors() noexcept { return kDescriptors; }

uintptr_t nBarcodeTypeEntry() noexcept { return gTypeEntry.load(); }

}  // namespace barcodes
