/*
 * Turns the text of a report source into a compiled report description. The text is cut into
 * sections, a report definition is filled from them in file order, and the definition then writes
 * itself to a stream whose bytes are handed back. Order matters: a block asks the definition for
 * its default width, so the report section is read first, and a control joins the last block read.
 * The steps share one error string, and the first failure ends the run.
 */
#include "tools/kpack/ReportSource.h"

#include <charconv>
#include <cstring>
#include <filesystem>
#include <map>
#include <span>
#include <sstream>

#include "common/binarystream/BinaryStream.h"
#include "common/text/Utf8.h"
#include "reports/controls/ReportDefinition.h"
#include "tools/fixturekit/StoredFormats.h"
#include "tools/kpack/ProjectFolder.h"

namespace kpack {

namespace {

struct Section {
  std::string name;
  int line = 0;
  std::map<std::string, std::string> keys;
};

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

// Sections stay a list in file order, because [BLOCK] and [CONTROL] repeat and a control belongs
// to the block before it. On failure the sections read so far stay in the list.
bool bSplit(const std::string& text, std::vector<Section>* sections, std::string* error) {
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    line = Trim(line);
    if (line.empty() || line[0] == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      sections->push_back({Upper(Trim(line.substr(1, line.size() - 2))), number, {}});
      continue;
    }
    const size_t equals = line.find('=');
    if (equals == std::string::npos || sections->empty()) {
      *error = "line " + std::to_string(number) + " is not KEY=value in a section: " + line;
      return false;
    }
    // Splits at the first equals sign, so CAPTION=a=b keeps a=b as its value. A key given twice in
    // a section keeps the later value.
    sections->back().keys[Upper(Trim(line.substr(0, equals)))] = Trim(line.substr(equals + 1));
  }
  return true;
}

// Typed reading of one section's keys. It holds a reference to the section and the caller's error
// pointer, so both must outlive it. Keys were upper-cased by bSplit, so callers pass upper-case
// names.
class CKeys {
 public:
  CKeys(const Section& section, std::string* error) : m_section(section), m_error(error) {}
  bool bHas(const char* key) const { return m_section.keys.count(key) != 0; }
  std::string Text(const char* key, const std::string& fallback = {}) const {
    auto found = m_section.keys.find(key);
    return found == m_section.keys.end() ? fallback : found->second;
  }
  std::u16string Wide(const char* key) const { return Utf8ToUtf16(Text(key)); }
  // A missing key and an empty value both give the fallback. The number must take up the whole
  // text: 12.5 is read, while 12.5mm stops early and is refused with the section's line.
  bool bNumber(const char* key, double fallback, double* value) const {
    const std::string text = Text(key);
    if (text.empty()) {
      *value = fallback;
      return true;
    }
    auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), *value);
    if (failure == std::errc() && end == text.data() + text.size()) return true;
    *m_error = "[" + m_section.name + "] at line " + std::to_string(m_section.line) + ": " + key +
               " is not a number: " + text;
    return false;
  }
  // Works like bNumber for whole numbers, in decimal or in hex after 0x: 0xFF is 255. The 64-bit
  // result lets a colour such as 0xFF000000 be read as a positive number before callers narrow it.
  bool bInteger(const char* key, int64_t fallback, int64_t* value) const {
    const std::string text = Text(key);
    if (text.empty()) {
      *value = fallback;
      return true;
    }
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* first = text.data() + (hex ? 2 : 0);
    auto [end, failure] = std::from_chars(first, text.data() + text.size(), *value, hex ? 16 : 10);
    if (failure == std::errc() && end == text.data() + text.size()) return true;
    *m_error = "[" + m_section.name + "] at line " + std::to_string(m_section.line) + ": " + key +
               " is not an integer: " + text;
    return false;
  }
  std::string Where() const { return "[" + m_section.name + "] at line " + std::to_string(m_section.line); }

 private:
  const Section& m_section;
  std::string* m_error;
};

struct NamedNumber {
  const char* name;
  int32_t number;
};

