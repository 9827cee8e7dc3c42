#pragma once
// How the collection functions reach a collection: they ask the collection
// value for the interface they need and call one of its operations; the
// collection does the work. The interfaces are those of
// vm/variables/arrays/CollectionInterfaces.h, named here for the use the
// functions make of them.
#include <cstdint>
#include <string>
#include <utility>

#include "vm/variables/arrays/CollectionInterfaces.h"

class CArray;
class CAssociativeArray;
struct CCollectionMember;
class CInstance;
class INativeClassCalls;
class CSequenceContainer;
class CValueType;
class CVariable;

using ICollectionRead = ICollectionInfo;
using ICollectionEdit = IArrayFunctions;
using ICollectionMerge = IBulkInsert;
using IListEdit = IArrayEditor;
using ITableEdit = IArrayRowEditor;

// Queues and stacks: putting and taking values.
class IQueueEdit {
 public:
  virtual void Release() noexcept = 0;
  virtual uint32_t nPut(const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept = 0;  // 1
  // 2: true in *pbTaken when a value was taken (into the target when given).
  virtual uint32_t nTake(CVariable* pTarget, int32_t nOption, int32_t nCount, bool* pbTaken, CExecContext* pContext,
                         CXError* pError) noexcept = 0;
  virtual uint32_t nPutSecond(const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept = 0;  // 3
  virtual uint32_t nTakeSecond(CVariable* pTarget, int32_t nOption, int32_t nCount, bool* pbTaken,
                               CExecContext* pContext, CXError* pError) noexcept = 0;  // 4

 protected:
  ~IQueueEdit() = default;
};

// A collection value as the functions see it.
class ICollectionValue {
 public:
  // Stores the interface (one reference) into *ppInterface. nValueCode: the
  // type code of the function's value argument (merge requests).
  virtual int32_t nRequest(ECollectionInterface which, uint16_t nValueCode, void** ppInterface,
                           CXError* pError) noexcept = 0;
  // The value's type as text (error 1162).
  virtual std::u16string Description() noexcept = 0;

 protected:
  ~ICollectionValue() = default;
};

// The description of a value seen as an array (error 1162): "Tableau"
// for an array (or no value), "Liste", "Pile" or "File" for a list, a
// stack or a queue, else the text of the value's own type.
std::u16string ArrayValueDescription(const CValueType* pType) noexcept;

// An array seen as a collection value: it serves every request but the
// queue's through the array's own interfaces. A value that holds no array
// is described by its own type's text.
class CArrayCollection final : public ICollectionValue {
 public:
  explicit CArrayCollection(CArray* pArray, std::u16string description = u"Tableau") noexcept
      : m_pArray(pArray), m_description(std::move(description)) {}
  int32_t nRequest(ECollectionInterface which, uint16_t nValueCode, void** ppInterface,
                   CXError* pError) noexcept override;
  std::u16string Description() noexcept override { return m_description; }

 private:
  CArray* m_pArray;
  std::u16string m_description;
};

// An associative array seen as a collection value: it serves the read and
// edit requests through the array's own interfaces (its count, a fill from
// a list of pairs, clearing and its sorts); the others are not served.
class CAssociativeCollection final : public ICollectionValue {
 public:
  explicit CAssociativeCollection(CAssociativeArray* pArray) noexcept : m_pArray(pArray) {}
  int32_t nRequest(ECollectionInterface which, uint16_t nValueCode, void** ppInterface,
                   CXError* pError) noexcept override;
  std::u16string Description() noexcept override;

 private:
  CAssociativeArray* m_pArray;
};

// A queue or a stack seen as a collection value: it serves only the queue's
// request (a list serves none of these).
class CSequenceCollection final : public ICollectionValue {
 public:
  explicit CSequenceCollection(CSequenceContainer* pContainer) noexcept : m_pContainer(pContainer) {}
  int32_t nRequest(ECollectionInterface which, uint16_t nValueCode, void** ppInterface,
                   CXError* pError) noexcept override;
  std::u16string Description() noexcept override;

 private:
  CSequenceContainer* m_pContainer;
};

// An object of another component seen as a collection value: its class
// answers the requests (a class whose objects are no collections serves
// none). It is described by its type's text.
class CComponentObjectCollection final : public ICollectionValue {
 public:
  CComponentObjectCollection(INativeClassCalls& calls, CInstance* pInstance, std::u16string description) noexcept
      : m_calls(calls), m_pInstance(pInstance), m_description(std::move(description)) {}
  int32_t nRequest(ECollectionInterface which, uint16_t nValueCode, void** ppInterface,
                   CXError* pError) noexcept override;
  std::u16string Description() noexcept override { return m_description; }

 private:
  INativeClassCalls& m_calls;
  CInstance* m_pInstance;
  std::u16string m_description;
};

// A class instance whose class has collection members seen as a collection
// value: the given member (the default one when none is given) answers the
// read, edit and list requests through the adapters of its kind. It is
// described by its type's text.
class CInstanceCollection final : public ICollectionValue {
 public:
  CInstanceCollection(CInstance* pInstance, CExecContext* pContext, std::u16string description,
                      const CCollectionMember* pMember = nullptr) noexcept
      : m_pInstance(pInstance), m_pMember(pMember), m_pContext(pContext), m_description(std::move(description)) {}
  int32_t nRequest(ECollectionInterface which, uint16_t nValueCode, void** ppInterface,
                   CXError* pError) noexcept override;
  std::u16string Description() noexcept override { return m_description; }

 private:
  CInstance* m_pInstance;
  const CCollectionMember* m_pMember;
  CExecContext* m_pContext;
  std::u16string m_description;
};
