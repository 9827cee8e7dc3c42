#pragma once
// The collection instances of a project: one global instance per collection
// of procedures instantiated in it. Each holds the globals of its
// collection's code and runs the collection's initialisation and ending
// code.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vm/code/codeinstances/CodeInstanceHost.h"

class CBinaryStream;
class CCodeStore;
class CXError;

// What the project records about a collection of procedures.
struct SCollectionRecord {
  std::u16string name;
  std::u16string foldedName;
  const void* pLibrary = nullptr;  // the library it came from
};

struct CCollectionInstance : CGlobalsOwner {
  std::shared_ptr<const SCollectionRecord> record;
  uint32_t anWords[2] = {8, 0};
  bool bEnded = false;  // its ending code ran
};

// Code identifiers of a collection's initialisation and ending code.
enum : uint32_t {
  kCodeCollectionInit = 0xB0000,
  kCodeCollectionEnd = 0xB0002,
};

class CCollectionInstances {
 public:
  // The collection's instance, made once per record with its words (8 and
  // the context's current word); null when no memory is left.
  CCollectionInstance* pAdd(std::shared_ptr<const SCollectionRecord> record, uint32_t nCurrentWord) noexcept;
  // Adds the collection's instance (once per record) and runs its
  // initialisation code: the answer of that run, true when there is none.
  bool bAdd(std::shared_ptr<const SCollectionRecord> record, CCodeStore& store, ICodeInstanceHost& host) noexcept;
  // Runs the ending code of the instances of a library (of all when null),
  // the last added first; false at the first failure.
  bool bEnd(const void* pLibrary, CCodeStore& store, ICodeInstanceHost& host) noexcept;
  // Destroys the instances of a library (all when null), the last first.
  void Destroy(const void* pLibrary) noexcept;
  // The count, then per instance its name, address and variables. 0, or
  // the error number of the first variable that could not be written (its
  // error copied into pError when given).
  uint32_t nWriteImage(CBinaryStream& stream, CXError* pError) const noexcept;
  // The first instance whose folded name equals the name's, or null.
  CCollectionInstance* pFind(const std::u16string& name) const noexcept;
  size_t nCount() const noexcept { return m_instances.size(); }
  CCollectionInstance* pAt(size_t i) const noexcept { return m_instances[i].get(); }
  // Whether an instance belongs to the library (every one does for null).
  static bool bOfLibrary(const CCollectionInstance& instance, const void* pLibrary) noexcept {
    return !pLibrary || instance.record->pLibrary == pLibrary;
  }

 private:
  std::vector<std::unique_ptr<CCollectionInstance>> m_instances;
};
