#pragma once
// The shared XML manager that other components obtain as "GestionnaireXML"
// (class 10): it makes documents from bytes. One manager is shared by the
// whole library; a fresh one is made after the last library object ended.
#include <atomic>
#include <cstdint>

#include "xml/document/XmlNativeInterfaces.h"

class CXError;

// Slots 0-5, 10, 11, 13 and 16-20 serve description, query and writer
// objects that this library does not make yet: they answer null.
class CXmlManager final : public IXmlManager {
 public:
  static CXmlManager* pCreate() noexcept;

  void* pReserved0() noexcept override { return nullptr; }
  void* pReserved1() noexcept override { return nullptr; }
  void* pReserved2() noexcept override { return nullptr; }
  void* pReserved3() noexcept override { return nullptr; }
  void* pReserved4() noexcept override { return nullptr; }
  void* pReserved5() noexcept override { return nullptr; }
  int32_t Release() noexcept override;
  int32_t AddRef() noexcept override;
  IXmlDocument* pParseStream(IXStream* stream, int32_t mode, uint32_t flags, uintptr_t reserved,
                             CXError* error) noexcept override;
  void* pLoadDescription(const void* path, int32_t mode, void* context, uint32_t flags,
                         CXError* error) noexcept override;
  void* pReserved10() noexcept override { return nullptr; }
  void* pReserved11() noexcept override { return nullptr; }
  IXmlDocument* pNewDocument() noexcept override;
  void* pReserved13() noexcept override { return nullptr; }
  IXmlXPathQuery* pCompileQuery(const char16_t* expression, CXError* error) noexcept override;
  IXmlDocument* pParseBuffer(const void* bytes, uint32_t length, uint32_t flags, CXError* error) noexcept override;
  void* pReserved16() noexcept override { return nullptr; }
  void* pReserved17() noexcept override { return nullptr; }
  void* pReserved18() noexcept override { return nullptr; }
  void* pReserved19() noexcept override { return nullptr; }
  void* pNewTextWriter(void* sink) noexcept override;

 private:
  CXmlManager() noexcept = default;
  ~CXmlManager() = default;
  std::atomic<int32_t> m_nRefs{1};
};

// The shared manager with one more reference, made on the first call; null
// when it cannot be made. Serialised by the manager's lock.
CXmlManager* pGetXmlManager() noexcept;
// Drops the library's own reference to the shared manager (the next request
// makes a new one).
void ReleaseSharedXmlManager() noexcept;
