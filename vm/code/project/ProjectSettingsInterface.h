#pragma once
// The settings interface through which the database engine and the other
// components read a project description. It counts its own references; the
// description it lives in decides what the last release does.
#include <cstdint>
#include <vector>

#include "vm/code/project/DescriptionSettings.h"

class CTargetConfiguration;
struct CProjectFileEntry;

class IProjectSettings {
 public:
  IProjectSettings(const IProjectSettings&) = delete;
  IProjectSettings& operator=(const IProjectSettings&) = delete;

  virtual void AddRef() noexcept = 0;
  virtual void Release() noexcept = 0;
  virtual uint32_t nInterfaceVersion() const noexcept = 0;
  virtual uint32_t nRunFlagTest() const noexcept = 0;
  virtual uint32_t nReferenceWord() const noexcept = 0;
  virtual const std::vector<uint8_t>* pDefaultBuffer() const noexcept = 0;
  virtual const std::vector<uint8_t>* pBufferForRunMode(uint32_t runMode) const noexcept = 0;
  virtual CTargetConfiguration* pSelectedConfiguration() const noexcept = 0;
  virtual uint32_t nWord5() const noexcept = 0;
  virtual CTargetConfiguration* pConfigurationById(uint64_t identifier) const noexcept = 0;
  virtual const char16_t* pszString9() const noexcept = 0;
  virtual uint32_t nWord6() const noexcept = 0;
  virtual bool bIsPrintWindow(const char16_t* name) const noexcept = 0;
  virtual uint32_t nWord16() const noexcept = 0;
  virtual uint32_t nWord7() const noexcept = 0;
  virtual bool bIsGroupwareFile(const char16_t* fileName) const noexcept = 0;
  virtual const SHomeBlock* pHomeBlock() const noexcept = 0;
  virtual const std::vector<uint32_t>* pNumberedWords() const noexcept = 0;
  virtual uint32_t nDefaultNation() const noexcept = 0;
  virtual uint32_t nNationWord() const noexcept = 0;
  virtual uint32_t nGroupwareWordD() const noexcept = 0;
  virtual uint32_t nWord21() const noexcept = 0;
  virtual const char16_t* pszStartElement() noexcept = 0;
  virtual bool bElementNations(const char16_t* name, SMultiLangText& texts, const SMultiLangText** own) noexcept = 0;
  virtual const SGroupwareBlock* pGroupwareBlock() const noexcept = 0;
  virtual uint32_t nWord17() const noexcept = 0;
  virtual uint32_t nHtmlWord1() const noexcept = 0;
  virtual uint32_t nHtmlWord2() const noexcept = 0;
  virtual const char16_t* pszHtmlExtension() const noexcept = 0;
  virtual uint32_t nNegatedWord18() const noexcept = 0;
  virtual const CProjectFileEntry* pFileEntryByName(const char16_t* name) const noexcept = 0;
  virtual uint32_t nDatabaseMode() const noexcept = 0;
  virtual const char16_t* pszString10() const noexcept = 0;
  virtual const std::vector<uint8_t>* pBufferByKind(uint32_t kind) const noexcept = 0;
  virtual uint32_t nWord13() const noexcept = 0;
  virtual uint32_t nReserved() const noexcept = 0;

 protected:
  IProjectSettings() = default;
  virtual ~IProjectSettings() = default;
};

// Version of the settings interface.
inline constexpr uint32_t kProjectSettingsVersion = 27;
