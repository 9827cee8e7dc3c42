// Reading a member's value by name through the class's resolution cache
// (bound in place, and through a new variable object), beside a direct
// std::unordered_map lookup of the same names to their offsets and types.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <utility>
#include <unordered_map>
#include <vector>

#include "common/text/NameKey.h"
#include "common/values/CTypedValue.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/MemberEntries.h"
#include "vm/types/classes/ObjectRef.h"
#include "vm/types/memberaccess/MemberLookup.h"
#include "vm/types/variablemodel/StorageOperations.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

constexpr int kMembers = 32;

std::u16string MemberName(int i) {
  std::u16string name = u"Member";
  name += char16_t(u'A' + i % 26);
  name += char16_t(u'0' + i / 26);
  return name;
}

struct SFixture {
  SFixture() {
    description = new CClassDescription(nullptr, nullptr, 0, kLoadedByNameDisplacement);
    description->SetName(u"Wide");
    for (int i = 0; i < kMembers; ++i) {
      auto* v = new CVariableEntry(description, MemberName(i), 2);
      v->type.SetCode(8);
      v->nOffset = uint32_t(4 * i);
      description->m_variables.push_back(v);
      folded.push_back(LookupName(v->name));
    }
    for (int i = 0; i < kMembers; ++i)
      offsets.emplace(folded[i], std::make_pair(uint32_t(4 * i), &description->m_variables[size_t(i)]->type));
    description->m_nInstanceSize = 4 * kMembers;
    description->MemberTable().Build(description, 0, kLoadedByNameDisplacement, nullptr);
    instance = CInstance::pNew(description);
    ref.SetInstance(instance, nullptr, kRefModeStrong);
    names.resize(kMembers);
    keys.resize(kMembers);
    for (int i = 0; i < kMembers; ++i) {
      names[i] = MemberName(i);
      keys[i].source = names[i].c_str();
      UpdateNameKey(keys[i]);
    }
  }
  ~SFixture() {
    ref.Release(nullptr);
    CInstance::Release(instance, 0, nullptr, nullptr);
    description->Clear();
    description->Release();
  }

  CClassDescription* description;
  CInstance* instance;
  CObjectRef ref;
  std::vector<std::u16string> folded;
  std::unordered_map<std::u16string_view, std::pair<uint32_t, const CValueType*>> offsets;
  std::vector<std::u16string> names;
  std::vector<CNameKey> keys;
};

SFixture& Fixture() {
  static SFixture fixture;
  return fixture;
}

// The headline: a caller reads a member's value by name: the name resolved
// through the cache and bound in place, the value read by its type.
void BM_MemberReadThroughCache(benchmark::State& state) {
  SFixture& f = Fixture();
  int i = 0;
  for (auto _ : state) {
    SMemberBinding binding;
    bBindMemberVariable(f.ref, f.keys[i], &binding, nullptr, false);
    CTypedValue value;
    bTypedValueFromStorage(binding.pStorage, binding.pEntry->type, &value, 0);
    benchmark::DoNotOptimize(value);
    i = (i + 1) % kMembers;
  }
}
BENCHMARK(BM_MemberReadThroughCache);

// The same read through a new variable object bound to the member.
void BM_MemberReadThroughVariable(benchmark::State& state) {
  SFixture& f = Fixture();
  int i = 0;
  for (auto _ : state) {
    CVariable* variable = pGetMemberVariable(f.ref, f.keys[i], nullptr, false);
    CTypedValue value;
    variable->bGetTypedValue(&value, 0, nullptr, nullptr);
    benchmark::DoNotOptimize(value);
    variable->Release();
    i = (i + 1) % kMembers;
  }
}
BENCHMARK(BM_MemberReadThroughVariable);

// The peer: the folded name straight to the member's offset and type in a
// std::unordered_map, and the same read of the value.
void BM_MemberReadThroughUnorderedMap(benchmark::State& state) {
  SFixture& f = Fixture();
  uint8_t* data = f.instance->pDataBase() + kLoadedByNameDisplacement;
  int i = 0;
  for (auto _ : state) {
    auto it = f.offsets.find(f.keys[i].key);
    CTypedValue value;
    bTypedValueFromStorage(data + it->second.first, *it->second.second, &value, 0);
    benchmark::DoNotOptimize(value);
    i = (i + 1) % kMembers;
  }
}
BENCHMARK(BM_MemberReadThroughUnorderedMap);

}  // namespace
