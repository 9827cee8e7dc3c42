/*
 * Defines the message as an interface of virtual slots and a class that implements it,
 * CCompileMessage. A creator fills a message through the setters and hands it on, with AddRef and
 * Release deciding its life. The category is not stored: nCategory and bIsError work it out from
 * the category word at each call. The getters of text, subject and detail return the message's own
 * buffers, which hold until the next change of that text, FreeTexts or the final Release.
 */
#pragma once
// A diagnostic of a compilation: number, category word, position, texts and
// the words its creator sets. Users hold ICompileMessage pointers: an
// interface of fixed slot order (the slot numbers are in the comments) that
// may be handed to a caller's error sink outside this library.
#include <cstdint>

// Category words of message definitions; a word outside these ranges makes
// the message an error (category 6).
enum CompileMessageCategory : int32_t {
  kCategoryInfo = 1,
  kCategoryWarning = 2,
  kCategoryNotice3 = 3,
  kCategoryNotice4 = 4,
  kCategoryNotice5 = 5,
  // Also the answer for a category word of 0, the value a new message holds.
  kCategoryError = 6,
};
// The category word of a message that stands for another one (extra word).
inline constexpr int32_t kCategoryWordRedirect = 0x10000;

// Position kinds: a line, a line and a column, or positions relative to a
// start line (no position is appended to the text).
enum CompilePositionKind : int32_t {
  // Positions the environment makes of this kind have unknown columns (-1).
  kPositionLine = 1,
  kPositionLineColumn = 2,
  // Replaces kPositionLine when the environment has a start line; lines then count from that line.
  kPositionRelative7 = 7,
  // Replaces kPositionLineColumn in the same case; lines are shifted, columns are not.
  kPositionRelative8 = 8,
};

// First column, first line, last column, last line (0-based).
struct CompilePosition {
  // Columns come before lines, so a braced initialiser must keep this order. The environment
  // stores -1 for an unknown part.
  int32_t firstColumn;
  int32_t firstLine;
  int32_t lastColumn;
  int32_t lastLine;
};

// Finds the range of 0x10000 words that holds the word and answers kCategoryError when none does:
// 0x100000 to 0x10FFFF are info.
int32_t nCategoryOfWord(int32_t categoryWord) noexcept;

