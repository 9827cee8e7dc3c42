#pragma once
// The classes of a project's libraries as class descriptions: the class
// catalogue that reads a registered class from its element on first lookup,
// and what reading its class block asks of the project. A class element's
// first main part holds its class block (its block A holds its code).
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "vm/types/catalog/ClassCatalog.h"
#include "vm/types/classes/ClassReaderContext.h"

class CClassTable;
struct CLibraryElement;
struct CProjectLibrary;

class CProjectClassLibrary final : public IClassLibrary, public IClassReaderContext {
 public:
  CProjectClassLibrary(const CClassTable& classes, IValueTypeContext& types) noexcept
      : m_classes(classes), m_types(types), m_catalog(this) {}
  CProjectClassLibrary(const CProjectClassLibrary&) = delete;
  CProjectClassLibrary& operator=(const CProjectClassLibrary&) = delete;

  // The description of a class the project registers, read on first use;
  // null with the reason (2411 unknown, 2408 unreadable) in *pError.
  CClassDescription* pFindClass(const char16_t* pszName, CXError* pError) noexcept;
  CClassCatalog& Catalog() noexcept { return m_catalog; }
  // Reads the code of a class element (its methods) when its class is
  // read; false when it cannot be read. The project installs it.
  using CodeLoader = std::function<bool(CProjectLibrary&, CLibraryElement&)>;
  void SetCodeLoader(CodeLoader loader) noexcept { m_loadCode = std::move(loader); }

  // IClassLibrary: one catalogue for the whole project.
  CClassCatalog* pLibraryCatalog(const char16_t* pszName) noexcept override;
  CClassCatalog* pMainCatalog() noexcept override { return &m_catalog; }
  bool bFindClassElement(const char16_t* pszName, SClassElement* pOut) noexcept override;
  bool bInitialisesStatics() noexcept override { return false; }
  int32_t nRunClassCode(CClassDescription* pDescription, uint32_t nKind, CExecContext* pContext) noexcept override;

  // IClassReaderContext.
  CClassDescription* pResolveClass(const char16_t* pszName) noexcept override;
  uint32_t nLayoutVariant() noexcept override { return 0; }
  uint32_t nFormatNumber() noexcept override { return 0; }
  uint32_t nComponentNumber() noexcept override { return 0; }
  IValueTypeContext* pValueTypeContext() noexcept override { return &m_types; }
  bool bCodeElementText(uint64_t nCodeId, std::u16string& text) noexcept override;
  CProcedure* pResolveProcedure(uint64_t nCodeId, int32_t nKind) noexcept override;

 private:
  // Keeps the class block and hands it to the catalogue; false without memory.
  bool bHandOut(const uint8_t* pBytes, size_t nLength, uint32_t identity, SClassElement* pOut) noexcept;

  const CClassTable& m_classes;
  IValueTypeContext& m_types;
  // Language threads look classes up too: one lookup (with the reading of
  // the bases it starts) at a time.
  std::recursive_mutex m_lock;
  CodeLoader m_loadCode;
  std::vector<uint8_t> m_block;  // the class block being read
  CClassCatalog m_catalog;       // last: cleared before the rest goes
};
