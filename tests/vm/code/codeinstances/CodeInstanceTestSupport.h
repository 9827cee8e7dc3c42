/*
 * Supplies what a code instance needs to run in a test: loaders that turn a written module spec
 * into a CCodeModule, smart pointers that end modules and instances through their own calls, and a
 * host whose answers come from public maps and pointers. A test fills these, hands the host to the
 * instance, and afterwards reads back what the host noted in compiled, evaluated and runs. The
 * host does not own the scopes, variables and objects it points at, so they must stay alive while
 * the instance can ask for them.
 */
#pragma once
// A host for code instances in tests: owners of globals by name, scope
// records, a with-scope, objects by name and a compiler that knows a few
// texts; plus module loading from the fixture kit's writer.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "tools/fixturekit/CodeModuleWriter.h"
#include "vm/types/state/StackEntry.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/codestore/CodeEntry.h"
#include "vm/types/variablemodel/Variable.h"

// Gives back one reference instead of deleting, because others may hold the module too, as in
// LoadEntryModule. A unique_ptr skips its deleter for null, so a failed load needs no check here.
struct ReleaseModule {
  void operator()(CCodeModule* p) const { p->Release(); }
};
using ModulePtr = std::unique_ptr<CCodeModule, ReleaseModule>;

struct DeleteInstance {
  void operator()(CCodeInstance* p) const { p->Delete(); }
};
using InstancePtr = std::unique_ptr<CCodeInstance, DeleteInstance>;

inline ModulePtr LoadBlock(const fixture::CodeModuleSpec& spec, const fixture::CodeBytes& block, CXError* pError) {
  // The 64-bit object id is passed as two words, low half first: 0x0000000500000007 goes in as 7,
  // then 5.
  return ModulePtr(pLoadCodeModule(uint32_t(spec.objectId), uint32_t(spec.objectId >> 32), spec.codeId, block.data(),
                                   uint32_t(block.size()), SStringMode{3, 0}, pError));
}

inline ModulePtr LoadModule(const fixture::CodeModuleSpec& spec, CXError* pError) {
  return LoadBlock(spec, fixture::WriteCodeModule(spec), pError);
}

// A module as the code store makes it: held by its owning entry too.
inline ModulePtr LoadEntryModule(const fixture::CodeModuleSpec& spec, CCodeEntry& entry, CXError* pError) {
  ModulePtr module = LoadModule(spec, pError);
  if (module) {
    // This second reference is for the entry; the first stays with the returned pointer. A failed
    // load leaves the entry untouched.
    module->AddRef();
    entry.SetModule(module.get());
  }
  return module;
}

inline fixture::CodeVariable Var(const std::u16string& name, uint16_t parameter = 0xFFFF) {
  fixture::CodeVariable v;
  v.name = name;
  v.parameter = parameter;
  return v;
}

// A null variable and a failed read both give -999999, so a test should not use that number as a
// real value.
inline int32_t IntValue(CVariable* pVariable) {
  CStackEntry out;
  out.SetEmpty();
  if (!pVariable || !pVariable->bGetPropriete(&out, nullptr, nullptr, 0)) return -999999;
  return out.Get<int32_t>();
}

// An object known by name holding one 32-bit value.
class FakeObject final : public INamedObject {
 public:
  // Reads and assignments go straight through to the caller's integer, so a test sees an
  // assignment in its own variable, which must outlive this object.
  explicit FakeObject(int32_t* pValue) : m_pValue(pValue) {}
  // Only counts, because the object belongs to the test and must survive being released.
  void Release() noexcept override { ++nReleases; }
  bool bGetValue(CStackEntry* pOut, CExecContext*, CXError*) noexcept override {
    pOut->SetInt32(*m_pValue);
    return true;
  }
  bool bAssign(const CStackEntry& value, CExecContext*, CXError*) noexcept override {
    *m_pValue = value.Get<int32_t>();
    return true;
  }
  CVariable* pVariable(const std::u16string&) noexcept override { return nullptr; }
  int nReleases = 0;

 private:
  int32_t* m_pValue;
};

// A queued call that counts its discards.
struct SNotedCall final : IDeferredCall {
  // The count lives outside the call, so it can still be read when the call itself is gone.
  int* pnDiscarded;
  explicit SNotedCall(int* pn) : pnDiscarded(pn) {}
  void Discard() noexcept override { ++*pnDiscarded; }
};