// The declaration order fixes the order of the virtual slots, so adding, removing or moving one
// breaks callers built against it. The Reserved slots hold their places with empty bodies or fixed
// answers, and an implementation must supply only the pure ones. Holders end their use with
// Release, not delete.
class ICompileMessage {
 public:
  virtual int32_t nKind() noexcept { return 4; }                              // 0
  // Needed before the first Release: a new CCompileMessage has count 0.
  virtual void AddRef() noexcept = 0;                                         // 1
  virtual void Release() noexcept = 0;                                        // 2
  // Setting 0 also clears word A.
  virtual void SetBaseWordB(uintptr_t word) noexcept = 0;                     // 3
  virtual uintptr_t nBaseWordB() noexcept = 0;                                // 4
  virtual void SetBaseWordA(uintptr_t word) noexcept = 0;                     // 5
  virtual uintptr_t nBaseWordA() noexcept = 0;                                // 6
  // Leaves text, subject and detail null; the other fields stay.
  virtual void FreeTexts() noexcept = 0;                                      // 7
  virtual void Reserved8() noexcept {}                                        // 8
  virtual int32_t nReserved9() noexcept { return 0; }                         // 9
  virtual void SetValue64(int64_t value) noexcept = 0;                        // 10
  virtual int64_t nValue64() noexcept = 0;                                    // 11
  virtual int32_t nValueWord1() noexcept = 0;                                 // 12
  virtual int32_t nValueWord2() noexcept = 0;                                 // 13
  virtual int32_t nReserved14() noexcept { return 1; }                        // 14
  virtual int32_t nReserved15() noexcept { return 1; }                        // 15
  virtual int32_t nReserved16() noexcept { return 1; }                        // 16
  virtual int32_t nNumber() noexcept = 0;                                     // 17
  virtual int32_t nCategory() noexcept = 0;                                   // 18
  virtual int32_t nCategoryWord() noexcept = 0;                               // 19
  // Null until a text is set, and after a memory shortage in SetTextConcat or SetTextCopy, so
  // callers must check.
  virtual const char16_t* pszText() noexcept = 0;                             // 20
  virtual const char16_t* pszReserved21() noexcept { return u""; }            // 21
  virtual int32_t nReserved22() noexcept { return 0; }                        // 22
  // Word 2 comes before word 1 here, and so do their setters in slots 64 and 67.
  virtual int32_t nLocationWord2() noexcept = 0;                              // 23
  virtual int32_t nLocationWord1() noexcept = 0;                              // 24
  virtual int32_t nPositionKind() noexcept = 0;                               // 25
  // Copies the position into the caller's record and returns that same pointer, so out may not be
  // null.
  virtual CompilePosition* pGetPosition(CompilePosition* out) noexcept = 0;   // 26
  virtual uintptr_t nExtraWord() noexcept = 0;                                // 27
  virtual const char16_t* pszDetail() noexcept = 0;                           // 28
  // Takes effect only while the position mark is -1, the value SetPosition leaves; it sets first
  // and last line and keeps the columns.
  virtual void SetLineWhenMarked(int32_t line) noexcept = 0;                  // 29
  virtual int32_t bHasBaseWordA() noexcept = 0;                               // 30
  virtual int32_t nReserved31() noexcept { return 0; }                        // 31
  virtual int32_t nReserved32() noexcept { return 0; }                        // 32
  virtual int32_t nReserved33() noexcept { return 0; }                        // 33
  virtual int32_t nReserved34() noexcept { return 0; }                        // 34
  virtual void Reserved35() noexcept {}                                       // 35
  virtual void Reserved36() noexcept {}                                       // 36
  virtual const char16_t* pszReserved37() noexcept { return u""; }            // 37
  virtual int64_t nReserved38() noexcept { return 0; }                        // 38
  virtual int64_t nReserved39() noexcept { return 0; }                        // 39
  virtual int32_t nReserved40() noexcept { return 0; }                        // 40
  virtual void Reserved41() noexcept {}                                       // 41
  virtual void Reserved42() noexcept {}                                       // 42
  virtual void Reserved43() noexcept {}                                       // 43
  virtual void Reserved44() noexcept {}                                       // 44
  virtual void Reserved45() noexcept {}                                       // 45
  virtual void Reserved46() noexcept {}                                       // 46
  virtual void Reserved47() noexcept {}                                       // 47
  virtual void Reserved48() noexcept {}                                       // 48
  virtual void Reserved49() noexcept {}                                       // 49
  virtual void Reserved50() noexcept {}                                       // 50
  virtual void Reserved51() noexcept {}                                       // 51
  virtual void Reserved52() noexcept {}                                       // 52
  virtual void Reserved53() noexcept {}                                       // 53
  virtual void Reserved54() noexcept {}                                       // 54
  virtual void Reserved55() noexcept {}                                       // 55
  virtual void Reserved56() noexcept {}                                       // 56
  virtual void Reserved57() noexcept {}                                       // 57
  virtual void Reserved58() noexcept {}                                       // 58
  virtual void Reserved59() noexcept {}                                       // 59
  // Either part may be null and counts as empty; neither may point into the message's current
  // text, which is freed first.
  virtual void SetTextConcat(const char16_t* first, const char16_t* second) noexcept = 0;  // 60
  // Null clears the text. The message's own text must not be passed, as it is freed before the
  // copy.
  virtual void SetTextCopy(const char16_t* text) noexcept = 0;                // 61
  virtual void Reserved62() noexcept {}                                       // 62
  // Resets the mark to -1, so a later SetLineWhenMarked can move the lines.
  virtual void SetPosition(int32_t firstColumn, int32_t firstLine, int32_t lastColumn,
                           int32_t lastLine) noexcept = 0;                    // 63
  virtual void SetLocationWord2(int32_t word) noexcept = 0;                   // 64
  virtual void SetNumber(int32_t number) noexcept = 0;                        // 65
  virtual void SetDetail(const char16_t* text) noexcept = 0;                  // 66
  virtual void SetLocationWord1(int32_t word) noexcept = 0;                   // 67
  virtual void SetSubject(const char16_t* text) noexcept = 0;                 // 68
  virtual void Reserved69() noexcept {}                                       // 69
  // Sets the position with a mark the caller chooses: the environment passes the message's own
  // line there while the position is the procedure's span.
  virtual void SetPositionMarked(int32_t firstColumn, int32_t firstLine, int32_t lastColumn, int32_t lastLine,
                                 int32_t mark) noexcept = 0;                  // 70
  virtual void SetExtraWord(uintptr_t word) noexcept = 0;                     // 71
  // The word decides nCategory and bIsError; CCompileMessage ignores the second argument.
  virtual void SetCategoryWord(int32_t word, int32_t ignored) noexcept = 0;   // 72
  virtual int32_t bIsError() noexcept = 0;                                    // 73
  virtual void Reserved74() noexcept {}                                       // 74
  // Both parts go after the present text in their order: "a" with "b" and "c" becomes "abc".
  virtual void AppendText(const char16_t* first, const char16_t* second) noexcept = 0;   // 75
  // The parts keep their order in front of the text: "c" with "a" and "b" becomes "abc".
  virtual void PrependText(const char16_t* first, const char16_t* second) noexcept = 0;  // 76
  // Changes only the kind: the position's numbers are not converted, so the caller must set them
  // to match.
  virtual void SetPositionKind(int32_t kind) noexcept = 0;                    // 77
  // No slot takes this flag back, and it is separate from the position mark.
  virtual void SetMarked() noexcept = 0;                                      // 78
  virtual int32_t bMarked() noexcept = 0;                                     // 79
  virtual void SetTextFromTwo(const char16_t* first, const char16_t* second) noexcept = 0;  // 80
  virtual void SetTextFromOne(const char16_t* text) noexcept = 0;             // 81
  virtual const char16_t* pszSubject() noexcept = 0;                          // 82
  virtual void SetValueWord2(int32_t word) noexcept = 0;                      // 83
  // In CCompileMessage this does the same as SetValue64.
  virtual void ReplaceValue64(int64_t value) noexcept = 0;                   // 84
  virtual void SetValueWord1(int32_t word) noexcept = 0;                      // 85

