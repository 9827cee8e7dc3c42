#include "vm/code/project/RegionalSettings.h"

#include "common/charsets/CharacterSets.h"
#include "common/charsets/Nations.h"
#include "vm/code/project/DescriptionInput.h"

namespace {

constexpr uint32_t kDateBlock = 3;

// The lists of a record: u32 count, then that many texts in the code page.
std::vector<std::u16string> Texts(CDescriptionInput& input, uint32_t codePage) {
  const uint32_t count = input.Count(1);
  std::vector<std::u16string> texts;
  for (uint32_t i = 0; i < count && input.bOk(); ++i) texts.push_back(input.Text(codePage));
  return texts;
}

void ReadNumberBlock(CDescriptionInput& input, SNumberFormat& number, uint32_t codePage) {
  const uint32_t end = input.OpenBlock();
  number.leadingZero = input.U32();
  number.grouping = input.U32();
  number.negativeOrder = input.U32();
  number.digits = input.U32();
  number.decimalSeparator = input.Text(codePage);
  number.thousandSeparator = input.Text(codePage);
  number.n3 = input.Text(codePage);
  input.CloseBlock(end);
}

void ReadCurrencyBlock(CDescriptionInput& input, SCurrencyFormat& currency, uint32_t codePage) {
  const uint32_t end = input.OpenBlock();
  currency.wordC0 = input.U32();
  currency.leadingZero = input.U32();
  currency.grouping = input.U32();
  currency.negativeOrder = input.U32();
  currency.positiveOrder = input.U32();
  currency.digits = input.U32();
  currency.decimalSeparator = input.Text(codePage);
  currency.thousandSeparator = input.Text(codePage);
  currency.symbol = input.Text(codePage);
  input.CloseBlock(end);
}

void ReadBlockC(CDescriptionInput& input, SRegionalSettings& record, uint32_t codePage) {
  const uint32_t end = input.OpenBlock();
  record.listC = Texts(input, CDescriptionInput::kCodePage1252);
  record.c1 = input.Text(codePage);
  record.c2 = input.Text(codePage);
  record.c3 = input.Text(codePage);
  input.CloseBlock(end);
}

void ReadDateBlock(CDescriptionInput& input, SDateFormat& date, uint32_t codePage) {
  const uint32_t end = input.OpenBlock();
  date.listA = Texts(input, codePage);
  date.listB = Texts(input, codePage);
  date.format = input.Text(codePage);
  date.timeText = input.Text(codePage);
  input.CloseBlock(end);
}

// Records before version 7 of nation 1 whose date block is marked take the
// French names and format.
void ApplyFrenchDefaults(SRegionalSettings& record) {
  if (record.version >= 7 || record.nation != 1 || record.blockFlags[kDateBlock] != 1) return;
  record.date.dayNames = u"Lundi;Mardi;Mercredi;Jeudi;Vendredi;Samedi;Dimanche";
  record.date.monthNames =
      u"Janvier;F\u00e9vrier;Mars;Avril;Mai;Juin;Juillet;Ao\u00fbt;Septembre;Octobre;Novembre;D\u00e9cembre";
  record.date.format = u"JJ/MM/AAAA";
  record.blockFlags[kDateBlock] = 0;
}

}  // namespace

const std::u16string* SRegionalSettings::pNumberedText(uint32_t wanted) const noexcept {
  size_t low = 0;
  size_t high = numberedTexts.size();
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    const uint32_t at = numberedTexts[middle].number;
    if (at == wanted) return &numberedTexts[middle].text;
    if (wanted < at)
      high = middle;
    else
      low = middle + 1;
  }
  return nullptr;
}

bool bReadRegionalSettings(CDescriptionInput& input, SRegionalSettings& record) {
  const uint32_t end = input.OpenBlock();
  record.version = input.U32();
  const uint32_t r = record.version;
  record.nation = input.U32();
  record.characterSet = input.U32();
  record.wordG1 = input.U32();
  for (uint32_t& flag : record.blockFlags) flag = input.U32();
  const uint32_t codePage = nCharsetToCodePage(record.characterSet);
  ReadNumberBlock(input, record.number, codePage);
  ReadCurrencyBlock(input, record.currency, codePage);
  ReadBlockC(input, record, codePage);
  ReadDateBlock(input, record.date, codePage);
  if (r >= 2) {
    input.U32();
    record.date.word = input.U32();
    record.date.dayNames = input.Text(codePage);
    record.date.monthNames = input.Text(codePage);
  }
  if (r >= 3)
    record.sizeUnits = input.Text(codePage);
  else
    record.sizeUnits = record.nation == 1 || record.nation == 6 ? u"o;Ko;Mo;Go;To" : u"B;KB;MB;GB;TB";
  if (r >= 4) {
    const uint32_t blockEnd = input.OpenBlock();
    Texts(input, codePage);  // block E's list stays empty
    record.e1 = input.Text(codePage);
    input.CloseBlock(blockEnd);
  }
  if (r >= 5) record.valueV8 = input.U64();
  if (r >= 8) {
    record.localeId = input.U32();
    record.localeString = input.Text(codePage);
  } else {
    record.localeId = nNationToLcid(record.nation);
  }
  if (r >= 9) record.localeWord = input.U32();
  if (r >= 10) {
    const uint32_t count = input.Count(8);
    for (uint32_t i = 0; i < count && input.bOk(); ++i) {
      const uint32_t textEnd = input.OpenBlock();
      SRegionalText text;
      text.number = input.U32();
      text.text = input.Text(CDescriptionInput::kCodePage1252);
      input.CloseBlock(textEnd);
      record.numberedTexts.push_back(std::move(text));
    }
  }
  input.CloseBlock(end);
  if (!input.bOk()) return false;
  ApplyFrenchDefaults(record);
  record.loaded = true;
  return true;
}