constexpr NamedNumber kBlockTypes[] = {{"START", 1}, {"HEADER", 2}, {"BODY", 4},  {"FILLER", 8},
                                       {"FOOTER", 11}, {"END", 12}, {"HEADER2", 32}};
constexpr NamedNumber kControlTypes[] = {{"TEXT", 14},    {"VALUE", 15},   {"ITEM", 16}, {"IMAGE", 18},
                                         {"SPECIAL", 20}, {"BARCODE", 24}, {"CHECK", 26}};
constexpr NamedNumber kAlignments[] = {{"LEFT", 1}, {"CENTRE", 2}, {"CENTER", 2}, {"RIGHT", 3},
                                       {"TOP", 4},  {"MIDDLE", 5}, {"BOTTOM", 6}};

// Reads a key that takes a name from the table or a plain number. Names are tried first, in any
// letter case; other text must be an integer from low to high, both included. With kBlockTypes,
// body and 4 both give 4, while 300 is refused because bReadBlock allows up to 268.
bool bNamed(const CKeys& keys, const char* key, std::span<const NamedNumber> names, int64_t low, int64_t high,
            int32_t fallback, int32_t* value, std::string* error) {
  const std::string text = Upper(keys.Text(key));
  if (text.empty()) {
    *value = fallback;
    return true;
  }
  for (const NamedNumber& named : names)
    if (text == named.name) {
      *value = named.number;
      return true;
    }
  int64_t number = 0;
  if (!keys.bInteger(key, fallback, &number)) return false;
  if (number < low || number > high) {
    *error = keys.Where() + ": " + key + " is not known: " + keys.Text(key);
    return false;
  }
  *value = int32_t(number);
  return true;
}

bool bReadReport(const CKeys& keys, reports::CReportDefinition* definition, std::string* error) {
  if (keys.Text("NAME").empty()) {
    *error = keys.Where() + ": NAME is missing";
    return false;
  }
  definition->SetName(keys.Wide("NAME"));
  definition->reportKind = reports::kReportPlain;
  int64_t paper = 0, landscape = 0, columns = 0, options = 0, direction = 0, copies = 0;
  double width = 0, height = 0;
  if (!keys.bInteger("PAPER", 2, &paper) || !keys.bInteger("LANDSCAPE", 0, &landscape) ||
      !keys.bInteger("COLUMNS", 1, &columns) || !keys.bInteger("OPTIONS", 0, &options) ||
      !keys.bInteger("DIRECTION", 0, &direction) || !keys.bInteger("COPIES", -1, &copies) ||
      !keys.bNumber("WIDTH", 210, &width) || !keys.bNumber("HEIGHT", 297, &height))
    return false;
  definition->paperFormat = int32_t(paper);
  definition->pageWidth = width;
  definition->pageHeight = height;
  // The key and the field have opposite senses: any non-zero LANDSCAPE clears portrait. The page
  // width and height are stored as given and are not swapped here.
  definition->portrait = landscape ? 0 : 1;
  definition->columns = int32_t(columns);
  definition->options = uint32_t(options);
  definition->readingDirection = int32_t(direction);
  definition->copies = int32_t(copies);
  std::istringstream margins(keys.Text("MARGINS", "0,0,0,0"));
  double* sides[] = {&definition->leftMargin, &definition->topMargin, &definition->rightMargin,
                     &definition->bottomMargin};
  for (double* side : sides) {
    std::string item;
    std::getline(margins, item, ',');
    item = Trim(item);
    if (!item.empty() && std::from_chars(item.data(), item.data() + item.size(), *side).ec != std::errc()) {
      *error = keys.Where() + ": MARGINS is not four numbers";
      return false;
    }
  }
  if (!keys.Text("FILE").empty()) {
    definition->sourceKind = reports::kSourceDataFile;
    definition->sourceName = keys.Wide("FILE");
    definition->keyItem = keys.Wide("KEY");
  }
  return true;
}

