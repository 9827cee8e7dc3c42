#pragma once
// CClassCatalog: the classes of one library of compiled code: the
// descriptions loaded from it, the classes registered but not read yet, and
// the error of the last failed lookup. Resolves class names, plain or
// qualified by a library name ("Library.Class"), loading classes on first
// use, and runs the static initialisation and termination of its classes.
#include <cstdint>
#include <string>
#include <vector>

#include "common/errors/CXError.h"

class CBinaryStream;
class CClassCatalog;
class CClassDescription;
class CDeferredClassDescription;
class CExecContext;
class CValueSet;

// The code module's reader of an enumeration's content.
class IValueSetReader {
 public:
  virtual bool bReadValueSet(CValueSet& set, CBinaryStream& stream) noexcept = 0;

 protected:
  ~IValueSetReader() = default;
};

class IClassReaderContext;

// A class element found in the project's libraries.
struct SClassElement {
  CClassCatalog* pCatalog = nullptr;  // catalogue of the library that holds it
  IClassReaderContext* pContext = nullptr;
  uint32_t nIdentity = 0;             // the class's identity value
  const uint8_t* pBytes = nullptr;    // the class block
  uint32_t nLength = 0;
};

// Code kinds of a class's own code element.
inline constexpr uint32_t kStaticInitialisationKind = 0x20000;
inline constexpr uint32_t kStaticTerminationKind = 0x20002;

// What a catalogue asks of its library and the code index.
class IClassLibrary {
 public:
  // The catalogue of a library reachable by name; null when none.
  virtual CClassCatalog* pLibraryCatalog(const char16_t* pszName) noexcept = 0;
  // The catalogue of the project's main library.
  virtual CClassCatalog* pMainCatalog() noexcept = 0;
  // The class element of that name in the project's libraries.
  virtual bool bFindClassElement(const char16_t* pszName, SClassElement* pOut) noexcept = 0;
  // Whether classes initialise their statics before their first instance.
  virtual bool bInitialisesStatics() noexcept = 0;
  // Runs the class's code of the code kind in the context: nonzero on
  // success (a class without such code succeeds).
  virtual int32_t nRunClassCode(CClassDescription* pDescription, uint32_t nKind, CExecContext* pContext) noexcept = 0;
  // Where warnings of the library's classes go; null: none are reported.
  virtual class IClassListReporter* pWarnings() noexcept { return nullptr; }

 protected:
  ~IClassLibrary() = default;
};

// Where the warnings of a class list go: the running context in its
// reporting mode, which adds the position of the current line.
class IClassListReporter {
 public:
  virtual bool bReporting() noexcept = 0;
  virtual void Warn(const CXError& warning) noexcept = 0;
  // The name of a component (by its number) that provides classes.
  virtual const char16_t* pszComponentName(int32_t nComponent) noexcept = 0;

 protected:
  ~IClassListReporter() = default;
};

// Warnings of a class list naming a class that was already loaded, and of
// a class whose statics are set up while their set-up runs.
inline constexpr uint32_t kWarnClassAlreadyLoaded = 6003;
inline constexpr uint32_t kWarnStaticsReentered = 6004;
inline constexpr uint32_t kWarnComponentClassAlreadyLoaded = 6005;

class CClassCatalog {
 public:
  explicit CClassCatalog(IClassLibrary* pLibrary) noexcept : m_pLibrary(pLibrary) {}
  CClassCatalog(const CClassCatalog&) = delete;
  CClassCatalog& operator=(const CClassCatalog&) = delete;
  virtual ~CClassCatalog() { Clear(); }

  // Clears and releases every description (breaking cycles between classes).
  void Clear() noexcept;

  // The first loaded description of that name (case and accents ignored);
  // error 2411 when none.
  CClassDescription* pFindLoaded(const char16_t* pszName, CXError* pError) noexcept;
  // The same by exact comparison with the descriptions' second names.
  CClassDescription* pFindLoadedBySecondName(const char16_t* pszName, CXError* pError) noexcept;
  CDeferredClassDescription* pFindDeferred(const char16_t* pszName) noexcept;
  // Keeps a copy of the class block for reading on first use; a name that is
  // already registered is kept as it is. False only when out of memory.
  bool bRegisterDeferred(const char16_t* pszName, IClassReaderContext* pContext, CBinaryStream& stream,
                         uint32_t nLength) noexcept;

