#pragma once
// Interfaces that native objects hand out, and the calls through them: the
// interface-returning methods of a native class, the late-bound call of a
// name on an instance through its dispatch interface, the queries of a
// member interface by name and by key, and the objects that the object
// references of these queries stand for. These operations do not raise:
// callers raise the error they were given (or m_clError).
#include <cstdint>

#include "common/errors/KVUnknown.h"

class CExecContext;
class CInstance;
class CTypedValue;
class CXError;
class IInstanceImplementation;
class IVariable;
struct CStackEntry;
struct SNativeCallFrame;
struct SObjectHolder;

// What a late-bound call gives the component to read its arguments and
// write its result. The arguments are 0-based, argument 0 the deepest.
class CArgumentSource final {
 public:
  CArgumentSource(CExecContext* pContext, int32_t nCount) noexcept;
  virtual ~CArgumentSource() = default;
  virtual int32_t nVersion() noexcept { return 2; }
  virtual CExecContext* pContext() noexcept { return m_pContext; }
  virtual int32_t nCount() noexcept { return m_nCount; }
  // Argument i converted into the typed value; false out of range (the
  // error reset when given and set) or when the conversion fails (1190 with
  // the 1-based argument number in front of the conversion's error).
  virtual bool bGetArgument(int32_t i, CTypedValue* pOut, CXError* pError) noexcept;
  // Loads the result slot (just below the arguments) from the value.
  virtual bool bSetResult(const CTypedValue& value, CXError* pError) noexcept;
  // As bGetArgument, with the argument first resolved to the value it
  // stands for.
  virtual bool bGetResolvedArgument(int32_t i, CTypedValue* pOut, CXError* pError) noexcept;

 private:
  CStackEntry* pArgument(int32_t i, CXError* pError) noexcept;
  bool bFailedArgument(int32_t i, CXError* pError) noexcept;

  CExecContext* m_pContext;
  int32_t m_nCount;
  CStackEntry* m_pFirst;  // argument 0
};

// The dispatch interface of an instance: calls a member by name with the
// arguments of the source; the status in the error (level none: done).
class IDispatchTarget {
 public:
  virtual void Invoke(const char16_t* pszName, CArgumentSource* pArguments, SNativeCallFrame* pFrame,
                      CXError* pError) noexcept = 0;

 protected:
  ~IDispatchTarget() = default;
};

// Kinds of object references.
enum : int32_t {
  kReferenceElement = 1,
  kReferenceItem = 3,
  kReferenceObject = 4,
  kReferenceOutsideObject = 5,
};

// An object reference that a component answers a query with.
class IObjectReference : public CKVUnknown {
 public:
  virtual int32_t nKind() noexcept = 0;
  // Kind 5: the outside object (the implementation of an instance), with
  // one reference; null when none.
  virtual IInstanceImplementation* pOutsideObject() noexcept { return nullptr; }
  // Every other kind: the interpreter's object itself, with one reference.
  virtual IVariable* pObject() noexcept { return nullptr; }
};

// The member interface of a dynamic object: a member by name, an item by
// one key or by two. Each answers an object reference (one reference) or
// null with the error set.
class IMemberQueries {
 public:
  virtual IObjectReference* pByName(const char16_t* pszName, uint32_t nFlags, SNativeCallFrame* pFrame,
                                    CXError* pError) noexcept = 0;
  virtual IObjectReference* pByKey(const CTypedValue& key, SNativeCallFrame* pFrame, CXError* pError) noexcept = 0;
  virtual IObjectReference* pByKeys(const CTypedValue& first, const CTypedValue& second, SNativeCallFrame* pFrame,
                                    CXError* pError) noexcept = 0;

 protected:
  ~IMemberQueries() = default;
};


// Interface-returning method k of the instance's class: the member
// accessor k of its component class, whose function gives the member's
// interface (the caller keeps 0 <= k < count). The interface with one
// reference, or null with the error in pError (when given): the
// instance's own when it is not usable, 1056 for no such method, else the
// method's status (reported through m_clError3, which is reset).
CKVUnknown* pCallInterfaceMethod(CExecContext* pContext, CInstance* pInstance, uint32_t nMethod,
                                 CXError* pError) noexcept;

// Calls the name on the instance of the holder (kind 31) through its
// class's dispatch interface, with the n arguments below the top slot,
// which holds n; the slot below the arguments receives the result. The
// count slot and the arguments are popped, and the result slot too when
// no result is expected. False with the error in m_clError (not raised):
// 1056 for an object without dispatch interface, 1005 (the name) for an
// expected result that did not come, else the component's.
bool nCallElementOnObject(CExecContext* pContext, SObjectHolder* pRecord, const char16_t* pszName, int32_t nArgCount,
                          bool bResultExpected, uint32_t nCallFlags) noexcept;

// The queries of a member interface; null with the error set (a key that
// cannot be read as a value gives its conversion's error).
IObjectReference* pQueryMemberByName(CExecContext* pContext, IMemberQueries* pMembers, const char16_t* pszName,
                                     uint32_t nFlags, CXError* pError) noexcept;
IObjectReference* pQueryItemByKey(CExecContext* pContext, IMemberQueries* pMembers, CStackEntry* pKey,
                                  CXError* pError) noexcept;
IObjectReference* pQueryItemByKeys(CExecContext* pContext, IMemberQueries* pMembers, CStackEntry* pFirst,
                                   CStackEntry* pSecond, CXError* pError) noexcept;

// The interpreter's object an object reference stands for, with one
// reference (the caller keeps its own on the reference): kind 5 the
// instance of the outside object (made when needed), kinds other than 1, 3
// and 4 the reference's own object. Null when there is none, and for the
// kinds 1, 3 and 4 (controls, database items, plain objects), whose nodes
// this layer does not make.
IVariable* pObjectFromReference(IObjectReference* pReference) noexcept;
