// Expressions the debugger evaluates in a procedure compiled from source
// and stopped at a line, as the execution loop stops it: the texts are
// compiled by the run-time compiler and run in the stopped procedure's
// scope, which gives its locals and the members of its WITH subject.
#include <string>
#include <utility>
#include <vector>

#include "tests/compiler/roundtrip/ElementRunFixture.h"
#include "vm/builtins/codecalls/CodeCompilation.h"
#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/native/debugger/DebugInspection.h"

namespace {

using namespace debuglink;

// What one text gave at the stop: whether it was evaluated, and its value.
struct SWatched {
  bool evaluated = false;
  std::u16string value;
};

// A debugger that stops once, at a line, and evaluates its texts in the
// stopped thread's innermost frame; code that an evaluation calls does not
// stop.
class CStopAtLine final : public CDebuggerLink {
 public:
  CStopAtLine(int32_t line, std::vector<std::u16string> texts) : m_line(line), m_texts(std::move(texts)) {
    m_bActive = true;
  }
  bool bStop(SThreadRecord* thread, int32_t, int32_t line, int32_t) noexcept override {
    CExecContext* context = thread ? thread->m_pCurrentContext : nullptr;
    if (line != m_line || !context || m_stopped) return true;
    m_stopped = true;
    const std::vector<SFrame> frames = FramesOf(context);
    for (const std::u16string& text : m_texts) {
      CDebugEvaluation evaluation(0, 0);
      const bool evaluated = !frames.empty() && bEvaluateText(frames.front(), text, &evaluation);
      m_seen.push_back({evaluated, evaluation.text});
    }
    return true;
  }
  bool bFindBreakpoint(const CRunningCode&, int32_t*) noexcept override { return false; }
  void NotifyError(bool, CXError*, CExecContext*) noexcept override {}
  const std::vector<SWatched>& Seen() const noexcept { return m_seen; }

 private:
  int32_t m_line;
  std::vector<std::u16string> m_texts;
  std::vector<SWatched> m_seen;
  bool m_stopped = false;
};

class DebuggerFrameTest : public ElementRunFixture {
 protected:
  void SetUp() override {
    ElementRunFixture::SetUp();
    UseCompilerLink(m_link.get());
  }
  void TearDown() override {
    SetRunDebuggerLink(nullptr);
    UseCompilerLink(nullptr);
    ElementRunFixture::TearDown();
  }
  // What the texts gave when the procedure compiled from the source
  // stopped at the line.
  std::vector<SWatched> WatchAt(const std::u16string& source, int32_t line, std::vector<std::u16string> texts,
                                const std::vector<int32_t>& arguments = {}) {
    std::u16string message;
    Bytes bytes;
    CCodeModule* module = pCompileElement(source, message, &bytes);
    EXPECT_NE(module, nullptr) << Utf16ToUtf8(message);
    if (!module) return {};
    module->Release();
    CStopAtLine debugger(line, std::move(texts));
    SetRunDebuggerLink(&debugger);
    SThreadRecord thread;
    uint32_t error = 0;
    EXPECT_TRUE(bRunProcedure(bytes, &error, arguments, &thread)) << error;
    SetRunDebuggerLink(nullptr);
    return debugger.Seen();
  }
};

TEST_F(DebuggerFrameTest, AnExpressionReadsTheStoppedProceduresLocals) {
  const std::vector<SWatched> seen = WatchAt(u"n est un entier = 41\r\ns est une chaîne = \"abc\"\r\nn++\r\nRENVOYER n",
                                             3, {u"n + 1", u"s + \"!\"", u"TexteLongueur(s) * n", u"absent + 1"});
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_TRUE(seen[0].evaluated);
  EXPECT_EQ(seen[0].value, u"42");
  EXPECT_TRUE(seen[1].evaluated);
  EXPECT_EQ(seen[1].value, u"abc!");
  EXPECT_TRUE(seen[2].evaluated);
  EXPECT_EQ(seen[2].value, u"123");
  EXPECT_FALSE(seen[3].evaluated) << "a name the frame does not have";
}

TEST_F(DebuggerFrameTest, AnExpressionReadsTheStoppedProceduresArgumentsByPosition) {
  const std::vector<SWatched> seen = WatchAt(u"PROCEDURE P(a, b)\r\nb++\r\nRENVOYER a + b", 2,
                                             {u"MesParamètres[2] * 10 + MesParamètres[1]", u"MesParamètres[3]"},
                                             {4, 7});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(seen[0].evaluated);
  EXPECT_EQ(seen[0].value, u"74");
  EXPECT_FALSE(seen[1].evaluated) << "beyond the arguments passed";
}

TEST_F(DebuggerFrameTest, ALeadingFullStopNamesAMemberOfTheStoppedCodesWithSubject) {
  const std::u16string source =
      u"Point est une Structure\r\n\tX, Y sont des entiers\r\nFIN\r\np est un Point\r\np.X = 3\r\n"
      u"AVEC p\r\n\tp.Y = 4\r\nFIN\r\nRENVOYER p.X";
  const std::vector<SWatched> inside = WatchAt(source, 7, {u".X + 1", u".Absent"});
  ASSERT_EQ(inside.size(), 2u);
  EXPECT_TRUE(inside[0].evaluated);
  EXPECT_EQ(inside[0].value, u"4");
  EXPECT_FALSE(inside[1].evaluated) << "a member the subject does not have";
  const std::vector<SWatched> outside = WatchAt(source, 5, {u".X"});
  ASSERT_EQ(outside.size(), 1u);
  EXPECT_FALSE(outside[0].evaluated) << "no WITH subject where the code stopped";
}

TEST_F(DebuggerFrameTest, AnExpressionCallsAProcedureOfTheProjectByName) {
  std::u16string message;
  Bytes twice;
  CCodeModule* module = pCompileElement(u"PROCEDURE Doubler(x)\r\nRENVOYER x * 2", message, &twice, u"Doubler");
  ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
  module->Release();
  m_otherProcedures.push_back({u"Doubler", twice});
  const std::vector<SWatched> seen =
      WatchAt(u"n est un entier = 20\r\nn++\r\nRENVOYER n", 2, {u"Doubler(n) + 2", u"Absente(n)"});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(seen[0].evaluated);
  EXPECT_EQ(seen[0].value, u"42");
  EXPECT_FALSE(seen[1].evaluated) << "no procedure of that name";
}

}  // namespace
