// The legacy layout of project descriptions (versions 5 to 316): one run of
// fields whose presence follows the version, read until the first stop
// condition that the version meets.
#include "vm/code/containers/LibraryContainer.h"
#include "vm/code/project/DescriptionInput.h"
#include "vm/code/project/ProjectDescription.h"

namespace {

constexpr uint32_t kRunFlagsBase = 0x80;
constexpr uint32_t kRunFlagsForZero = 0x7BFFFFFF;

// The run flags of the adjusted stored flags; bit 0x80 stays set.
uint32_t nLegacyRunFlags(uint32_t f) {
  // Zero and values with the top bit set are replaced. 0x7BFFFFFF has every lower bit but
  // 0x4000000, so it yields 0x81, 0x02 and 0x10, together 0x93.
  const uint32_t adjusted = static_cast<int32_t>(f) <= 0 ? kRunFlagsForZero : f;
  uint32_t flags = (adjusted & 0xC0) == 0xC0 ? 0x81 : kRunFlagsBase;
  if (adjusted & 0x24006) flags |= 0x02;
  if (adjusted & 0x20000000) flags |= 0x10;
  if (adjusted & 0x4000000) flags |= 0x04;
  return flags;
}

}  // namespace

// The three parts return false both when the version ends there and when a read failed, so
// input.bOk() decides the result: a version 16 description, which stops in bReadLegacyStart, still
// returns true. For the same reason the result of bReadLegacyEnd is ignored.
bool CProjectDescription::bReadLegacy(CDescriptionInput& input, uint32_t v) {
  const uint32_t elements = input.Count(4);
  for (uint32_t i = 0; i < elements && input.bOk(); ++i) ReadLegacyElement(input, v);
  uint32_t extraPathCount = 0;
  if (!bReadLegacyStart(input, v, extraPathCount)) return input.bOk();
  if (!bReadLegacyMiddle(input, v, elements, extraPathCount)) return input.bOk();
  bReadLegacyEnd(input, v);
  return input.bOk();
}

void CProjectDescription::ReadLegacyElement(CDescriptionInput& input, uint32_t v) {
  SDescriptionElement element;
  element.name = input.Text();
  element.foldedName = FoldedName(element.name.c_str());
  element.path = input.Text();
  element.kind = input.U32();
  input.U32();
  if (v != 5) element.wordA = input.U32();
  if (v >= 11) element.identifier = input.U64();
  if (v > 12) input.U32();
  element.loaded = true;
  element.noFile = false;
  // Versions up to 271 have no element extensions, so this 1 makes their elements present; later
  // ones can replace it in ReadLegacyElementExtension.
  element.wordF = 1;
  if (input.bOk()) AddElement(std::move(element));
}

// Items 2 to 12: false when the version stops the description there.
bool CProjectDescription::bReadLegacyStart(CDescriptionInput& input, uint32_t v, uint32_t& extraPathCount) {
  SProjectSettings& s = m_settings;
  extraPathCount = input.Count(1);
  for (uint32_t i = 0; i < extraPathCount && input.bOk(); ++i) {
    AddExtraPath(input.Text());
    // Where the word comes from follows the version: it is 1 before 275, stands behind each path
    // in 275, and from 276 on comes in a run of its own in bReadLegacyMiddle.
    if (v < 275)
      m_extraPaths.back().word = 1;
    else if (v == 275)
      m_extraPaths.back().word = input.U32();
  }
  SetFolder(input.Text());
  m_analysisPath = input.Text();
  s.firstWindow = input.Text();
  m_name = input.Text();
  if (v > 6) {
    s.ownDatabase = input.Text();
    s.dataDirectory = input.Text();
  }
  // Versions 7 to 256 hold a single title, which is filed under nation 1.
  if (v > 256) {
    s.applicationTitle = input.MultiLang();
  } else if (v > 6) {
    s.applicationTitle.texts.push_back({1, input.Text()});
  }
  if (v > 7) {
    m_analysisPassword = input.Text();
    s.s[3] = input.Text();
  }
  // Version 307 brings a stored w[1] and 308 a stored w[2], both read in bReadLegacyEnd. Older
  // ones derive w[1] from s[3], which must therefore be read first: 2 with text, 0 without.
  if (v < 307) {
    s.w[2] = 0;
    s.w[1] = s.s[3].empty() ? 0 : 2;
  }
  s.databaseWord = v >= 9 ? input.U32() : 1;
  if (v > 9) m_thirdPath = input.Text();
  s.defaultNation = v >= 12 ? input.U32() : 1;
  // A stored 0 counts as nation 1, so defaultNation is not 0 from here on.
  if (s.defaultNation == 0) s.defaultNation = 1;
  if (v > 15) {
    s.groupware.enabled = input.U32();
    s.groupware.g1 = input.Text();
    s.groupware.g2 = input.Text();
  } else {
    s.groupware.Reset();
  }
  if (v <= 16) return false;
  s.stringListA = input.Texts();
  if (v > 18) s.groupware.password = input.Text();
  return input.bOk();
}

