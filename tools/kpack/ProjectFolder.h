#pragma once
// The project folder that kpack turns into an application program:
//
//   project.ini   [APPLICATION] section, one "KEY=value" per line, ";" comments:
//     NAME       the application name the machine runs (required)
//     CONTAINER  the application's library container, a file of the folder
//     CODE       or else the project's initialisation code as Kelscript source,
//                a file of the folder, compiled into the container kpack makes
//     PROCEDURES the project's procedures as source files of the folder,
//                separated by commas, each named after its file's stem
//     CLASSES    with CODE: the project's classes as source files of the
//                folder, separated by commas, each declaring the class named
//                after its file's stem
//     METHODS    with CLASSES: the classes' methods as source files of the
//                folder, separated by commas, each named <class>.<method>.ks
//     WINDOWS    with CODE: the project's windows as window source files of the
//                folder (WindowSource.h), separated by commas
//     FIRSTWINDOW the window the project opens first (default: the first of WINDOWS)
//     REPORTS    with CODE: the project's reports as report source files of the
//                folder (ReportSource.h), separated by commas
//     LIBRARIES  the library list block handed to the machine (optional)
//     EXTERNAL   the external-library block (optional)
//     SPLASH     the splash image (optional; its extension names its kind)
//     FRAMEWORK  the framework build the application needs (default "x": any)
//     FOLDER     the data folder handed to the machine (default empty)
//     LANGUAGE, INSTANCES (1: several may run), PARAMETER: numbers (default 0)
//     WINDOWIDENTITY the high word of the first window's object identity (1
//                by default; a library attached beside a project takes
//                another, so that its windows' objects are not the project's)
//   settings.kx   optional: the program settings, copied beside the program
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/kpack/WindowSource.h"

namespace kpack {

struct Project {
  std::u16string name;
  std::vector<uint8_t> container, libraryList, external, splash;
  std::u16string splashKind;
  std::u16string framework = u"x";
  std::u16string folder;
  int32_t language = 0;
  uint32_t severalInstances = 0;
  uint32_t parameter = 0;
  uint32_t windowIdentity = 1;
  std::string settingsFile;  // host path, empty when the folder has none
  // Source elements (host paths): the initialisation code (empty when the
  // container is given) and the procedures.
  std::string codeSource;
  std::vector<std::string> procedureSources;
  std::vector<std::string> classSources;
  std::vector<std::string> methodSources;
  std::vector<WindowSource> windows;
  // The reports compiled: each name and description.
  std::vector<std::pair<std::u16string, std::vector<uint8_t>>> reports;
  std::u16string firstWindow;
};

// The keys of the [APPLICATION] section of a project.ini text (upper-cased
// keys, trimmed values); false with the line's number in `error` when a line
// is neither a section, a comment nor KEY=value.
bool bParseProjectText(const std::string& text, std::map<std::string, std::string>* keys, std::string* error);

// A file of the folder named by a key; a name that leaves the folder is
// refused (false with a message naming the key).
bool bFolderFile(const std::filesystem::path& folder, const std::string& key, const std::string& name,
                 std::filesystem::path* path, std::string* error);

// Reads the folder; false with a message naming what is wrong.
bool bReadProject(const std::string& folder, Project* project, std::string* error);

}  // namespace kpack
