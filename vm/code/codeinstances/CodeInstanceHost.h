#pragma once
// What a code instance needs of the execution context that runs it and of
// the project around it: the owners of globals, the name scopes of the
// running code, objects known by name, the with-scope, class members, the
// run-time compiler and the run of another instance. The interpreter's
// context implements it.
#include <cstdint>
#include <string>

#include "vm/code/codeinstances/VariableFrame.h"

class CCodeInstance;
class CExecContext;
class CVariable;
class CXError;
class IValueTypeContext;
struct CStackEntry;

// An owner of globals: the project's globals holder, a collection
// instance, a window or a page. Its frame holds the globals bound into it.
struct CGlobalsOwner {
  std::u16string name;
  CVariableFrame frame;
  uint32_t nState = 0;  // 2: bound
  IValueTypeContext* pTypeContext = nullptr;  // what its globals are typed with
};

// Reads the value a name scope stands for (the iteration's getter).
class IScopeGetter {
 public:
  virtual bool bRead(CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept = 0;
  // The variable behind the value, or null.
  virtual CVariable* pVariable() noexcept = 0;
  // The member of that name read into pOut; false when there is none.
  virtual bool bMember(const std::u16string& name, CStackEntry* pOut, CExecContext* pContext,
                       CXError* pError) noexcept = 0;

 protected:
  ~IScopeGetter() = default;
};

// A state record of a code instance that answers up to three names.
struct SNameScope {
  std::u16string firstName;
  int32_t nFirst = 0;
  std::u16string secondName;
  int32_t nSecond = 0;
  std::u16string thirdName;
  uint16_t nParameterIndex = 0xFFFF;
  IScopeGetter* pGetter = nullptr;
  std::u16string memberText;
  // A global the first name can also stand for.
  CVariable* pGlobal = nullptr;
};

// An object of the language known by name.
class INamedObject {
 public:
  virtual void Release() noexcept = 0;
  virtual bool bGetValue(CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept = 0;
  virtual bool bAssign(const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept = 0;
  // Its variable of that name, or null.
  virtual CVariable* pVariable(const std::u16string& name) noexcept = 0;

 protected:
  ~INamedObject() = default;
};

// A name to evaluate with the project's help.
struct SEvalRequest {
  std::u16string currentName;
  std::u16string firstName;
  void* pModule = nullptr;  // what the project compiled for it, or null
  uint32_t nFlags = 0;      // kFound, kFoundAsObject
};
enum : uint32_t {
  kRequestFound = 0x1,
  kRequestFoundAsObject = 0x2,
};

class ICodeInstanceHost {
 public:
  virtual CExecContext* pContext() noexcept = 0;
  virtual CXError* pError() noexcept = 0;

  virtual CGlobalsOwner* pProjectGlobals() noexcept = 0;
  // The collection instance whose folded name is given, or null.
  virtual CGlobalsOwner* pCollectionInstance(const std::u16string& folded) noexcept = 0;
  virtual CGlobalsOwner* pCurrentWindow() noexcept = 0;
  virtual CGlobalsOwner* pCurrentPage() noexcept = 0;

  // The scope record of the running code, or null.
  virtual const SNameScope* pCurrentScope() noexcept = 0;
  // The with-scope of the instance: whether there is one, its member.
  virtual bool bHasWithScope(CCodeInstance& instance) noexcept = 0;
  virtual CVariable* pWithMember(CCodeInstance& instance, const std::u16string& name) noexcept = 0;
  // Member of a class of the type registry, or null.
  virtual CVariable* pClassMember(const std::u16string& className, const std::u16string& member) noexcept = 0;
  // An object known by name (search flags given), with a reference; or null.
  virtual INamedObject* pFindObject(const std::u16string& name, uint32_t nSearchFlags) noexcept = 0;

  // Compiles the text as code of the instance's project and runs it: true
  // when a result was produced into pResult (errors stay in the context).
  virtual bool bCompileAndRun(CCodeInstance& instance, const std::u16string& text, CStackEntry* pResult) noexcept = 0;
  // The project's evaluation of a request and of an assignment by name.
  virtual bool bEvaluate(SEvalRequest& request, CStackEntry* pResult) noexcept = 0;
  virtual bool bAssignEvaluated(SEvalRequest& request, const CStackEntry& value) noexcept = 0;
  // Drops what the project compiled for a request.
  virtual void ReleaseRequestModule(SEvalRequest& request) noexcept = 0;

  // Runs an instance with the two context words and answers its result.
  virtual bool bRunInstance(CCodeInstance& instance, uint32_t nWord0, uint32_t nWord1) noexcept = 0;
  // The context's two current words.
  virtual void CurrentWords(uint32_t* pnWord0, uint32_t* pnWord1) noexcept = 0;
  // Makes the error information record of an error and its context the
  // context's current one (the previous one released).
  virtual void SetCurrentErrorInfo(CXError* pError, void* pErrorContext) noexcept = 0;
  // The context's current-code tracker: while a handler runs it holds the
  // running instance's handler interface (an ICodeHandlerSite).
  virtual void* pCurrentCode() noexcept = 0;
  virtual void SetCurrentCode(void* pTracker) noexcept = 0;

 protected:
  ~ICodeInstanceHost() = default;
};
