#pragma once
// CVariantMember: one node of a variant member tree (the language type
// MembreVariant). A variant that receives named members on the fly holds
// the root as a value of code 143; each node has a name, an optional value
// and named children in insertion order. A node created by reading a
// member stays detached (not in its parent's children, holding its parent
// alive) until something is written into it.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/values/CTypedValue.h"
#include "vm/variables/instancevalues/ObjectBaseDefaults.h"
#include "vm/types/variablemodel/ElementValues.h"
#include "vm/types/variablemodel/VariableObject.h"

class CExecContext;
class CXError;
class IVariableProxy;

inline constexpr uint16_t kVariantTreeCode = 143;   // a variant holding a node
inline constexpr uint16_t kVariantArrayCode = 142;  // a node holding an array

enum : uint32_t {
  kVariantHasMembers = 0x1,  // an object node: its value is not used
  kVariantDetached = 0x2,    // created by a read, not yet among its parent's children
};

// Lookup modes of CVariantMember::pLookup.
enum : int32_t { kLookupOnly = 0, kLookupCreateDetached = 1, kLookupCreateAttached = 2 };

enum : uint32_t {
  kErrVariantNoMembers = 2250,   // (2048) the node has a value and no members
  kErrVariantNotFound = 2251,    // (name)
  kErrVariantDuplicate = 2252,   // (name)
  kErrVariantNoName = 2253,      // (2048)
};

class CVariantMember;

// Receives each child of IMemberLookup::nEnumerate (slot 1).
class IMemberCallback {
 public:
  virtual void Reserved0() noexcept {}
  virtual bool bChild(const char16_t* pszName, IElement* pChild) noexcept = 0;  // 1

 protected:
  ~IMemberCallback() = default;
};

// The editing table of a node's children (12 slots).
class IMemberList {
 public:
  // 0: releases the caller's reference (the holder's way to let go of it).
  virtual void ReleaseList() noexcept = 0;
  virtual int32_t nOne1() noexcept { return 1; }
  // 2: inserts at the end; *pnIndex receives the new index.
  virtual uint32_t nAppend(IElement* pMember, int32_t* pnIndex, CXError* pError) noexcept = 0;
  virtual uint32_t nNotHandled3() noexcept { return 0x80000002; }
  virtual uint32_t nNotSupported4() noexcept { return 0x80000003; }
  virtual uint32_t nInsertAt(int32_t nIndex, IElement* pMember, CXError* pError) noexcept = 0;  // 5
  virtual uint32_t nNotHandled6() noexcept { return 0x80000002; }
  virtual uint32_t nNotSupported7() noexcept { return 0x80000003; }
  virtual uint32_t nRemoveAt(int32_t nIndex) noexcept = 0;      // 8
  virtual uint32_t nRemoveAll() noexcept = 0;                   // 9
  virtual uint32_t nSwap(int32_t nA, int32_t nB) noexcept = 0;  // 10
  virtual uint32_t nMove(int32_t nFrom, int32_t nTo) noexcept = 0;  // 11

 protected:
  ~IMemberList() = default;
};

// The reading table of a node's children (19 slots).
class IMemberEnum {
 public:
  virtual void AddRef() noexcept = 0;     // 0
  virtual int32_t Release() noexcept = 0;  // 1
  virtual IElement* pEnumElement() noexcept = 0;  // 2, with a reference
  virtual int32_t nEnumOne3() noexcept { return 1; }
  virtual IMemberEnum* pEnumSelf4() noexcept { return this; }
  virtual IMemberEnum* pEnumSelf5() noexcept { return this; }
  virtual int32_t nEnumKind() noexcept { return 7; }  // 6
  virtual int32_t nGetCount() noexcept = 0;            // 7
  virtual IElement* pGetAt(int32_t nIndex) noexcept = 0;  // 8, with a reference
  virtual int32_t nEnumZero9() noexcept { return 0; }
  virtual IMemberList* pGetList() noexcept = 0;  // 10, with a reference
  virtual uint32_t nEnumNotSupported11() noexcept { return 0x80000003; }
  virtual int32_t nEnumZero12() noexcept { return 0; }
  virtual int32_t nEnumOne13() noexcept { return 1; }
  virtual int32_t nEnumOne14() noexcept { return 1; }
  virtual int32_t nEnumZero15() noexcept { return 0; }
  virtual int32_t nEnumZero16() noexcept { return 0; }
  virtual int32_t nEnumZero17() noexcept { return 0; }
  virtual int32_t nEnumZero18() noexcept { return 0; }

 protected:
  ~IMemberEnum() = default;
};

