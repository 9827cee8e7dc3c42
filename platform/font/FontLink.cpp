/*
 * Answers which Windows code pages can hold a character or a run of text, as a set of bits, and
 * converts between those bits and code page numbers. A character's set is found by converting it
 * to each code page and back with ICU, then remembered in a table with a slot for each UTF-16
 * unit. One object, made on first use, serves all callers; it is reached through an exported
 * function registered under a module name.
 */
#include "platform/font/FontLink.h"

#include <unicode/ucnv.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <iterator>
#include <mutex>

#include "platform/builtin/BuiltInModules.h"

namespace platform::font {

namespace {

struct CodePageBit {
  uint32_t codePage;
  uint32_t bit;
};

// The order matters: CodePagesToCodePage picks the first match, and the tester's converter arrays
// use the same indexes.
constexpr CodePageBit kCodePageBits[] = {
    {1252, 1u << 0},  {1250, 1u << 1},  {1251, 1u << 2},  {1253, 1u << 3},  {1254, 1u << 4},
    {1255, 1u << 5},  {1256, 1u << 6},  {1257, 1u << 7},  {1258, 1u << 8},  {874, 1u << 16},
    {932, 1u << 17},  {936, 1u << 18},  {949, 1u << 19},  {950, 1u << 20},  {1361, 1u << 21}};
constexpr uint32_t kSystemCodePage = 1252;
// Marks a character whose set is known (no code-page bit uses it).
constexpr uint32_t kKnown = 1u << 30;

// 0 stands for the system code page, so it gives bit 1. A page outside the table gives 0, which
// callers treat as unknown.
uint32_t nBitOf(uint32_t codePage) noexcept {
  if (codePage == 0) codePage = kSystemCodePage;
  for (const CodePageBit& entry : kCodePageBits)
    if (entry.codePage == codePage) return entry.bit;
  return 0;
}

// Converters that stop at a character their code page lacks (no
// substitution, no best-fit mapping), opened once; ICU converters are not
// shared between threads, so they are used under the lock.
class CCodePageTester {
 public:
  uint32_t nCodePagesOf(char16_t character) noexcept {
    std::lock_guard lock(m_lock);
    uint32_t set = 0;
    for (size_t i = 0; i < std::size(kCodePageBits); ++i)
      if (bHolds(Converter(i), character)) set |= kCodePageBits[i].bit;
    return set;
  }

 private:
  UConverter* Converter(size_t index) noexcept {
    if (m_opened[index]) return m_converters[index];
    // Marked before trying, so a page ICU lacks is not looked up again; its null converter leaves
    // that page's bit clear in each set.
    m_opened[index] = true;
    // Tries "windows-1252" first and "cp1252" if ICU does not know that name.
    for (const char* form : {"windows-%u", "cp%u"}) {
      char name[24];
      std::snprintf(name, sizeof name, form, kCodePageBits[index].codePage);
      UErrorCode status = U_ZERO_ERROR;
      UConverter* converter = ucnv_open(name, &status);
      if (U_FAILURE(status)) continue;
      ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
      ucnv_setFallback(converter, false);
      return m_converters[index] = converter;
    }
    return nullptr;
  }

  // Whether the character is written and read back as itself.
  static bool bHolds(UConverter* converter, char16_t character) noexcept {
    // Half of a surrogate pair is no character by itself, so it belongs to no page.
    if (!converter || (character >= 0xD800 && character <= 0xDFFF)) return false;
    char bytes[8];
    UErrorCode status = U_ZERO_ERROR;
    const UChar unit = character;
    ucnv_resetFromUnicode(converter);
    const int32_t written = ucnv_fromUChars(converter, bytes, int32_t(sizeof bytes), &unit, 1, &status);
    if (U_FAILURE(status) || written <= 0) return false;
    UChar back[4];
    status = U_ZERO_ERROR;
    ucnv_resetToUnicode(converter);
    const int32_t read = ucnv_toUChars(converter, back, 4, bytes, written, &status);
    // Coming back as the same single unit is required, so a one-way mapping to a similar character
    // does not count.
    return U_SUCCESS(status) && read == 1 && back[0] == unit;
  }

