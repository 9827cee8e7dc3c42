/*
 * Fills the image factory interface with neutral answers, so a test derives from the class and
 * writes only the slots its subject calls. Loads and creations give null and saves give false,
 * without touching an error object or an output argument. The class has no fields, so no call
 * influences a later one.
 */
#pragma once
// A stand-in for the image component's factory: every slot a test does not
// replace answers nothing (null, 0), the reserved ones as the component's own
// table does where no library is at hand.
#include <cstdint>
#include <vector>

#include "common/component/ImageInterfaces.h"

// The override on each slot turns a changed interface signature into a compile error here, where
// it would otherwise become a separate function.
class CImageFactoryDouble : public CImageFactory {
 public:
  void Destroy() noexcept override {}
  // No count is kept: AddRef says 1 and Release says 0 in whatever order they come. A test that
  // checks the balance of references has to replace both.
  int32_t AddRef() noexcept override { return 1; }
  int32_t Release() noexcept override { return 0; }
  void* pLibrary() noexcept override { return nullptr; }
  // The CXError stays as the caller passed it. A test of error reporting must replace the slot and
  // fill the error itself.
  CImageInterface* LoadFromMemoryI(const char16_t*, const void*, uint32_t, CXError*) noexcept override {
    return nullptr;
  }
  // Code that makes settings first and hands them to ComposeImages or a list provider load meets
  // null here, so a test of those later steps replaces this slot too.
  CImageSettings* CreateSettings() noexcept override { return nullptr; }
  int32_t SetOutputWords(int32_t, int32_t) noexcept override { return 0; }
  uintptr_t Reserved38() noexcept override { return 0; }
  uintptr_t Reserved39() noexcept override { return 0; }
  uintptr_t Reserved43() noexcept override { return 0; }
  void* Reserved44() noexcept override { return nullptr; }
  void* Reserved45() noexcept override { return nullptr; }
  void* Reserved46() noexcept override { return nullptr; }
  // The one reserved slot that answers 1; bringing it in line with its neighbours would change
  // what callers see.
  uintptr_t Reserved47() noexcept override { return 1; }
  uintptr_t Reserved48() noexcept override { return 0; }
  uint32_t GetPaletteFlag() noexcept override { return 0; }
  // The string is not cleared, so after false it still holds the caller's earlier text.
  bool GetInfoTextOfMemoryH(CRefString*, const char16_t*, const void*, uint32_t, CXError*) noexcept override {
    return false;
  }
  bool GetInfoTextOfFileH(CRefString*, const char16_t*, CXError*) noexcept override { return false; }
  uintptr_t Reserved58() noexcept override { return 0; }
  uintptr_t Reserved59() noexcept override { return 0; }
  bool SaveImageToFileOnWhite(CImageInterface*, const char16_t*, int32_t, uintptr_t, CXError*) noexcept override {
    return false;
  }
  bool SaveImageToStreamDefault(CImageInterface*, IXStream*, int32_t, uintptr_t, CXError*) noexcept override {
    return false;
  }
  bool SaveImageToFile(CImageInterface*, const char16_t*, int32_t, uintptr_t, CXError*, uint32_t) noexcept override {
    return false;
  }
  // Nothing is written to the stream, and its position does not move.
  bool SaveImageToStream(CImageInterface*, IXStream*, int32_t, uintptr_t, CXError*, uint32_t) noexcept override {
    return false;
  }
  // The stream pointer is not set to null, so a caller that looks at it after false must have
  // initialised it.
  bool MakeThumbnail(CImageInterface*, int32_t*, uint32_t, int32_t, IXStream**, CXError*) noexcept override {
    return false;
  }
  // The vector keeps its contents and size; an empty buffer after false is the caller's own doing.
  bool SaveToBuffer(CImageInterface*, int32_t, uintptr_t, std::vector<uint8_t>*, CXError*) noexcept override {
    return false;
  }
  CImageInterface* LoadFromProviderByKeyI(CImageDataProvider*, const char16_t*, const char16_t*, CImageKeyObject*,
                                          CXError*) noexcept override {
    return nullptr;
  }
  CImageInterface* LoadFromFileByKeyI(const char16_t*, CImageKeyObject*, CXError*) noexcept override { return nullptr; }
  CImageInterface* LoadFromItemProviderByKeyI(CImageItemProvider*, const char16_t*, const char16_t*, CImageKeyObject*,
                                              CXError*) noexcept override {
    return nullptr;
  }
  CImageInterface* LoadFromItemProviderMatchI(CImageItemProvider*, const char16_t*, const char16_t*, CImageKeyObject*,
                                              CXError*) noexcept override {
    return nullptr;
  }
  CImageInterface* LoadFromFileMatchI(const char16_t*, CImageKeyObject*, CXError*) noexcept override { return nullptr; }
  CImageInterface* LoadFromRecordI(const ImageRecord*, CImageKeyObject*, CXError*) noexcept override { return nullptr; }
  CImageInterface* LoadFromRecordI2(const ImageRecord*, CImageKeyObject*, CXError*) noexcept override {
    return nullptr;
  }
  bool SaveBitmapToFile(platform::gdi::Hgdi, const char16_t*, int32_t, uintptr_t, CXError*) noexcept override {
    return false;
  }
  bool SaveBitmapToStream(platform::gdi::Hgdi, IXStream*, int32_t, uintptr_t, CXError*) noexcept override {
    return false;
  }
  // This slot has no error argument, so null is the only sign of failure.
  CImageInterface* ComposeImages(CImageSettings*, CImageInterface* const*, int32_t, int32_t,
                                 const platform::gdi::Rect*) noexcept override {
    return nullptr;
  }
  // Nothing is remembered: GetPaletteFlag goes on answering 0 after this call.
  void SetPaletteSource(uint32_t, platform::gdi::Hdc) noexcept override {}
  CImageInterface* LoadFromListProviderI(CImageListProvider*, const char16_t*, CImageSettings*,
                                         CXError*) noexcept override {
    return nullptr;
  }
  CImageInterface* LoadFromListProviderI2(CImageListProvider*, const char16_t*, CImageSettings*,
                                          CXError*) noexcept override {
    return nullptr;
  }
  // Ignores its flags and frees nothing, like Destroy, so a double can be a local or a fixture
  // member whose owner ends its life.
  void DeletingDestructor(uint32_t) noexcept override {}
};
