#pragma once
// Member access paths (obj.member, obj.member[3], a property of a component
// type): the choice of the node class for each step, the building and the
// walk of a path over its nodes, reads and writes of the final member (also
// as an indexed element), and the bodies that report an unsupported
// operation. The node classes themselves implement IPathNode.
#include <cstdint>
#include <string>
#include <vector>

class CExecContext;
class CXError;
struct CStackEntry;

enum : uint32_t {
  kErrOperationUnsupported = 1149,
  kErrOperationUnsupportedRead = 1150,
  kErrUnknownComponentProperty = 1180,
};

// Node capabilities (flags of the root after the path is built).
enum : uint32_t {
  kPathReadable = 0x1,
  kPathWritable = 0x2,
  kPathThirdCapability = 0x4,
};

// The node class that a step of a path needs.
enum class EStepNode {
  kNone,
  kIndexedMember,     // "[" step on 112 and 4130
  kClassMember,       // class members (111, 4207; "[" on 111)
  kInstanceMember,    // 35-37, 4132, 4133
  kDynamicMember,     // 72, 4168
  kComponentProperty, // every other code: property table 2
};
EStepNode StepNodeFor(uint16_t nOwnerCode, const char16_t* pszStep) noexcept;

// The index descriptor handed to an element accessor: one dimension and the
// 1-based index.
struct SIndexDescriptor {
  int32_t anWords[5];
};
SIndexDescriptor IndexDescriptorFor(int32_t nIndex) noexcept;

// One step of an access path.
class IPathNode {
 public:
  virtual void AddRef() noexcept = 0;
  virtual void Release() noexcept = 0;
  // The child for a name (with the index at the same position, -1: none); one reference.
  virtual IPathNode* pDescend(const std::u16string& name, int32_t nIndex, CExecContext* pContext,
                              CXError* pError) noexcept = 0;
  // The three capabilities of the final node (bits 0-2).
  virtual uint32_t nCapabilities() noexcept = 0;
  // The value of this step from the previous one (replaced in place).
  virtual bool bProduce(CStackEntry* pValue, CExecContext* pContext, CXError* pError) noexcept = 0;
  // Reading and writing of the final member, whole (index -1) or one element.
  virtual bool bRead(CStackEntry* pValue, const SIndexDescriptor* pIndex, CStackEntry* pOut, CExecContext* pContext,
                     CXError* pError) noexcept = 0;
  virtual bool bWrite(CStackEntry* pValue, const SIndexDescriptor* pIndex, const CStackEntry& source,
                      CExecContext* pContext, CXError* pError) noexcept = 0;

  std::u16string m_path;  // the path so far
  IPathNode* m_pNext = nullptr;
  uint32_t m_nFlags = 0;

 protected:
  ~IPathNode() = default;
};

// Builds the path below the root, one child per name (each child's path is
// its parent's, "." and the name); the root takes the final node's
// capabilities. False when a child is missing (the node's error is set).
bool bBuildPath(IPathNode* pRoot, const std::vector<std::u16string>& names, const std::vector<int32_t>& indexes,
                CExecContext* pContext, CXError* pError) noexcept;
// Walks from the head: each node produces its step's value from the previous
// one. Answers the final node (no reference added), null when a step fails.
IPathNode* pWalkPath(IPathNode* pHead, CStackEntry* pValue, CExecContext* pContext, CXError* pError) noexcept;
// Reads or writes the final member (index -1: whole) after a walk from the
// head: 1 done, 0 failed (the failing node's error set).
int32_t nReadPath(IPathNode* pHead, const CStackEntry& start, int32_t nIndex, CStackEntry* pOut,
               CExecContext* pContext, CXError* pError) noexcept;
int32_t nWritePath(IPathNode* pHead, const CStackEntry& start, int32_t nIndex, const CStackEntry& source,
                CExecContext* pContext, CXError* pError) noexcept;

// The unsupported-operation bodies of the value classes' tables: answer
// false with error 1149, 1150, or 1150 with the parameter 1024.
bool bRefuseOperation(CXError* pError) noexcept;
bool bRefuseRead(CXError* pError) noexcept;
bool bRefuseReadOfValue(CXError* pError) noexcept;
