// kpack: makes an application program from a project folder.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/kpack/ProgramPacker.h"
#include "tools/kpack/ProjectFolder.h"
#include "tools/kpack/SourceContainer.h"

namespace {

// One text serves both --help, where it goes to stdout, and every usage error, where it follows
// the problem on stderr. The argument forms at its top repeat what main accepts by count and
// position, so a change to either has to be made in both.
const char kHelp[] =
    "usage:\n"
    "  kpack <project-folder> <output-program> [--launcher <appcentre200>]\n"
    "      makes <output-program>: a copy of the launcher program (by default the\n"
    "      appcentre200 beside kpack) with the project's container, library list,\n"
    "      external libraries, splash image and application record appended;\n"
    "      the folder's settings.kx is copied beside it as <output-program>.kx\n"
    "  kpack --container <project-folder> <output-container> [<framework-folder>]\n"
    "      writes only the project's container (for a library built into a\n"
    "      component); its source elements are compiled by the framework of\n"
    "      the folder given (by default the one beside kpack)\n"
    "  kpack --help\n"
    "\n"
    "The project folder holds project.ini:\n"
    "  [APPLICATION]\n"
    "  NAME=<application name>          required\n"
    "  CONTAINER=<container file>       inside the folder, or else:\n"
    "  CODE=<source file>               the initialisation code as Kelscript source\n"
    "  PROCEDURES=<source files>        procedures as source, separated by commas\n"
    "  CLASSES=<source files>           with CODE: classes as source, separated by\n"
    "      commas, each file declaring the class named after its stem\n"
    "  METHODS=<source files>           with CLASSES: the classes' methods as source,\n"
    "      separated by commas, each file named <class>.<method>.ks\n"
    "      source files are compiled by the kp200cpl.so beside kpack (through the\n"
    "      kp200vm.so there); a compile error stops kpack with the file, line,\n"
    "      column and message, and nothing is written\n"
    "  WINDOWS=<window files>           with CODE: windows as window source files:\n"
    "      [WINDOW] NAME TITLE WIDTH HEIGHT COUNTDOWN COUNTDOWNBUTTON INIT=<source>\n"
    "      [FIELD] (one per field) KIND=STATIC|EDIT|BUTTON|LIST|TABLE|COMBO NAME X\n"
    "      Y WIDTH HEIGHT CAPTION LINK=<file.item> INIT=<source> CLICK=<source>\n"
    "      EVENT17=<source> EVENT33=<source> (a change, a selection);\n"
    "      a list or a table: ROWS=a|b or FILE KEY ITEM STORED;\n"
    "      a combo: ROWS=a|b EDITABLE=0|1 POPUP=<window opened in place of its list>;\n"
    "      [COLUMN] (one per column of the table before it) NAME TITLE WIDTH ITEM\n"
    "      KIND=STATIC|EDIT (its cells; STATIC when not given)\n"
    "  FIRSTWINDOW=<window name>        the window opened first (default: the first)\n"
    "  LIBRARIES=<library list file>    EXTERNAL=<block file>    SPLASH=<image file>\n"
    "  FRAMEWORK=<build needed, x: any> FOLDER=<data folder>\n"
    "  LANGUAGE=<n>  INSTANCES=<0 or 1>  PARAMETER=<n>\n"
    "  WINDOWIDENTITY=<1 to 65535>     the high word of the first window's identity;\n"
    "      the procedures take the one below it\n";

// Status 2 means the arguments did not fit and no work was begun; status 1 means reading,
// compiling or writing the project failed, so a calling script can tell the two apart.
constexpr int kExitUsage = 2;
constexpr int kExitFailed = 1;

// Hands back the exit status so that main can report and leave in a single return statement.
int Usage(const char* problem) {
  std::fprintf(stderr, "kpack: %s\n%s", problem, kHelp);
  return kExitUsage;
}

// The folder of kpack itself, which holds the launcher and the framework.
std::filesystem::path OwnFolder(const char* self) {
  // The error_code form keeps a failed link read from throwing. The link names the running binary
  // however it was started, while argv[0] is only what the caller passed: "bin/kpack" gives "bin",
  // but a bare "kpack" gives an empty path, and the files beside it are then looked up in the
  // current folder.
  std::error_code code;
  std::filesystem::path own = std::filesystem::read_symlink("/proc/self/exe", code);
  if (code) own = self;
  return own.parent_path();
}

// Writes the compiled container of the project alone.
int WriteContainer(const std::filesystem::path& frameworkFolder, const char* folder, const char* output) {
  kpack::Project project;
  std::string error;
  // The order matters: codeSource is meaningful only after the project has been read, and the ||
  // stops at the first failure, so error holds that step's message. With an empty codeSource
  // nothing is compiled and the container is written as the reading left it.
  if (!kpack::bReadProject(folder, &project, &error) ||
      (!project.codeSource.empty() && !kpack::bCompileSourceContainer(frameworkFolder.string(), &project, &error))) {
    std::fprintf(stderr, "kpack: %s\n", error.c_str());
    return kExitFailed;
  }
  std::ofstream file(output, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(project.container.data()), std::streamsize(project.container.size()));
  // This one test covers a failed open, a failed write and a failed flush, since the stream keeps
  // its failed state. Without the flush here, buffered bytes would go out in the destructor, where
  // an error is lost.
  if (!file.flush()) {
    std::fprintf(stderr, "kpack: cannot write %s\n", output);
    return kExitFailed;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  // Tested before the general count check, because four arguments are valid only in this form and
  // five are shared with --launcher. With argc 4 the framework folder falls back to kpack's own.
  if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--container") == 0)
    return WriteContainer(argc == 5 ? std::filesystem::path(argv[4]) : OwnFolder(argv[0]), argv[2], argv[3]);
  if (argc != 3 && argc != 5) return Usage("needs a project folder and an output program");
  const std::filesystem::path ownFolder = OwnFolder(argv[0]);
  std::string launcherPath = (ownFolder / "appcentre200").string();
  if (argc == 5) {
    if (std::strcmp(argv[3], "--launcher") != 0) return Usage("unknown option");
    // Replaces the launcher alone; source is still compiled with the framework in ownFolder.
    launcherPath = argv[4];
  }
  kpack::Project project;
  std::string error;
  // Reading, compiling and packing run strictly in this order, and a failure skips the rest, so
  // bWriteProgram is not reached, and no output is begun, after a reading or compile error.
  if (!kpack::bReadProject(argv[1], &project, &error) ||
      (!project.codeSource.empty() &&
       !kpack::bCompileSourceContainer(ownFolder.string(), &project, &error)) ||
      !kpack::bWriteProgram(launcherPath, project, argv[2], &error)) {
    std::fprintf(stderr, "kpack: %s\n", error.c_str());
    return kExitFailed;
  }
  return 0;
}
