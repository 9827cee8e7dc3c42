#include "compiler/classes/MemberRecords.h"

#include <new>

#include "common/text/TextCompare.h"
#include "common/text/TextService.h"
#include "compiler/classes/CompiledClassDesc.h"

namespace {

bool bSameName(const std::u16string& a, const std::u16string& b) noexcept {
  return nCompareText(a.c_str(), b.c_str(), kTextUpperCase | kTextIgnoreAccents) == 0;
}

// The data member or the method of that name the class itself declares,
// else the first base's that has one, depth first.
bool bFindIn(const CCompiledClassDesc& desc, const std::u16string& name, CMemberRecord* record) noexcept {
  const auto& members = desc.Members();
  for (size_t i = 0; i < members.size(); ++i) {
    if (!bSameName(members[i].name, name)) continue;
    record->category = kMemberVariable;
    record->name = members[i].name;
    record->flags = members[i].flags & CMemberRecord::kOfClass;
    record->number = int32_t(i);
    record->position = members[i].offset;
    record->typeCode = members[i].type.code;
    record->typeParameter = members[i].type.parameter;
    record->owner = &desc;
    return true;
  }
  for (size_t i = 0; i < desc.methods.size(); ++i) {
    if (!bSameName(desc.methods[i].name, name)) continue;
    // The methods are the class's method elements, whose code the machine
    // finds by the method's name on the instance.
    record->category = kMemberMethod;
    record->name = desc.methods[i].name;
    record->flags = CMemberRecord::kByName;
    record->number = int32_t(i);
    record->owner = &desc;
    return true;
  }
  for (const SClassBaseEntry& base : desc.Bases())
    if (base.base && bFindIn(*base.base, name, record)) return true;
  return false;
}

}  // namespace

const CMemberRecord* CMemberRecords::pFind(const CCompiledClassDesc& desc, const std::u16string& name) noexcept {
  CMemberRecord record;
  if (!bFindIn(desc, name, &record)) return nullptr;
  try {
    m_records.push_back(std::move(record));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return &m_records.back();
}
