#include <gtest/gtest.h>

#include <string>

#include "tests/vm/types/dictionary/DictionaryFixture.h"

namespace {

using namespace dictionary_test;

// Records the trace as indented lines ("> " opens a section).
class RecordingTrace : public INamesTrace {
public:
  void OpenSection(const std::u16string& title) override { Add(u"> " + title); ++m_depth; }
  void Line(const std::u16string& text) override { Add(text); }
  void CloseSection() override { --m_depth; }
  std::u16string text;

private:
  void Add(const std::u16string& line) { text += std::u16string(size_t(2 * m_depth), u' ') + line + u"\n"; }
  int m_depth = 0;
};

TEST(NamesTrace, EveryElementOfTheBlockWithItsNameList) {
  FakeComponent other{2};
  other.AddFunction(other.Names({{0, 0, 0, u"Ouvre"}, {1, 1, 1, u"Open"}}));
  other.AddFunction(other.Names({{kColumnEvery, 0, 0, u"Tout"}}));
  other.Seal();
  CLanguageDictionary dictionary;
  ASSERT_TRUE(dictionary.bRegisterComponent(other, false, nullptr));
  RecordingTrace trace;
  dictionary.pComponentElements(2)->TraceNames(trace);
  EXPECT_EQ(trace.text,
            u"> Composante 2\n"
            u"  > Element 1\n"
            u"    2 noms\n"
            u"    0 0 0 : Ouvre Open Open\n"
            u"    1 1 1 : Ouvre Open Open\n"
            u"  > Element 2\n"
            u"    1 noms\n"
            u"    254 254 254 : Tout Tout Tout\n");
}

TEST(NamesTrace, UnreadableBlockTracesOnlyTheComponentAndInRecordNamesNothing) {
  FakeComponent broken{3}, inRecord{4};
  broken.AddFunction(broken.Names(u"Ouvre", u"Open"));
  broken.Seal();
  broken.sealed[0] ^= 0xFF;  // front marker no longer matches
  inRecord.inRecordNames = true;
  CLanguageDictionary dictionary;
  ASSERT_TRUE(dictionary.bRegisterComponent(broken, false, nullptr));
  ASSERT_TRUE(dictionary.bRegisterComponent(inRecord, false, nullptr));
  RecordingTrace brokenTrace, inRecordTrace;
  dictionary.pComponentElements(3)->TraceNames(brokenTrace);
  dictionary.pComponentElements(4)->TraceNames(inRecordTrace);
  EXPECT_EQ(brokenTrace.text, u"> Composante 3\n");
  EXPECT_EQ(inRecordTrace.text, u"");
}

}  // namespace
