#pragma once
// The enumerations and combination types that code directories declare,
// kept by the project's class table: each declaration owns its type, read
// from the rest of its declaration block (the enumeration description, or
// the combination type description). A type number is the place of a
// declaration among those of its code source in the table; a declaration
// keeps only its source's address, as the source may go first.
#include <cstdint>
#include <memory>
#include <string>

#include "vm/builtins/combinations/CombinationTypes.h"
#include "vm/builtins/enumerations/EnumerationRecords.h"
#include "vm/builtins/enumerations/EnumerationTypes.h"
#include "vm/code/project/TypeDeclarations.h"

// The type declaration of the second kind (tag 135): an enumeration.
class CEnumerationDeclaration final : public ITypeDeclaration, private IEnumerationSource {
 public:
  CEnumerationDeclaration(const std::u16string& name, const CCodeSource& source, ITypeDeclarationList& list);
  uint16_t nTag() const noexcept override { return kDeclaredEnumeration; }
  const std::u16string& Name() const noexcept override { return m_enumeration.Name(); }
  CEnumeration& Enumeration() noexcept { return m_enumeration; }
  // Reads the description and makes the members; false when damaged or
  // when an inherited member has no base.
  bool bRead(CBinaryStream& body) noexcept;

 private:
  CEnumeration* pEnumerationAt(int32_t nIndex) noexcept override;

  ITypeDeclarationList& m_list;
  const CCodeSource* m_pSource;
  SEnumDescription m_description;  // the member definitions the members point to
  CEnumeration m_enumeration;
};

// The type declaration of the third kind (tag 136): a combination type.
class CTypeDeclaration final : public ITypeDeclaration, private ICombinationLibrary {
 public:
  CTypeDeclaration(const std::u16string& name, const CCodeSource& source, ITypeDeclarationList& list);
  ~CTypeDeclaration() override;
  uint16_t nTag() const noexcept override { return kDeclaredCombination; }
  const std::u16string& Name() const noexcept override { return m_pType->Name(); }
  CCombinationType& Type() noexcept { return *m_pType; }
  bool bRead(CBinaryStream& body) noexcept;

 private:
  CCombinationType* pTypeByNumber(int32_t nNumber) noexcept override;
  // Declared types have no type-reference table.
  CCombinationTypeRef* pTypeRefByNumber(int32_t) noexcept override { return nullptr; }

  ITypeDeclarationList& m_list;
  const CCodeSource* m_pSource;
  CCombinationType* m_pType;  // one reference
};

// The declaration's enumeration or combination type, or null when it is of
// the other kind (or null).
CEnumeration* pDeclaredEnumeration(ITypeDeclaration* pDeclaration) noexcept;
CCombinationType* pDeclaredCombination(ITypeDeclaration* pDeclaration) noexcept;

// The reader the class table calls for tags 135 and 136.
std::unique_ptr<ITypeDeclaration> pReadDeclaredType(uint16_t nTag, const std::u16string& name, CCodeSource& source,
                                                    CBinaryStream& body, ITypeDeclarationList& list) noexcept;