  // The class of that name, loaded on first use; "Library.Class" is looked
  // up in that library's catalogue. Null with the reason in Error().
  CClassDescription* pGetClass(const char16_t* pszName) noexcept;
  // "Library.Class": the library before the first dot looks the rest up in
  // its catalogue, whose error comes here on failure (else 2411 with the
  // part after the dot). A name without a dot goes to pGetClass.
  CClassDescription* pGetClassQualified(const char16_t* pszName) noexcept;
  // A registered class, read on first use; a qualified name is also tried in
  // the main library and by its part after the dot.
  CClassDescription* pGetDeferredClass(const char16_t* pszName) noexcept;
  // A registered class named with two or more dots: the part before the
  // first dot names a library whose catalogue looks up the rest; when no
  // such library is found, the whole name is looked up here. Fewer dots go
  // to pGetDeferredClass.
  CClassDescription* pGetDeferredClassQualified(const char16_t* pszName) noexcept;

  // Loads each class of the list for an element: classes whose member table
  // was never built are appended to *pBuild; a class already loaded is
  // reported (6003, or 6005 naming its component) when the reporter is in
  // its reporting mode. False with the catalogue's error copied into pError.
  bool bLoadClassList(const char16_t* pszElement, const std::vector<std::u16string>& names,
                      std::vector<CClassDescription*>* pBuild, IClassListReporter* pReporter,
                      CXError* pError) noexcept;

  // Takes one reference to an enumeration or combination of the library.
  bool bAddValueSet(CValueSet* pSet) noexcept;
  // Makes an enumeration of that name, has the code module read its content
  // from the stream and adds it. False when reading or adding fails.
  bool bRegisterValueSet(const char16_t* pszName, IValueSetReader& module, CBinaryStream& stream) noexcept;
  // The value set of that name: in the library named by pszLibrary when
  // given; else here, then, for "Library.Name", in that library and the
  // main library. Null with error 2411 (the part after the dot).
  CValueSet* pFindValueSet(const char16_t* pszName, const char16_t* pszLibrary) noexcept;
  size_t nValueSetCount() const noexcept { return m_valueSets.size(); }

  // Puts a class whose statics were just set up at the head of the list of
  // initialised classes; false when no memory is left.
  bool bAddInitialised(CClassDescription* pDescription) noexcept;
  // Takes a class off that list (its statics are to be set up again).
  void RemoveInitialised(const CClassDescription* pDescription) noexcept;
  // Drops the loaded description of that name, whose library went: the
  // class is read afresh on its next use. A description that instances
  // still hold stays whole for them until the last one goes.
  void ForgetClass(const char16_t* pszName) noexcept;
  // Releases the statics of the initialised classes read through the reader
  // context (every one when null); those of that context are also dropped
  // from the catalogue.
  void ReleaseStatics(IClassReaderContext* pContext) noexcept;

  // Writes the static members of the classes into the stream: a sized
  // block with an empty sized block, the class count, and per class a sized
  // block of its name, its identity in memory and its statics block. Null
  // on success; else the failing member's error (the caller releases it),
  // with the open blocks closed.
  static CXError* WriteStatics(CClassDescription* const* ppClasses, uint32_t nCount, CBinaryStream& stream) noexcept;

  CXError& Error() noexcept { return m_error; }
  IClassLibrary* pLibrary() const noexcept { return m_pLibrary; }
  size_t nLoadedCount() const noexcept { return m_loaded.size(); }

 private:
  CClassDescription* pLoad(const char16_t* pszName) noexcept;
  CClassDescription* pLoadDeferred(CDeferredClassDescription* pDescription) noexcept;
  CValueSet* pFindOwnValueSet(const char16_t* pszName) noexcept;
  void ClearValueSets() noexcept;
  void SetErrorOnce(uint32_t nNumber, const char16_t* pszName) noexcept;

  IClassLibrary* m_pLibrary;
  std::vector<CClassDescription*> m_loaded;
  std::vector<CClassDescription*> m_initialised;  // most recent first
  std::vector<CDeferredClassDescription*> m_deferred;
  std::vector<CValueSet*> m_valueSets;
  CXError m_error;
};
