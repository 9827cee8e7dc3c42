// The machine's InfoComposante and DeclareProxy: its protocol version, its
// element count, its own language types with their type records and the
// tables of its language
// functions, constants and properties with the names block that names them.
#include <iterator>

#include "vm/startup/components/VmElementTables.h"
#include "vm/startup/components/VmExports.h"
#include "vm/types/dictionary/ElementRecords.h"

namespace {

// The machine's types, by descriptor, in their fixed order.
const char* const kTypeDescriptors[] = {
    "+:000:5:VM:Procédure",        "+:000:11:VM:SignalAutomatique", "+:000:12:VM:SignalManuel",
    "+:000:3:VM:API",              "+:000:1:VM:COMObjet",          "+:000:2:VM:GUID",
    "+:000:6:VM:Définition",       "+:000:10:VM:TâcheParallèle",   "+:000:13:VM:2`TâcheParallèle",
    "+:000:4:VM:APIParamètre",     "+:000:7:VM:Variable",          "+:000:8:VM:Propriété",
    "+:000:9:VM:MembreVariant",
};
static_assert(std::size(kTypeDescriptors) == 13);

constexpr char16_t kEmptyText[] = u"";
constexpr uint32_t kLanguageColumns = 3;
constexpr uint32_t kAvailabilityRowLength = 20;

// The classes the machine provides (the machine object, the execution
// context) and the one it requires: the database engine's context.
const ProvidedProxy kProvided[] = {{1, 22, 0, 19, 0}, {2, 22, 110, 19, 6}};
const RequiredProxy kRequired[] = {{7, 72, 94, 118}};

enum : uint32_t { kInfoComponentNumber = 1, kInfoElementCount = 2, kInfoFlag3 = 3, kInfoColumnTexts = 39 };

VmElementTablesFn gElementTables = nullptr;

// The installed tables; none before the built-in functions install them.
const SVmElementTables& ElementTables() noexcept {
  static const SVmElementTables kNone{};
  return gElementTables ? gElementTables() : kNone;
}

uintptr_t nAddress(const void* table) noexcept { return reinterpret_cast<uintptr_t>(table); }

}  // namespace

KP_EXPORT uintptr_t InfoComposante(uint32_t query, uint32_t index) noexcept {
  switch (query) {
    case kInfoProtocol:
    case kInfoTypeDescriptorCount:
      return kVmProtocolVersion;
    case kInfoElementCount:
      return kVmElementCount;
    case kInfoFlag3:
      return 1;
    case kInfoSettingsText:
    case kInfoColumnTexts:
      return index < kLanguageColumns ? reinterpret_cast<uintptr_t>(kEmptyText) : 0;
    case kInfoAvailabilityRowLength:
      return kAvailabilityRowLength;
    case kInfoTypeDescriptors:
      return reinterpret_cast<uintptr_t>(kTypeDescriptors);
    case kInfoFunctions:
      return nAddress(ElementTables().functions);
    case kInfoFunctionCount:
      return ElementTables().functionCount;
    case kInfoConstants:
      return nAddress(ElementTables().constants);
    case kInfoConstantCount:
      return ElementTables().constantCount;
    case kInfoProperties:
      return nAddress(ElementTables().properties);
    case kInfoPropertyCount:
      return ElementTables().propertyCount;
    case kInfoTypeRecords:
      return nAddress(ElementTables().typeRecords);
    case kInfoTypeRecordCount:
      return ElementTables().typeRecordCount;
    case kInfoNamesBlock:
      return nAddress(ElementTables().namesBlock);
    case kInfoNamesBlockSize:
      return ElementTables().namesBlockSize;
    default:
      return 0;
  }
}

void SetVmElementTables(VmElementTablesFn source) noexcept { gElementTables = source; }

KP_EXPORT void DeclareProxy(const ProvidedProxy** provided, uint16_t* providedCount, const RequiredProxy** required,
                            uint16_t* requiredCount) noexcept {
  if (provided) *provided = kProvided;
  if (providedCount) *providedCount = uint16_t(std::size(kProvided));
  if (required) *required = kRequired;
  if (requiredCount) *requiredCount = uint16_t(std::size(kRequired));
}