class FakeHost final : public ICodeInstanceHost {
 public:
  CExecContext* pContext() noexcept override { return pRunContext; }
  CXError* pError() noexcept override { return &error; }
  CGlobalsOwner* pProjectGlobals() noexcept override { return &project; }
  CGlobalsOwner* pCollectionInstance(const std::u16string& folded) noexcept override {
    // The lookup is exact, so the key must already be folded. Map nodes do not move, so the
    // returned address holds while further collections are added.
    auto found = collections.find(folded);
    return found == collections.end() ? nullptr : &found->second;
  }
  CGlobalsOwner* pCurrentWindow() noexcept override { return &window; }
  CGlobalsOwner* pCurrentPage() noexcept override { return &page; }
  const SNameScope* pCurrentScope() noexcept override { return pScope; }
  // One entry is enough to report a with-scope, even an entry whose variable is null; the
  // resolution tests use that to have a scope without a usable member.
  bool bHasWithScope(CCodeInstance&) noexcept override { return !withScope.empty(); }
  CVariable* pWithMember(CCodeInstance&, const std::u16string& name) noexcept override {
    auto found = withScope.find(name);
    return found == withScope.end() ? nullptr : found->second;
  }
  CVariable* pClassMember(const std::u16string& className, const std::u16string& member) noexcept override {
    auto found = classMembers.find(className + u"." + member);
    return found == classMembers.end() ? nullptr : found->second;
  }
  INamedObject* pFindObject(const std::u16string& name, uint32_t) noexcept override {
    auto found = objects.find(name);
    return found == objects.end() ? nullptr : found->second;
  }
  bool bCompileAndRun(CCodeInstance&, const std::u16string& text, CStackEntry* pResult) noexcept override {
    // The text is noted before the lookup, so failed attempts show up as well and a test can check
    // which form was tried last.
    compiled.push_back(text);
    auto found = compilable.find(text);
    if (found == compilable.end()) return false;
    pResult->SetInt32(found->second);
    return true;
  }
  bool bEvaluate(SEvalRequest& request, CStackEntry* pResult) noexcept override {
    evaluated.push_back(request.currentName);
    // Shares its table with bCompileAndRun but notes the name in another list, which tells the two
    // routes apart.
    auto found = compilable.find(request.currentName);
    if (found == compilable.end()) return false;
    pResult->SetInt32(found->second);
    return true;
  }
  bool bAssignEvaluated(SEvalRequest& request, const CStackEntry&) noexcept override {
    // The "=" in front marks an assignment among the evaluations; the value itself is not kept.
    evaluated.push_back(u"=" + request.currentName);
    return true;
  }
  void ReleaseRequestModule(SEvalRequest& request) noexcept override { request.pModule = nullptr; }
  bool bRunInstance(CCodeInstance& instance, uint32_t nWord0, uint32_t nWord1) noexcept override {
    // No code is executed. The tracker is noted as it stands during the run, and compared after a
    // cast to the handler interface because a base class may lie at another address than the
    // instance itself.
    runs.push_back({instance.nPosition(), nWord0, nWord1, pTracker,
                    pTracker == static_cast<ICodeHandlerSite*>(&instance), instance.pModule()->nObjectId()});
    // The calls are queued even when bRunsSucceed is false, and the list is then emptied so that
    // the next run does not queue them again.
    instance.deferredCalls.insert(instance.deferredCalls.end(), queuedByRun.begin(), queuedByRun.end());
    queuedByRun.clear();
    return bRunsSucceed;
  }
  void CurrentWords(uint32_t* pnWord0, uint32_t* pnWord1) noexcept override {
    *pnWord0 = anWords[0];
    *pnWord1 = anWords[1];
  }
  void SetCurrentErrorInfo(CXError* pGiven, void*) noexcept override { pErrorInfo = pGiven; }
  void* pCurrentCode() noexcept override { return pTracker; }
  void SetCurrentCode(void* p) noexcept override { pTracker = p; }

  struct Run {
    uint32_t nPosition, nWord0, nWord1;
    void* pTracker;
    bool bTrackerIsRunInstance;  // the tracker held the running instance's handler interface
    uint64_t nObjectId;          // of the code that ran
  };

  CXError error;
  CGlobalsOwner project, window, page;
  std::map<std::u16string, CGlobalsOwner> collections;  // by folded name
  const SNameScope* pScope = nullptr;
  std::map<std::u16string, CVariable*> withScope;
  std::map<std::u16string, CVariable*> classMembers;  // "Class.member"
  std::map<std::u16string, INamedObject*> objects;
  std::map<std::u16string, int32_t> compilable;
  std::vector<std::u16string> compiled, evaluated;
  std::vector<Run> runs;
  // Calls the next run's code queues (to its instance's own list).
  DeferredCallList queuedByRun;
  CExecContext* pRunContext = nullptr;
  uint32_t anWords[2] = {0, 0};
  void* pTracker = nullptr;
  CXError* pErrorInfo = nullptr;
  bool bRunsSucceed = true;
};
