#pragma once
// Under which name the application is known on the device: its registry key
// (cached once computed), the company name of its program, the standard
// folders that path tokens such as "<DataDirUser>" name, and the expansion
// of those tokens at the start of a path.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// What the identity is computed from; the run road fills it from the
// virtual machine, the launcher's parameters and the loaded project.
struct SIdentitySource {
  bool testMode = false;           // the virtual machine runs a test run
  std::u16string launcherProduct;  // product text given through the launcher's path parameter
  std::u16string productText;      // the virtual machine's own product text
  std::u16string programPath;      // the program's file
  bool hasProject = false;
  std::u16string projectName;
  std::u16string projectFolder;    // the project description's folder
  std::u16string launcherFolder;   // the folder given by the launcher, when any
};

// Kinds of the standard folders.
enum : uint32_t {
  kFolderDataUser = 1,
  kFolderDataCommon = 2,
  kFolderGlobalUser = 3,
  kFolderGlobalCommon = 4,
  kFolderProgram = 6,
  kFolderProject = 7,
  kFolderLauncher = 8,
};

// Longest path of a folder or an expanded path.
inline constexpr size_t kIdentityPathLimit = 260;
// Version of the framework named in the registry key of a test run.
inline constexpr char16_t kTestRunFrameworkVersion[] = u"20.0";
// Prefix of the registry key as the project-information function gives it.
inline constexpr char16_t kCurrentUserHive[] = u"HKEY_CURRENT_USER\\";

// Reads a value of the program's version resource ("CompanyName").
using VersionStringReader = std::function<bool(const std::u16string& file, const std::u16string& key,
                                               std::u16string& out)>;

// A value of a file's version resource; false when the file has none, the
// entry is missing or the key is longer than 50 characters.
bool bVersionString(const std::u16string& file, const std::u16string& key, std::u16string& out);

// The program's file name without folder and extension; empty when the
// path is longer than 260 characters.
std::u16string ProgramBaseName(const std::u16string& programPath);

class CApplicationIdentity {
 public:
  explicit CApplicationIdentity(VersionStringReader reader = bVersionString) : m_reader(std::move(reader)) {}

  // The key under the current user's hive; computed on the first request.
  const std::u16string& RegistryKey(const SIdentitySource& source);
  // Forgets the cached key (a new project was loaded).
  void Forget() { m_registryKey.reset(); }

 private:
  VersionStringReader m_reader;
  std::optional<std::u16string> m_registryKey;
};

// The folder of a kind; false with an empty folder for kinds that give
// none on this platform (1 to 4 among them).
bool bStandardFolder(const SIdentitySource& source, uint32_t kind, std::u16string& out);
// The path with a leading token replaced by its folder, cut to 260 characters.
std::u16string ExpandPathTokens(const SIdentitySource& source, const std::u16string& path);
