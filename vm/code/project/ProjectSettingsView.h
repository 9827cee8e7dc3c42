#pragma once
// The settings interface over one project description: borrowed from the
// description that keeps it (the last release does nothing), or owning it
// (the last release deletes the description and the interface).
#include <atomic>
#include <cstdint>
#include <memory>

#include "vm/code/project/ProjectSettingsInterface.h"

class CProjectDescription;
class CXError;

class CProjectSettingsView final : public IProjectSettings {
 public:
  explicit CProjectSettingsView(CProjectDescription& description) noexcept : m_description(description) {}
  ~CProjectSettingsView() override;

  // Reads a description in run mode 30; its interface with one reference,
  // or null (the description deleted) when the bytes do not read.
  static IProjectSettings* pReadSettings(const uint8_t* bytes, uint32_t size, CXError& error);

  void AddRef() noexcept override { m_references.fetch_add(1, std::memory_order_relaxed); }
  void Release() noexcept override;
  uint32_t nInterfaceVersion() const noexcept override { return kProjectSettingsVersion; }
  uint32_t nRunFlagTest() const noexcept override;
  uint32_t nReferenceWord() const noexcept override;
  const std::vector<uint8_t>* pDefaultBuffer() const noexcept override { return pBufferByKind(0); }
  const std::vector<uint8_t>* pBufferForRunMode(uint32_t runMode) const noexcept override;
  CTargetConfiguration* pSelectedConfiguration() const noexcept override;
  uint32_t nWord5() const noexcept override { return nWord(5); }
  CTargetConfiguration* pConfigurationById(uint64_t identifier) const noexcept override;
  const char16_t* pszString9() const noexcept override;
  uint32_t nWord6() const noexcept override { return nWord(6); }
  bool bIsPrintWindow(const char16_t* name) const noexcept override;
  uint32_t nWord16() const noexcept override { return nWord(16); }
  uint32_t nWord7() const noexcept override { return nWord(7); }
  bool bIsGroupwareFile(const char16_t* fileName) const noexcept override;
  const SHomeBlock* pHomeBlock() const noexcept override;
  const std::vector<uint32_t>* pNumberedWords() const noexcept override;
  uint32_t nDefaultNation() const noexcept override;
  uint32_t nNationWord() const noexcept override;
  uint32_t nGroupwareWordD() const noexcept override;
  uint32_t nWord21() const noexcept override { return nWord(21); }
  const char16_t* pszStartElement() noexcept override;
  bool bElementNations(const char16_t* name, SMultiLangText& texts, const SMultiLangText** own) noexcept override;
  const SGroupwareBlock* pGroupwareBlock() const noexcept override;
  uint32_t nWord17() const noexcept override { return nWord(17); }
  uint32_t nHtmlWord1() const noexcept override;
  uint32_t nHtmlWord2() const noexcept override;
  const char16_t* pszHtmlExtension() const noexcept override;
  uint32_t nNegatedWord18() const noexcept override { return nWord(18) == 0 ? 1 : 0; }
  const CProjectFileEntry* pFileEntryByName(const char16_t* name) const noexcept override;
  uint32_t nDatabaseMode() const noexcept override;
  const char16_t* pszString10() const noexcept override;
  const std::vector<uint8_t>* pBufferByKind(uint32_t kind) const noexcept override;
  uint32_t nWord13() const noexcept override { return nWord(13); }
  uint32_t nReserved() const noexcept override { return 0; }

  int32_t nReferences() const noexcept { return m_references.load(); }

 private:
  uint32_t nWord(size_t number) const noexcept;

  CProjectDescription& m_description;
  std::unique_ptr<CProjectDescription> m_owned;
  std::atomic<int32_t> m_references{0};
  std::u16string m_startElement;
};
