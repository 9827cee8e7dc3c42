#pragma once
// CClassTable: the classes registered in a project, each name once (case and
// accents ignored) with the library that brought it (none for classes of
// the project description and for classes its code directories declare).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vm/code/codestore/DeclarationsBlock.h"
#include "vm/code/project/TypeDeclarations.h"

struct CProjectLibrary;

class CClassTable final : public IClassDeclarations, public ITypeDeclarationList {
 public:
  // False when a class of that name is registered already.
  bool bRegister(const std::u16string& name, CProjectLibrary* library);
  // The registered name, or null.
  const std::u16string* pFind(const std::u16string& name) const noexcept;
  // The library that brought the class, or null (unknown, or a class of the
  // project description).
  CProjectLibrary* pLibraryOf(const std::u16string& name) const noexcept;
  std::vector<std::u16string> ClassesOf(const CProjectLibrary* library) const;
  void RemoveLibrary(const CProjectLibrary* library);
  void Clear() noexcept;
  const std::vector<std::u16string>& Names() const noexcept { return m_names; }
  // The description a code directory declared for the class, or null (a
  // class of a library or of the project description, or unknown).
  const std::vector<uint8_t>* pDeclaredDescription(const std::u16string& name) const noexcept;

  // IClassDeclarations: the declarations block of each code directory the
  // project reads.
  bool bAddClass(const std::u16string& name, CBinaryStream& description) noexcept override;
  // An enumeration (135) or a combination type (136), read by the installed
  // reader and appended to the type declarations; passed over when no
  // reader is installed.
  bool bReadTypeDeclaration(const std::u16string& name, CCodeSource& source, CBinaryStream& body) noexcept override {
    return bReadDeclaredType(kDeclaredEnumeration, name, source, body);
  }
  bool bReadThirdKindDeclaration(const std::u16string& name, CCodeSource& source,
                                 CBinaryStream& body) noexcept override {
    return bReadDeclaredType(kDeclaredCombination, name, source, body);
  }

  // The type declarations in the order read.
  ITypeDeclaration* pDeclarationAt(int32_t nIndex) noexcept;
  int32_t nDeclarationCount() const noexcept { return int32_t(m_types.size()); }
  // The same, counting only those the code source declared.
  ITypeDeclaration* pDeclarationAt(const CCodeSource& source, int32_t nNumber) noexcept override;
  int32_t nDeclarationCount(const CCodeSource& source) const noexcept override;
  // The first type declaration of that name (case and accents ignored), or null.
  ITypeDeclaration* pFindTypeDeclaration(const std::u16string& name) const noexcept override;

 private:
  // The place of the name, or the count when it is not registered.
  size_t nIndexOf(const std::u16string& name) const noexcept;
  bool bReadDeclaredType(uint16_t nTag, const std::u16string& name, CCodeSource& source,
                         CBinaryStream& body) noexcept;

  std::vector<std::u16string> m_names;
  std::vector<CProjectLibrary*> m_libraries;
  std::vector<std::vector<uint8_t>> m_declared;  // empty for registered classes
  std::vector<std::unique_ptr<ITypeDeclaration>> m_types;
  std::vector<const CCodeSource*> m_typeSources;  // the source of each type declaration
};
