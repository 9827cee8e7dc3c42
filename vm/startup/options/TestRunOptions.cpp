#include "vm/startup/options/TestRunOptions.h"

#include <limits>

#include "vm/code/project/CacheFileNames.h"

namespace {

enum class EValueKind : uint8_t { kText, kNumber, kFlag };

struct SKeyword {
  const char16_t* name;
  EValueKind kind;
  uint8_t field;
};

constexpr uint8_t T(ETestText key) { return static_cast<uint8_t>(key); }
constexpr uint8_t N(ETestNumber key) { return static_cast<uint8_t>(key); }
constexpr uint8_t F(ETestFlag key) { return static_cast<uint8_t>(key); }
constexpr EValueKind kText = EValueKind::kText, kNumber = EValueKind::kNumber, kFlag = EValueKind::kFlag;

// In parse order: a keyword that begins another comes after it.
constexpr SKeyword kKeywords[] = {
    {u"DBG", kText, T(ETestText::kDbg)}, {u"DUMP", kText, T(ETestText::kDump)},
    {u"ODUMP", kNumber, N(ETestNumber::kODump)}, {u"PRJTEST", kText, T(ETestText::kPrjTest)},
    {u"PRJ", kText, T(ETestText::kPrj)}, {u"REPND", kText, T(ETestText::kRepNd)},
    {u"REPWEB", kText, T(ETestText::kRepWeb)}, {u"REP", kText, T(ETestText::kRep)},
    {u"COMPO", kText, T(ETestText::kCompo)}, {u"GOP", kFlag, F(ETestFlag::kGop)},
    {u"GO", kText, T(ETestText::kGo)}, {u"ELEM", kText, T(ETestText::kElem)},
    {u"KVFILE", kNumber, N(ETestNumber::kKvFile)}, {u"CHP", kText, T(ETestText::kChp)},
    {u"USER", kText, T(ETestText::kUser)}, {u"OPT", kText, T(ETestText::kOpt)},
    {u"PDT", kText, T(ETestText::kPdt)}, {u"TR", kText, T(ETestText::kTr)},
    {u"REQ", kFlag, F(ETestFlag::kReq)}, {u"LNG", kNumber, N(ETestNumber::kLng)},
    {u"LI", kNumber, N(ETestNumber::kLi)}, {u"CPDT", kNumber, N(ETestNumber::kCpdt)},
    {u"VPDT", kText, T(ETestText::kVpdt)}, {u"RESET", kFlag, F(ETestFlag::kReset)},
    {u"WEB", kText, T(ETestText::kWeb)}, {u"PROF", kText, T(ETestText::kProf)},
    {u"OPROF", kNumber, N(ETestNumber::kOProf)}, {u"INFOGO", kText, T(ETestText::kInfoGo)},
    {u"CFGTEST", kNumber, N(ETestNumber::kCfgTest)}, {u"CFG", kNumber, N(ETestNumber::kCfg)},
    {u"ZRM", kText, T(ETestText::kZrm)}, {u"MDP", kText, T(ETestText::kMdp)},
    {u"TEST", kText, T(ETestText::kTest)}, {u"DLLTEST", kText, T(ETestText::kDllTest)},
    {u"PV", kNumber, N(ETestNumber::kPv)}, {u"VISTA", kFlag, F(ETestFlag::kVista)},
    {u"PHP", kFlag, F(ETestFlag::kPhp)}, {u"ANDROID", kFlag, F(ETestFlag::kAndroid)},
    {u"WIDGET", kFlag, F(ETestFlag::kWidget)}, {u"IOS", kFlag, F(ETestFlag::kIos)},
    {u"WINRT", kFlag, F(ETestFlag::kWinRt)}, {u"WINDOWSPHONE", kFlag, F(ETestFlag::kWindowsPhone)},
    {u"LINUX", kFlag, F(ETestFlag::kLinux)}, {u"PLT", kNumber, N(ETestNumber::kPlt)},
    {u"SVC", kFlag, F(ETestFlag::kSvc)}, {u"ET", kFlag, F(ETestFlag::kEt)},
    {u"AUDIT", kNumber, N(ETestNumber::kAudit)}, {u"CCC", kText, T(ETestText::kCcc)},
    {u"CLR", kNumber, N(ETestNumber::kClr)},
};

// The outcome of one keyword at the cursor.
enum class EStep : uint8_t { kNoMatch, kMatched, kEnd };

class CParser {
 public:
  CParser(STestRunOptions& options, const std::u16string& text) : m_options(options), m_text(text) {}

