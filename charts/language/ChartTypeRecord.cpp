/*
 * Describes the chart data type to the language's machine and supplies the routines that the
 * description points to. The records are built once, on the first request for the registration
 * record, and hold the addresses of the routines as integers. Getters pass the point's value or
 * colour to the calling context as the call result; setters copy the raw bytes in and turn a
 * refusal into a chart error. The registration hook stores the machine's entry in an atomic that
 * nChartDataTypeEntry reads.
 */
#include "charts/language/ChartTypeRecord.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <new>

#include "charts/component/ChartServices.h"
#include "charts/handle/ChartDataValue.h"
#include "charts/language/ChartNames.h"
#include "common/component/ComponentBase.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"

namespace charts {

namespace {

constexpr uint32_t kTypeFlags = 0x61000010, kTypeFlags2 = 0x202, kValueSize = 36;
constexpr uint32_t kMemberFlags = 0x61000010;
constexpr uint32_t kConstructorFlags = 0x200;
constexpr uint32_t kValueMarker = 0x302, kColourMarker = 0x202;

const char* const kDescriptors[1] = {kChartDataDescriptor};
std::atomic<uintptr_t> gTypeEntry{0};

// Hands the entry back unchanged after storing it, so the caller goes on with the same value.
uintptr_t KeepTypeEntry(uintptr_t entry) {
  gTypeEntry.store(entry);
  return entry;
}

struct ConstructorEntry {
  uintptr_t constructor;
  uint32_t reserved[3];
  uintptr_t signature;
  uint32_t flags;
};
constexpr uint32_t kConstructorSignature[] = {0, 0};

// Multiplies by 33 and adds each UTF-16 unit, modulo 2^32, with a to z raised to capitals first.
// Both "ab" and "AB" give 5381 * 33 + 65 = 177638, then 177638 * 33 + 66 = 5862120. Accented
// letters are not folded, and a null or empty name gives 5381.
uint32_t nNameHash(const char16_t* name) noexcept {
  uint32_t hash = 5381;
  for (; name && *name; ++name) hash = hash * 33 + (*name >= u'a' && *name <= u'z' ? char16_t(*name - 32) : *name);
  return hash;
}

// False without an access record or a context in it; otherwise the context decides. The code must
// match the type that value points to.
bool Give(SAccessRecord* access, const void* value, uint32_t code) {
  IExecContext* context = access ? static_cast<IExecContext*>(access->pContext) : nullptr;
  return context && context->SetCallResult(access, value, code);
}

CChartDataValue* ValueOf(void* object) noexcept { return static_cast<CChartDataValue*>(object); }

// The records point at each other inside this one object (type to constructor and members,
// registration to type), so it must stay at its address; a copy would still point into the first
// object.
struct Records {
  ConstructorEntry constructor;
  ChartMemberRecord members[2];
  ChartTypeRecord type;
  uintptr_t registration[8];

  Records() noexcept {
    constructor = {uintptr_t(pConstructChartData), {0, 0, 0}, uintptr_t(kConstructorSignature), kConstructorFlags};
    const uint32_t typeHash = nNameHash(pszChartElementName(kChartDataTypeNumber));
    members[0] = {kChartDataValueMember, nNameHash(pszChartElementName(kChartDataValueMember)), {0, 0}, kMemberFlags,
                  1, kTypeReal64, uintptr_t(bGetChartDataValue), 0, uintptr_t(bSetChartDataValue), 0, kValueMarker};
    members[1] = {kChartDataColourMember, nNameHash(pszChartElementName(kChartDataColourMember)), {0, 0}, kMemberFlags,
                  1, kTypeInt32, uintptr_t(bGetChartDataColour), 0, uintptr_t(bSetChartDataColour), 0, kColourMarker};
    (void)typeHash;
    // Clears the reserved words as well, so only the fields set below are non-zero.
    type = {};
    type.number = kChartDataTypeNumber;
    type.descriptor = uintptr_t(kDescriptors[0]);
    type.flags = kTypeFlags;
    type.flags2 = kTypeFlags2;
    type.valueSize = kValueSize;
    type.copy = uintptr_t(bAssignChartData);
    type.registered = uintptr_t(KeepTypeEntry);
    type.constructors = uintptr_t(&constructor);
    type.constructorCount = 1;
    type.memberCount = 2;
    type.members = uintptr_t(members);
    registration[0] = uintptr_t(&type);
    registration[1] = 6;
    registration[2] = 6;
    registration[3] = 12;
    registration[4] = uintptr_t(u"Kelvara");
    registration[5] = 20;
    registration[6] = uintptr_t(u"");
    registration[7] = uintptr_t(u"0000");
  }
};

// The static is initialised once, even with concurrent first callers. If the allocation fails, the
// null is kept and later calls do not try again.
const Records* pRecords() noexcept {
  static const std::unique_ptr<Records> records(new (std::nothrow) Records);
  return records.get();
}

}  // namespace

const ChartTypeRecord* const* ChartRegistrationRecord() noexcept {
  const Records* records = pRecords();
  // Reads the integer words as pointers, which needs uintptr_t to be as wide as a pointer. Only
  // the first word is the address of a type record; the others must not be followed as one.
  return records ? reinterpret_cast<const ChartTypeRecord* const*>(records->registration) : nullptr;
}

const char* const* ChartTypeDescriptors() noexcept { return kDescriptors; }

uintptr_t nChartDataTypeEntry() noexcept { return gTypeEntry.load(); }

void* pConstructChartData() { return CChartDataValue::pCreate(); }

// Both pointers must designate chart data values, since the casts check nothing; a null on either
// side fails without raising an error.
bool bAssignChartData(void* target, const void* source, SAccessRecord*, CXError*) {
  if (!target || !source) return false;
  ValueOf(target)->Assign(*static_cast<const CChartDataValue*>(source));
  return true;
}

bool bGetChartDataValue(void* object, SAccessRecord* access, CXError*) {
  if (!object) return false;
  const double value = ValueOf(object)->dValue();
  return Give(access, &value, kTypeReal64);
}

bool bSetChartDataValue(void* object, const void* value, uintptr_t, CXError* error) {
  if (!object || !value) return false;
  double number = 0;
  // Copied bytewise, so the machine's pointer need not be aligned for a double.
  std::memcpy(&number, value, sizeof number);
  int32_t code = 0;
  // On refusal, code carries the reason from the value object to the error raised below; a null
  // argument above returns false without one.
  if (ValueOf(object)->bSetValue(number, &code)) return true;
  RaiseChartError(error, code);
  return false;
}

bool bGetChartDataColour(void* object, SAccessRecord* access, CXError*) {
  if (!object) return false;
  const int32_t colour = ValueOf(object)->nColour();
  return Give(access, &colour, kTypeInt32);
}

bool bSetChartDataColour(void* object, const void* value, uintptr_t, CXError* error) {
  if (!object || !value) return false;
  int32_t colour = 0;
  std::memcpy(&colour, value, sizeof colour);
  int32_t code = 0;
  if (ValueOf(object)->bSetColour(colour, &code)) return true;
  RaiseChartError(error, code);
  return false;
}

}  // namespace charts
