#pragma once
// The interfaces of the virtual-machine object that components and hosts
// reach: the machine's own interface (object query class id 1), the host
// interface and the environment interface. Operations keep their positions
// in the tables; the numbered comments give them.
#include <cstdint>

class CBinaryStream;
class CRefString;
class CXError;

// The machine's interface. Positions 6, 7, 10, 11, 15, 16 and 19-22 serve
// element requests and forwarders that the machine does not offer yet: they
// answer 0.
class IVirtualMachine {
 public:
  virtual uint32_t nInterfaceVersion() noexcept { return 22; }  // 0
  virtual uint32_t nOldestVersion() noexcept { return 19; }     // 1
  virtual uint32_t nSlot2() noexcept { return 0; }              // 2
  virtual void Slot3() noexcept {}                              // 3
  virtual void Slot4() noexcept {}                              // 4
  virtual void Slot5() noexcept {}                              // 5
  virtual uintptr_t nElementRequest6() noexcept { return 0; }   // 6
  virtual uintptr_t nElementRequest7() noexcept { return 0; }   // 7
  // The running project's element of those names and kind, its execution
  // part read into destination: null when found, else the machine's error
  // object (pRequestElementByNames). The option word is for searches that
  // take one; the project's search takes none.
  virtual CXError* pRequestElement(const char16_t* logicalName, const char16_t* physicalName,
                                   CBinaryStream* destination, uint32_t kind, uint32_t flags) noexcept;  // 8
  virtual CXError* pRequestElementEx(const char16_t* logicalName, const char16_t* physicalName,
                                     CBinaryStream* destination, uint32_t kind, uint32_t optionWord,
                                     uint32_t flags) noexcept;  // 9
  virtual uintptr_t nElementRequest10() noexcept { return 0; }  // 10
  virtual uintptr_t nElementRequest11() noexcept { return 0; }  // 11
  // The option bits last set by the program.
  virtual uint32_t nOptionBits() noexcept;  // 12
  // The numbered query (CVM::pQuery).
  virtual uintptr_t pNumberedQuery(uint32_t number, uintptr_t argument) noexcept;  // 13
  virtual uintptr_t nSlot14() noexcept { return 0; }                                // 14
  virtual uintptr_t nElementRequest15() noexcept { return 0; }                     // 15
  virtual uintptr_t nProjectElement16() noexcept { return 0; }                     // 16
  // A component's thread notice: 1 the thread's pools, 2 their end, 3 the
  // pools and the thread's record as a foreign thread, 4 the record's end
  // and the pools'. 1 when done; 0 for other notices.
  virtual uint32_t nThreadNotice(uint32_t notice) noexcept;  // 17
  virtual uint32_t nCurrentNation() noexcept;                // 18
  virtual uintptr_t nForwarder19() noexcept { return 0; }    // 19
  virtual uintptr_t nForwarder20() noexcept { return 0; }    // 20
  virtual uintptr_t nForwarder21() noexcept { return 0; }    // 21
  virtual uintptr_t nForwarder22() noexcept { return 0; }    // 22
  // The language's name of a type code into name; 0, name empty, when the
  // name has no text.
  virtual uint32_t nTypeCodeName(uint32_t typeCode, CRefString* name) noexcept;  // 23
  // The machine's small interface.
  virtual void* pSmallInterface() noexcept;  // 24
  // 25-51: nothing.
  virtual void Slot25() noexcept {}
  virtual void Slot26() noexcept {}
  virtual void Slot27() noexcept {}
  virtual void Slot28() noexcept {}
  virtual void Slot29() noexcept {}
  virtual void Slot30() noexcept {}
  virtual void Slot31() noexcept {}
  virtual void Slot32() noexcept {}
  virtual void Slot33() noexcept {}
  virtual void Slot34() noexcept {}
  virtual void Slot35() noexcept {}
  virtual void Slot36() noexcept {}
  virtual void Slot37() noexcept {}
  virtual void Slot38() noexcept {}
  virtual void Slot39() noexcept {}
  virtual void Slot40() noexcept {}
  virtual void Slot41() noexcept {}
  virtual void Slot42() noexcept {}
  virtual void Slot43() noexcept {}
  virtual void Slot44() noexcept {}
  virtual void Slot45() noexcept {}
  virtual void Slot46() noexcept {}
  virtual void Slot47() noexcept {}
  virtual void Slot48() noexcept {}
  virtual void Slot49() noexcept {}
  virtual void Slot50() noexcept {}
  virtual void Slot51() noexcept {}

 protected:
  ~IVirtualMachine() = default;
};

// Thread notices of components (operation 17).
enum : uint32_t {
  kThreadNoticePools = 1,
  kThreadNoticePoolsEnd = 2,
  kThreadNoticeForeign = 3,
  kThreadNoticeForeignEnd = 4,
};
// The thread slot of components' own threads.
constexpr uint32_t kForeignComponentThreadSlot = 6;

// Sets the option bits that operation 12 answers; reads them.
void SetVmOptionBits(uint32_t bits) noexcept;
uint32_t nVmOptionBits() noexcept;

// The host interface: the program's path and settings and the debugger's
// windows.
class IVmHost {
 public:
  virtual uint32_t nHostKind() noexcept { return 1; }       // 0
  virtual uintptr_t nHostSlot1() noexcept { return 0; }     // 1
  virtual uintptr_t nHostSlot2() noexcept { return 0; }     // 2
  virtual uintptr_t nHostSlot3() noexcept { return 0; }     // 3
  virtual uintptr_t nHostSlot4() noexcept { return 0; }     // 4
  virtual const char16_t* pszProgramPath() noexcept;        // 5
  // The program settings file (the run reads it by its path).
  virtual const char16_t* pszProgramSettings() noexcept;    // 6
  // The debugger's window of a name, and its current window: 0 without an
  // active debugger link.
  virtual uintptr_t nDebuggerWindow(const char16_t* name, uintptr_t* window) noexcept;  // 7
  virtual uintptr_t nDebuggerCurrentWindow(uintptr_t* window) noexcept;                // 8

 protected:
  ~IVmHost() = default;
};

// The environment interface: the log and the audit, the nation and the
// character set of the run, the report option.
class IVmEnvironment {
 public:
  // Passes a call to every sub-project until one does not answer 1; 1 when
  // all did (the machine runs one project: 1).
  virtual uint32_t nCallSubProjects(uintptr_t call) noexcept;  // 0
  virtual uint32_t nVisitProjects(uintptr_t visitor) noexcept;  // 1
  virtual bool bEnvStartLog(const char16_t* pattern, uint32_t flags, CXError* error) noexcept;    // 2
  virtual bool bEnvStartAudit(const char16_t* pattern, uint32_t flags, CXError* error) noexcept;  // 3
  // The nation of the run's messages; changed receives whether it changed.
  virtual bool bEnvSetNation(uint32_t nation, bool* changed, uintptr_t extra) noexcept;  // 4
  virtual bool bEnvSetCharacterSet(uint32_t characterSet, uint32_t languageId, uint32_t* previousSet,
                                   uint32_t* previousId, uintptr_t passOn) noexcept;  // 5
  // Stores the report option (the report engine takes it when it exists).
  virtual void SetReportOption(uint32_t option, uint32_t value) noexcept;  // 6
  // The machine is deleted by the library stop alone: nothing.
  virtual void EnvSlot7() noexcept {}  // 7

 protected:
  ~IVmEnvironment() = default;
};

// The report option last stored through the environment.
uint32_t nVmReportOption() noexcept;
