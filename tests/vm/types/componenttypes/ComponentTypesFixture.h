/*
 * Provides in-memory doubles that let property and collection code run on plain test data. A
 * property access reaches the node's nGet or nSet, which turns the call's object back into a
 * FakeObject and uses the record's member number as the map key; values travel in a CStackEntry.
 * Objects count references but never delete themselves, so tests can keep them as locals and check
 * the count.
 */
#pragma once
// A registered component type with properties and operations, objects of it
// whose property values live in a map, and an element node that runs the
// properties' handlers on them.
#include <map>
#include <vector>

#include "tests/vm/types/dictionary/DictionaryFixture.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/componenttypes/ComponentObjects.h"
#include "vm/types/componenttypes/EnumerationAdapter.h"
#include "vm/types/variablemodel/IVariable.h"

namespace componenttypes_test {

using namespace dictionary_test;

class FakeObject;

class FakeHolder final : public IElementHolder {
 public:
  explicit FakeHolder(IComponentObject* object) : object(object) {}
  IComponentObject* pElement() noexcept override { return object; }
  // A holder must come from new and be released once; the object it points to is neither counted
  // nor freed.
  void Release() noexcept override { delete this; }
  IComponentObject* object;
};

class FakeElements final : public IIndexedElements, public IComponentCollection {
 public:
  int32_t nCount() noexcept override { return int32_t(items.size()); }
  // Takes a zero-based index below nCount, with no range check, and gives the caller a new holder
  // to release.
  IElementHolder* pElementAt(int32_t i) noexcept override { return new FakeHolder(items[size_t(i)]); }
  IIndexedElements* pIndexed() noexcept override { return this; }
  void Release() noexcept override {}
  std::vector<IComponentObject*> items;
};

class FakeObject final : public IComponentObject {
 public:
  explicit FakeObject(CComponentType* type) : type(type) {}
  void AddRef() noexcept override { ++refs; }
  void Release() noexcept override { --refs; }
  CComponentType* pType() noexcept override { return type; }
  // Hands out the entry stored under the operation's position with one reference added, which the
  // caller must give back; no entry means null.
  IComponentObject* pSubObject(const CComponentOperationEntry& op) noexcept override {
    auto it = subObjects.find(op.position);
    if (it == subObjects.end()) return nullptr;
    it->second->AddRef();
    return it->second;
  }
  // Answers the first index times 100, so [7] yields 700 and shows which index arrived; an empty
  // list yields -1 without reading indices[0].
  bool bCallIndexer(const CComponentOperationEntry&, const int32_t* indices, int32_t count, CStackEntry* out,
                    CXError*) noexcept override {
    lastIndices.assign(indices, indices + count);
    out->SetInt32(count ? indices[0] * 100 : -1);
    return true;
  }
  int32_t nFindNamedMember(const CComponentOperationEntry&, const CNameKey&, IDynamicMember** member,
                           CXError*) noexcept override {
    if (!dynamic) return kMemberNotFound;
    *member = dynamic;
    return kMemberFound;
  }
  IComponentCollection* pCollection() noexcept override { return elements.items.empty() ? nullptr : &elements; }
  IVariable* pElementVariable() noexcept override {
    if (element) element->AddRef();
    return element;
  }

  CComponentType* type;
  int refs = 1;
  std::map<uint32_t, int32_t> values;  // by property member number
  std::map<int32_t, IComponentObject*> subObjects;
  FakeElements elements;
  std::vector<int32_t> lastIndices;
  IDynamicMember* dynamic = nullptr;  // what a named item hands out, not counted
  IVariable* element = nullptr;       // the element variable, not counted
};

// Reads and writes FakeObject values; a property whose member number is 99 fails.
class FakeNode final : public IElementNode {
 public:
  uint32_t nGet(SPropertyCall& call) noexcept override {
    ++gets;
    if (call.record->memberNumber == 99) return 0x10000;
    auto* object = static_cast<FakeObject*>(static_cast<IComponentObject*>(call.object));
    if (call.record->memberNumber == 50) {  // holds a component object
      // Copies the pointer itself into the entry and adds no reference to the held object.
      call.value->SetRaw(kSlotValueObject, &held, sizeof held, 0);
      return 0;
    }
    // A member never written reads as 0, because operator[] inserts the missing entry.
    call.value->SetInt32(object->values[call.record->memberNumber]);
    return 1;
  }
  uint32_t nSet(SPropertyCall& call) noexcept override {
    auto* object = static_cast<FakeObject*>(static_cast<IComponentObject*>(call.object));
    object->values[call.record->memberNumber] = call.value->Get<int32_t>();
    return 0;
  }
  IComponentObject* held = nullptr;
  int gets = 0;
};

}  // namespace componenttypes_test
