#pragma once
// CLibraryHandle: the native library of one call. "*" names the virtual
// machine's own library; any other name is loaded for the call and freed
// after it only when the description asks so, and never for "user32".
#include <string>

#include "platform/Modules.h"

class CXError;

class CLibraryHandle {
 public:
  explicit CLibraryHandle(bool bFreeAfterCall) noexcept : m_bFreeAfterCall(bFreeAfterCall) {}
  ~CLibraryHandle() { Free(); }
  CLibraryHandle(const CLibraryHandle&) = delete;
  CLibraryHandle& operator=(const CLibraryHandle&) = delete;

  // False with error 2802 and the system error when it cannot be loaded.
  bool bOpen(const char16_t* pszName, CXError* pError) noexcept;
  // Frees the library when this call loaded it and was asked to.
  void Free() noexcept;

  platform::ModuleHandle hModule() const noexcept { return m_hModule; }
  bool bLoadedHere() const noexcept { return m_bLoadedHere; }

 private:
  std::u16string m_name;
  bool m_bLoadedHere = false;
  bool m_bFreeAfterCall;
  bool m_bCounted = false;  // a load that must be paired with a free
  platform::ModuleHandle m_hModule = nullptr;
};

// The base name of a library path: no folder, cut at the last "."; empty
// for a path longer than 260 characters.
std::u16string LibraryBaseName(const std::u16string& path);