 protected:
  // Protected and not virtual, so a holder of the interface cannot delete through it and the
  // destructor takes no slot.
  ~ICompileMessage() = default;
};

// Being final, the class can delete itself in Release through its exact type, without a virtual
// destructor.
class CCompileMessage final : public ICompileMessage {
 public:
  CCompileMessage() = default;
  // A copy would share the malloc'd texts, and both destructors would free them.
  CCompileMessage(const CCompileMessage&) = delete;
  CCompileMessage& operator=(const CCompileMessage&) = delete;
  ~CCompileMessage() { FreeTexts(); }

  // The count is a plain integer, so two threads must not take or drop references at once.
  void AddRef() noexcept override { ++m_refCount; }
  void Release() noexcept override;
  void SetBaseWordB(uintptr_t word) noexcept override;
  uintptr_t nBaseWordB() noexcept override { return m_baseWordB; }
  void SetBaseWordA(uintptr_t word) noexcept override { m_baseWordA = word; }
  uintptr_t nBaseWordA() noexcept override { return m_baseWordA; }
  void FreeTexts() noexcept override;
  void SetValue64(int64_t value) noexcept override { m_value = value; }
  int64_t nValue64() noexcept override { return m_value; }
  int32_t nValueWord1() noexcept override { return m_valueWord1; }
  int32_t nValueWord2() noexcept override { return m_valueWord2; }
  int32_t nNumber() noexcept override { return m_number; }
  // Computed at each call, so it follows a later SetCategoryWord.
  int32_t nCategory() noexcept override { return nCategoryOfWord(m_categoryWord); }
  int32_t nCategoryWord() noexcept override { return m_categoryWord; }
  const char16_t* pszText() noexcept override { return m_text; }
  int32_t nLocationWord2() noexcept override { return m_locationWord2; }
  int32_t nLocationWord1() noexcept override { return m_locationWord1; }
  int32_t nPositionKind() noexcept override { return m_positionKind; }
  CompilePosition* pGetPosition(CompilePosition* out) noexcept override;
  uintptr_t nExtraWord() noexcept override { return m_extraWord; }
  const char16_t* pszDetail() noexcept override { return m_detail; }
  void SetLineWhenMarked(int32_t line) noexcept override;
  int32_t bHasBaseWordA() noexcept override { return m_baseWordA != 0; }
  void SetTextConcat(const char16_t* first, const char16_t* second) noexcept override;
  void SetTextCopy(const char16_t* text) noexcept override;
  void SetPosition(int32_t firstColumn, int32_t firstLine, int32_t lastColumn, int32_t lastLine) noexcept override;
  void SetLocationWord2(int32_t word) noexcept override { m_locationWord2 = word; }
  void SetNumber(int32_t number) noexcept override { m_number = number; }
  void SetDetail(const char16_t* text) noexcept override;
  void SetLocationWord1(int32_t word) noexcept override { m_locationWord1 = word; }
  void SetSubject(const char16_t* text) noexcept override;
  void SetPositionMarked(int32_t firstColumn, int32_t firstLine, int32_t lastColumn, int32_t lastLine,
                         int32_t mark) noexcept override;
  void SetExtraWord(uintptr_t word) noexcept override { m_extraWord = word; }
  void SetCategoryWord(int32_t word, int32_t) noexcept override { m_categoryWord = word; }
  int32_t bIsError() noexcept override { return nCategory() == kCategoryError; }
  void AppendText(const char16_t* first, const char16_t* second) noexcept override;
  void PrependText(const char16_t* first, const char16_t* second) noexcept override;
  void SetPositionKind(int32_t kind) noexcept override { m_positionKind = kind; }
  void SetMarked() noexcept override { m_marked = 1; }
  int32_t bMarked() noexcept override { return m_marked; }
  void SetTextFromTwo(const char16_t* first, const char16_t* second) noexcept override {
    SetTextConcat(first, second);
  }
  void SetTextFromOne(const char16_t* text) noexcept override { SetTextCopy(text); }
  const char16_t* pszSubject() noexcept override { return m_subject; }
  void SetValueWord2(int32_t word) noexcept override { m_valueWord2 = word; }
  void ReplaceValue64(int64_t value) noexcept override { m_value = value; }
  void SetValueWord1(int32_t word) noexcept override { m_valueWord1 = word; }