  void Run() {
    SkipBlanks();
    while (m_at < m_text.size()) {
      bool matched = false;
      for (const SKeyword& keyword : kKeywords) {
        EStep step = Try(keyword);
        if (step == EStep::kEnd) return;
        matched |= step == EStep::kMatched;
      }
      if (!matched) {
        TakeCommandLine();
        return;
      }
    }
  }

 private:
  EStep Try(const SKeyword& keyword) {
    if (m_at >= m_text.size() || m_text[m_at] != u'/') return EStep::kNoMatch;
    std::u16string name(keyword.name);
    if (!bStartsWithFolded(m_text, m_at + 1, name)) return EStep::kNoMatch;
    size_t after = m_at + 1 + name.size();
    bool equals = after < m_text.size() && m_text[after] == u'=';
    switch (keyword.kind) {
      case EValueKind::kFlag:
        m_options.flags[keyword.field] = 1;
        MoveTo(after);
        return EStep::kMatched;
      case EValueKind::kNumber:
        if (keyword.field == N(ETestNumber::kAudit)) m_options.auditPresent = 1;
        if (!equals) {
          if (keyword.field != N(ETestNumber::kAudit)) return EStep::kEnd;
          MoveTo(after);
          return EStep::kMatched;
        }
        m_options.numbers[keyword.field] = nReadNumber(after + 1);
        return EStep::kMatched;
      case EValueKind::kText:
        if (!equals) return EStep::kEnd;
        return bReadText(keyword.field, after + 1) ? EStep::kMatched : EStep::kEnd;
    }
    return EStep::kNoMatch;
  }

  int32_t nReadNumber(size_t at) {
    size_t end = at;
    while (end < m_text.size() && !bCommandLineBlank(m_text[end])) ++end;
    bool negative = at < end && m_text[at] == u'-';
    int64_t value = 0;
    for (size_t i = at + ((negative || (at < end && m_text[at] == u'+')) ? 1 : 0);
         i < end && m_text[i] >= u'0' && m_text[i] <= u'9'; ++i) {
      value = value * 10 + (m_text[i] - u'0');
      if (value > std::numeric_limits<int32_t>::max()) value = std::numeric_limits<int32_t>::max();
    }
    MoveTo(end);
    return static_cast<int32_t>(negative ? -value : value);
  }

  bool bReadText(uint8_t field, size_t at) {
    size_t start = at, end;
    if (at < m_text.size() && m_text[at] == u'"') {
      start = at + 1;
      end = m_text.find(u'"', start);
      if (end == std::u16string::npos) return false;
      MoveTo(end + 1);
    } else {
      end = at;
      while (end < m_text.size() && !bCommandLineBlank(m_text[end])) ++end;
      MoveTo(end);
    }
    m_options.texts[field] = m_text.substr(start, std::min(end - start, kTestTextLimit));
    return true;
  }

  // "/LC=" and everything after its "=" as the application's command line.
  void TakeCommandLine() {
    if (m_text[m_at] != u'/' || !bStartsWithFolded(m_text, m_at + 1, u"LC")) return;
    size_t equals = m_text.find(u'=', m_at + 3);
    if (equals == std::u16string::npos) return;
    m_options.commandLine.reset(new CCommandLineText(m_text.substr(equals + 1)));
  }

  void MoveTo(size_t at) {
    m_at = at;
    SkipBlanks();
  }
  void SkipBlanks() {
    while (m_at < m_text.size() && bCommandLineBlank(m_text[m_at])) ++m_at;
  }

  STestRunOptions& m_options;
  const std::u16string& m_text;
  size_t m_at = 0;
};

}  // namespace

STestRunOptions::STestRunOptions() {
  for (ETestNumber key : {ETestNumber::kCfg, ETestNumber::kCfgTest, ETestNumber::kLng, ETestNumber::kLi,
                          ETestNumber::kPlt}) {
    numbers[static_cast<size_t>(key)] = -1;
  }
  numbers[static_cast<size_t>(ETestNumber::kCpdt)] = 6;
  numbers[static_cast<size_t>(ETestNumber::kPv)] = 20;
}

void ParseTestRunOptions(STestRunOptions& options, const std::u16string& text) { CParser(options, text).Run(); }

std::u16string BuildCacheFileName(const STestRunOptions& options, const std::u16string& baseName,
                                  const std::u16string* elementName, const std::u16string& suffix,
                                  bool useSubFolder) {
  return CacheFileName(options.cacheFolder, options.cacheSubFolder, baseName, elementName, suffix, useSubFolder);
}
