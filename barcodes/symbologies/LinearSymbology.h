#pragma once
// The base of every linear barcode kind: a character table of named module
// patterns, the symbols the encoder emits, their bars and spaces flattened
// into one element list, the module width with its optional wide-to-narrow
// ratio, the drawing of the bars and the read-back of a rendered symbol.
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "barcodes/symbologies/BarcodeSymbology.h"

enum BarKind : int32_t { kBar = 2, kSpace = 3 };

struct BarElement {
  int32_t kind;
  int32_t heightClass;  // 1-4
  int32_t width;        // in modules
};

// Appends, merging a run into the last element of the same kind and class.
void AppendElement(std::vector<BarElement>& list, const BarElement& element);

struct SymbolRecord {
  std::u16string_view name;  // the character table's, which lives as long as the process
  std::vector<BarElement> elements;
  int32_t mode = 5;
  int32_t value = 0;  // its index in the character table
};

// Mode of an ordinary symbol.
inline constexpr int32_t kModeOrdinary = 5;

struct NamedPattern {
  std::u16string_view name;
  std::u16string_view pattern;
};

// The elements of a module pattern: "n" a bar module, "b" a space module,
// "," ignored, a digit the height class of the modules that follow.
std::vector<BarElement> ParsePattern(std::u16string_view pattern);

class CLinearSymbology : public CBarcodeSymbology {
 public:
  using CBarcodeSymbology::CBarcodeSymbology;

  int32_t Encode() noexcept override;
  void GetModuleCounts(int32_t* horizontal, int32_t* vertical) const noexcept override;
  int32_t ReadMatrix(std::u16string* text, const int32_t* pixels, int32_t rows, int32_t columns,
                     bool withNames) noexcept override;
  int32_t FitToModuleWidth() noexcept override;
  int32_t DrawBars(IBarcodeCanvas* surface, double textRatio) noexcept override;

  const std::vector<SymbolRecord>& Symbols() const noexcept { return m_symbols; }
  const std::vector<BarElement>& BarElements() const noexcept { return m_bars; }
  // The symbols' names joined by spaces (what a test or a trace reads).
  std::u16string SymbolNames() const;
  // The character table's entry of that exact name (IndexOfEntry gives its
  // index); names of the maximum length or longer are never found.
  const SymbolRecord* FindEntry(std::u16string_view name) const noexcept;

 protected:
  virtual int32_t EncodeSymbols() noexcept = 0;
  virtual std::span<const NamedPattern> CharacterTable() const noexcept = 0;
  virtual int32_t nFirstBarModules() const noexcept { return 1; }
  virtual int32_t nStartModules() const noexcept { return 1; }
  virtual int32_t nStopModules() const noexcept { return 1; }
  virtual int32_t nCharacterModules() const noexcept { return 1; }
  virtual std::u16string NameOfPattern(std::u16string_view) noexcept { return {}; }
  int32_t MeasureModule(int32_t* module, const ReadImage& image) noexcept override;
  int32_t ReadRow(std::u16string* text, bool withNames, int32_t module, const int32_t* pixels, int32_t columns,
                  const Bounds& bounds) noexcept;

  int32_t EmitByName(std::u16string_view name, int32_t mode = kModeOrdinary) noexcept;
  int32_t EmitCharacter(char16_t c, int32_t mode = kModeOrdinary) noexcept;
  int32_t EmitIndex(int32_t index, int32_t mode = kModeOrdinary) noexcept;
  int32_t EmitTextElement(const TextElement& element, int32_t mode = kModeOrdinary) noexcept;
  int32_t IndexOfEntry(std::u16string_view name) const noexcept;
  // The name of a special element, or the pair of this character and the next.
  std::u16string NameOfTextElement(size_t index) const;
  // Width of the element list in modules (a double with a ratio).
  double dModuleCount() const noexcept;
  void ComputeModuleWidth() noexcept;
  int32_t nElementPixels(const BarElement& element, double ratio) const noexcept;

  std::vector<SymbolRecord> m_symbols;
  // The kind's character table, parsed once per process and shared.
  struct CharacterTableCache {
    std::vector<SymbolRecord> records;
    std::unordered_map<std::u16string, int32_t> index;
  };
  static const CharacterTableCache& BuiltTable(std::span<const NamedPattern> patterns);
  const CharacterTableCache* m_table = nullptr;
  std::vector<BarElement> m_bars;
};
