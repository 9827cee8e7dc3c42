// The reset of a project description to an empty project of a given name.
#include "vm/code/project/ProjectDescription.h"

namespace {

// Run flags of a description after a reset.
constexpr uint32_t kResetRunFlags = 0x28B;

}  // namespace

void CModuleDescription::ResetModule() {
  m_catalogWord = 0;
  m_analysisPath.clear();
  m_analysisPassword.clear();
  m_thirdPath.clear();
}

bool CProjectDescription::bReset(const std::u16string& name) {
  ResetModule();
  m_previousFolder = m_folder;
  m_folder.clear();
  m_name = name;
  const SProjectSettings fresh(m_runMode);
  SProjectSettings& s = m_settings;
  s.firstWindow.clear();
  s.firstWindowComponent.clear();
  s.defaultNation = 0;
  s.groupware.Reset();
  s.stringListA.clear();
  s.applicationTitle = {};
  s.messageFiles.clear();
  s.numberedWords.clear();
  m_fileEntries.clear();
  m_filePaths.clear();
  m_fileNames.clear();
  m_externalComponents.clear();
  m_regionalSettings.clear();
  s.runFlags = kResetRunFlags;
  s.listReaderWord = fresh.listReaderWord;
  s.databaseTriple = fresh.databaseTriple;
  s.databaseMode = fresh.databaseMode;
  s.infoString.clear();
  s.sextetA = fresh.sextetA;
  s.sextetB = fresh.sextetB;
  s.quintet = fresh.quintet;
  s.textsByNation.clear();
  s.referenceWord = fresh.referenceWord;
  s.componentEntries.clear();
  for (auto& buffer : s.byteBuffers) buffer.clear();
  for (size_t word : {1, 2, 3, 4, 8, 9, 10, 11, 12, 13, 14, 15, 19}) s.w[word] = fresh.w[word];
  for (size_t text : {1, 4, 5, 6, 7, 9}) s.s[text].clear();
  return true;
}
