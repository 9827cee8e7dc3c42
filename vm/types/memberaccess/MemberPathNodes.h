#pragma once
// Member-path nodes: what a variable of object type hands out for a chain of
// member names (a member of a member of an object). A node names one member
// of a class (a member variable or a property) and resolves, reads and
// writes it on a holder value object; the late-bound node names a member of
// an automation object by its name. Nodes of component types plug in through
// an adapter around their own node, so every path is a chain of these nodes.
#include <atomic>
#include <cstdint>
#include <string>

#include "common/text/NameKey.h"
#include "vm/types/componenttypes/ComponentObjects.h"
#include "vm/types/memberaccess/MemberLookup.h"
#include "vm/types/valuetypes/ValueType.h"

class CClassDescription;
class CComponentPathNode;
class CMemberEntry;
class CExecContext;
class CPropertyEntry;
class CVariableEntry;
class CXError;
class IValueObject;
struct CStackEntry;

// Reads and writes a property through its proxy (runs the getter or the
// setter); installed by the interpreter.
class IPropertyProxyCalls {
 public:
  virtual bool bRead(CPropertyProxy& proxy, CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept = 0;
  virtual bool bWrite(CPropertyProxy& proxy, const CStackEntry& value, CExecContext* pContext,
                      CXError* pError) noexcept = 0;

 protected:
  ~IPropertyProxyCalls() = default;
};
void SetPropertyProxyCalls(IPropertyProxyCalls* pCalls) noexcept;

// Error of a property that cannot be run (no procedure calls installed).
inline constexpr uint32_t kErrPropertyCallFailed = 2423;

class CMemberPathNode {
 public:
  CMemberPathNode(const CMemberPathNode&) = delete;
  CMemberPathNode& operator=(const CMemberPathNode&) = delete;

  void AddRef() noexcept { m_nRefs.fetch_add(1, std::memory_order_relaxed); }
  // Releases the next node and deletes the node at 0.
  void Release() noexcept;
  CMemberPathNode* pNext() const noexcept { return m_pNext; }
  // Replaces the next node, taking over the new one's count.
  void SetNext(CMemberPathNode* pNext) noexcept;

  virtual int32_t nQuery1() noexcept { return 0; }
  virtual bool bReadable() const noexcept { return true; }
  virtual bool bWritable() const noexcept { return true; }
  // The member's value type, with one reference for the caller.
  virtual CValueType ValueType() const noexcept;
  // The member variable or property proxy on the holder's object (one count
  // for the caller); false with the error set.
  virtual bool bResolve(IValueObject* pHolder, SInstanceMember* pOut, CXError* pError) noexcept;
  virtual bool bRead(IValueObject* pHolder, CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept;
  virtual bool bWrite(IValueObject* pHolder, const CStackEntry& value, CExecContext* pContext,
                      CXError* pError) noexcept;
  // The node of a member of this member's value type, stored as the next
  // node (null, error set, when the type has no such member).
  CMemberPathNode* pExtend(const SComponentContext& context, const char16_t* pszName, int32_t nKind,
                           CXError* pError) noexcept;

 protected:
  CMemberPathNode() noexcept = default;
  virtual ~CMemberPathNode();
  // The member's entry and whether it is a property (null: no class member).
  virtual const CMemberEntry* pEntry() const noexcept { return nullptr; }
  virtual bool bIsProperty() const noexcept { return false; }

 private:
  std::atomic<int32_t> m_nRefs{1};
  CMemberPathNode* m_pNext = nullptr;
};

// A member variable of a class.
class CVariablePathNode final : public CMemberPathNode {
 public:
  explicit CVariablePathNode(const CVariableEntry& entry) noexcept : m_entry(entry) {}
  CValueType ValueType() const noexcept override;

 protected:
  const CMemberEntry* pEntry() const noexcept override;

 private:
  const CVariableEntry& m_entry;
};

// Bits of a property's flags word that close one direction.
enum : uint32_t { kPropertyNoGetter = 0x1, kPropertyNoSetter = 0x2 };

// A property of a class; read and written through its proxy.
class CPropertyPathNode final : public CMemberPathNode {
 public:
  explicit CPropertyPathNode(const CPropertyEntry& entry) noexcept : m_entry(entry) {}
  bool bReadable() const noexcept override;
  bool bWritable() const noexcept override;
  CValueType ValueType() const noexcept override;

 protected:
  const CMemberEntry* pEntry() const noexcept override;
  bool bIsProperty() const noexcept override { return true; }

 private:
  const CPropertyEntry& m_entry;
};

// A member of an automation object by name; without a name the object's
// default member. Reading and writing belong to the automation bridge.
class CLateBoundNode final : public CMemberPathNode {
 public:
  explicit CLateBoundNode(const char16_t* pszName) noexcept;
  bool bHasName() const noexcept { return m_bHasName; }
  const std::u16string& Name() const noexcept { return m_name; }
  bool bResolve(IValueObject* pHolder, SInstanceMember* pOut, CXError* pError) noexcept override;
  bool bRead(IValueObject* pHolder, CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept override;
  bool bWrite(IValueObject* pHolder, const CStackEntry& value, CExecContext* pContext,
              CXError* pError) noexcept override;

 private:
  std::u16string m_name;
  bool m_bHasName;
};

// A node of a component type: the holder's value is the component object
// the wrapped node reads and writes on.
class CComponentTypeNodeAdapter final : public CMemberPathNode {
 public:
  // Takes over the node's count.
  CComponentTypeNodeAdapter(CComponentPathNode* pNode, const SComponentContext& context) noexcept;
  CComponentPathNode* pNode() const noexcept { return m_pNode; }
  bool bReadable() const noexcept override;
  bool bWritable() const noexcept override;
  CValueType ValueType() const noexcept override;
  bool bResolve(IValueObject* pHolder, SInstanceMember* pOut, CXError* pError) noexcept override;
  bool bRead(IValueObject* pHolder, CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept override;
  bool bWrite(IValueObject* pHolder, const CStackEntry& value, CExecContext* pContext,
              CXError* pError) noexcept override;

 private:
  ~CComponentTypeNodeAdapter() override;

  CComponentPathNode* m_pNode;
  SComponentContext m_context;
};

// The head of the chain of nodes for a member name of a class: an instance
// property (one node, or one per composed member it is reached through),
// else an instance member variable (the same). Null with error 2405 when
// the class has neither.
CMemberPathNode* pResolveMemberPath(CClassDescription* pDescription, const CNameKey& key, CXError* pError) noexcept;

// The node of a name on a value of a type: class instances through their
// description, component types through their own nodes. Null with the error
// set when there is none.
CMemberPathNode* pGetConverterOfType(const CValueType& type, const SComponentContext& context,
                                      const char16_t* pszName, int32_t nKind, CXError* pError) noexcept;

// A late-bound node for the name (null or empty: the default member).
CMemberPathNode* pNewLateBoundNode(const char16_t* pszName) noexcept;
