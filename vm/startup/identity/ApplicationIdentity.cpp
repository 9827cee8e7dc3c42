/*
 * Works out the names and folders an application goes by from the SIdentitySource its caller
 * fills. RegistryKey builds the key once and then answers from its cache, so a changed source has
 * no effect until Forget is called. ExpandPathTokens compares the start of a path with the token
 * table and takes the folder from bStandardFolder.
 */
#include "vm/startup/identity/ApplicationIdentity.h"

#include <array>

#include "common/errors/ModuleVersion.h"
#include "vm/startup/options/CommandLine.h"

namespace {

struct SPathToken {
  uint32_t kind;
  const char16_t* french;
  const char16_t* english;
};

constexpr std::array<SPathToken, 4> kPathTokens{{
    {kFolderDataUser, u"<RepDonneesUtilisateur>", u"<DataDirUser>"},
    {kFolderDataCommon, u"<RepDonneesCommun>", u"<DataDirCommon>"},
    {kFolderGlobalUser, u"<RepGlobalUtilisateur>", u"<GlobalDirUser>"},
    {kFolderGlobalCommon, u"<RepGlobalCommun>", u"<GlobalDirCommon>"},
}};

// Longest key name of a version resource.
constexpr size_t kVersionKeyLimit = 50;
// Room for a version value.
constexpr uint32_t kVersionValueRoom = 261;

// Either separator ends the folder, which is given without it: "/opt/app/run" gives "/opt/app". A
// path without a separator, or with just a leading one, gives an empty text.
std::u16string FolderOf(const std::u16string& path) {
  size_t slash = path.find_last_of(u"\\/");
  return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
}

std::u16string Cut(std::u16string text) {
  if (text.size() > kIdentityPathLimit) text.resize(kIdentityPathLimit);
  return text;
}

}  // namespace

bool bVersionString(const std::u16string& file, const std::u16string& key, std::u16string& out) {
  // Cleared first, so a false answer leaves no old value behind.
  out.clear();
  if (key.size() > kVersionKeyLimit) return false;
  char16_t buffer[kVersionValueRoom] = {};
  if (!bGetModuleVersionString(file.c_str(), key.c_str(), buffer, kVersionValueRoom)) return false;
  out = buffer;
  return true;
}

// The last extension alone is removed: "/opt/run.test.so" gives "run.test". A name whose one dot
// comes first gives an empty text.
std::u16string ProgramBaseName(const std::u16string& programPath) {
  if (programPath.size() > kIdentityPathLimit) return {};
  size_t slash = programPath.find_last_of(u"\\/");
  std::u16string name = slash == std::u16string::npos ? programPath : programPath.substr(slash + 1);
  size_t dot = name.rfind(u'.');
  return dot == std::u16string::npos ? name : name.substr(0, dot);
}

// The reference points into the cache, so it must not be used after Forget.
const std::u16string& CApplicationIdentity::RegistryKey(const SIdentitySource& source) {
  if (m_registryKey) return *m_registryKey;
  std::u16string key;
  if (source.testMode) {
    // The framework version is part of the key only when the launcher gave no product text.
    key = source.launcherProduct.empty()
              ? u"SOFTWARE\\Morvane\\" + source.productText + u"\\" + kTestRunFrameworkVersion + u"\\ModeTest"
              : u"SOFTWARE\\Morvane\\" + source.launcherProduct + u"\\ModeTest";
    key += u"\\" + (source.hasProject ? source.projectName : std::u16string(u"HorsProjet"));
  } else {
    std::u16string company;
    // An empty reader is tested first because calling an empty std::function throws. A reader that
    // fails or gives an empty company leads to the key built from the product text.
    if (m_reader && m_reader(source.programPath, u"CompanyName", company) && !company.empty()) {
      key = u"SOFTWARE\\" + company;
    } else {
      key = u"SOFTWARE\\Applications " + source.productText;
    }
    key += u"\\" + ProgramBaseName(source.programPath);
  }
  m_registryKey = std::move(key);
  return *m_registryKey;
}

bool bStandardFolder(const SIdentitySource& source, uint32_t kind, std::u16string& out) {
  out.clear();
  switch (kind) {
    case kFolderProgram:
      out = FolderOf(source.programPath);
      break;
    case kFolderProject:
      if (source.testMode) out = source.projectFolder;
      break;
    case kFolderLauncher:
      out = source.launcherFolder.empty() ? FolderOf(source.programPath) : source.launcherFolder;
      break;
    default:
      return false;
  }
  out = Cut(std::move(out));
  // A known kind can answer false too, such as the project folder outside a test run.
  return !out.empty();
}

std::u16string ExpandPathTokens(const SIdentitySource& source, const std::u16string& path) {
  for (const SPathToken& token : kPathTokens) {
    for (const char16_t* text : {token.french, token.english}) {
      std::u16string tokenText(text);
      if (!bStartsWithFolded(path, 0, tokenText)) continue;
      std::u16string folder;
      // The answer is not tested: a kind without a folder leaves the text empty, so the token is
      // dropped and the rest of the path is kept.
      bStandardFolder(source, token.kind, folder);
      return Cut(folder + path.substr(tokenText.size()));
    }
  }
  return Cut(path);
}
