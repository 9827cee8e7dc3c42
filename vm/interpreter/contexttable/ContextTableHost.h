#pragma once
// What the context's operation table hands on to the virtual machine and to
// the project behind a context's project link: the machine's numbered
// operations, the opens of library elements, the component objects, the
// thread record's operations and the project scope's elements, objects and
// libraries. The start-up code installs its host; until then every
// operation answers as for an absent one (0, null or an empty text).
#include <cstdint>

class CCodeStore;
class CRunningCode;
struct CStackEntry;
class CXError;
struct SProjectLink;
struct SThreadRecord;

// An element record of the project scope: its name and two information
// words.
struct SScopeElementInfo {
  const char16_t* pszName;
  uint32_t nInfoA;
  uint32_t nInfoB;
};

// Places of the virtual machine's own table the contexts hand requests to.
enum EMachinePlace : uint32_t {
  kMachineRequest = 9,
  kMachineOptionBits = 12,
  kMachineNumberedQuery = 13,
  kMachineOperation14 = 14,
  kMachineOperation15 = 15,
  kMachineOperation20 = 20,
  kMachineOperation21 = 21,
  kMachineOperation22 = 22,
  kMachineAttachLibrary = 25,
  kMachineRegionalMasks = 26,
};

class IContextTableHost {
 public:
  // The virtual machine's operation of a place with its words.
  virtual uintptr_t nMachineOperation(uint32_t nPlace, const uintptr_t* pWords, uint32_t nCount) noexcept;
  // The control library's gate operation of a place with two words.
  virtual uintptr_t nControlGateOperation(uint32_t nPlace, uintptr_t a, uintptr_t b) noexcept;
  // Opens of library elements: by name with a language and an open mode,
  // by description or by number, and by name and number (*ppOut receives
  // the element, error in pError); each with the project object's number.
  virtual void* pOpenLibraryElement(const char16_t* pszName, uint32_t nLanguage, uint32_t nMode, uintptr_t nWord1,
                                    uintptr_t nWord2) noexcept;
  virtual void* pOpenLibraryByDescription(const char16_t* pszDescription, uint32_t nProjectNumber) noexcept;
  virtual void* pOpenLibraryByNumber(uint32_t nNumber, uint32_t nProjectNumber) noexcept;
  virtual uintptr_t nOpenLibraryByName(const char16_t* pszName, uint32_t nNumber, void** ppOut, CXError* pError,
                                       uint32_t nProjectNumber) noexcept;
  // The virtual machine's object of a component.
  virtual void* pComponentObject(uint32_t nComponent) noexcept;
  // Operation 2 of a thread record.
  virtual uintptr_t nThreadRecordOperation2(SThreadRecord* pThread, uintptr_t a, uintptr_t b) noexcept;
  // Operation 16 of a thread record with its five words, and operation 22
  // with the number of the asking operation and the slot it reads or fills.
  virtual uintptr_t nThreadRecordOperation16(SThreadRecord* pThread, const uintptr_t (&words)[5]) noexcept;
  virtual uintptr_t nThreadRecordOperation22(SThreadRecord* pThread, uint32_t nOperation, CStackEntry* pSlot) noexcept;
  // The answer of a code instance for a value.
  virtual uintptr_t nCodeInstanceAnswer(CRunningCode* pCode, uintptr_t nValue) noexcept;

  // The project behind a link: its object's number, its element of a name,
  // its element request, its element record and object for (a, b) (the
  // object taken at its inner part), and its libraries (name and
  // operation 16 of library i).
  virtual uint32_t nProjectObjectNumber(const SProjectLink* pLink) noexcept;
  virtual void* pProjectElement(const SProjectLink* pLink, const char16_t* pszName, CXError* pError) noexcept;
  virtual uintptr_t nElementRequest(const SProjectLink* pLink, void* pRecord, CXError* pError) noexcept;
  virtual bool bElementRecord(const SProjectLink* pLink, uint32_t a, uint32_t b, SScopeElementInfo* pOut) noexcept;
  virtual void* pScopeObjectPart(const SProjectLink* pLink, uint32_t a, uint32_t b) noexcept;
  // The first interface of the project scope's item for (0, b): the
  // project description object (IProjectDescriptionBlocks) of the running
  // project.
  virtual void* pProjectItem(const SProjectLink* pLink, uintptr_t b) noexcept;
  virtual uint32_t nLibraryCount(const SProjectLink* pLink) noexcept;
  virtual const char16_t* pszLibraryName(const SProjectLink* pLink, uint32_t i) noexcept;
  virtual uintptr_t nLibraryOperation16(const SProjectLink* pLink, uint32_t i) noexcept;
  // The code index of the library of a name (case ignored) as the project
  // behind the link finds it: itself or one of its libraries, else one of
  // its components; null with error 3103 (the name) when there is none.
  virtual CCodeStore* pFindLibraryByName(const SProjectLink* pLink, const char16_t* pszName, CXError* pError) noexcept;

 protected:
  ~IContextTableHost() = default;
};

// Installs the host (null: back to the absent one).
void InstallContextTableHost(IContextTableHost* pHost) noexcept;
// The host in force (never null).
IContextTableHost& ContextTableHost() noexcept;
