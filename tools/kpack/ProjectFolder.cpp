#include "tools/kpack/ProjectFolder.h"

#include <charconv>
#include <filesystem>
#include <sstream>

#include "common/text/Utf8.h"
#include "tools/fixturekit/StoredFormats.h"
#include "tools/kpack/ReportSource.h"

namespace kpack {

namespace {

namespace fs = std::filesystem;

constexpr char kProjectFile[] = "project.ini";
constexpr char kSettingsFile[] = "settings.kx";
constexpr char kSection[] = "APPLICATION";

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

bool bNumber(const std::string& text, int64_t low, int64_t high, int64_t* value) {
  int64_t parsed = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc() || end != text.data() + text.size() || parsed < low || parsed > high) return false;
  *value = parsed;
  return true;
}

bool bReadBlock(const fs::path& folder, const std::string& key, const std::string& name, std::vector<uint8_t>* bytes,
                std::string* error) {
  fs::path path;
  if (!bFolderFile(folder, key, name, &path, error)) return false;
  if (!fixture::ReadFileBytes(path.string(), *bytes)) {
    *error = key + " names a file that cannot be read: " + path.string();
    return false;
  }
  return true;
}

// The source files a key lists, separated by commas.
bool bReadSourceList(const fs::path& folder, const std::string& key, const std::string& list,
                     std::vector<std::string>* paths, std::string* error) {
  fs::path path;
  std::istringstream names(list);
  for (std::string name; std::getline(names, name, ',');) {
    name = Trim(name);
    if (name.empty()) continue;
    if (!bFolderFile(folder, key, name, &path, error)) return false;
    paths->push_back(path.string());
  }
  return true;
}

// The source elements: the initialisation code and the procedures.
bool bReadSources(const fs::path& folder, const std::string& code, const std::string& procedures, Project* project,
                  std::string* error) {
  fs::path path;
  if (!code.empty()) {
    if (!bFolderFile(folder, "CODE", code, &path, error)) return false;
    project->codeSource = path.string();
  }
  return bReadSourceList(folder, "PROCEDURES", procedures, &project->procedureSources, error);
}

}  // namespace

bool bFolderFile(const fs::path& folder, const std::string& key, const std::string& name, fs::path* path,
                 std::string* error) {
  const fs::path relative(name);
  if (relative.is_absolute() || relative.lexically_normal().string().rfind("..", 0) == 0) {
    *error = key + " must name a file inside the project folder: " + name;
    return false;
  }
  std::error_code code;
  if (!fs::is_regular_file(folder / relative, code)) {
    *error = key + " names a file that cannot be read: " + (folder / relative).string();
    return false;
  }
  *path = folder / relative;
  return true;
}

bool bParseProjectText(const std::string& text, std::map<std::string, std::string>* keys, std::string* error) {
  std::istringstream lines(text);
  std::string section;
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    line = Trim(line);
    if (line.empty() || line[0] == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = Upper(Trim(line.substr(1, line.size() - 2)));
      continue;
    }
    const size_t equals = line.find('=');
    if (equals == std::string::npos || Trim(line.substr(0, equals)).empty()) {
      *error = "line " + std::to_string(number) + " is not KEY=value: " + line;
      return false;
    }
    if (section == kSection) (*keys)[Upper(Trim(line.substr(0, equals)))] = Trim(line.substr(equals + 1));
  }
  return true;
}

