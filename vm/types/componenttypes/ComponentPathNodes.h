#pragma once
// Member-path nodes of component types: a property, a named item (kind 6:
// members by name, kind 11: instance members by name) and an indexed
// element. A node reads and writes its member on a holder object and
// extends the path with the node of the next path element.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "common/text/NameKey.h"
#include "vm/types/componenttypes/ComponentObjects.h"
#include "vm/types/valuetypes/ValueType.h"

enum : uint32_t {
  kErrNoIndexer = 1151,
  kErrNoInstanceItem = 1180,
};

// Kinds of path elements.
enum : int32_t { kElementNamed = 1, kElementInstance = 3, kElementIndexed = 4 };

class CVMPropertyAccessor;
class IVariable;

class CComponentPathNode {
 public:
  CComponentPathNode(const CComponentPathNode&) = delete;
  CComponentPathNode& operator=(const CComponentPathNode&) = delete;

  void AddRef() noexcept { m_nRefs.fetch_add(1, std::memory_order_relaxed); }
  // Releases the next node and deletes the node at 0.
  void Release() noexcept;
  CComponentPathNode* pNext() const noexcept { return m_pNext; }

  virtual bool bReadable() const noexcept { return true; }
  virtual bool bWritable() const noexcept { return true; }
  // The member's value type (a plain copy: no reference taken).
  virtual CValueType ValueType(bool bWide) const noexcept;
  virtual bool bRead(const SComponentContext& context, IComponentObject* pHolder, CStackEntry* pOut,
                     CXError* pError) noexcept = 0;
  virtual bool bWrite(const SComponentContext& context, IComponentObject* pHolder, const CStackEntry& value,
                      CXError* pError) noexcept = 0;
  // The node for the next path element, stored as this node's next node
  // (this node itself when it absorbed the element); null when none.
  CComponentPathNode* pExtend(const SComponentContext& context, const char16_t* pszElement, int32_t nKind,
                              CXError* pError) noexcept;

 protected:
  explicit CComponentPathNode(const CValueType& type) noexcept { m_type.Assign(type); }
  virtual ~CComponentPathNode();
  // The next node as the kind makes it (null when none).
  virtual CComponentPathNode* pMakeNext(const SComponentContext& context, const char16_t* pszElement,
                                        int32_t nKind, CXError* pError) noexcept;

  CValueType m_type;

 private:
  std::atomic<int32_t> m_nRefs{1};
  CComponentPathNode* m_pNext = nullptr;
};

class CComponentPropertyPathNode final : public CComponentPathNode {
 public:
  explicit CComponentPropertyPathNode(CComponentPropertyEntry& entry) noexcept
      : CComponentPathNode(entry.valueType), m_entry(entry) {}
  CComponentPropertyEntry& Entry() const noexcept { return m_entry; }
  bool bReadable() const noexcept override { return m_entry.readWrite & 1; }
  bool bWritable() const noexcept override { return m_entry.readWrite & 2; }
  CValueType ValueType(bool bWide) const noexcept override;
  bool bRead(const SComponentContext& context, IComponentObject* pHolder, CStackEntry* pOut,
             CXError* pError) noexcept override;
  bool bWrite(const SComponentContext& context, IComponentObject* pHolder, const CStackEntry& value,
              CXError* pError) noexcept override;
  // The component object the property holds (one count), or null.
  IComponentObject* pResolve(const SComponentContext& context, IComponentObject* pHolder, CXError* pError) noexcept;

 private:
  CComponentPropertyEntry& m_entry;
};

// A named item asked for the member named by the path element.
class CComponentOperationPathNode final : public CComponentPathNode {
 public:
  CComponentOperationPathNode(CComponentOperationEntry& entry, const char16_t* pszName) noexcept;
  const CNameKey& Key() const noexcept { return m_key; }
  CComponentOperationEntry& Entry() const noexcept { return m_entry; }
  // The member (one count), or null with the error set.
  IDynamicMember* pResolve(IComponentObject* pHolder, CXError* pError) noexcept;
  bool bRead(const SComponentContext& context, IComponentObject* pHolder, CStackEntry* pOut,
             CXError* pError) noexcept override;
  bool bWrite(const SComponentContext& context, IComponentObject* pHolder, const CStackEntry& value,
              CXError* pError) noexcept override;

 private:
  CComponentOperationEntry& m_entry;
  std::u16string m_name;
  CNameKey m_key;
};

// An indexed element read and written through the type's indexer.
class CComponentIndexPathNode final : public CComponentPathNode {
 public:
  CComponentIndexPathNode(CComponentOperationEntry& entry, std::vector<int32_t> indices) noexcept
      : CComponentPathNode(entry.valueType), m_entry(entry), m_indices(std::move(indices)) {}
  const std::vector<int32_t>& Indices() const noexcept { return m_indices; }
  CComponentOperationEntry& Entry() const noexcept { return m_entry; }
  bool bRead(const SComponentContext& context, IComponentObject* pHolder, CStackEntry* pOut,
             CXError* pError) noexcept override;
  bool bWrite(const SComponentContext& context, IComponentObject* pHolder, const CStackEntry& value,
              CXError* pError) noexcept override;

 protected:
  CComponentPathNode* pMakeNext(const SComponentContext& context, const char16_t* pszElement, int32_t nKind,
                                CXError* pError) noexcept override;

 private:
  CComponentOperationEntry& m_entry;
  std::vector<int32_t> m_indices;
};

// The machine's own property of an element, read and written on the
// holder's element variable through its accessor; the accessor without a
// member stands for the holder's own value.
class CComponentVmPropertyPathNode final : public CComponentPathNode {
 public:
  // Takes over the accessor's count.
  explicit CComponentVmPropertyPathNode(CVMPropertyAccessor* pAccessor) noexcept;
  ~CComponentVmPropertyPathNode() override;
  CVMPropertyAccessor& Accessor() const noexcept { return *m_pAccessor; }
  bool bRead(const SComponentContext& context, IComponentObject* pHolder, CStackEntry* pOut,
             CXError* pError) noexcept override;
  bool bWrite(const SComponentContext& context, IComponentObject* pHolder, const CStackEntry& value,
              CXError* pError) noexcept override;

 private:
  // The holder's element variable (one count), or null with the error set.
  IVariable* pElement(IComponentObject* pHolder, CXError* pError) const noexcept;

  CVMPropertyAccessor* m_pAccessor;
};

// Parses "[1,2]": decimal indices separated by commas between square
// brackets, at most 9; any other character stops the parse. The count, or
// -1 when the text does not begin with "[".
int32_t nParseIndexList(const char16_t* pszText, std::vector<int32_t>* pIndices) noexcept;

// The node for one path element of a component type, or null (with the
// error set where there is one). An empty name, and a name the type does
// not know, give the machine's property node (error 1180 when the machine
// has no property of that name either).
CComponentPathNode* pGetComponentTypeMemberPath(const SComponentContext& context, CComponentType& type,
                                                const char16_t* pszElement, int32_t nKind,
                                                CXError* pError) noexcept;
