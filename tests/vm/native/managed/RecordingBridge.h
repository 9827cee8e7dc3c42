#pragma once
// A stand-in for the process-wide managed bridge: there is no managed
// runtime here. It records every call with the handle and the member or
// method name, answers from what a test set, and counts the references of
// each handle (every handle it gives out starts with one).
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/native/bridge/ManagedBridge.h"

inline constexpr int32_t kCreateError = 9001;

struct SBridgeCall {
  std::string operation;
  ManagedHandle h;
  std::u16string name;
};

class CRecordingBridge final : public IManagedBridge {
 public:
  // A method call: answers success; with a result wanted it may fill the
  // result slot (under the arguments).
  using CallAnswer = std::function<bool(ManagedHandle, SManagedMethod&, CStackEntry* pResult, CStackEntry* pArgs)>;

  CRecordingBridge() { pReplaced = pReplaceManagedBridge(this); }
  ~CRecordingBridge() { pReplaceManagedBridge(pReplaced); }

  // A new handle with one reference.
  ManagedHandle hNew() {
    const ManagedHandle h = ++nLastHandle;
    refs[h] = 1;
    return h;
  }
  // Handles whose references are not all released.
  std::vector<ManagedHandle> Held() const {
    std::vector<ManagedHandle> held;
    for (const auto& [h, n] : refs)
      if (n != 0) held.push_back(h);
    return held;
  }
  void Record(const char* pszOperation, ManagedHandle h, const char16_t* pszName) {
    calls.push_back({pszOperation, h, pszName ? pszName : u"(null)"});
  }

  bool bGetStaticField(const SManagedClass& c, const char16_t* n, CStackEntry* p, CExecContext*,
                       CXError*) noexcept override {
    return bStatic("get static field", c, n, p);
  }
  bool bSetStaticField(const SManagedClass& c, const char16_t* n, CStackEntry* p, CExecContext*,
                       CXError*) noexcept override {
    return bStatic("set static field", c, n, p);
  }
  bool bGetStaticProperty(const SManagedClass& c, const char16_t* n, CStackEntry* p, CExecContext*,
                          CXError*) noexcept override {
    return bStatic("get static property", c, n, p);
  }
  bool bSetStaticProperty(const SManagedClass& c, const char16_t* n, CStackEntry* p, CExecContext*,
                          CXError*) noexcept override {
    return bStatic("set static property", c, n, p);
  }
  bool bCallStatic(const SManagedClass& c, SManagedMethod& method, bool bResultWanted, CExecContext* pContext,
                   SManagedMethod&) noexcept override {
    lastClass.assign(std::begin(c.apszTexts), std::end(c.apszTexts));
    return bCall(0, method, bResultWanted, pContext);
  }
  ManagedHandle nCreate(const SManagedClass& cls, SManagedMethod& constructor, CExecContext* pContext) noexcept override {
    Record("create", 0, cls.apszTexts[2]);
    lastClass.assign(std::begin(cls.apszTexts), std::end(cls.apszTexts));
    createdSignature = constructor.pszSignature ? constructor.pszSignature : u"(null)";
    createdArguments = constructor.nArguments;
    createdDepth = pContext->nStackDepth();
    if (!bCreateSucceeds) {
      pContext->m_clError.nLevel = kErrorLevelError;
      pContext->m_clError.nCode = kCreateError;
      return 0;
    }
    return hNew();
  }
  bool bGetField(ManagedHandle h, const char16_t* n, CStackEntry* p, CExecContext*, CXError*) noexcept override {
    return bMember("get field", h, n, p);
  }
  bool bSetField(ManagedHandle h, const char16_t* n, CStackEntry* p, CExecContext*, CXError*) noexcept override {
    return bMember("set field", h, n, p);
  }
  bool bGetProperty(ManagedHandle h, const char16_t* n, CStackEntry* p, CExecContext*, CXError*) noexcept override {
    return bMember("get property", h, n, p);
  }
  bool bSetProperty(ManagedHandle h, const char16_t* n, CStackEntry* p, CExecContext*, CXError*) noexcept override {
    return bMember("set property", h, n, p);
  }
  bool bGetMember(ManagedHandle h, const char16_t* n, CStackEntry* p, CExecContext*, CXError*) noexcept override {
    return bMember("get member", h, n, p);
  }
  bool bSetMember(ManagedHandle h, const char16_t* n, CStackEntry* p, CExecContext*, CXError*) noexcept override {
    return bMember("set member", h, n, p);
  }
  bool bCall(ManagedHandle h, SManagedMethod& method, bool bResultWanted, CExecContext* pContext) noexcept override {
    Record("call", h, method.pszName);
    signatures.emplace_back(method.pszSignature ? method.pszSignature : u"(null)");
    resultsWanted.push_back(bResultWanted);
    CStackEntry* pArgs = pContext->m_pStackTop - method.nArguments;
    auto it = answers.find(method.pszName);
    return it != answers.end() && it->second(h, method, bResultWanted ? pArgs - 1 : nullptr, pArgs);
  }
  ManagedHandle nAddRef(ManagedHandle h) noexcept override {
    ++refs[h];
    return h;
  }
  bool bEqual(ManagedHandle a, ManagedHandle b) noexcept override { return a == b; }
  void Release(ManagedHandle h) noexcept override { --refs[h]; }
  ManagedHandle nOr(ManagedHandle, uint32_t, CExecContext*, CXError*) noexcept override { return 0; }
  ManagedHandle nXor(ManagedHandle, uint32_t, CExecContext*, CXError*) noexcept override { return 0; }
  ManagedHandle nAnd(ManagedHandle, uint32_t, CExecContext*, CXError*) noexcept override { return 0; }
  ManagedHandle nNot(ManagedHandle, CExecContext*, CXError*) noexcept override { return 0; }
  bool bToInt32(ManagedHandle, int32_t*, CExecContext*, CXError*) noexcept override { return false; }
  uint32_t nReserved21() noexcept override { return 0; }
  uint32_t nReserved22() noexcept override { return 0; }
  void Destroy(bool) noexcept override {}

