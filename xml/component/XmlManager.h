#pragma once
// The shared XML manager that other components obtain as "GestionnaireXML"
// (class 10): it makes documents from bytes. One manager is shared by the
// whole library; a fresh one is made after the last library object ended.
#include <atomic>
#include <cstdint>

class CXError;
class IXStream;
class IXmlDocument;

class CXmlManager final {
 public:
  static CXmlManager* pCreate() noexcept;

  // Slots 0-5, 10, 11, 13 and 16-19 serve description and query objects
  // that this library does not make yet: they answer null.
  virtual void* pReserved0() noexcept { return nullptr; }   // 0
  virtual void* pReserved1() noexcept { return nullptr; }   // 1
  virtual void* pReserved2() noexcept { return nullptr; }   // 2
  virtual void* pReserved3() noexcept { return nullptr; }   // 3
  virtual void* pReserved4() noexcept { return nullptr; }   // 4
  virtual void* pReserved5() noexcept { return nullptr; }   // 5
  virtual int32_t Release() noexcept;                        // 6
  virtual int32_t AddRef() noexcept;                         // 7
  // The bytes of a read-only stream parsed into a new document.
  virtual IXmlDocument* pParseStream(IXStream* stream, int32_t mode, uint32_t flags, uintptr_t reserved,
                                     CXError* error) noexcept;  // 8
  // A compiled XSD description: none are made yet.
  virtual void* pLoadDescription(const void* path, int32_t mode, void* context, uint32_t flags,
                                 CXError* error) noexcept;      // 9
  virtual void* pReserved10() noexcept { return nullptr; }  // 10
  virtual void* pReserved11() noexcept { return nullptr; }  // 11
  virtual IXmlDocument* pNewDocument() noexcept;             // 12
  virtual void* pReserved13() noexcept { return nullptr; }  // 13
  // A compiled XPath query: none are made yet.
  virtual void* pCompileQuery(const char16_t* expression, CXError* error) noexcept;  // 14
  // A UTF-8 (or self-declared) buffer parsed into a new document; null and
  // error 40057 when it is not well formed.
  virtual IXmlDocument* pParseBuffer(const void* bytes, uint32_t length, uint32_t flags,
                                     CXError* error) noexcept;  // 15
  virtual void* pReserved16() noexcept { return nullptr; }  // 16
  virtual void* pReserved17() noexcept { return nullptr; }  // 17
  virtual void* pReserved18() noexcept { return nullptr; }  // 18
  virtual void* pReserved19() noexcept { return nullptr; }  // 19
  // A streaming text writer: none are made yet.
  virtual void* pNewTextWriter(void* sink) noexcept;         // 20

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
