/*
 * Compiles a pattern with the GNU regex functions and matches it at one offset of a byte text, or
 * of a wide text converted to code page 1252. m_compiled tells whether m_pattern holds a usable
 * pattern, and guards both matching and regfree. The registers stay allocated between matches,
 * until the next compile or the destructor.
 */
#include "communication/common/regex/RegexMatcher.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "communication/common/text/CodePageConversions.h"

namespace {

// RE_CHAR_CLASSES | RE_DOT_NEWLINE | RE_INTERVALS | RE_NO_BK_BRACES |
// RE_NO_BK_PARENS | RE_NO_BK_VBAR | RE_UNMATCHED_RIGHT_PAREN_ORD.
constexpr reg_syntax_t kSyntax = 0x2B244;
// Stops the build if the regex header gives these flags other values.
static_assert(kSyntax == (RE_CHAR_CLASSES | RE_DOT_NEWLINE | RE_INTERVALS | RE_NO_BK_BRACES | RE_NO_BK_PARENS |
                          RE_NO_BK_VBAR | RE_UNMATCHED_RIGHT_PAREN_ORD));
constexpr size_t kStackBytes = 1024;

// A wide text as code page 1252 bytes: on the stack when short, else on
// the heap.
class CBytes1252 {
 public:
  explicit CBytes1252(const char16_t* text) {
    const size_t n = text ? std::char_traits<char16_t>::length(text) : 0;
    // Up to 1022 characters fit the stack buffer with their terminator; from 1023 on the heap is
    // used.
    m_text = n + 1 < kStackBytes ? m_stack : (m_heap.resize(n + 1), m_heap.data());
    if (n) nWideTo1252(text, n, reinterpret_cast<uint8_t*>(m_text));
    m_text[n] = 0;
  }
  const char* psz() const noexcept { return m_text; }

 private:
  char m_stack[kStackBytes];
  std::vector<char> m_heap;
  char* m_text;
};

}  // namespace

CRegexMatcher::CRegexMatcher() noexcept {
  std::memset(&m_pattern, 0, sizeof m_pattern);
  std::memset(&m_registers, 0, sizeof m_registers);
}

CRegexMatcher::~CRegexMatcher() {
  FreeRegisters();
  if (m_compiled) regfree(&m_pattern);
  m_compiled = 0;
}

void CRegexMatcher::FreeRegisters() noexcept {
  std::free(m_registers.start);
  std::free(m_registers.end);
  std::memset(&m_registers, 0, sizeof m_registers);
}

int32_t CRegexMatcher::nCompile(const char* pattern) noexcept {
  // Registers and pattern go together: the pattern itself records whether its registers are
  // allocated, so zeroing it makes the next match allocate new ones.
  FreeRegisters();
  if (m_compiled) regfree(&m_pattern);
  m_compiled = 0;
  std::memset(&m_pattern, 0, sizeof m_pattern);
  if (!pattern) return -1;
  // The syntax is a global of the regex library that other code may change, so it is set before
  // each compile.
  re_set_syntax(kSyntax);
  const char* failure = re_compile_pattern(pattern, std::strlen(pattern), &m_pattern);
  if (failure) {
    regfree(&m_pattern);
    std::memset(&m_pattern, 0, sizeof m_pattern);
    return -1;
  }
  m_compiled = 1;
  return 0;
}

int32_t CRegexMatcher::nCompileW(const char16_t* pattern) noexcept {
  try {
    // A null pattern reaches nCompile as an empty text, not as null.
    const CBytes1252 bytes(pattern);
    return nCompile(bytes.psz());
  } catch (...) {
    return -1;
  }
}

int32_t CRegexMatcher::nMatch(const char* text, int32_t start, int32_t length) noexcept {
  if (!m_compiled || !text) return -2;
  // Zero or less means the whole text; otherwise length counts from the beginning of text, not
  // from start.
  if (length <= 0) length = int32_t(std::strlen(text));
  if (start < 0 || start > length) return -1;
  // Matches only at start and does not search on: b+ on "abb" gives 2 from offset 1 and -1 from
  // offset 0. A result of 0 is an empty match, not a failure.
  const regoff_t matched = re_match(&m_pattern, text, length, start, &m_registers);
  if (matched >= 0) return int32_t(matched);
  return matched == -1 ? -1 : -2;
}

int32_t CRegexMatcher::nMatchW(const char16_t* text, int32_t start, int32_t length) noexcept {
  try {
    // A null text is matched as an empty one, so it does not give the -2 that nMatch returns for
    // null.
    const CBytes1252 bytes(text);
    return nMatch(bytes.psz(), start, length);
  } catch (...) {
    return -2;
  }
}
