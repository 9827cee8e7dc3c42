/*
 * Holds the shared path of the linear symbologies, from named patterns to drawn bars and back from
 * pixels to pattern names. Encode takes the cached table of the kind, lets EncodeSymbols append
 * symbols through the Emit methods, and merges their elements into one list of bars and spaces.
 * Module counting, fitting and drawing work from that merged list, so they need a successful
 * Encode, and drawing also needs the module width that fitting sets. Reading back goes the other
 * way: it measures the module from the first bar, samples one row and cuts it into start,
 * character and stop groups.
 */
#include "barcodes/symbologies/LinearSymbology.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "barcodes/symbologies/SpecialNames.h"

namespace {

// Height classes as fractions of the bar length: top and bottom.
struct HeightClass {
  float top, bottom;
};
// Class n is entry n - 1. On a length of 100, class 1 spans 0 to 100, class 2 stops at 85 and
// class 3 runs from 14 to 93.
constexpr HeightClass kHeightClasses[] = {
    {0.0f, 1.0f}, {0.0f, 0.8547009f}, {0.14450867f, 0.9345794f}, {0.0f, 0.9345794f}};

constexpr size_t kMaximumName = 252;

}  // namespace

// Joins neighbours of the same kind and height class into one run. With a wide-to-narrow ratio
// this matters, because a run counts as wide as soon as its width passes 1.
void AppendElement(std::vector<BarElement>& list, const BarElement& element) {
  if (!list.empty() && list.back().kind == element.kind && list.back().heightClass == element.heightClass) {
    list.back().width += element.width;
    return;
  }
  list.push_back(element);
}

// Reads n as a bar module, b as a space module and any other character but the comma as a new
// height class. So 2,bbbnnbn gives class 2 runs of 3, 2, 1 and 1. The class is not checked here;
// DrawBars rejects a bar outside 1 to 4.
std::vector<BarElement> ParsePattern(std::u16string_view pattern) {
  std::vector<BarElement> elements;
  int32_t heightClass = 1;
  for (char16_t c : pattern) {
    if (c == u'n')
      AppendElement(elements, {kBar, heightClass, 1});
    else if (c == u'b')
      AppendElement(elements, {kSpace, heightClass, 1});
    else if (c != u',')
      heightClass = int32_t(c) - u'0';
  }
  return elements;
}

// Parses a pattern table once and shares it between objects. The key is the address of the
// patterns, so they must live as long as the program. Map nodes do not move, so the returned
// reference stays valid after the lock is released.
const CLinearSymbology::CharacterTableCache& CLinearSymbology::BuiltTable(std::span<const NamedPattern> patterns) {
  static std::mutex lock;
  static std::map<const NamedPattern*, CharacterTableCache> tables;
  std::lock_guard<std::mutex> guard(lock);
  CharacterTableCache& table = tables[patterns.data()];
  if (table.records.empty())
    for (const NamedPattern& entry : patterns) {
      table.index.emplace(std::u16string(entry.name), int32_t(table.records.size()));
      table.records.push_back({entry.name, ParsePattern(entry.pattern)});
    }
  return table;
}

const SymbolRecord* CLinearSymbology::FindEntry(std::u16string_view name) const noexcept {
  if (name.size() >= kMaximumName || !m_table) return nullptr;
  // Building the key string can throw, and this method is noexcept, so a failed allocation is
  // reported as an unknown name.
  try {
    const auto found = m_table->index.find(std::u16string(name));
    return found == m_table->index.end() ? nullptr : &m_table->records[size_t(found->second)];
  } catch (...) {
    return nullptr;
  }
}

int32_t CLinearSymbology::IndexOfEntry(std::u16string_view name) const noexcept {
  const SymbolRecord* entry = FindEntry(name);
  // The records are contiguous, so the distance from the first one is the index. A found entry
  // implies that m_table is set.
  return entry ? int32_t(entry - m_table->records.data()) : -1;
}

int32_t CLinearSymbology::EmitIndex(int32_t index, int32_t mode) noexcept {
  if (!m_table || index < 0 || size_t(index) >= m_table->records.size()) return RaiseInvalid(HexText(index));
  // A copy, so that a symbology can reshape or resize the emitted symbol without changing the
  // shared table.
  SymbolRecord symbol = m_table->records[size_t(index)];
  symbol.mode = mode;
  symbol.value = index;
  m_symbols.push_back(std::move(symbol));
  return kBarcodeOk;
}

int32_t CLinearSymbology::EmitByName(std::u16string_view name, int32_t mode) noexcept {
  const int32_t index = IndexOfEntry(name);
  if (index < 0) return RaiseInvalid(name);
  return EmitIndex(index, mode);
}

int32_t CLinearSymbology::EmitCharacter(char16_t c, int32_t mode) noexcept {
  const int32_t index = IndexOfEntry(std::u16string_view(&c, 1));
  if (index < 0) return RaiseCharacterError(kElementCharacter, c);
  return EmitIndex(index, mode);
}