bool bReadCommon(const CKeys& keys, reports::CReportElement* element, std::string* error) {
  int64_t background = 0xFF000000, border = 0, print = 1;
  double borderWidth = 0;
  if (!keys.bInteger("BACKGROUND", 0xFF000000, &background) || !keys.bInteger("BORDERCOLOUR", 0, &border) ||
      !keys.bNumber("BORDER", 0, &borderWidth) || !keys.bInteger("PRINT", 1, &print))
    return false;
  element->SetName(keys.Wide("NAME"));
  element->backgroundColour = uint32_t(background);
  // 0xFF000000 is the default background: it sets colourIsDefault to 1 and describedColour to 0. A
  // given 0x00FF00 sets the flag to 0 and is kept in both colour fields.
  element->colourIsDefault = uint32_t(background) == 0xFF000000u ? 1 : 0;
  element->describedColour = element->colourIsDefault ? 0 : uint32_t(background);
  element->border.lineWidth = borderWidth;
  element->border.lineColour = uint32_t(border);
  element->border.sides = borderWidth > 0 ? 15 : 0;
  element->printState = int32_t(print);
  // PRINT=2 leaves the element visible, as 1 does; the difference survives in printState alone.
  element->visible = element->describedVisible = print != 0;
  return true;
}

bool bReadBlock(const CKeys& keys, reports::CReportDefinition* definition, std::string* error) {
  auto* block = new reports::CReportBlockElement(definition);
  // Appended before its keys are read, so a failing key leaves the block with the definition,
  // which the caller releases. The steps below therefore find the new block already in Blocks().
  definition->AppendBlock(block);
  int32_t type = 0;
  double height = 0, width = 0;
  if (!bNamed(keys, "TYPE", kBlockTypes, 1, 268, 4, &type, error) || !keys.bNumber("HEIGHT", 10, &height) ||
      !keys.bNumber("WIDTH", definition->UsableWidth(), &width) || !bReadCommon(keys, block, error))
    return false;
  block->SetType(uint16_t(type));
  double top = 0;
  // Blocks are stacked in file order, whatever their type: after blocks 20 and 10 high, a third
  // starts at 30. The new block is left out of its own sum.
  for (reports::CReportBlockElement* before : definition->Blocks())
    if (before != block) top += before->rect.Height();
  block->rect = block->describedRect = {top, top + height, 0, width};
  // The count includes this block and the named ones, so an unnamed third block becomes Block3.
  if (block->Name().empty()) block->SetName(u"Block" + Utf8ToUtf16(std::to_string(definition->Blocks().size())));
  return true;
}

