#pragma once
// Names resolved at run time: the kinds of an indirection, the searches of
// a name of any kind, and the services through which the resolution
// reaches what lies outside the interpreter (the objects that stand for
// windows and controls, tabs, data files and items, external objects).
// The window library and the database engine install the services; until
// they do, no element, tab, data file or item is found by name.
#include <cstdint>

class CExecContext;
class CXError;
class IDatabaseContext;
class IVariable;

// Errors of the run-time names (1059, not resolved, is in NameResolution.h).
enum : uint32_t {
  kErrItemNotFound = 1022,
  kErrNameNotText = 1049,
  kErrUnknownDataFile = 1067,
  kErrEmptyName = 1074,
};

// Kinds of an indirection (the integer operand of the instruction).
enum : int32_t {
  kIndirectInvalid = -1,
  kIndirectAny = 0,
  kIndirectElement = 1,
  kIndirectElementSecond = 2,
  kIndirectDataFile = 3,
  kIndirectElementOrTab = 4,
  kIndirectVariable = 5,
  kIndirectItem = 6,
  kIndirectElementThird = 7,
  kIndirectDatabaseName6 = 8,
  kIndirectDatabaseName2 = 9,
  kIndirectItemReference = 10,
};

// Search options of a name of any kind.
enum : uint32_t {
  kSearchVariables = 0x01,
  kSearchElements = 0x02,
  kSearchDataFiles = 0x04,
  kSearchTabs = 0x08,
  kSearchInstanceOption = 0x10,  // passed to the code instance's variable search
  kSearchVariableOption = 0x20,  // passed to the variable search
  kSearchNoItemReference = 0x40,
  kSearchKeywordsFirst = 0x80,  // the self-reference keywords before any name
  kSearchIteration = 0x100,
  kSearchEverything = 0x2f,
  kSearchVariableOnly = 0x30,
};

// Kinds asked of the external-object resolver.
enum : int32_t {
  kExternalForElement = 34,
  kExternalForVariable = 49,
  kExternalForAny = 51,
};

// Answers of a lookup by name.
enum : int32_t {
  kNameLookupFound = 0,
  kNameLookupAbsent = 1,
  kNameLookupFailed = 2,  // the error is set
};

// The project's answer for a name that is a data file.
constexpr int32_t kProjectNameDataFile = 5;
// Kinds of the elements that hold windows: a window, and the containers
// of kinds 31, 32 and 95.
constexpr bool bIsWindowLikeKind(uint32_t nKind) noexcept {
  return nKind == 1 || nKind == 31 || nKind == 32 || nKind == 95;
}

class IRunTimeNameServices {
 public:
  // The object that stands for an element (one reference); null with the
  // error set.
  virtual IVariable* pElementObject(CExecContext* pContext, void* pElement, CXError* pError) noexcept = 0;
  // The kind of an element and its parent (borrowed; null at the top).
  virtual uint32_t nElementKind(void* pElement) noexcept = 0;
  virtual void* pParentElement(void* pElement) noexcept = 0;
  // Tab nTab of the tab control of the window of an element (one
  // reference); null when the window has no tab control.
  virtual IVariable* pTabOfElement(CExecContext* pContext, void* pElement, int32_t nTab) noexcept = 0;
  // An object of an outside library known by the name (one reference), or
  // null.
  virtual IVariable* pExternalObject(CExecContext* pContext, const char16_t* pszName, int32_t nKind) noexcept = 0;
  // What the project's analysis says a name is (kProjectNameDataFile for a
  // data file).
  virtual int32_t nProjectNameKind(CExecContext* pContext, const char16_t* pszName) noexcept = 0;
  // The class (0-7) of a name the database context knows; -1 when none.
  virtual int32_t nDatabaseNameClass(IDatabaseContext* pDatabase, const char16_t* pszName) noexcept = 0;
  // The object of a database name of a class (one reference); null when
  // out of memory.
  virtual IVariable* pNewDatabaseElement(IDatabaseContext* pDatabase, const char16_t* pszName,
                                         int32_t nClass) noexcept = 0;
  // Whether the database context knows the item of the file.
  virtual bool bKnowsItem(IDatabaseContext* pDatabase, const char16_t* pszFile, const char16_t* pszItem) noexcept = 0;
  // The data object of the item (a lookup answer; found: one reference).
  virtual int32_t nItemData(IDatabaseContext* pDatabase, const char16_t* pszFile, const char16_t* pszItem,
                            IVariable** ppObject, CXError* pError) noexcept = 0;
  // Makes the data object of the item (one reference); null when it
  // cannot be made.
  virtual IVariable* pMakeItemData(IDatabaseContext* pDatabase, const char16_t* pszFile,
                                   const char16_t* pszItem) noexcept = 0;
  // An object that names the item of the file in the database context
  // (one reference); null when out of memory.
  virtual IVariable* pNewItemReference(IDatabaseContext* pDatabase, const char16_t* pszFile,
                                       const char16_t* pszItem) noexcept = 0;

 protected:
  ~IRunTimeNameServices() = default;
};

// Installs (or, with null, removes) the process's run-time name services.
void InstallRunTimeNameServices(IRunTimeNameServices* pServices) noexcept;
IRunTimeNameServices* pRunTimeNameServices() noexcept;

// The kind a database name class stands for (0, 1, 2, 0, 1, 2, 6, 6); -1
// for a class out of range.
int32_t nKindOfDatabaseClass(int32_t nClass) noexcept;