bool bReadProject(const std::string& folderText, Project* project, std::string* error) {
  const fs::path folder(folderText);
  std::error_code code;
  if (!fs::is_directory(folder, code)) {
    *error = "no project folder: " + folderText;
    return false;
  }
  std::vector<uint8_t> ini;
  if (!fixture::ReadFileBytes((folder / kProjectFile).string(), ini)) {
    *error = "the project folder has no " + std::string(kProjectFile) + ": " + folderText;
    return false;
  }
  std::map<std::string, std::string> keys;
  std::string parseError;
  if (!bParseProjectText(std::string(ini.begin(), ini.end()), &keys, &parseError)) {
    *error = std::string(kProjectFile) + ": " + parseError;
    return false;
  }
  Project p;
  auto value = [&](const char* key) { return keys.count(key) ? keys[key] : std::string(); };
  p.name = Utf8ToUtf16(value("NAME"));
  if (p.name.empty()) {
    *error = std::string(kProjectFile) + ": NAME is missing";
    return false;
  }
  if (!bReadSources(folder, value("CODE"), value("PROCEDURES"), &p, error)) return false;
  if (!bReadSourceList(folder, "CLASSES", value("CLASSES"), &p.classSources, error)) return false;
  if (!bReadSourceList(folder, "METHODS", value("METHODS"), &p.methodSources, error)) return false;
  if (!p.classSources.empty() && p.codeSource.empty()) {
    *error = std::string(kProjectFile) + ": CLASSES needs CODE";
    return false;
  }
  if (!p.methodSources.empty() && p.classSources.empty()) {
    *error = std::string(kProjectFile) + ": METHODS needs CLASSES";
    return false;
  }
  if (value("CONTAINER").empty() && p.codeSource.empty()) {
    *error = std::string(kProjectFile) + ": CONTAINER or CODE is missing";
    return false;
  }
  std::istringstream windows(value("WINDOWS"));
  for (std::string name; std::getline(windows, name, ',');) {
    if ((name = Trim(name)).empty()) continue;
    if (!bReadWindowSource(folderText, name, &p.windows.emplace_back(), error)) return false;
  }
  std::istringstream reports(value("REPORTS"));
  for (std::string name; std::getline(reports, name, ',');) {
    if ((name = Trim(name)).empty()) continue;
    auto& report = p.reports.emplace_back();
    if (!bReadReportSource(folderText, name, &report.first, &report.second, error)) return false;
  }
  if (!p.reports.empty() && p.codeSource.empty()) {
    *error = std::string(kProjectFile) + ": REPORTS needs CODE";
    return false;
  }
  p.firstWindow = Utf8ToUtf16(value("FIRSTWINDOW"));
  if (p.firstWindow.empty() && !p.windows.empty()) p.firstWindow = p.windows.front().name;
  if (!p.windows.empty() && p.codeSource.empty()) {
    *error = std::string(kProjectFile) + ": WINDOWS needs CODE";
    return false;
  }
  if (!value("CONTAINER").empty()) {
    if (!p.codeSource.empty()) {
      *error = std::string(kProjectFile) + ": CONTAINER and CODE cannot both be given";
      return false;
    }
    if (!bReadBlock(folder, "CONTAINER", value("CONTAINER"), &p.container, error)) return false;
    if (p.container.empty()) {
      *error = "CONTAINER names an empty file: " + value("CONTAINER");
      return false;
    }
  }
  struct Optional {
    const char* key;
    std::vector<uint8_t>* bytes;
  } optionals[] = {{"LIBRARIES", &p.libraryList}, {"EXTERNAL", &p.external}, {"SPLASH", &p.splash}};
  for (const Optional& o : optionals)
    if (!value(o.key).empty() && !bReadBlock(folder, o.key, value(o.key), o.bytes, error)) return false;
  const std::string splashExtension = fs::path(value("SPLASH")).extension().string();
  if (splashExtension.size() > 1) p.splashKind = Utf8ToUtf16(Upper(splashExtension.substr(1)));
  if (!value("FRAMEWORK").empty()) p.framework = Utf8ToUtf16(value("FRAMEWORK"));
  p.folder = Utf8ToUtf16(value("FOLDER"));
  struct Number {
    const char* key;
    int64_t low, high;
    int64_t parsed = 0;
  } numbers[] = {{"LANGUAGE", INT32_MIN, INT32_MAX}, {"INSTANCES", 0, 1}, {"PARAMETER", 0, UINT32_MAX},
                 {"WINDOWIDENTITY", 1, 0xFFFF}};
  for (Number& n : numbers) {
    if (!value(n.key).empty() && !bNumber(value(n.key), n.low, n.high, &n.parsed)) {
      *error = std::string(kProjectFile) + ": " + n.key + " is not a number from " + std::to_string(n.low) + " to " +
               std::to_string(n.high) + ": " + value(n.key);
      return false;
    }
  }
  p.language = int32_t(numbers[0].parsed);
  p.severalInstances = uint32_t(numbers[1].parsed);
  p.parameter = uint32_t(numbers[2].parsed);
  if (numbers[3].parsed) p.windowIdentity = uint32_t(numbers[3].parsed);
  if (fs::is_regular_file(folder / kSettingsFile, code)) p.settingsFile = (folder / kSettingsFile).string();
  *project = std::move(p);
  return true;
}

}  // namespace kpack
