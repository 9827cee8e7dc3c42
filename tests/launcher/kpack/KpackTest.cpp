#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "launcher/resources/InfoExeRecord.h"
#include "launcher/resources/ResourceDirectory.h"
#include "tools/fixturekit/StoredFormats.h"
#include "tools/kpack/ProgramPacker.h"
#include "tools/kpack/ProjectFolder.h"

namespace {

namespace fs = std::filesystem;

class Kpack : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kp-kpack-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_ / "project");
  }
  void TearDown() override { fs::remove_all(dir_); }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / "project" / name, std::ios::binary) << text;
  }
  // Runs kpack; answers its exit code and its standard error in `output`.
  int RunKpack(const std::string& arguments, std::string* output) {
    const std::string command = std::string(KP_FRAMEWORK_DIR) + "/kpack " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[512];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output->append(buffer, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path dir_;
};

TEST_F(Kpack, HelpDescribesTheCommandAndTheProjectFolder) {
  std::string output;
  EXPECT_EQ(RunKpack("--help", &output), 0);
  EXPECT_NE(output.find("kpack <project-folder> <output-program>"), std::string::npos);
  EXPECT_NE(output.find("CONTAINER="), std::string::npos);
}

// Each row is one wrong project or command line; kpack refuses it, says why
// and writes nothing.
TEST_F(Kpack, RefusesMissingOrBadProjectFolders) {
  struct Case {
    const char* reason;
    std::string ini;  // empty: no project.ini
    std::string folder;
    int exitCode;
    const char* message;
  } cases[] = {
      {"no such folder", "", "missing", 1, "no project folder"},
      {"no project.ini", "", "project", 1, "has no project.ini"},
      {"no name", "[APPLICATION]\nCONTAINER=app.kvl\n", "project", 1, "NAME is missing"},
      {"no container", "[APPLICATION]\nNAME=App\n", "project", 1, "CONTAINER or CODE is missing"},
      {"a container and source code", "[APPLICATION]\nNAME=App\nCONTAINER=app.kvl\nCODE=app.ks\n", "project", 1,
       "CONTAINER and CODE cannot both be given"},
      {"a missing source", "[APPLICATION]\nNAME=App\nCODE=gone.ks\n", "project", 1, "CODE names a file"},
      {"a source outside the folder", "[APPLICATION]\nNAME=App\nCODE=../app.ks\n", "project", 1,
       "CODE must name a file inside the project folder"},
      {"a missing procedure", "[APPLICATION]\nNAME=App\nCODE=app.ks\nPROCEDURES=app.ks, gone.ks\n", "project", 1,
       "PROCEDURES names a file"},
      {"classes without code", "[APPLICATION]\nNAME=App\nCONTAINER=app.kvl\nCLASSES=app.ks\n", "project", 1,
       "CLASSES needs CODE"},
      {"a missing class", "[APPLICATION]\nNAME=App\nCODE=app.ks\nCLASSES=gone.ks\n", "project", 1,
       "CLASSES names a file"},
      {"methods without classes", "[APPLICATION]\nNAME=App\nCODE=app.ks\nMETHODS=app.ks\n", "project", 1,
       "METHODS needs CLASSES"},
      {"a class file without its class", "[APPLICATION]\nNAME=App\nCODE=app.ks\nCLASSES=app.ks\n", "project", 1,
       "declares no class app"},
      {"a class file declaring another class", "[APPLICATION]\nNAME=App\nCODE=app.ks\nCLASSES=Other.ks\n",
       "project", 1, "Other.ks:1:"},
      {"a method of an unlisted class", "[APPLICATION]\nNAME=App\nCODE=app.ks\nCLASSES=Shape.ks\nMETHODS=Other.Draw.ks\n",
       "project", 1, "METHODS names a method of a class CLASSES does not list"},
      {"a missing container", "[APPLICATION]\nNAME=App\nCONTAINER=gone.kvl\n", "project", 1, "cannot be read"},
      {"an empty container", "[APPLICATION]\nNAME=App\nCONTAINER=empty.kvl\n", "project", 1, "empty file"},
      {"a container outside the folder", "[APPLICATION]\nNAME=App\nCONTAINER=../app.kvl\n", "project", 1,
       "inside the project folder"},
      {"a line without =", "[APPLICATION]\nNAME App\n", "project", 1, "line 2 is not KEY=value"},
      {"a language that is no number", "[APPLICATION]\nNAME=App\nCONTAINER=app.kvl\nLANGUAGE=nine\n", "project", 1,
       "LANGUAGE is not a number"},
      {"instances above 1", "[APPLICATION]\nNAME=App\nCONTAINER=app.kvl\nINSTANCES=2\n", "project", 1,
       "INSTANCES is not a number from 0 to 1"},
      {"a missing splash", "[APPLICATION]\nNAME=App\nCONTAINER=app.kvl\nSPLASH=s.png\n", "project", 1,
       "SPLASH names a file"},
  };
  Write("app.kvl", "KVL");
  Write("app.ks", "RENVOYER 1");
  Write("Shape.ks", "Shape est une Classe\n\tSide est un entier\nFIN\n");
  Write("Other.ks", "Shape est une Classe\nFIN\n");
  Write("Other.Draw.ks", "Trace(1)\n");
  Write("empty.kvl", "");
  std::ofstream(dir_ / "app.kvl") << "outside";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    fs::remove(dir_ / "project" / "project.ini");
    if (!c.ini.empty()) Write("project.ini", c.ini);
    std::string output;
    const fs::path out = dir_ / "out";
    EXPECT_EQ(RunKpack((dir_ / c.folder).string() + " " + out.string(), &output), c.exitCode);
    EXPECT_NE(output.find(c.message), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(out));
  }
  std::string output;
  EXPECT_EQ(RunKpack("only-one", &output), 2);
  EXPECT_NE(output.find("usage:"), std::string::npos);
}

