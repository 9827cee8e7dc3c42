#pragma once
// The gate "MainIMG": version 2.1 of component 25, wrapping one image
// library. Its count follows the hand-outs and releases; only the end of
// the component frees it.
#include <atomic>

#include "common/component/ImageInterfaces.h"

class CImageLibrary;

class CImageGate final : public CImageLibraryProxy {
 public:
  explicit CImageGate(CImageLibrary* library) noexcept : m_library(library) {}

  // One more hand-out.
  void HandOut() noexcept { ++m_references; }
  int32_t nReferences() const noexcept { return m_references; }

  int32_t nMajorVersion() noexcept override { return 2; }
  int32_t nMinorVersion() noexcept override { return 1; }
  int32_t nComponent() noexcept override { return 25; }
  CImageLibraryProxy* Notice3() noexcept override { return this; }
  CImageLibraryProxy* Notice4() noexcept override { return this; }
  CImageLibraryProxy* Notice5() noexcept override { return this; }
  int32_t Release() noexcept override { return --m_references; }
  CImageFactory* pGetFactory() noexcept override;
  uintptr_t Reserved8() noexcept override { return 0; }

  ~CImageGate() = default;

 private:
  std::atomic<int32_t> m_references{0};
  CImageLibrary* m_library;
};
