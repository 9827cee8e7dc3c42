#pragma once
// Walks that hand the members of instance or structure data to a visitor:
// the class part with its bases, the whole instance, the layout (offsets
// only), the binary instance form and the members of a tree. Static members
// are skipped; a member lies at data + the scope's base part size + its
// offset, a base part at data + the link's offset.
#include <cstdint>

class CBinaryStream;
class CClassDescription;
class CMemberScope;
class CValueType;
class CXError;

// Visitor of bWalkInstance and bWalkClassPart; any false answer stops the walk.
class IMemberVisitor {
 public:
  virtual bool bBeginInstance(CMemberScope* pScope, uint8_t* pData, uint32_t nMode) noexcept = 0;
  virtual bool bEndInstance(CMemberScope* pScope) noexcept = 0;
  virtual bool bBeginPart(CMemberScope* pScope, uint8_t* pData, uint32_t nMode) noexcept = 0;
  virtual bool bBase(CMemberScope* pBase, uint8_t* pData, uint32_t nMode) noexcept = 0;
  virtual bool bBeginMembers(CMemberScope* pScope) noexcept = 0;
  virtual bool bMember(CMemberScope* pScope, uint32_t nIndex, uint8_t* pAddress) noexcept = 0;
  virtual bool bEndPart(CMemberScope* pScope) noexcept = 0;

 protected:
  ~IMemberVisitor() = default;
};

// Visitor of bWalkLayout; any false answer stops the walk.
class ILayoutVisitor {
 public:
  virtual bool bBegin(CMemberScope* pScope, uint32_t nOffset) noexcept = 0;
  virtual bool bBase(uint32_t nIndex, CMemberScope* pBase, uint32_t nOffset) noexcept = 0;
  virtual bool bBeginMembers(CMemberScope* pScope) noexcept = 0;
  virtual bool bMember(uint32_t nIndex, uint32_t nOffset) noexcept = 0;

 protected:
  ~ILayoutVisitor() = default;
};

// What builds a tree of members.
class IMemberTree {
 public:
  // A new node for the member; null when none could be made.
  virtual void* pAdd(uint8_t* pAddress, const CValueType& type, const char16_t* pszName) noexcept = 0;
  virtual void Attach(void* pNode, void* pParent) noexcept = 0;

 protected:
  ~IMemberTree() = default;
};

// Whether the serialisation filter admits the member in the walk's mode:
// non-static, and marked for mode 1 exactly when bit 0 of the mode is set.
bool bSerialised(const CMemberScope& scope, uint32_t nIndex, uint32_t nMode) noexcept;

// Begin part, each base (visited through bBase), begin members, each
// admitted member, end part.
bool bWalkClassPart(CMemberScope* pScope, IMemberVisitor& visitor, uint8_t* pData, uint32_t nMode) noexcept;
// Begin instance, the class part at data + the displacement, end instance.
bool bWalkInstance(CClassDescription* pDescription, IMemberVisitor& visitor, uint8_t* pData, uint32_t nMode) noexcept;
// The same order with offsets instead of data: bases, then the members
// admitted in mode 0.
bool bWalkLayout(CMemberScope* pScope, ILayoutVisitor& visitor, uint32_t nOffset) noexcept;

// Writes the binary instance form of the data (an instance's data base):
// a sized block of the class part: its name record, the base count, each
// base as a sized block of its name record and its part, each serialised
// member as a sized block of its lookup name and its typed value, and an
// empty sized block. Null on success, else the error (the caller releases it).
CXError* pWriteInstance(CClassDescription* pDescription, CBinaryStream& stream, uint8_t* pData) noexcept;

// Hands every non-static member, bases first, to the tree, each attached
// under the parent when one is given.
void AddMembersToTree(CMemberScope* pScope, IMemberTree& tree, uint8_t* pData, void* pParent) noexcept;