TEST_F(Kpack, AppendsTheBlocksWhereTheRecordSaysTheLauncherFindsThem) {
  Write("project.ini",
        "; the example\n[application]\nname = Table.exe\nCONTAINER=app.kvl\nLIBRARIES=list.ksl\nEXTERNAL=ext.bin\n"
        "SPLASH=logo.png\nFRAMEWORK=06F200041k\nFOLDER=\\Data\nLANGUAGE=9\nINSTANCES=1\nPARAMETER=21\n"
        "[OTHER]\nNAME=ignored\n");
  Write("app.kvl", "CONTAINER-BYTES");
  Write("list.ksl", "LIST");
  Write("ext.bin", "EXTERNAL");
  Write("logo.png", "PNG!");
  Write("settings.kx", "[FRAMEWORK]\r\nVMPATH=\r\n");
  std::ofstream(dir_ / "launcher", std::ios::binary) << std::string(100, '\x7F');
  std::string output;
  const fs::path program = dir_ / "table";
  ASSERT_EQ(RunKpack((dir_ / "project").string() + " " + program.string() + " --launcher " +
                         (dir_ / "launcher").string(), &output), 0) << output;
  EXPECT_TRUE(fs::exists(dir_ / "table.kx"));
  EXPECT_NE(fs::status(program).permissions() & fs::perms::owner_exec, fs::perms::none);

  fixture::Bytes file;
  ASSERT_TRUE(fixture::ReadFileBytes(program.string(), file));
  launcher::ResourceTrailer trailer;
  ASSERT_TRUE(launcher::bReadResourceTrailer(file.data(), file.size(), file.size(), &trailer));
  std::vector<launcher::ResourceEntry> entries;
  const size_t start = size_t(trailer.directoryOffset);
  ASSERT_TRUE(launcher::bReadResourceDirectory(file.data() + start, file.size() - start, file.size(), &entries));
  auto bytesOf = [&](uint64_t offset, uint32_t size) {
    return std::string(file.begin() + offset, file.begin() + offset + size);
  };
  const launcher::ResourceEntry* recordEntry = launcher::FindResourceEntry(entries, "INFOEXE", 124);
  ASSERT_NE(recordEntry, nullptr);
  launcher::InfoExeRecord record;
  ASSERT_TRUE(launcher::bReadInfoExeRecord(file.data() + recordEntry->offset, recordEntry->size, &record));
  EXPECT_EQ(bytesOf(0, 100), std::string(100, '\x7F')) << "the launcher image comes first, unchanged";
  EXPECT_EQ(record.containerOffset, 100u);
  EXPECT_EQ(bytesOf(record.containerOffset, record.containerSize), "CONTAINER-BYTES");
  EXPECT_EQ(record.containerEnd, 115u);
  EXPECT_EQ(bytesOf(record.externalOffset, record.externalSize), "EXTERNAL");
  EXPECT_EQ(bytesOf(record.splashOffset, record.splashSize), "PNG!");
  EXPECT_EQ(record.splashImageName, u"PNG");
  EXPECT_EQ(record.containerPath, u"");
  EXPECT_EQ(record.vmFileName, u"kp200vm.dll");
  EXPECT_EQ(record.applicationName, u"Table.exe");
  EXPECT_EQ(record.requiredVersion, u"06F200041k");
  EXPECT_EQ(record.language, 9);
  EXPECT_EQ(record.severalInstances, 1u);
  EXPECT_EQ(record.launcherParameter, 21u);
  EXPECT_EQ(record.libraryListSize, 4u);
  const launcher::ResourceEntry* list = launcher::FindResourceEntry(entries, "INFOEXE", 125);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(bytesOf(list->offset, list->size), "LIST");
  const launcher::ResourceEntry* folder = launcher::FindResourceEntry(entries, "FILEPATH", 109);
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(folder->size, kpack::kFolderResourceBytes);
  EXPECT_EQ(bytesOf(folder->offset, 12), std::string("\\\0D\0a\0t\0a\0\0\0", 12));
}

TEST(KpackProjectText, KeepsOnlyTheApplicationSection) {
  std::map<std::string, std::string> keys;
  std::string error;
  ASSERT_TRUE(kpack::bParseProjectText("NAME=before\n[Application]\r\n name = A b \r\n;c=d\n[x]\nNAME=z\n", &keys,
                                       &error));
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys["NAME"], "A b");
}

}  // namespace