  int32_t nRefCount() const noexcept { return m_refCount; }

 private:
  // Starts at 0: the creator holds no reference, and the first owner must take one.
  int32_t m_refCount = 0;
  uintptr_t m_baseWordA = 0;
  uintptr_t m_baseWordB = 0;
  int32_t m_number = 0;
  int32_t m_categoryWord = 0;
  int32_t m_locationWord1 = -1;
  // The environment answers the same -1 for the identifier pair when there is no current element.
  int64_t m_value = -1;
  int32_t m_valueWord1 = -1;
  // pMakeMessage overwrites this with the environment's valueWord2.
  int32_t m_valueWord2 = 4;
  int32_t m_locationWord2 = 0;
  // Messages that pMakeMessage places in a procedure keep this kind, since that path sets none.
  int32_t m_positionKind = kPositionLineColumn;
  CompilePosition m_position{};
  // A new message holds 0, so SetLineWhenMarked does nothing until a position is set with the mark
  // -1.
  int32_t m_positionMark = 0;
  uintptr_t m_extraWord = 0;
  // This text, the subject and the detail are owned here, allocated with malloc and released with
  // free; null means none.
  char16_t* m_text = nullptr;
  char16_t* m_subject = nullptr;
  char16_t* m_detail = nullptr;
  int32_t m_marked = 0;
};
