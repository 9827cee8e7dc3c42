/*
 * Turns compact rows of codes and handler addresses into the flat function, syntax and constant
 * records that a reader reaches through raw addresses. Functions() and the constant arrays hold
 * the source data; the Tables constructor expands them in one pass. The records then point into
 * vectors owned by the same Tables object, which must outlive any use of them. The two table
 * getters obtain that object through pBuiltOnce and pass on null when there is none.
 * nXmlLanguageInfo answers numbered questions with a table's address, its count or a fixed number.
 */
#include "xml/language/ElementTables.h"

#include <iterator>
#include <vector>

#include "common/containers/BuiltOnce.h"
#include "xml/language/ElementNames.h"
#include "xml/language/LanguageFunctions.h"
#include "xml/language/TypeRecords.h"
#include "xml/language/TypeRoutines.h"

namespace {

// Parameter and value codes of the signatures.
constexpr uint32_t B = 1, I = 8, S = 16, BUF = 0x1C, ANY = 0x1F, OPT = 0x208, H = 0x43, TX = 0x4B, SRC = 0x4D,
                   VAL = 0x50, STR = 0x79, NAME = 0x7A, PATH = 0x7F, RES = 0x82, TEXT = 0x83;
// As a result code this 0 opens a signature, and 0 also closes one: element 14 gives {0, NAME, 0}.
// A reader has to take the parameter count from the syntax flags and can't stop at the first 0.
constexpr uint32_t kNone = 0;
constexpr uint32_t O(uint32_t place) { return XmlObjectCode(place); }
// Both bits lie above the parameter count, which has the low seven bits, so 127 parameters is the
// limit before the fields run together. Element 48 has one parameter and takes further arguments:
// 1 | 0x80 = 0x81.
constexpr uint32_t kMethod = 0x100, kFurther = 0x80;
constexpr uint32_t kFunctionFlags = 0xC1028000;
constexpr uint32_t kComponentWord = 4u << 16;

// The parameters are held by value: an initializer_list member would point
// at arrays that end with the expression building the table.
struct SyntaxRow {
  std::vector<uint32_t> parameters;
  // With 0 the syntax is still published with its signature and flags, but its record carries no
  // handler.
  uintptr_t handler = 0;
  uint32_t extraFlags = 0;
};

// F and M each accept one handler type, so a function form put where a method form belongs doesn't
// compile. Past the cast the address is a plain number and nothing checks its shape again.
uintptr_t F(XmlFunctionHandler handler) { return uintptr_t(handler); }
uintptr_t M(XmlMethodHandler handler) { return uintptr_t(handler); }

// A row's position is its element number, which the Tables loop takes from the index alone. A row
// inserted in the middle would renumber all those after it.
struct FunctionRow {
  uint32_t result;
  std::vector<SyntaxRow> syntaxes;
  // Rows 42, 48 and 52 to 54 bring their own flags; the others take this default. Row 42 is also
  // the one that sets word20.
  uint32_t flags = kFunctionFlags;
  uint32_t word20 = 1;
};

const std::vector<FunctionRow>& Functions() {
  // Built on the first call and then kept. The Tables constructor copies the codes and handler
  // addresses out, so no record points into these rows.
  static const std::vector<FunctionRow> rows = {
      {B, {{{NAME}}, {{NAME, SRC}}, {{NAME, SRC, I}}}},                  // 0 named document
      {B, {{{NAME}}}},                                                    // 1
      {TX, {{{NAME}}}},                                                   // 2
      {ANY, {{{NAME}}, {{NAME, VAL}}, {{NAME, VAL, I}}}},                 // 3
      {B, {{{NAME}}}}, {B, {{{NAME}}}}, {B, {{{NAME}}}}, {B, {{{NAME}}}},  // 4-7
      {B, {{{NAME}}}},                                                    // 8
      {B, {{{NAME}}}},                                                    // 9
      {B, {{{NAME, VAL}}, {{NAME, VAL, I}}, {{NAME, VAL, I, I}}}},        // 10
      {TX, {{{NAME}}}},                                                   // 11
      {B, {{{NAME}}}}, {B, {{{NAME}}}},                                   // 12, 13
      {kNone, {{{NAME}}}},                                                // 14
      {I, {{{NAME}}}},                                                    // 15
      {STR, {{{TEXT, TEXT}}, {{TEXT, TEXT, I}}, {{TEXT, TEXT, I, I}}}},   // 16
      {B, {{{NAME}}}},                                                    // 17
      {RES, {{{TEXT}}}}, {RES, {{{TEXT}}}},                               // 18, 19
      {B, {{{NAME, VAL}}}}, {B, {{{NAME, VAL}}}},                         // 20, 21
      {B, {{{NAME, VAL}}, {{NAME, VAL, VAL}}, {{NAME, VAL, VAL, B}}, {{NAME, VAL, VAL, B, I}}, {{NAME, I, BUF}}}},
      {B, {{{NAME, VAL}}, {{NAME, VAL, VAL}}, {{NAME, VAL, VAL, B}}}},    // 23
      {B, {{{NAME, VAL}}, {{NAME, VAL, VAL}}, {{NAME, VAL, VAL, OPT}}, {{NAME, VAL, VAL, OPT, B}}}},
      {B, {{{NAME}}}},                                                    // 25
      {B, {{{NAME, NAME}}}},                                              // 26
      {B, {{{NAME, NAME}}, {{NAME, NAME, OPT}}}},                         // 27
      {TX, {{{NAME}}}},                                                   // 28
      {ANY, {{{NAME}}, {{NAME, I}}, {{NAME, I, I}}, {{O(1)}, M(BuildTextMethod)},
             {{O(1), I}, M(BuildTextWithOptionsMethod)}}},                // 29
      {I, {{{NAME}}}},                                                    // 30
      {B, {{{NAME, I}}, {{NAME, I, I}}}},                                 // 31
      {B, {{{NAME, VAL}}}},                                               // 32
      {ANY, {{{NAME}}}},                                                  // 33
      {B, {{{NAME}}, {{NAME, I}}}},                                       // 34
      {TX, {{{NAME}}}}, {TX, {{{NAME}}}},                                 // 35, 36
      {ANY, {{{NAME, VAL}}, {{NAME, VAL, VAL}}}},                         // 37
      {B, {{{NAME, VAL, VAL}}}},                                          // 38
      {O(2), {{{SRC}}, {{SRC, OPT}}}},                                    // 39 feeds
      {TX, {{{O(2)}}, {{O(2), OPT}}}},                                    // 40
      {kNone, {{{O(2), PATH}}, {{O(2), PATH, OPT}}}},                     // 41
      {kNone, {{{O(2)}}, {{O(2), OPT}}}, 0xC322C204, 0x41},               // 42
      {O(1), {{{SRC}, F(LoadDocumentHandler)}, {{SRC, I}, F(LoadDocumentOfKindHandler)}}},  // 43
      {kNone, {{{O(1)}, M(SaveMethod<false, false>)}, {{O(1), VAL}, M(SaveMethod<true, false>)},
               {{O(1), VAL, I}, M(SaveMethod<true, true>)}, {{O(1), I}, M(SaveMethod<false, true>)}}},  // 44
      {O(4), {{{O(3), S}, M(NamespaceOfPrefixMethod)}}},                  // 45
      {O(4), {{{O(3), S}, M(NamespaceOfUriMethod)}}},                     // 46
      {O(6), {{{O(5), TEXT}}}},                                           // 47 web services
      {BUF, {{{H}, 0, kFurther}}, 0xC1028400},                         // 48
      {kNone, {{{O(6), S, S}}}},                                          // 49
      {B, {{{O(1)}, M(ValidateMethod)}, {{O(1), PATH}, M(ValidateWithPathMethod)}}},  // 50
      {B, {{{O(3)}, M(ValidateNodeMethod)}}},                             // 51
      {I, {{{O(7), O(6), O(8)}}, {{O(7), O(6), BUF}}}, 0xC3238600},       // 52 signatures
      {B, {{{O(8), O(3)}}}, 0xC3238E00},                                  // 53
      {I, {{{O(7), O(6), O(8)}}}, 0xC3238600},                          // 54
  };
  return rows;
}

// The method syntaxes (those whose first
// parameter is an object of the XML document, node or signature types).
bool bMethodSyntax(uint32_t function, const SyntaxRow& syntax) {
  // Element 29 mixes both forms: {NAME} gets no method bit, {O(1), I} does. For 45 to 47, 49, 51
  // and 53 the function number alone decides. An empty parameter list counts as 0 because front()
  // on an empty vector is undefined.
  const uint32_t first = syntax.parameters.empty() ? 0 : syntax.parameters.front();
  if (function == 29 || function == 44 || function == 50) return first == O(1);
  return function == 45 || function == 46 || function == 47 || function == 49 || function == 51 || function == 53;
}

// The value is signed so that a row can say -1; its record holds the same bits, 0xFFFFFFFF.
struct Constant {
  int32_t value;
  uint32_t flags;
};

// Elements 55-95; 96-113 follow with value 0.
const Constant kConstants[] = {
    {1, 0x1000010}, {2, 0x1000010}, {4, 0x1000010}, {16, 0x1000010}, {32, 0x1000010}, {64, 0x1000010},
    {1, 0x1000010}, {2, 0x1000010}, {4, 0x1000010}, {16, 0x1000010}, {-1, 0x1200010}, {3, 0x1000010},
    {1, 0x1000110}, {2, 0x1000110}, {0, 0x1000010}, {1, 0x1000010}, {2, 0x1000010}, {4, 0x1000110},
    {2, 0x1000110}, {8, 0x1000110}, {1, 0x1000010}, {2, 0x1000010}, {3, 0x1000010}, {6, 0x1000010},
    {7, 0x1000010}, {8, 0x1000010}, {9, 0x1000010}, {10, 0x1000010}, {11, 0x1000010}, {12, 0x1000010},
    {13, 0x1000010}, {14, 0x1000010}, {1, 0x1000011}, {32, 0x1000010}, {4, 0x1000010}, {23, 0x3200010},
    {1, 0x1000010}, {4, 0x1200010}, {8, 0x1200010}, {4, 0x1000110}, {3, 0x1000010},
};
// Ties the array to the element range: 55 + 41 = 96 is the first constant without a row. Entry i
// here and entry i of kIdentifiers describe the same constant, so an insertion has to be made in
// both.
static_assert(std::size(kConstants) == 41);
const uint32_t kIdentifiers[kXmlConstantCount] = {
    0x24A, 0x248, 0x26C, 0x26A, 0x264, 0x24E, 0x262, 0x24C, 0x24D, 0x263, 0x261, 0x250, 0x265, 0x269, 0x24F,
    0x251, 0x252, 0x267, 0x266, 0x268, 0x253, 0x25F, 0x25E, 0x254, 0x256, 0x257, 0x258, 0x259, 0x25A, 0x25B,
    0x25C, 0x25D, 0xE04, 0x249, 0x52,  0x255, 0x260, 0x24B, 0x26B, 0xE15, 0xE05, 0x1126, 0x1127, 0x1128, 0x1129,
    0x112A, 0x112B, 0x112C, 0x112D, 0x112E, 0x112F, 0x1130, 0x1131, 0x1132, 0x1133, 0x1134, 0x1135, 0x1136, 0x113A};
// Constants are numbered straight after the functions: the first is element 55, with record number
// 56.
constexpr uint32_t kFirstConstant = kXmlFunctionCount;

struct Tables {
  // Syntax records hold only the address of a signature, so the codes are kept here. If the outer
  // vector grows, it moves the inner vectors and their heap arrays stay where they are, which
  // keeps those addresses valid.
  std::vector<std::vector<uint32_t>> signatures;
  std::vector<std::vector<SXmlSyntaxRecord>> syntaxes;
  std::vector<SXmlElementRecord> functions;
  std::vector<SXmlElementRecord> constants;

