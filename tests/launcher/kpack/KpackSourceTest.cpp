// Projects written as Kelscript source: kpack compiles their elements with
// the framework's run-time compiler; the program runs to the end value its
// code gives, and a compile error stops the pack where the source is wrong.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/kpack/SourceCompiler.h"

namespace {

namespace fs = std::filesystem;

class KpackSource : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kp-kpacksource-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_ / "App");
    std::ofstream(dir_ / "App" / "settings.kx")
        << "[RUN]\nNO_USER_INTERFACE=1\n[FRAMEWORK]\nVMPATH=" KP_FRAMEWORK_DIR "/kp200vm.so\n";
  }
  void TearDown() override { fs::remove_all(dir_); }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / "App" / name, std::ios::binary) << text;
  }
  // Runs the command; its exit code, its output (both streams) in *output.
  static int nRun(const std::string& command, std::string* output) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    char buffer[512];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output->append(buffer, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  int nPack(std::string* output) {
    return nRun(std::string(KP_FRAMEWORK_DIR) + "/kpack '" + (dir_ / "App").string() + "' '" + Program() + "'",
                output);
  }
  std::string Program() const { return (dir_ / "App" / "Source").string(); }
  fs::path dir_;
};

TEST_F(KpackSource, ASourceProgramRunsToTheValueItsCodeReturns) {
  Write("project.ini", "[APPLICATION]\nNAME=Source\nCODE=main.ks\nPROCEDURES=Helper.ks\n");
  Write("main.ks", "SELON 3\r\nCAS 1 : RENVOYER 1\r\nCAS 2 A 4 : RENVOYER 42\r\nFIN\r\nRENVOYER 5\r\n");
  Write("Helper.ks", "RENVOYER 2\r\n");
  std::string output;
  ASSERT_EQ(nPack(&output), 0) << output;
  output.clear();
  EXPECT_EQ(nRun("KP_DEVICE_ROOT='" + dir_.string() + "' '" + Program() + "'", &output), 42) << output;
}

// A compile error stops the pack with the file, the line, the column and
// the compiler's message; no program is written.
TEST_F(KpackSource, ACompileErrorStopsThePackWhereTheSourceIsWrong) {
  struct Row {
    const char* code;
    const char* procedure;
    const char* message;
  };
  const Row rows[] = {
      {"SI 1 = ALORS\r\nFIN\r\n", "RENVOYER 1", "main.ks:1:8: Opérande attendu avant 'ALORS'\n"},
      {"RENVOYER 1\r\n\r\nSORTIR\r\n", "RENVOYER 1", "main.ks:3:1: SORTIR n'est dans aucune boucle de ce niveau\n"},
      {"RENVOYER 1", "TANTQUE 1 = 1\r\nCONTINUER(0)\r\nFIN",
       "Helper.ks:2:1: CONTINUER n'est dans aucune boucle de ce niveau\n"},
  };
  Write("project.ini", "[APPLICATION]\nNAME=Source\nCODE=main.ks\nPROCEDURES=Helper.ks\n");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.message);
    Write("main.ks", row.code);
    Write("Helper.ks", row.procedure);
    std::string output;
    EXPECT_EQ(nPack(&output), 1);
    const std::string expected = "kpack: " + (dir_ / "App").string() + "/" + row.message;
    EXPECT_EQ(output, expected);
    EXPECT_FALSE(fs::exists(Program()));
  }
}

TEST(KpackCompileMessage, SplitsThePositionAtTheEndOfTheMessage) {
  struct Row {
    const char* message;
    uint32_t line, column;
    const char* text;
  };
  const Row rows[] = {
      {"Erreur (12,3)", 12, 3, "Erreur"},
      {"Erreur (a) et (1,1)", 1, 1, "Erreur (a) et"},
      {"Erreur (1,1", 0, 0, "Erreur (1,1"},
      {"Erreur (1,)", 0, 0, "Erreur (1,)"},
      {"Erreur (,1)", 0, 0, "Erreur (,1)"},
      {"Erreur (1)", 0, 0, "Erreur (1)"},
      {"Erreur", 0, 0, "Erreur"},
      {"", 0, 0, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.message);
    const kpack::SourceError error = kpack::SplitCompileMessage(row.message);
    EXPECT_EQ(error.line, row.line);
    EXPECT_EQ(error.column, row.column);
    EXPECT_EQ(error.message, row.text);
  }
}

}  // namespace
