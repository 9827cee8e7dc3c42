#pragma once
// CCallOwner: the owner object of a call context. Composition and
// association of class instances ask it who holds them (its serial number
// is the association identifier), and messages and the debugger name the
// call through it.
#include <cstdint>
#include <string>
#include <string_view>

#include "vm/types/classes/Instance.h"

class CExecContext;

// Kind numbers of call owners.
enum : int32_t {
  kCallOwnerMain = 4097,  // the owner of the virtual machine's main context
  kCallOwnerCall = 10,    // the owner of a call
};

// What runs in a call: names the running element in a form (0 the plain
// name, 2 the form shown in messages). False when no element runs.
class IRunningElement {
 public:
  virtual bool bElementName(int32_t nForm, std::u16string* pOut) noexcept = 0;

 protected:
  ~IRunningElement() = default;
};

class CCallOwner : public IInstanceHolder {
 public:
  // A new serial number for each owner, never 0. The full name is the
  // project's name for the call, ":" and the object's own name up to its
  // first ".".
  CCallOwner(CExecContext* pContext, int32_t nKind, std::u16string_view callName,
             std::u16string_view objectName) noexcept;
  CCallOwner(const CCallOwner&) = delete;
  CCallOwner& operator=(const CCallOwner&) = delete;
  virtual ~CCallOwner() = default;

  CExecContext* pContext() const noexcept { return m_pContext; }
  int32_t nKind() const noexcept { return m_nKind; }
  uint32_t nSerial() const noexcept { return m_nSerial; }
  // Built on first use and kept.
  const std::u16string& FullName() noexcept;

  // The instance the call runs for (none by default; no reference held).
  void SetOwnerInstance(CInstance* pInstance) noexcept { m_pOwnerInstance = pInstance; }
  bool bHasOwnerInstance() const noexcept { return m_pOwnerInstance != nullptr; }
  // The owner instance's identity word: its address; 0 when none.
  uint32_t nOwnerIdentity() const noexcept;

  // The holder of the call's running element (none by default).
  void SetRunningElement(IRunningElement* pElement) noexcept { m_pRunningElement = pElement; }
  // The running element's name in form 2, cached on first use; empty when
  // none runs.
  const std::u16string& RunningElementName() noexcept;
  // The running element's name in form 0 into *pOut, emptied when none runs.
  void WriteRunningElementName(std::u16string* pOut) noexcept;

  uint32_t nAssociationId() noexcept override { return m_nSerial; }
  CInstance* pOwnerInstance() noexcept override { return m_pOwnerInstance; }

 private:
  CExecContext* m_pContext;
  int32_t m_nKind;
  uint32_t m_nSerial;
  std::u16string m_callName;
  std::u16string m_objectName;
  std::u16string m_fullName;  // empty until first asked
  CInstance* m_pOwnerInstance = nullptr;
  IRunningElement* m_pRunningElement = nullptr;
  std::u16string m_elementName;  // form 2, empty until first asked
};
