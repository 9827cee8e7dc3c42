#include "vm/builtins/typerecords/VmTypeRecords.h"

#include <iterator>
#include <memory>
#include <vector>

#include "vm/builtins/tables/NativeCallFamily.h"
#include "vm/variables/signals/VmTypeClasses.h"

namespace {

// "API" objects are called like a function.
void RegisterApiType(CTypeEntry* pEntry) noexcept { RegisterCallableVmTypeClass(pEntry, pApiCallEntry()); }

std::span<const SVmPropertyRow> NoProperties() noexcept { return {}; }
std::span<const SVmMethodRow> NoMethods() noexcept { return {}; }

struct SVmTypeRow {
  const char* descriptor;
  const char16_t* french;
  const char16_t* english;
  std::span<const SVmPropertyRow> (*properties)() noexcept;
  std::span<const SVmMethodRow> (*methods)() noexcept = &NoMethods;
  void (*registered)(CTypeEntry*) noexcept = &RegisterVmTypeClass;
};

const SVmTypeRow kTypes[] = {
    {"+:000:0:VM:Cadre", u"Cadre", u"Frame", &FrameSettingsProperties},
    {"+:000:1:VM:COMObjet", u"COMObjet", u"COMObject", &ComObjectProperties},
    {"+:000:2:VM:GUID", u"GUID", u"GUID", &GuidProperties},
    {"+:000:3:VM:API", u"API", u"API", &ApiDescriptionProperties, &ApiDescriptionMethods,
     &RegisterApiType},
    {"+:000:4:VM:APIParamètre", u"APIParamètre", u"APIParameter", &ApiParameterProperties},
    {"+:000:9:VM:MembreVariant", u"MembreVariant", u"VariantMember", &VariantMemberProperties,
     &VariantMemberMethods},
    {"+:000:11:VM:SignalAutomatique", u"SignalAutomatique", u"AutomaticSignal", &NoProperties},
    {"+:000:12:VM:SignalManuel", u"SignalManuel", u"ManualSignal", &NoProperties},
};
constexpr size_t kTypeCount = std::size(kTypes);
static_assert(kTypeCount == 8);

// Words 5 and 6 of every record.
constexpr uint32_t kTypeWord5 = 1, kTypeWord6 = 2;
constexpr uint32_t kPropertyWord5 = 1;
constexpr uint32_t kMethodWord5 = 1;
// Access bytes of a shown method (kind 4, access 2, shown).
constexpr uint8_t kMethodKind = 4, kMethodAccess = 2, kMethodShown = 2;

struct SRecords {
  std::vector<SBuiltinNameRow> names;
  std::vector<STypeRecord> types;
  std::vector<std::vector<SPropertyMemberRecord>> properties;
  std::vector<std::vector<SOperationMemberRecord>> methods;
  std::vector<const STypeRecord*> pointers;
};

uint32_t nAddName(SRecords& made, const char16_t* french, const char16_t* english) {
  made.names.push_back({0, french, english});
  return kFirstTypeRecordName + uint32_t(made.names.size() - 1);
}

SPropertyMemberRecord PropertyRecord(SRecords& made, const SVmPropertyRow& row, uint32_t position) {
  SPropertyMemberRecord record{};
  record.name = nAddName(made, row.french, row.english);
  record.memberNumber = position;
  record.flags2 = kPropertyWord5;
  record.valueType = row.typeCode;
  record.getter = reinterpret_cast<uintptr_t>(row.getter);
  record.setter = reinterpret_cast<uintptr_t>(row.setter);
  record.bits = uint8_t(kPropertyShown | (row.getter ? kPropertyReadable : 0) | (row.setter ? kPropertyWritable : 0));
  return record;
}

SOperationMemberRecord MethodRecord(SRecords& made, const SVmMethodRow& row, uint32_t position) {
  SOperationMemberRecord record{};
  record.name = nAddName(made, row.french, row.english);
  record.memberNumber = position;
  record.flags2 = kMethodWord5;
  record.valueType = row.typeCode;
  record.handler = reinterpret_cast<uintptr_t>(row.handler);
  record.kind = kMethodKind;
  record.bits = kMethodAccess;
  record.bits2 = kMethodShown;
  return record;
}

std::unique_ptr<SRecords> BuildRecords() noexcept {
  try {
    auto made = std::make_unique<SRecords>();
    made->types.resize(kTypeCount);
    made->properties.resize(kTypeCount);
    made->methods.resize(kTypeCount);
    for (size_t t = 0; t < kTypeCount; ++t) {
      const SVmTypeRow& row = kTypes[t];
      STypeRecord& record = made->types[t];
      record = {};
      record.name = nAddName(*made, row.french, row.english);
      record.descriptor = reinterpret_cast<uintptr_t>(row.descriptor);
      record.flags2 = kTypeWord5;
      record.reserved24[0] = kTypeWord6;
      record.registered = reinterpret_cast<uintptr_t>(row.registered);
      const auto properties = row.properties();
      for (size_t p = 0; p < properties.size(); ++p)
        made->properties[t].push_back(PropertyRecord(*made, properties[p], uint32_t(p)));
      record.propertyCount = uint32_t(properties.size());
      record.properties = properties.empty() ? 0 : reinterpret_cast<uintptr_t>(made->properties[t].data());
      const auto methods = row.methods();
      for (size_t m = 0; m < methods.size(); ++m)
        made->methods[t].push_back(MethodRecord(*made, methods[m], uint32_t(m)));
      record.operationCount = uint32_t(methods.size());
      record.operations = methods.empty() ? 0 : reinterpret_cast<uintptr_t>(made->methods[t].data());
      if (properties.empty() && methods.empty()) record.flags = kTypeNoMembers;
    }
    for (const STypeRecord& record : made->types) made->pointers.push_back(&record);
    return made;
  } catch (...) {
    return nullptr;
  }
}

const SRecords& Records() noexcept {
  static const std::unique_ptr<SRecords> built = BuildRecords();
  static const SRecords empty;
  return built ? *built : empty;
}

}  // namespace

std::span<const SBuiltinNameRow> VmTypeRecordNames() noexcept { return Records().names; }
std::span<const STypeRecord* const> VmTypeRecords() noexcept { return Records().pointers; }
