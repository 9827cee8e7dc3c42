/*
 * Builds the record tables that describe the two language types to the machine. Each row of kTypes
 * supplies a type's routines and property list, and the Records constructor turns the rows into
 * records linked by raw addresses. The whole set is built on first request and then kept, so the
 * pointers handed out stay valid. The handles the machine assigns come back through KeepTypeHandle
 * and are stored by type.
 */
#include "archives/language/ArchiveTypeRecords.h"

#include <atomic>
#include <memory>
#include <vector>

#include "archives/language/ArchiveNames.h"
#include "archives/language/ArchiveTypeRoutines.h"

namespace archives {

namespace {

constexpr uint32_t kRecordFlags = 0xE3200010;
constexpr uint32_t kCreatorFlags = 0x200;
constexpr uint32_t kMemberFlags = 0x208;
constexpr uint32_t kFileCollectionNumber = 76;
// The code of an object of this component's type n.
constexpr uint32_t nObjectCode(uint32_t type) { return 111 + ((type + 1) << 16); }

const char* const kDescriptors[kArchiveTypeCount] = {"+:042:0:ZIP:zipArchive", "+:042:1:ZIP:zipFichierArchivé"};

// The handles the machine gives the types when it registers them.
std::atomic<uintptr_t> gHandles[kArchiveTypeCount];

// The callback receives nothing but the handle, so the template argument tells which slot to fill.
template <uint32_t Type>
uintptr_t KeepTypeHandle(uintptr_t handle) {
  gHandles[Type].store(handle);
  return handle;
}

uintptr_t NoHook() { return 0; }

// A creator entry: the shape of an overload entry.
struct CreatorEntry {
  uintptr_t creator;
  uint32_t reserved[3];
  uintptr_t signature;
  uint32_t flags;
};
// The layout is checked only where pointers have 4 bytes; elsewhere the assertion holds trivially.
static_assert(sizeof(uintptr_t) != 4 || sizeof(CreatorEntry) == 24);
// Result code 0, no argument.
constexpr uint32_t kCreatorSignature[] = {0, 0};

struct TypeRow {
  uint32_t number;
  TypeCreator creator;
  TypeAssign assign;
  TypeRelease release;
  uintptr_t (*keepHandle)(uintptr_t);
  std::span<const ArchivePropertyRow> (*properties)() noexcept;
};

// The row order must match kDescriptors and the KeepTypeHandle arguments, since one index serves
// them all.
const TypeRow kTypes[kArchiveTypeCount] = {
    {kArchiveTypeNumber, pCreateArchiveVariable, bAssignArchiveVariable, ReleaseArchiveVariable, KeepTypeHandle<0>,
     ArchiveVariableProperties},
    {kArchivedFileTypeNumber, pCreateArchivedFile, bAssignArchivedFile, ReleaseArchivedFile, KeepTypeHandle<1>,
     ArchivedFileProperties},
};

struct Records {
  // The records point into these sibling arrays, so a Records object must not be copied or moved
  // once built.
  CreatorEntry creators[kArchiveTypeCount];
  std::vector<ArchivePropertyRecord> properties[kArchiveTypeCount];
  ArchiveMemberRecord collection;
  ArchiveTypeRecord types[kArchiveTypeCount];
  const ArchiveTypeRecord* pointers[kArchiveTypeCount];

  Records() {
    for (uint32_t t = 0; t < kArchiveTypeCount; ++t) {
      const TypeRow& row = kTypes[t];
      creators[t] = {uintptr_t(row.creator), {0, 0, 0}, uintptr_t(kCreatorSignature), kCreatorFlags};
      for (const ArchivePropertyRow& p : row.properties())
        properties[t].push_back({p.number, nMemberNameHash(pszArchiveElementName(p.number)), {0, 0}, kRecordFlags, 1,
                                 p.typeCode, uintptr_t(p.getter), 0, uintptr_t(p.setter), 0, 2});
      ArchiveTypeRecord& r = types[t];
      // Clearing first leaves the reserved fields, and the member fields of a type without
      // members, at 0.
      r = {};
      r.number = row.number;
      r.descriptor = uintptr_t(kDescriptors[t]);
      r.flags = kRecordFlags;
      r.marker1 = 1;
      r.marker2 = 2;
      r.assign = uintptr_t(row.assign);
      r.typeHandle = uintptr_t(row.keepHandle);
      r.creators = uintptr_t(&creators[t]);
      r.creatorCount = 1;
      r.propertyCount = uint32_t(properties[t].size());
      // The address is taken after the last push_back, because growth would move the elements.
      r.properties = uintptr_t(properties[t].data());
      r.hook = uintptr_t(NoHook);
      r.release = uintptr_t(row.release);
      pointers[t] = &r;
    }
    // The collection yields objects of type 1, whose code is 111 + (2 << 16) = 131183.
    collection = {kFileCollectionNumber, nMemberNameHash(pszArchiveElementName(kFileCollectionNumber)), {0, 0},
                  kRecordFlags, 1, nObjectCode(1), 0, uintptr_t(pArchiveFileCollection), kMemberFlags};
    types[0].memberCount = 1;
    types[0].members = uintptr_t(&collection);
  }
};

const Records* pRecords() noexcept {
  // A failed build is remembered as null and not tried again.
  static const std::unique_ptr<Records> records = []() noexcept -> std::unique_ptr<Records> {
    try {
      return std::make_unique<Records>();
    } catch (...) {
      return nullptr;
    }
  }();
  return records.get();
}

}  // namespace

const ArchiveTypeRecord* const* ArchiveTypeRecords() noexcept {
  const Records* records = pRecords();
  return records ? records->pointers : nullptr;
}

const char* const* ArchiveTypeDescriptors() noexcept { return kDescriptors; }

uint32_t nMemberNameHash(const char16_t* name) noexcept {
  // Each step multiplies by 33 and adds a character, wrapping at 32 bits. For "Ab": 5381 * 33 + 65
  // = 177638, then 177638 * 33 + 66 = 5862120. A null or empty name gives 5381.
  uint32_t hash = 5381;
  for (; name && *name; ++name) {
    // Only a to z are folded to capitals; an accented letter counts as written.
    const char16_t c = *name >= u'a' && *name <= u'z' ? char16_t(*name - 32) : *name;
    hash = hash * 33 + c;
  }
  return hash;
}

}  // namespace archives