// Lookup of a node's children by name (10 slots).
class IMemberLookup {
 public:
  virtual void AddRef() noexcept = 0;     // 0
  virtual int32_t Release() noexcept = 0;  // 1
  virtual IElement* pLookupElement() noexcept = 0;  // 2, with a reference
  virtual int32_t nLookupOne3() noexcept { return 1; }
  virtual IMemberLookup* pLookupSelf4() noexcept { return this; }
  virtual IMemberLookup* pLookupSelf5() noexcept { return this; }
  virtual int32_t nLookupKind() noexcept { return 2; }  // 6
  // 7: the child of that name (loose match; mode 0 creates it detached),
  // with a reference; null with 2250, or 2251 outside mode 2.
  virtual IElement* pLookupMember(std::u16string_view name, int32_t nMode, CXError* pError) noexcept = 0;
  virtual uint32_t nHasMembers(bool* pbHas) noexcept = 0;             // 8
  virtual uint32_t nEnumerate(IMemberCallback& callback) noexcept = 0;  // 9

 protected:
  ~IMemberLookup() = default;
};

// The visitor of a tree walk: the type visitor's slots (nodes, children,
// arrays, records) and the plain values of the leaves.
class IVariantVisitor : public IVariableVisitor {
 public:
  // 15: a plain value (also an instance without a member tree).
  virtual int32_t nVisitValue(const CTypedValue& value) noexcept = 0;

 protected:
  ~IVariantVisitor() = default;
};

// Results of the visit.
enum : int32_t { kVisitFailed = kVisitorFailed, kVisitDone = kVisitorDone, kVisitStop = kVisitorStop };