  std::mutex m_lock;
  std::array<UConverter*, std::size(kCodePageBits)> m_converters{};
  std::array<bool, std::size(kCodePageBits)> m_opened{};
};

class CFontLink final : public IFontLinkObject {
 public:
  int32_t QueryInterface(const void*, void** out) noexcept override {
    // The interface asked for is not examined: the caller receives this same object.
    if (!out) return kFontLinkFailed;
    *out = this;
    return 0;
  }
  // The object lives as long as the process: counts change nothing.
  uint32_t AddRef() noexcept override { return 1; }
  uint32_t Release() noexcept override { return 1; }

  int32_t GetCharCodePages(char16_t character, uint32_t* codePages) noexcept override {
    if (!codePages) return kFontLinkFailed;
    *codePages = nCodePagesOf(character);
    return 0;
  }

  int32_t GetStrCodePages(const char16_t* text, int32_t length, uint32_t priority, uint32_t* codePages,
                          int32_t* processed) noexcept override {
    if (!codePages || (!text && length > 0)) return kFontLinkFailed;
    // Finds the longest start of the text that some one page can hold whole. With sets 011, 010
    // and 100 the shared set narrows to 010, the third character would empty it, and the result is
    // 010 with 2 processed. A first character in no page gives set 0 and 1 processed, so a caller
    // stepping through text still advances.
    uint32_t shared = length > 0 ? nCodePagesOf(text[0]) : 0;
    int32_t count = length > 0 ? 1 : 0;
    for (; count < length; ++count) {
      const uint32_t narrowed = shared & nCodePagesOf(text[count]);
      if (narrowed == 0) break;
      shared = narrowed;
    }
    // The priority narrows the answer only where it overlaps: 110 with priority 100 gives 100, but
    // with priority 001 it stays 110.
    if (shared & priority) shared &= priority;
    *codePages = shared;
    if (processed) *processed = count;
    return 0;
  }

  int32_t CodePageToCodePages(uint32_t codePage, uint32_t* codePages) noexcept override {
    const uint32_t bit = nBitOf(codePage);
    if (!codePages || bit == 0) return kFontLinkFailed;
    *codePages = bit;
    return 0;
  }

  int32_t CodePagesToCodePage(uint32_t codePages, uint32_t preferred, uint32_t* codePage) noexcept override {
    if (!codePage) return kFontLinkFailed;
    // The preferred page wins if its bit is in the set, and 0 is returned as 1252. Otherwise table
    // order decides: a set of 1250 and 1251 gives 1250. A set with no listed bit fails.
    if (const uint32_t bit = nBitOf(preferred); bit && (codePages & bit)) {
      *codePage = preferred == 0 ? kSystemCodePage : preferred;
      return 0;
    }
    for (const CodePageBit& entry : kCodePageBits)
      if (codePages & entry.bit) {
        *codePage = entry.codePage;
        return 0;
      }
    return kFontLinkFailed;
  }

 private:
  // Each character's set is worked out once.
  uint32_t nCodePagesOf(char16_t character) noexcept {
    // The table has 0x10000 slots, so each char16_t value is a valid index.
    std::atomic<uint32_t>& slot = m_sets[character];
    uint32_t set = slot.load(std::memory_order_relaxed);
    // The mark tells a worked-out empty set from a slot not yet filled; it is removed before the
    // set is returned.
    if (set & kKnown) return set & ~kKnown;
    set = m_tester.nCodePagesOf(character);
    // Relaxed order is enough: two threads may work out one character at once, but they store the
    // same value and the slot guards no other data.
    slot.store(set | kKnown, std::memory_order_relaxed);
    return set;
  }

  CCodePageTester m_tester;
  std::array<std::atomic<uint32_t>, 0x10000> m_sets{};
};

CFontLink& TheFontLink() noexcept {
  static auto* link = new CFontLink;  // used until the process ends
  return *link;
}

const BuiltInExport kFontLinkExports[] = {
    {"GetGlobalFontLinkObject", 0, reinterpret_cast<void*>(&GetGlobalFontLinkObject)},
};

}  // namespace

int32_t GetGlobalFontLinkObject(IFontLinkObject** object) noexcept {
  if (!object) return kFontLinkFailed;
  *object = &TheFontLink();
  return 0;
}

void RegisterFontLinkModule() noexcept {
  static std::once_flag once;
  // Repeated or simultaneous calls register the module once.
  std::call_once(once, [] { RegisterBuiltInModule(u"mlang.dll", kFontLinkExports, std::size(kFontLinkExports)); });
}

}  // namespace platform::font