  Tables() {
    const std::vector<FunctionRow>& rows = Functions();
    signatures.reserve(kXmlSyntaxCount);
    syntaxes.reserve(rows.size());
    for (uint32_t f = 0; f < rows.size(); ++f) {
      std::vector<SXmlSyntaxRecord>& list = syntaxes.emplace_back();
      for (const SyntaxRow& syntax : rows[f].syntaxes) {
        std::vector<uint32_t>& signature = signatures.emplace_back();
        signature.push_back(rows[f].result);
        signature.insert(signature.end(), syntax.parameters.begin(), syntax.parameters.end());
        // The closing 0 has to go in before data() is taken below, since a later push_back could
        // move the array and leave the record pointing at freed memory. Element 43 with a kind
        // gives {O(1), SRC, I, 0}.
        signature.push_back(0);
        // The count covers the parameters, without the result and the closing 0. Saving with
        // options alone, {O(1), I}, gives 2 | 0x100 = 0x102; loading with a kind is a function
        // form and gives plain 2.
        list.push_back({syntax.handler, {0, 0, 0}, uintptr_t(signature.data()),
                        uint32_t(syntax.parameters.size()) | syntax.extraFlags | (bMethodSyntax(f, syntax) ? kMethod : 0)});
      }
      // Done after the inner loop, when the list has its final size and address. Element 43 has
      // two syntaxes and gets number 44 and id 2 << 24 | 4 << 16 | 43 = 0x0204002B.
      functions.push_back({f + 1, 0, 0, 0, rows[f].flags, rows[f].word20,
                           uint32_t(list.size()) << 24 | kComponentWord | f, uintptr_t(list.data())});
    }
    for (uint32_t i = 0; i < kXmlConstantCount; ++i) {
      // Guards the reads of kConstants, which is shorter than the identifier array. At i = 10 the
      // record has number 66 and value 0xFFFFFFFF; from i = 41, number 97, the value is 0 and the
      // type 4 instead of 0x804.
      const bool typed = i < std::size(kConstants);
      constants.push_back({kFirstConstant + i + 1, kIdentifiers[i], 0, 0, typed ? kConstants[i].flags : 0x3200610, 0,
                           typed ? uint32_t(kConstants[i].value) : 0, typed ? 0x804u : 4u});
    }
  }
};

const Tables* pTables() noexcept { return pBuiltOnce<Tables>(); }

// Writable blocks the machine may read word by word (questions 4 and 39).
uint32_t gFirstBlock[16], gSecondBlock[16];

}  // namespace