// Adds one control to the last block. Its own keys are read before the control is created, so a
// failure there has nothing to release; from creation until AppendControl, an error path must
// release it.
bool bReadControl(const CKeys& keys, reports::CReportDefinition* definition, std::string* error) {
  if (definition->Blocks().empty()) {
    *error = keys.Where() + ": a [CONTROL] comes after its [BLOCK]";
    return false;
  }
  reports::CReportBlockElement* block = definition->Blocks().back();
  int32_t type = 0, align = 1, valign = 4;
  double x = 0, y = 0, width = 0, height = 0, size = 10;
  int64_t colour = 0, subtype = 0, bold = 0, italic = 0, underline = 0, wrap = 0, maskType = -1;
  if (!bNamed(keys, "TYPE", kControlTypes, 14, 33, 14, &type, error) || !keys.bNumber("X", 0, &x) ||
      !keys.bNumber("Y", 0, &y) || !keys.bNumber("WIDTH", 40, &width) || !keys.bNumber("HEIGHT", 5, &height) ||
      !keys.bNumber("SIZE", 10, &size) || !keys.bInteger("COLOUR", 0, &colour) ||
      !keys.bInteger("SUBTYPE", 0, &subtype) || !keys.bInteger("BOLD", 0, &bold) ||
      !keys.bInteger("ITALIC", 0, &italic) || !keys.bInteger("UNDERLINE", 0, &underline) ||
      !keys.bInteger("WRAP", 0, &wrap) || !keys.bInteger("MASKTYPE", -1, &maskType) ||
      !bNamed(keys, "ALIGN", kAlignments, 1, 3, 1, &align, error) ||
      !bNamed(keys, "VALIGN", kAlignments, 4, 6, 4, &valign, error))
    return false;
  reports::CReportControl* control = reports::pCreateControl(uint16_t(type), definition, block);
  if (!bReadCommon(keys, control, error)) {
    control->Release();
    return false;
  }
  if (control->Name().empty()) {
    control->Release();
    *error = keys.Where() + ": NAME is missing";
    return false;
  }
  control->rect = control->describedRect = {y, y + height, x, x + width};
  control->caption = keys.Wide("CAPTION");
  control->link = keys.Wide("LINK");
  control->subtype = uint16_t(subtype);
  control->textColour = control->describedTextColour = uint32_t(colour);
  control->horizontalAlignment = align;
  control->verticalAlignment = valign;
  control->wordWrap = int32_t(wrap);
  control->maskType = int32_t(maskType);
  const std::u16string face = keys.bHas("FONT") ? keys.Wide("FONT") : std::u16string(u"Arial");
  // Copies at most 31 UTF-16 units of two bytes each, so a longer face name is cut. No terminating
  // zero is copied, so the field must already hold zeros after the name.
  std::memcpy(control->font.faceName, face.c_str(), std::min<size_t>(face.size(), 31) * 2);
  // Converts points to screen units, 72 points to the inch, and stores the result negative: SIZE
  // 10 at a resolution of 96 gives 10 * 96 / 72, about 13, stored as -13. A fraction in SIZE is
  // dropped first, so 10.5 counts as 10.
  control->font.height = -reports::nMulDiv(int32_t(size), reports::nScreenResolution(), 72);
  control->font.weight = bold ? 700 : 400;
  control->font.italic = italic ? 1 : 0;
  control->font.underline = underline ? 1 : 0;
  block->AppendControl(control);
  return true;
}

}  // namespace

bool bCompileReportSource(const std::string& text, std::u16string* reportName, std::vector<uint8_t>* description,
                          std::string* error) {
  std::vector<Section> sections;
  if (!bSplit(text, &sections, error)) return false;
  if (sections.empty() || sections.front().name != "REPORT") {
    *error = "the first section is not [REPORT]";
    return false;
  }
  // From here on there is no early return, so that the single Release at the end is reached after
  // a failed section too.
  auto* definition = new reports::CReportDefinition();
  bool read = true;
  for (size_t i = 0; i < sections.size() && read; ++i) {
    const CKeys keys(sections[i], error);
    // Position decides for the first section and the name for later ones, so a second [REPORT]
    // falls through to the error.
    if (i == 0) read = bReadReport(keys, definition, error);
    else if (sections[i].name == "BLOCK") read = bReadBlock(keys, definition, error);
    else if (sections[i].name == "CONTROL") read = bReadControl(keys, definition, error);
    else read = false, *error = keys.Where() + " is neither [REPORT] first, [BLOCK] nor [CONTROL]";
  }
  if (read) {
    CBinaryStream stream(CBinaryStream::kDefaultGrowthStep);
    read = definition->bSave(stream);
    description->assign(stream.pData(), stream.pData() + stream.nSize());
    *reportName = definition->Name();
    if (!read) *error = "the report description could not be written";
  }
  definition->Release();
  return read;
}

bool bReadReportSource(const std::string& folder, const std::string& name, std::u16string* reportName,
                       std::vector<uint8_t>* description, std::string* error) {
  std::filesystem::path path;
  fixture::Bytes bytes;
  if (!bFolderFile(folder, "REPORTS", name, &path, error)) return false;
  if (!fixture::ReadFileBytes(path.string(), bytes)) {
    *error = "REPORTS names a file that cannot be read: " + path.string();
    return false;
  }
  if (bCompileReportSource(std::string(bytes.begin(), bytes.end()), reportName, description, error)) return true;
  *error = name + ": " + *error;
  return false;
}

}  // namespace kpack
