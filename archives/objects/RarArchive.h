#pragma once
// CRarArchive: RAR archives, read only, through libarchive: the listing is
// read at open, and each extraction reads the archive again up to its
// entry. Links are neither listed nor extracted, and no entry produces more
// than its listed size. Every change answers 31.
#include "archives/objects/ArchiveBase.h"

namespace archives {

class CRarArchive final : public CArchiveBase {
 public:
  CRarArchive();

  void SetOwnerValue(uintptr_t value) { m_owner = value; }

  int32_t nCreate(const std::u16string& path) override;
  int32_t nOpen(const std::u16string& path, uint32_t flags, uint64_t startOffset) override;
  int32_t nBeginChanges() override;
  int32_t nEndChanges() override;
  int32_t nRenameEntry(uint32_t index, const std::u16string& newName) override;
  int32_t nAddBuffer(const std::string& buffer, const std::u16string& name, uint32_t window,
                     bool writeDirectory) override;
  int32_t nAddFile(const std::u16string& source, const std::u16string& name, uint32_t window,
                   bool writeDirectory) override;
  int32_t nDeleteEntry(const std::u16string& name) override;
  int32_t nDeleteAll() override;
  int32_t nExtractToBuffer(const std::u16string& name, std::string* buffer, DiskPromptFn prompt,
                           uintptr_t callbackValue, uint32_t window, uint32_t progressValue) override;
  int32_t nExtractToFile(const std::u16string& name, const std::u16string& target, DiskPromptFn prompt,
                         uintptr_t callbackValue, uint32_t window, uint32_t progressValue,
                         uint32_t options) override;
  int32_t nWriteVolume(const std::u16string& target, uint64_t volumeSize, uint32_t number,
                       uint64_t reserve) override;
  int32_t nWriteVolumeAndDelete(const std::u16string& target, uint64_t volumeSize, uint32_t number,
                                uint64_t reserve) override;
  int32_t nGetVolumeCount(uint64_t volumeSize, uint32_t* count, uint64_t reserve) override;
  int32_t nJoinVolumes(const std::u16string& target, DiskPromptFn prompt, uintptr_t callbackValue) override;
  int32_t nDeleteList(const std::u16string& list) override;
  int32_t nSetPassword(const std::u16string* password) override;
  int32_t nGetPassword(std::u16string* password) override;
  int32_t nSetLevel(int32_t level) override;
  int32_t nGetLevel(int32_t* level) override;
  std::u16string pszVolumeExtension(uint32_t number) override;
  void SetUtf8Names(bool on) override;

 private:
  // Reads the archive up to the named entry and hands its data to `sink`.
  template <class Sink>
  int32_t nReadEntry(const std::u16string& name, const CArchiveEntry& entry, Sink&& sink);

  std::string m_hostPath;
  std::u16string m_password;
  uintptr_t m_owner = 0;
};

}  // namespace archives