  std::vector<SBridgeCall> calls;
  std::vector<std::u16string> signatures;
  std::vector<bool> resultsWanted;
  std::map<std::u16string, CallAnswer> answers;
  std::map<ManagedHandle, int> refs;
  bool bMemberSucceeds = true;
  bool bCreateSucceeds = true;
  int32_t createdArguments = -1;
  std::u16string createdSignature;
  // The class texts of the last static or creation call.
  std::vector<std::u16string> lastClass;
  uint32_t createdDepth = 0;

 private:
  bool bMember(const char* pszOperation, ManagedHandle h, const char16_t* pszName, CStackEntry* pSlot) {
    Record(pszOperation, h, pszName);
    if (bMemberSucceeds && pSlot && std::string(pszOperation).rfind("get", 0) == 0) pSlot->SetInt32(int32_t(h) * 100);
    return bMemberSucceeds;
  }

  // A static member: recorded with handle 0; a read answers 7.
  bool bStatic(const char* pszOperation, const SManagedClass& cls, const char16_t* pszName, CStackEntry* pSlot) {
    Record(pszOperation, 0, pszName);
    lastClass.assign(std::begin(cls.apszTexts), std::end(cls.apszTexts));
    if (bMemberSucceeds && pSlot && std::string(pszOperation).rfind("get", 0) == 0) pSlot->SetInt32(7);
    return bMemberSucceeds;
  }

  IManagedBridge* pReplaced = nullptr;
  ManagedHandle nLastHandle = 0x40;
};

// A managed object slot owning one reference.
inline void SetManagedSlot(CStackEntry& slot, ManagedHandle h) { slot.SetRaw(kVtAutomation, &h, sizeof h, 1); }