const SXmlElementRecord* XmlFunctionTable() noexcept {
  // Without tables question 33 answers 0 while question 34 still gives the full count, so a reader
  // must test the address before using the count. Questions 23 and 24 pair up the same way.
  const Tables* tables = pTables();
  return tables ? tables->functions.data() : nullptr;
}

const SXmlElementRecord* XmlConstantTable() noexcept {
  const Tables* tables = pTables();
  return tables ? tables->constants.data() : nullptr;
}

// Addresses are returned as plain numbers and what they point to stays owned by the component. The
// index matters to questions 4 and 39 alone.
uintptr_t nXmlLanguageInfo(uint32_t question, uint32_t index) noexcept {
  switch (question) {
    case 0: return 13;
    case 1: return 4;
    case 2: return 216;
    case 3: return 1;
    // Indexes 0 to 15 read a word; from 16 on the answer is 0 instead of a read past the block.
    case 4: return index < std::size(gFirstBlock) ? gFirstBlock[index] : 0;
    case 23: return uintptr_t(XmlConstantTable());
    case 24: return kXmlConstantCount;
    case 29: return uintptr_t(XmlTypeRecords());
    case 30: return kXmlTypeCount;
    case 31: return uintptr_t(XmlTypeDescriptors());
    case 32: return kXmlDescriptorCount;
    case 33: return uintptr_t(XmlFunctionTable());
    case 34: return kXmlFunctionCount;
    case 39: return index < std::size(gSecondBlock) ? gSecondBlock[index] : 0;
    case 40: return uintptr_t(XmlNamesBlock().data());
    case 41: return XmlNamesBlock().size();
    default: return 0;
  }
}
