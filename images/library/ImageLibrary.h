#pragma once
// The image library: recognises the kind of a picture from its bytes,
// makes the image of that kind and reads it, and hands out its factory.
// The component makes two of them, complete and independent.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

class CImage;
class CImageFactory;
class CImageFactoryObject;
class CImageInterface;
class CImageSettings;
class CXError;

// Load modes: 1 a file, 2 a named source, 3 a resource, 4 a memory buffer.
inline constexpr uint32_t kLoadModeFile = 1;
inline constexpr uint32_t kLoadModeResource = 3;
inline constexpr uint32_t kLoadModeMemory = 4;

class CImageLibrary {
 public:
  static CImageLibrary* pCreate() noexcept;

  int32_t AddRef() noexcept;
  // At 0 the library is destroyed and 0 answered.
  int32_t Release() noexcept;
  // The factory (made on first use), with one more reference on the library.
  CImageFactory* pGetFactory() noexcept;
  // The factory is going: forget it.
  void ForgetFactory() noexcept;

  CImage* pLoadFromMemory(const char16_t* name, const void* data, uint32_t size, CXError* error) noexcept;
  CImageInterface* LoadFromMemoryI(const char16_t* name, const void* data, uint32_t size, CXError* error) noexcept;
  CImageSettings* CreateSettings() noexcept;
  // A new image of the kind (BMP, JPEG, GIF or PNG); null for any other kind.
  CImage* pCreateImage(int32_t kind) noexcept;
  int32_t SetOutputWords(int32_t first, int32_t second) noexcept;
  uint32_t nPaletteFlag() const noexcept { return m_paletteFlag; }

  // The kind of the bytes for a load mode: recognition by content for
  // modes 1 to 4 (the name's extension is not consulted), else 0.
  int32_t nDetectKind(const uint8_t* data, size_t size, uint32_t mode) const noexcept;
  // Recognition by content: the first of BMP, JPEG, GIF, PNG that confirms; 0 none.
  int32_t nSniffKind(const uint8_t* data, size_t size, uint32_t mode) const noexcept;
  bool bIsKind(const uint8_t* data, size_t size, uint32_t mode, int32_t kind) const noexcept;

  // The attach notice of a reduced platform: every capability but icon
  // and PNG files goes.
  void KeepReducedCapabilities() noexcept;
  bool bCapability(size_t index) const noexcept { return m_capabilities[index] != 0; }

 private:
  CImageLibrary() noexcept = default;
  ~CImageLibrary();
  // The factory {table, this library}; none when memory runs out.
  void CreateFactory() noexcept;

  std::atomic<int32_t> m_references{1};
  std::mutex m_factoryLock;  // the factory is made and forgotten under it
  CImageFactoryObject* m_factory = nullptr;
  CXError* m_error = nullptr;
  uint32_t m_paletteFlag = 0;
  int32_t m_outputWords[2] = {0, 0};
  int32_t m_capabilities[11] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
};

// Capability flags by index.
inline constexpr size_t kCapabilityIcon = 4;
inline constexpr size_t kCapabilityPng = 6;
