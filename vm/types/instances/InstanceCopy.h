#pragma once
// Copy of one class instance's member data into another, member by member
// through assignment (so counted values take their references), for the
// parts that two member-table nodes designate or for the whole instances.
#include <cstdint>
#include <string>

class CClassDescription;
class CExecContext;
class CInstance;
class CMemberTable;
class CXError;

// Answers of nCheckAndCopy.
enum : int32_t {
  kCopyDone = 0,
  kCopyClassesDiffer = 1,
  kCopyFailed = 2,
};

// Copies the source into the target when their classes agree: the parts the
// nodes designate when they are of one class, or of classes of the same
// name from the same component; else the whole data when the instances are
// of one such class. Otherwise error 2406 (source class, target class), or,
// without an error object, the source class's name in *pSourceName.
int32_t nCheckAndCopy(CInstance* pTarget, CMemberTable* pTargetNode, CInstance* pSource, CMemberTable* pSourceNode,
                      CExecContext* pContext, CXError* pError, std::u16string* pSourceName) noexcept;

// Copies every non-static member of the class, bases first, from the
// source part to the target part (null nodes: the whole member data).
bool bCopyFrom(CClassDescription* pClass, CInstance* pTarget, CMemberTable* pTargetNode, CInstance* pSource,
               CMemberTable* pSourceNode, CExecContext* pContext, CXError* pError) noexcept;
