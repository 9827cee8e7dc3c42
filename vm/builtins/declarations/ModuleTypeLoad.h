#pragma once
// The load of one code module's typed declarations: the module as the type
// loading context sees it, and the value-type context its reader reads
// with. Value types of the declared kinds (135, 136) name their type by its
// number among the declarations of the module's code source; a type named
// in the module is a declared type of the project first, else one of the
// machine's. Everything else is read as the context below reads it.
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vm/builtins/declarations/TypeLoadContext.h"
#include "vm/code/project/TypeDeclarations.h"
#include "vm/types/valuetypes/ValueType.h"

class CModuleTypeLoad final : public IModuleTypeLoad, public ITypeLoadModule, public IValueTypeContext {
 public:
  CModuleTypeLoad(IValueTypeContext& base, const CCodeSource& source, ITypeDeclarationList& list) noexcept
      : m_base(base), m_source(source), m_list(list), m_context(*this, nullptr) {}

  IValueTypeContext& ReadContext() noexcept override { return *this; }
  // A value type of code 135 or 136 read through this load names a
  // declaration of its own kind.
  bool bKindMatches(const CValueType& type) const noexcept override;
  CTypeLoadContext& Context() noexcept { return m_context; }

  // ITypeLoadModule: a declared type of the project (its value type of code
  // 135 or 136), else the machine's type of that name; an unknown name
  // leaves error 2411 with the name in the context below.
  const CValueType* pFindType(const std::u16string& name) noexcept override;

  // IValueTypeContext: the declared type of that number in the module's
  // code source, or null.
  void* pObjectFromId(uint32_t nId) noexcept override;
  // Named types are found through the type loading context.
  const CValueType* pFindValueType(const char16_t* pszName) noexcept override;

  IValueTypeDescription* pCreateStructureDescription(bool bVariant) noexcept override {
    return m_base.pCreateStructureDescription(bVariant);
  }
  IValueTypeDescription* pFindClass(const char16_t* pszName) noexcept override { return m_base.pFindClass(pszName); }
  IValueTypeDescription* pCreateObjectDescription(CBinaryStream& stream, uint32_t nOptions) noexcept override {
    return m_base.pCreateObjectDescription(stream, nOptions);
  }
  CKVUnknown* pFindNamedObject(const char16_t* pszName) noexcept override { return m_base.pFindNamedObject(pszName); }
  // A code that neither value types nor the context below know is reported
  // as a type of a newer engine (error 1050) and refused.
  bool bAcceptUnknownCode(uint16_t nCode, const char16_t* pszName) noexcept override;
  IValueTypeDescription* pReadSizedObjectDescription(uint16_t nCode, CBinaryStream& stream, uint32_t nOptions,
                                                     uint32_t nLength) noexcept override {
    return m_base.pReadSizedObjectDescription(nCode, stream, nOptions, nLength);
  }
  IValueTypeDescription* pCreateObjectDescriptionFromStream(uint16_t nCode, CBinaryStream& stream,
                                                            uint32_t nOptions) noexcept override {
    return m_base.pCreateObjectDescriptionFromStream(nCode, stream, nOptions);
  }
  IValueTypeDescription* pCreateArrayDescription() noexcept override { return m_base.pCreateArrayDescription(); }
  const char16_t* pszClassName(IValueTypeDescription* pClass) noexcept override { return m_base.pszClassName(pClass); }
  int32_t nStringMode() noexcept override { return m_base.nStringMode(); }
  uint32_t nObjectId(void* pObject) noexcept override { return m_base.nObjectId(pObject); }
  bool WriteObject(void* pObject, CBinaryStream& stream) noexcept override {
    return m_base.WriteObject(pObject, stream);
  }
  void* pReadObject(CBinaryStream& stream) noexcept override { return m_base.pReadObject(stream); }
  const char16_t* pszObjectName(void* pObject) noexcept override { return m_base.pszObjectName(pObject); }
  IValueTypeDescription* pReadCode113Description(CBinaryStream& stream, uint32_t nOptions) noexcept override {
    return m_base.pReadCode113Description(stream, nOptions);
  }

 private:
  // The value type of the declaration (kept for the load), or null.
  const CValueType* pDeclaredValueType(ITypeDeclaration* pDeclaration) noexcept;

  IValueTypeContext& m_base;
  const CCodeSource& m_source;
  ITypeDeclarationList& m_list;
  CTypeLoadContext m_context;
  std::deque<CValueType> m_found;  // the answers of pFindType point into it
  // Each type answered by number, with its declaration's tag.
  std::vector<std::pair<const void*, uint16_t>> m_numbered;
};

// The maker the code-module reader calls, installed at library start.
std::unique_ptr<IModuleTypeLoad> pNewModuleTypeLoad(IValueTypeContext& base, const CCodeSource& source,
                                                    ITypeDeclarationList& list) noexcept;
