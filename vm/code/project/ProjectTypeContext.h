#pragma once
// The type context a project's compiled code is read with: the value types
// of its declarations and return types resolve their classes among the
// project's classes (read from their elements on first use), named types
// among the running machine's types, and everything else through the
// virtual machine's default context. A read that fails for a reason of its own leaves that
// reason in the context's pending error, which the code module takes over.
#include <cstdint>
#include <vector>

#include "common/errors/CXError.h"
#include "vm/code/project/ProjectClassLibrary.h"
#include "vm/types/valuetypes/ValueType.h"

class CClassTable;

class CProjectTypeContext final : public IValueTypeContext {
 public:
  explicit CProjectTypeContext(const CClassTable& classes) noexcept : m_classes(classes), m_library(classes, *this) {}
  ~CProjectTypeContext();
  CProjectTypeContext(const CProjectTypeContext&) = delete;
  CProjectTypeContext& operator=(const CProjectTypeContext&) = delete;

  CXError& PendingError() noexcept { return m_pending; }
  CProjectClassLibrary& ClassLibrary() noexcept { return m_library; }

  // A class the project registers is read from its library's element, else
  // described by the default context; an unknown class is refused with
  // error 2411 and its name, an unreadable one with 2408.
  IValueTypeDescription* pFindClass(const char16_t* pszName) noexcept override;
  // The project's texts are UTF-16 (string mode 3).
  int32_t nStringMode() noexcept override { return 3; }

  IValueTypeDescription* pCreateStructureDescription(bool bVariant) noexcept override;
  IValueTypeDescription* pCreateObjectDescription(CBinaryStream& stream, uint32_t nOptions) noexcept override;
  CKVUnknown* pFindNamedObject(const char16_t* pszName) noexcept override;
  bool bAcceptUnknownCode(uint16_t nCode, const char16_t* pszName) noexcept override;
  IValueTypeDescription* pReadSizedObjectDescription(uint16_t nCode, CBinaryStream& stream, uint32_t nOptions,
                                                     uint32_t nLength) noexcept override;
  IValueTypeDescription* pCreateObjectDescriptionFromStream(uint16_t nCode, CBinaryStream& stream,
                                                            uint32_t nOptions) noexcept override;
  IValueTypeDescription* pCreateArrayDescription() noexcept override;
  const CValueType* pFindValueType(const char16_t* pszName) noexcept override;
  const char16_t* pszClassName(IValueTypeDescription* pClass) noexcept override;
  uint32_t nObjectId(void* pObject) noexcept override;
  void* pObjectFromId(uint32_t nId) noexcept override;
  bool WriteObject(void* pObject, CBinaryStream& stream) noexcept override;
  void* pReadObject(CBinaryStream& stream) noexcept override;
  const char16_t* pszObjectName(void* pObject) noexcept override;
  IValueTypeDescription* pReadCode113Description(CBinaryStream& stream, uint32_t nOptions) noexcept override;

 private:
  // The machine's default context, none when it is this one (the main
  // project's context is the default).
  IValueTypeContext* pBase() const noexcept;
  // Keeps a description this context made (null stays null).
  IValueTypeDescription* pKeep(IValueTypeDescription* made) noexcept;
  // A new structure description, read from the stream when one is given;
  // null when it cannot be read.
  IValueTypeDescription* pReadStructure(CBinaryStream* stream, uint32_t nOptions) noexcept;

  const CClassTable& m_classes;
  CProjectClassLibrary m_library;
  CXError m_pending;
  // The descriptions this context made (the value types that read them
  // hold references of their own); released with it.
  std::vector<IValueTypeDescription*> m_made;
};

// What registers every component the machine can load (their types with
// them), called once when a type name is not known yet; installed by the
// machine's start-up.
void SetEveryComponentRegistrar(void (*registrar)() noexcept) noexcept;
