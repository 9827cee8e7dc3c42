#pragma once
// The per-project table of component elements: for each component number
// its library object and the element records of its language functions and
// variables. Compiled code names a function or a variable by component and
// index; these lookups find it (loading the component when needed) and
// refuse, with their error, code that needs a newer runtime or an element
// this platform does not have.
#include <cstdint>
#include <mutex>
#include <vector>

#include "common/component/ComponentBase.h"
#include "vm/types/dictionary/ElementRecords.h"

class CBinaryStream;
class CExecContext;
class CLanguageDictionary;
class CValueType;
class CXError;

// One component's entry.
struct SComponentEntry {
  CComponentBase* pLibrary = nullptr;  // null while the tables are not loaded
  uint32_t nFunctionCount = 0;
  const SElementRecord* pFunctions = nullptr;  // word28: handler, 0 when absent from this build
  uint32_t nVariableCount = 0;
  const SElementRecord* pVariables = nullptr;
};

// Fields of a variable record: flags holds the platform bits, the id word the
// 16-bit identifier (bytes 24-25) and the type byte (byte 27).
inline uint16_t nVariableIdentifier(const SElementRecord& record) { return uint16_t(record.id & 0xFFFF); }
inline uint8_t nVariableTypeByte(const SElementRecord& record) { return uint8_t(record.id >> 24); }
inline uintptr_t nFunctionHandler(const SElementRecord& record) { return record.word28; }

// The platform bit of a variable record tested on a platform code (service 1).
uint32_t nPlatformBit(int32_t nPlatformCode) noexcept;

// What the table asks of the component manager and of the virtual machine.
class IComponentElementSource {
 public:
  // Loads the component and fills its entry (library object, function and
  // variable records); false with the error set.
  virtual bool bLoadComponentElementTables(int32_t nComponent, uint32_t nLoadWord, void* pElementManager,
                                           SComponentEntry* pEntry, CXError* pError) noexcept = 0;
  // The component's name; null when unknown.
  virtual const char16_t* pszComponentName(int32_t nComponent) noexcept = 0;
  // The library object the component manager itself holds for the number.
  virtual CComponentBase* pManagerLibraryObject(int32_t nComponent) noexcept = 0;
  virtual int32_t nPlatformCode() noexcept = 0;
  // The platform name text; null when absent.
  virtual const char16_t* pszPlatformName() noexcept = 0;

 protected:
  ~IComponentElementSource() = default;
};

// The lookup record handed to a library object for one variable. Its first
// four words are the call block of the library's operations 22 and 23:
// {call context, component, identifier, element index}.
struct SComponentVariableLookup {
  ComponentCall call;
  uintptr_t nMinusOne = uintptr_t(-1);
  uintptr_t nOne = 1;
  uintptr_t nZero = 0;
};
SComponentVariableLookup MakeVariableLookup(CExecContext* pContext, int32_t nComponent, uint16_t nIdentifier,
                                            int32_t nElementIndex) noexcept;

class CComponentElementTable {
 public:
  // pDictionary names functions and variables in errors (may be null).
  CComponentElementTable(IComponentElementSource& source, CLanguageDictionary* pDictionary,
                         uint32_t nLoadWord) noexcept;
  ~CComponentElementTable() { DestroyComponentEntries(); }
  CComponentElementTable(const CComponentElementTable&) = delete;
  CComponentElementTable& operator=(const CComponentElementTable&) = delete;

  // Operations in the order of the table's positions 3 to 8.
  CComponentBase* pGetComponentLibraryObject(int32_t nComponent, CXError* pError) noexcept;
  bool bFindFunctionEntry(int32_t nComponent, uint32_t nIndex, CComponentBase** ppLibrary,
                          const SElementRecord** ppEntry, CXError* pError) noexcept;
  bool bFindComponentVariable(int32_t nComponent, uint16_t nIdentifier, CComponentBase** ppLibrary,
                              const SElementRecord** ppEntry, CXError* pError) noexcept;
  void* pGetComponentVariableValue(SComponentVariableLookup& lookup, const SElementRecord** ppEntry,
                                   CXError* pError) noexcept;
  bool bStoreComponentVariable(SComponentVariableLookup& lookup, CXError* pError) noexcept;
  bool bFindComponentFunction(int32_t nComponent, uint32_t nIndex, CComponentBase** ppLibrary,
                              const SElementRecord** ppEntry, void* pElementManager, CXError* pError) noexcept;

  // The component's library object, its tables loaded first when needed.
  CComponentBase* pLoadComponentElements(int32_t nComponent, void* pElementManager, CXError* pError) noexcept;
  bool bFindComponentVariableEx(int32_t nComponent, uint16_t nIdentifier, CComponentBase** ppLibrary,
                                const SElementRecord** ppEntry, void* pElementManager, CXError* pError) noexcept;
  // The variable's storage, or for type bytes 111 and 133 the object that
  // stands for it; null on failure.
  void* pGetComponentVariable(SComponentVariableLookup& lookup, const SElementRecord** ppEntry,
                              void* pElementManager, CXError* pError) noexcept;
  bool bCommitComponentVariable(SComponentVariableLookup& lookup, void* pElementManager, CXError* pError) noexcept;
  // The value type that a class parameter word of one of the component's
  // functions names (111 with the position of a type in the component's
  // type-descriptor list in bits 16-31) into *pOut; false when it names
  // none.
  bool bParameterType(int32_t nComponent, uint32_t nWord, CValueType* pOut) noexcept;
  // Sets the heap string to the function's name; false when the index is
  // beyond the component's functions.
  bool bGetComponentFunctionName(char16_t** pszOut, int32_t nComponent, uint32_t nIndex,
                                 void* pElementManager) noexcept;

  // Terminates and releases the library objects the table owns.
  void DestroyComponentEntries() noexcept;
  // Broadcasts the save-state request to every library object that knows it.
  void SaveComponentStates(void* pTarget) noexcept;
  // Writes the values of every loaded component's variables; answers 0.
  int32_t WriteComponentVariables(CBinaryStream& stream, CExecContext* pContext, CXError* pError) noexcept;

  // The component's name as its source gives it; the empty text when none.
  const char16_t* pszComponentName(int32_t nComponent) noexcept;

  uint32_t nEntryCount() const noexcept { return uint32_t(m_entries.size()); }
  // The dictionary the components' types are registered in (may be null).
  CLanguageDictionary* pDictionary() const noexcept { return m_pDictionary; }

 private:
  // A copy of the component's entry, its tables loaded first when needed;
  // false when the component cannot be had.
  bool bGetEntry(int32_t nComponent, void* pElementManager, CXError* pError, SComponentEntry* pOut) noexcept;
  const char16_t* pszPlatformName() noexcept;
  const char16_t* pszVariableName(const SElementRecord* pEntry) noexcept;
  void ReportRefusedVariable(CComponentBase* pLibrary, const SElementRecord* pEntry, CXError* pError) noexcept;
  bool bWriteVariables(CBinaryStream& stream, int32_t nComponent, CExecContext* pContext, CXError* pError) noexcept;

  IComponentElementSource& m_source;
  CLanguageDictionary* m_pDictionary;
  uint32_t m_nLoadWord;
  std::recursive_mutex m_lock;  // guards the entry array, which loading grows
  std::vector<SComponentEntry> m_entries;
};