int32_t CLinearSymbology::EmitTextElement(const TextElement& element, int32_t mode) noexcept {
  if (element.kind == kElementIndex) return EmitIndex(element.value, mode);
  if (element.kind == kElementSpecial) {
    // Special elements hold the negated number of their name, hence the sign change before the
    // lookup.
    const int32_t index = IndexOfEntry(SpecialName(-element.value));
    if (SpecialName(-element.value).empty() || index < 0) return RaiseCharacterError(element.kind, element.value);
    return EmitIndex(index, mode);
  }
  return EmitCharacter(char16_t(element.value), mode);
}

std::u16string CLinearSymbology::NameOfTextElement(size_t index) const {
  const TextElement& element = m_elements[index];
  if (element.kind == kElementSpecial) return std::u16string(SpecialName(-element.value));
  std::u16string name(1, char16_t(element.value));
  // Joins the element with the one after it into a two-character name: 4 followed by 2 gives 42.
  // The last element yields one character.
  if (index + 1 < m_elements.size()) name += char16_t(m_elements[index + 1].value);
  return name;
}

// m_encoded turns true only at the very end, so a failure part way can leave symbols behind but
// not an encoded state.
int32_t CLinearSymbology::Encode() noexcept {
  m_symbols.clear();
  m_bars.clear();
  m_encoded = false;
  // Fetched on the first call and kept, since CharacterTable is virtual and the lookups in the
  // Emit methods depend on it.
  if (!m_table) m_table = &BuiltTable(CharacterTable());
  if (int32_t code = EncodeSymbols()) return code;
  for (const SymbolRecord& symbol : m_symbols) {
    if (symbol.elements.empty()) return kBarcodeNotReady;
    // Runs also merge across symbol borders, so m_bars cannot tell where a symbol starts.
    for (const BarElement& element : symbol.elements) AppendElement(m_bars, element);
  }
  m_encoded = true;
  return kBarcodeOk;
}

std::u16string CLinearSymbology::SymbolNames() const {
  std::u16string names;
  for (const SymbolRecord& symbol : m_symbols) {
    if (!names.empty()) names += u' ';
    names += symbol.name;
  }
  return names;
}

void CLinearSymbology::GetModuleCounts(int32_t* horizontal, int32_t* vertical) const noexcept {
  int32_t sum = 0;
  for (const BarElement& element : m_bars) sum += element.width;
  *horizontal = sum;
  *vertical = 1;
  if (bVertical()) std::swap(*horizontal, *vertical);
}

// With a ratio, each run counts as 1 when narrow and as the ratio otherwise: widths 1, 2, 1, 3 at
// 2.5 give 7. A ratio of 0 means true widths.
double CLinearSymbology::dModuleCount() const noexcept {
  const double ratio = dRatio();
  double count = 0.0;
  for (const BarElement& element : m_bars)
    count += ratio == 0.0 ? element.width : (element.width == 1 ? 1.0 : ratio);
  return count;
}

// Leaves 0 when nothing fits, which FitToModuleWidth turns into an error. A fixed width is used
// unchanged or not at all; otherwise 300 pixels over 113 modules are cut down to 2.
void CLinearSymbology::ComputeModuleWidth() noexcept {
  const int32_t extent = bVertical() ? m_bottom - m_top : m_right - m_left;
  const double count = dModuleCount();
  const int32_t fixed = m_owner->nRowWidth();
  if (fixed >= 1) {
    m_moduleWidth = count > 0.0 && double(fixed) * count <= extent ? fixed : 0;
    return;
  }
  m_moduleWidth = count > 0.0 ? int32_t(extent / count) : 0;
}

int32_t CLinearSymbology::FitToModuleWidth() noexcept {
  ComputeModuleWidth();
  if (m_moduleWidth <= 0) {
    m_owner->SetMessage(kMsgDoesNotFit);
    return kBarcodeDoesNotFit;
  }
  const int32_t length = int32_t(double(m_moduleWidth) * dModuleCount());
  if (bVertical())
    m_bottom = m_top + length;
  else
    m_right = m_left + length;
  return kBarcodeOk;
}

int32_t CLinearSymbology::nElementPixels(const BarElement& element, double ratio) const noexcept {
  // Each wide run is cut to whole pixels by itself: a module of 3 at ratio 2.5 gives 7.
  if (ratio != 0.0 && element.width > 1) return int32_t(m_moduleWidth * ratio);
  return element.width * m_moduleWidth;
}