// Items 13 to 21.
bool CProjectDescription::bReadLegacyMiddle(CDescriptionInput& input, uint32_t v, uint32_t elements,
                                            uint32_t extraPathCount) {
  SProjectSettings& s = m_settings;
  if (v < 257) return false;
  ReadMessageFiles(input);
  if (v < 258) return false;
  input.U32();
  if (v < 259) return false;
  ReadFileList(input, v, true);
  if (v >= 264) s.firstWindowComponent = input.Text();
  if (v >= 265) {
    s.w[3] = input.U32();
    s.w[4] = input.U32();
  }
  if (v <= 271) return false;
  for (uint32_t i = 0; i < elements && input.bOk(); ++i) ReadLegacyElementExtension(input, v);
  if (v <= 273) return false;
  s.s[2] = input.Text();
  if (v <= 274) return false;
  s.w[8] = input.U32();
  s.w[9] = input.U32();
  if (v <= 275) return false;
  // The paths read in bReadLegacyStart are the last extraPathCount entries. With 5 entries of
  // which 2 were read, indexes 3 and 4 get their words and the earlier ones stay as they are.
  for (size_t i = m_extraPaths.size() - extraPathCount; i < m_extraPaths.size(); ++i)
    m_extraPaths[i].word = input.U32();
  if (v <= 276) return false;
  s.startElement = input.Text();
  if (v <= 279) return false;
  const uint32_t words = input.Count(4);
  for (uint32_t i = 0; i < words && input.bOk(); ++i) s.numberedWords.push_back(input.U32());
  return v > 281 && input.bOk();
}

// Items 22 to 32.
bool CProjectDescription::bReadLegacyEnd(CDescriptionInput& input, uint32_t v) {
  SProjectSettings& s = m_settings;
  uint32_t f = input.U32();
  // Version 308 with 0x34000006 goes through all three steps: 0x30000006, 0x38000006, then
  // 0x08000006, from which nLegacyRunFlags makes 0x82. storedFlags keeps the adjusted value.
  if (v < 309) f &= ~0x4000000u;
  if (v < 312) f |= 0x8000000u;
  f &= ~0x30000000u;
  s.storedFlags = f;
  s.runFlags = nLegacyRunFlags(f);
  if (v <= 282) return false;
  const uint32_t configurations = input.Count(4);
  for (uint32_t i = 0; i < configurations && input.bOk(); ++i) {
    const uint32_t end = input.OpenBlock();
    input.SkipText();
    if (v > 283) {
      input.SkipText();
      input.SkipText();
    }
    input.CloseBlock(end);
  }
  if (v <= 284) return false;
  input.U32();
  if (v <= 285) return false;
  for (uint32_t& word : s.databaseTriple) word = input.U32();
  if (v <= 287) return false;
  s.w[10] = input.U32();
  s.w[11] = input.U32();
  s.s[4] = input.Text();
  // Version 288 ends just below and keeps these two values; 289 and later read infoString, and
  // w[13] is stored from 293 on.
  s.infoString = m_name;
  s.w[13] = 0;
  if (v <= 288) return false;
  s.w[12] = input.U32();
  s.s[5] = input.Text();
  s.infoString = input.Text();
  if (v <= 289) return false;
  s.groupware.databaseKind = input.U32();
  s.groupware.g3 = input.Text();
  s.groupware.g4 = input.U32();
  for (std::u16string& text : s.groupware.c) text = input.Text();
  if (v <= 290) return false;
  // bReadLegacy ignores this method's result, so a bad list has to fail the input itself.
  if (input.bOk() && !bReadRegionalSettingsList(input, m_regionalSettings)) input.Fail();
  if (v <= 292) return false;
  s.w[13] = input.U32();
  if (v <= 293) return false;
  const uint32_t dropped = input.Count(1);
  // Count(1) has already checked that this many bytes remain, so the jump stays within the data.
  if (input.bOk()) input.Stream().bSetPosition(input.Stream().nPosition() + dropped);
  if (v <= 294) return false;
  ReadSextets(input, v);
  if (v <= 295) return false;
  s.w[14] = input.U32();
  if (v <= 303) return false;
  s.w[15] = input.U32();
  if (v <= 306) return false;
  s.w[1] = input.U32();
  if (v <= 307) return false;
  s.w[2] = input.U32();
  if (v <= 309) return false;
  m_catalogWord = input.U32();
  if (v <= 313) return false;
  input.SkipText();
  s.w[19] = input.U32();
  if (v <= 314) return false;
  ReadTextsByNation(input);
  return input.bOk();
}

// Reads into a local record first, so the block is consumed whether or not its element exists.
void CProjectDescription::ReadLegacyElementExtension(CDescriptionInput& input, uint32_t v) {
  const uint32_t end = input.OpenBlock();
  const std::u16string name = input.Text();
  input.SkipText();
  CElementInfoEx read;
  read.secondValue = input.U64();
  // Version 272 stores these eight bytes, but the value is not kept.
  if (v < 273) read.secondValue = 0;
  read.wordD = v > 274 ? input.U32() : 1;
  if (v >= 278) input.U32();
  if (v > 286) input.U32();
  read.wordF = v > 291 ? input.U32() : 1;
  if (v > 296) input.U32();
  // Below 305 the element's own nations are left alone instead of being overwritten with an empty
  // list; path2 is treated alike up to 305.
  const bool nations = v >= 305;
  if (nations) read.nations = input.Texts();
  if (v > 305) read.path2 = input.Text();
  if (v > 312) input.SkipText();
  if (v > 315) input.SkipText();
  input.CloseBlock(end);
  // The record is found by name in the project and its components; the
  // fields of a name that has none are dropped.
  SDescriptionElement* element = input.bOk() ? pElementByName(name, kDescriptionSearchComponents) : nullptr;
  if (!element) return;
  element->secondValue = read.secondValue;
  element->wordD = read.wordD;
  element->noFile = false;
  element->wordF = read.wordF;
  if (nations) element->nations = read.nations;
  if (v > 305) element->path2 = read.path2;
}
