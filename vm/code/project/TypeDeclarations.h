#pragma once
// Type declarations a code directory carries besides its classes:
// enumerations (tag 135) and combination types (tag 136). The layer that owns
// those types reads them through the reader it installs at library start;
// the project's class table keeps what is read, in declaration order.
#include <cstdint>
#include <memory>
#include <string>

class CBinaryStream;
struct CCodeSource;
class CValueType;
class IValueTypeContext;

enum : uint16_t {
  kDeclaredEnumeration = 135,
  kDeclaredCombination = 136,
};

class ITypeDeclaration {
 public:
  virtual ~ITypeDeclaration() = default;
  virtual uint16_t nTag() const noexcept = 0;
  virtual const std::u16string& Name() const noexcept = 0;
};

// The declarations of one class table. Declarations name one another by a
// type number: the place of a declaration among those of its code source.
class ITypeDeclarationList {
 public:
  virtual ITypeDeclaration* pDeclarationAt(const CCodeSource& source, int32_t nNumber) noexcept = 0;
  virtual int32_t nDeclarationCount(const CCodeSource& source) const noexcept = 0;
  // The first declaration of that name (case and accents ignored), or null.
  virtual ITypeDeclaration* pFindTypeDeclaration(const std::u16string& name) const noexcept = 0;

 protected:
  ~ITypeDeclarationList() = default;
};

// Makes the declaration of the tag, read from the rest of its block; null
// when it cannot be made or read.
using PFN_ReadTypeDeclaration = std::unique_ptr<ITypeDeclaration> (*)(uint16_t nTag, const std::u16string& name,
                                                                       CCodeSource& source, CBinaryStream& body,
                                                                       ITypeDeclarationList& list) noexcept;
void SetTypeDeclarationReader(PFN_ReadTypeDeclaration pfnRead) noexcept;
PFN_ReadTypeDeclaration pTypeDeclarationReader() noexcept;

// What a code module's typed declarations are read with: made once for each
// module read by the layer that owns the declared types, over the context
// the module would read with otherwise, so that its value types find the
// declared types by number and by name.
class IModuleTypeLoad {
 public:
  virtual ~IModuleTypeLoad() = default;
  virtual IValueTypeContext& ReadContext() noexcept = 0;
  // False when a value type read with the context names a declared type of
  // the other kind than its code.
  virtual bool bKindMatches(const CValueType& type) const noexcept = 0;
};

// Makes the load of a module of the source, whose declared types the list
// keeps; null when none can be made (the module then reads with base).
using PFN_NewModuleTypeLoad = std::unique_ptr<IModuleTypeLoad> (*)(IValueTypeContext& base,
                                                                    const CCodeSource& source,
                                                                    ITypeDeclarationList& list) noexcept;
void SetModuleTypeLoadMaker(PFN_NewModuleTypeLoad pfnMake) noexcept;
PFN_NewModuleTypeLoad pModuleTypeLoadMaker() noexcept;
