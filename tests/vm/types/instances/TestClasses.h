#pragma once
// Small class descriptions built in memory for the instance, member-access
// and catalogue tests: a name, optional bases and 4-byte integer members.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/ClassReaderContext.h"
#include "vm/types/classes/MemberEntries.h"

namespace testclasses {

inline CVariableEntry* AddVariable(CClassDescription* d, const std::u16string& name, uint32_t offset,
                                   uint8_t flags = 2) {
  auto* v = new CVariableEntry(d, name, flags);
  v->type.SetCode(8);
  v->nOffset = offset;
  d->m_variables.push_back(v);
  if (flags & kMemberStatic)
    d->m_nStaticSize = std::max(d->m_nStaticSize, offset + 4);
  else
    d->m_nInstanceSize = std::max(d->m_nInstanceSize, d->m_nBasePartSize + offset + 4);
  return v;
}

inline CMethodEntry* AddMethod(CClassDescription* d, const std::u16string& name, uint64_t codeId,
                               uint8_t flags = 2) {
  auto* m = new CMethodEntry(d, name, flags);
  m->nCodeId = codeId;
  d->m_methods.push_back(m);
  return m;
}

// A description loaded by name (displacement 24) with the given bases, each
// linked after the previous one. Call Finish once members are added.
inline CClassDescription* NewClass(const std::u16string& name, std::vector<CClassDescription*> bases = {},
                                   CClassCatalog* catalog = nullptr, IClassReaderContext* context = nullptr) {
  auto* d = new CClassDescription(catalog, context, 0, kLoadedByNameDisplacement);
  d->SetName(name);
  for (CClassDescription* b : bases) d->AddBase(b, 2, d->m_nInstanceSize);
  return d;
}

// A reader context whose code element texts give every class it reads the
// library of the given name.
class CLibraryReader final : public IClassReaderContext {
 public:
  explicit CLibraryReader(std::u16string library) : m_library(std::move(library)) {}
  CClassDescription* pResolveClass(const char16_t*) noexcept override { return nullptr; }
  uint32_t nLayoutVariant() noexcept override { return 0; }
  uint32_t nFormatNumber() noexcept override { return 3; }
  uint32_t nComponentNumber() noexcept override { return 0; }
  IValueTypeContext* pValueTypeContext() noexcept override { return nullptr; }
  bool bCodeElementText(uint64_t, std::u16string& text) noexcept override {
    text = m_library;
    return true;
  }
  CProcedure* pResolveProcedure(uint64_t, int32_t) noexcept override { return nullptr; }

 private:
  std::u16string m_library;
};

inline void Finish(CClassDescription* d) { d->MemberTable().Build(d, 0, d->nDataDisplacement(), nullptr); }

inline void Free(std::vector<CClassDescription*> list) {
  for (CClassDescription* d : list) d->Clear();
  for (CClassDescription* d : list) d->Release();
}

}  // namespace testclasses