class CVariantMember final : public CElementDefaults,
                             public CObjectBaseDefaults,
                             public IMemberList,
                             public IMemberEnum,
                             public IMemberLookup {
 public:
  // The static type information of the node's language type (IObjectBase slot 8).
  static const void* pTypeInfo() noexcept;
  // An unnamed root (count 1, no parent, no value, no children); null without memory.
  static CVariantMember* pNewRoot() noexcept;
  // A named node under a parent (no reference taken here) with the flags.
  static CVariantMember* pNewNamed(std::u16string_view name, CVariantMember* pParent, uint32_t nFlags) noexcept;
  // A root with the other's name and a deep copy of its content.
  static CVariantMember* pNewCopy(CVariantMember& other) noexcept;

  // The node an element stands for (element kind 5), with a reference; null otherwise.
  static CVariantMember* pFromElement(IElement* pElement) noexcept;
  // The node behind an object interface (IObjectBase slot 7 and 8), without a reference; null otherwise.
  static CVariantMember* pFromObject(IObjectBase* pObject) noexcept;
  // The node a value of code 143 holds (no reference), else null.
  static CVariantMember* pFromValue(const CTypedValue& value) noexcept;
  // Makes the value a code-143 value holding the node (one more reference).
  void StoreInValue(CTypedValue* pOut) noexcept;

  void AddRef() noexcept override;
  int32_t Release() noexcept override;
  int32_t nRefCount() const noexcept { return m_nRefs.load(std::memory_order_relaxed); }

  const std::u16string& Name() const noexcept { return m_name; }
  CVariantMember* pParent() const noexcept { return m_pParent; }
  uint32_t nFlags() const noexcept { return m_nFlags; }
  int32_t nChildCount() const noexcept { return int32_t(m_children.size()); }
  CVariantMember* pChild(int32_t n) const noexcept { return m_children[size_t(n)]; }

  // The child of that name with a reference: an exact match at once, else
  // the first loose match (unless bNoLoose); else by mode (Lookup modes).
  CVariantMember* pLookup(std::u16string_view name, bool bNoLoose, int32_t nMode) noexcept;
  // Joins a detached node (and its detached ancestors) to the tree.
  void Attach() noexcept;
  // Deep copy of the other's flags, value and children into this node.
  bool bCopyFrom(CVariantMember& other) noexcept;
  // Removes every child, empties the value, clears the flags.
  void Clear() noexcept;
  // The value; an empty node gives an empty value with the null mark.
  void GetValue(CTypedValue* pOut) const noexcept;
  // Attaches and clears the node, then stores the value unless it carries the null mark.
  void SetValue(const CTypedValue& value) noexcept;
  // Marks the node as an object, also while it has no members yet, so that
  // an empty object stays an object and is not taken for an empty value.
  void MarkAsObject() noexcept { m_nFlags |= kVariantHasMembers; }
  // Refuses an empty name (2253) and a sibling's name (2252).
  bool bRename(std::u16string_view name, CXError* pError) noexcept;
  const CTypedValue& Value() const noexcept { return m_value; }
  // A node without members and without value becomes an array node: an
  // empty one-dimensional array of typed values growing by one (code 142).
  // Answers the node (unchanged when it has members or a value); null with
  // the error set when the array cannot be made.
  CVariantMember* pMakeArray(CExecContext* pContext, CXError* pError) noexcept;
  // The element count of the array a value of code 108 or 142 refers to; 0 otherwise.
  static int32_t nArrayCount(const CTypedValue& value) noexcept;

  // The visit of the serializers: the children through the filter, or one
  // value by its type: a node (code 143, or an instance's member tree) is
  // entered, arrays go to slot 3, database records to slot 4, the rest to
  // the plain value slot (also what slots 3 and 4 do not handle).
  int32_t nVisitChildren(IVariantVisitor& visitor) noexcept;
  static int32_t nVisitValue(const CTypedValue& value, IVariantVisitor& visitor) noexcept;

  // IElement (kind 5).
  IElement* pGetValueElement() noexcept override;
  int32_t nGetElementKind() noexcept override { return kElementKindInstance; }
  bool bIsSame(IElement* pOther) noexcept override { return pOther == static_cast<IElement*>(this); }
  // The class instance that stands for the node (through the variant
  // host), with a reference; null without a host.
  IVariable* piGetVariable() noexcept override;
  void* pQuery52() noexcept override;
  // 11: the object interface, with a reference.
  void* pQuery11() noexcept override;

  // IObjectBase: the shared object model's view of the node.
  IElement* pGetElementRef() noexcept override { return pGetValueElement(); }
  void* pGetOwnerObject() noexcept override { return this; }
  const void* pGetStaticTypeInfo() noexcept override { return pTypeInfo(); }
  // The outer object: the aggregating interface the automation bridge set
  // (not counted), or the node's automation object once it was made.
  void* pGetOuter() noexcept override { return m_pOuter; }
  void SetOuter(void* pOuter) noexcept override { m_pOuter = pOuter; }
  // 26, 27: the automation object: the outer object when there is one, else
  // the one the automation bridge makes on first use, kept as the outer
  // object until the node ends. No reference for the caller; null without
  // a bridge.
  void* pGetAutomationObject() noexcept override { return pAutomationObject(); }
  void* pGetAutomationObject2() noexcept override { return pAutomationObject(); }
  IObjectBase* pObjectQuery11() noexcept override { return this; }
  // 25: a deep copy of another node; false for any other object.
  bool bCopyContent(IObjectBase* pOther) noexcept override;
  IObjectBase* pObject() noexcept { return this; }

  // IMemberList.
  void ReleaseList() noexcept override { Release(); }
  uint32_t nAppend(IElement* pMember, int32_t* pnIndex, CXError* pError) noexcept override;
  uint32_t nInsertAt(int32_t nIndex, IElement* pMember, CXError* pError) noexcept override;
  uint32_t nRemoveAt(int32_t nIndex) noexcept override;
  uint32_t nRemoveAll() noexcept override;
  uint32_t nSwap(int32_t nA, int32_t nB) noexcept override;
  uint32_t nMove(int32_t nFrom, int32_t nTo) noexcept override;

  // IMemberEnum.
  IElement* pEnumElement() noexcept override { return pGetValueElement(); }
  int32_t nGetCount() noexcept override { return nChildCount(); }
  IElement* pGetAt(int32_t nIndex) noexcept override;
  IMemberList* pGetList() noexcept override;

  // IMemberLookup.
  IElement* pLookupElement() noexcept override { return pGetValueElement(); }
  IElement* pLookupMember(std::u16string_view name, int32_t nMode, CXError* pError) noexcept override;
  uint32_t nHasMembers(bool* pbHas) noexcept override;
  uint32_t nEnumerate(IMemberCallback& callback) noexcept override;

  IMemberList* pMemberList() noexcept { return this; }
  IMemberEnum* pMemberEnum() noexcept { return this; }
  IMemberLookup* pMemberLookup() noexcept { return this; }

 private:

  CVariantMember() noexcept = default;
  ~CVariantMember();
  CVariantMember(const CVariantMember&) = delete;
  CVariantMember& operator=(const CVariantMember&) = delete;

  const std::u16string& FoldedName() noexcept;
  void* pAutomationObject() noexcept;
  bool bAcceptsMembers() const noexcept;
  bool bAppendChild(CVariantMember* pChild) noexcept;
  // Gives back the reference of a child leaving this node's children; a
  // child that lives on forgets this node as its parent.
  void ReleaseChild(CVariantMember* pChild) noexcept;
  // Takes an attached child out of the list, with the list's reference.
  void TakeOutChild(CVariantMember* pChild) noexcept;
  // True when pNode is this node or one it hangs under (taking it as a
  // member would make a cycle).
  bool bIsSelfOrAncestor(const CVariantMember* pNode) const noexcept;
  void ReleaseChildren() noexcept;

  // Holds the node in a typed value of code 143: its counts are the node's.
  CElementValueRef m_valueRef{this};
  std::atomic<int32_t> m_nRefs{1};
  std::u16string m_name;
  std::u16string m_folded;
  bool m_bFolded = false;
  CVariantMember* m_pParent = nullptr;
  void* m_pOuter = nullptr;
  IVariableProxy* m_pAutomation = nullptr;  // made on first use, one reference
  uint32_t m_nFlags = 0;
  CTypedValue m_value;
  std::vector<CVariantMember*> m_children;  // one reference each
};