// Walks the runs with x as the offset along the symbol, which spaces advance too. A bad element
// stops the drawing with the earlier bars already on the canvas.
int32_t CLinearSymbology::DrawBars(IBarcodeCanvas* surface, double textRatio) noexcept {
  const BarFrame frame = GetBarFrame(textRatio);
  const int32_t h = frame.textHeight, length = frame.barLength;
  const double ratio = dRatio();
  int32_t x = 0;
  for (const BarElement& element : m_bars) {
    const int32_t w = nElementPixels(element, ratio);
    if (element.kind == kBar) {
      if (element.heightClass < 1 || element.heightClass > 4) {
        m_owner->SetMessage(kMsgHeightClass);
        return kBarcodeBadHeightClass;
      }
      const HeightClass& heights = kHeightClasses[element.heightClass - 1];
      FillBar(surface, x, x + w, int32_t(float(length) * heights.top), int32_t(float(length) * heights.bottom), length,
              h);
    } else if (element.kind != kSpace) {
      m_owner->SetMessage(kMsgBadElement);
      return kBarcodeBadElement;
    }
    x += w;
  }
  return kBarcodeOk;
}

int32_t CLinearSymbology::MeasureModule(int32_t* module, const ReadImage& image) noexcept {
  const Bounds& bounds = image.bounds;
  const int32_t* pixels = image.pixels;
  const int32_t columns = image.columns;
  int32_t run = 0;
  if (bounds.firstRow >= 0) {
    const int32_t* row = pixels + size_t(bounds.firstRow) * columns;
    int32_t c = bounds.firstColumn;
    while (c < columns && row[c] == bounds.barValue) ++c;
    // A run that reaches the right edge has no measurable end and counts as 0, which is reported
    // as an error like a missing first row.
    run = c >= columns ? 0 : c - bounds.firstColumn;
  }
  const int32_t first = nFirstBarModules();
  *module = run / first;
  // The first bar must be a whole number of modules: 7 pixels for 2 modules leave 1 over, so the
  // call fails although *module already holds 3.
  if (run == 0 || run % first != 0) {
    m_owner->AppendToLastError(u"Il y a eu un arrondi lors du calcul de la taille de la barre elementaire\r\n"
                               u"Taille de la premiere barre = " + DecimalText(run) +
                               u" pixels\r\nTaille attendu de premiere barre = " + DecimalText(first) +
                               (first < 2 ? u" barre elementaire" : u" barres elementaires"));
    return kBarcodeRounding;
  }
  return kBarcodeOk;
}

// Samples the middle row once per module and cuts the result into groups. The module must be above
// zero for the sampling loop to advance, so MeasureModule has to succeed first.
int32_t CLinearSymbology::ReadRow(std::u16string* text, bool withNames, int32_t module, const int32_t* pixels,
                                  int32_t columns, const Bounds& bounds) noexcept {
  const int32_t middle = bounds.firstRow + (bounds.lastRow - bounds.firstRow) / 2;
  const int32_t* row = pixels + size_t(middle) * columns;
  std::u16string modules;
  for (int32_t c = bounds.firstColumn; c <= bounds.lastColumn && c < columns; c += module)
    modules += row[c] == bounds.barValue ? u'n' : u'b';
  text->clear();
  // Writes a group by name, a control character as its number, such as <asc=13>, and an unnamed
  // pattern as raw n and b. Empty groups add no separator.
  auto finish = [&](std::u16string_view group) {
    if (group.empty()) return;
    if (!text->empty()) *text += u' ';
    std::u16string name = withNames ? NameOfPattern(group) : std::u16string();
    if (name.empty()) {
      *text += group;
    } else if (name.size() == 1 && name[0] < 32) {
      *text += u"<asc=" + DecimalText(name[0]) + u">";
    } else {
      *text += u"<" + name + u">";
    }
  };
  const size_t start = size_t(nStartModules());
  const size_t stop = size_t(nStopModules());
  const size_t step = size_t(nCharacterModules());
  size_t position = std::min(start, modules.size());
  finish(std::u16string_view(modules).substr(0, position));
  // Keeps the stop modules out of the character loop; a row too short for them skips the loop and
  // goes out as the last group.
  const size_t end = modules.size() > stop ? modules.size() - stop : position;
  while (position < end) {
    const size_t length = std::min(step, end - position);
    finish(std::u16string_view(modules).substr(position, length));
    position += length;
  }
  finish(std::u16string_view(modules).substr(position));
  return kBarcodeOk;
}

int32_t CLinearSymbology::ReadMatrix(std::u16string* text, const int32_t* pixels, int32_t rows, int32_t columns,
                                     bool withNames) noexcept {
  // The rectangle becomes the whole image, replacing any that an earlier fit had set.
  m_left = m_top = 0;
  m_right = columns;
  m_bottom = rows;
  const ReadImage image{pixels, rows, columns, FindBounds(pixels, rows, columns)};
  int32_t module = 0;
  if (int32_t code = MeasureModule(&module, image)) return code;
  return ReadRow(text, withNames, module, pixels, columns, image.bounds);
}
