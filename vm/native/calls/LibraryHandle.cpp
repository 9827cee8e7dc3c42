/*
 * Opens the native library for a call and decides whether closing the handle also unloads it.
 * bOpen records where the module came from in m_bCounted and m_bLoadedHere, and Free, also run by
 * the destructor, unloads only when both are set and the constructor's flag asks for it.
 */
#include "vm/native/calls/LibraryHandle.h"

#include "common/errors/CXError.h"
#include "common/strings/TextOrEmpty.h"
#include "common/text/WideText.h"
#include "platform/LastError.h"
#include "vm/native/calls/NativeCallErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr size_t kMaxPath = 260;

}  // namespace

std::u16string LibraryBaseName(const std::u16string& path) {
  if (path.size() > kMaxPath) return {};
  // The folder goes first, so a dot in a folder name cannot cut the base: "C:\lib.x\a.b.dll" gives
  // "a.b".
  const size_t nSlash = path.find_last_of(u"\\/:");
  std::u16string base = nSlash == std::u16string::npos ? path : path.substr(nSlash + 1);
  const size_t nDot = base.rfind(u'.');
  if (nDot != std::u16string::npos) base.resize(nDot);
  return base;
}

bool CLibraryHandle::bOpen(const char16_t* pszName, CXError* pError) noexcept {
  try {
    m_name = pszOrEmpty(pszName);
  } catch (...) {
    return false;
  }
  if (!m_name.empty() && m_name[0] == u'*') {
    // Finds the module by the address of a function inside it. This takes no counted load, so Free
    // leaves it alone.
    m_hModule = platform::ModuleContainingAddress(reinterpret_cast<const void*>(&LibraryBaseName));
    return m_hModule != nullptr;
  }
  m_hModule = platform::LoadModule(m_name);
  if (!m_hModule) {
    // Read at once, because later calls may overwrite the system's last error.
    const uint32_t nSystem = platform::GetLastError();
    SetVmError(pError, kErrLibraryNotLoaded, m_name.c_str());
    if (pError) pError->SetSystemError(nSystem);
    return false;
  }
  m_bCounted = true;
  m_bLoadedHere = nWideCompareNoCase(LibraryBaseName(m_name).c_str(), u"user32") != 0;
  return true;
}

void CLibraryHandle::Free() noexcept {
  // A library that stays loaded keeps the use count of its load.
  if (m_hModule && m_bCounted && m_bLoadedHere && m_bFreeAfterCall) platform::FreeModule(m_hModule);
  // Clearing the handle makes a second Free, such as the destructor's, do nothing.
  m_hModule = nullptr;
  m_bCounted = false;
}
