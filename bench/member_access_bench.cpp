// Member access by name through the class's resolution cache (as a new
// variable object, and bound in place), beside a direct std::unordered_map
// lookup of the same names to their offsets.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/text/NameKey.h"
#include "vm/classes/ClassDescription.h"
#include "vm/classes/Instance.h"
#include "vm/classes/MemberEntries.h"
#include "vm/classes/ObjectRef.h"
#include "vm/memberaccess/MemberLookup.h"
#include "vm/variables/Variable.h"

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
    for (int i = 0; i < kMembers; ++i) offsets.emplace(folded[i], uint32_t(4 * i));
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
  std::unordered_map<std::u16string_view, uint32_t> offsets;
  std::vector<std::u16string> names;
  std::vector<CNameKey> keys;
};

SFixture& Fixture() {
  static SFixture fixture;
  return fixture;
}

void BM_MemberThroughCache(benchmark::State& state) {
  SFixture& f = Fixture();
  int i = 0;
  for (auto _ : state) {
    CVariable* variable = pGetMemberVariable(f.ref, f.keys[i], nullptr, false);
    benchmark::DoNotOptimize(variable->m_pStorage);
    variable->Release();
    i = (i + 1) % kMembers;
  }
}
BENCHMARK(BM_MemberThroughCache);

// The same member bound in place (no variable object), as readers use it.
void BM_MemberBindingThroughCache(benchmark::State& state) {
  SFixture& f = Fixture();
  int i = 0;
  for (auto _ : state) {
    SMemberBinding binding;
    bBindMemberVariable(f.ref, f.keys[i], &binding, nullptr, false);
    benchmark::DoNotOptimize(binding.pStorage);
    i = (i + 1) % kMembers;
  }
}
BENCHMARK(BM_MemberBindingThroughCache);

// The peer: the folded name straight to its offset, and the address (no
// variable object is made).
void BM_MemberThroughUnorderedMap(benchmark::State& state) {
  SFixture& f = Fixture();
  uint8_t* data = f.instance->pDataBase() + kLoadedByNameDisplacement;
  int i = 0;
  for (auto _ : state) {
    auto it = f.offsets.find(f.keys[i].key);
    benchmark::DoNotOptimize(data + it->second);
    i = (i + 1) % kMembers;
  }
}
BENCHMARK(BM_MemberThroughUnorderedMap);

}  // namespace
