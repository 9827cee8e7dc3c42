/*
 * Turns the syntax tree of attribute clauses into attribute objects held by a declaration's list.
 * For each clause the name words are collected, the table is searched row by row, the attribute
 * made is added to the list, and only then is its value applied. An attribute whose value is
 * refused therefore stays in the list, and the refusal shows in the answer. Lists in the tree are
 * chains of cells, with the element in child[0] and the next cell in child[1]. Allocation failures
 * are caught at the noexcept entry points and mostly become a false answer.
 */
#include "compiler/attributes/AttributeCompiler.h"

#include <new>
#include <vector>

#include "compiler/attributes/AttributeList.h"
#include "compiler/attributes/AttributeMessages.h"
#include "compiler/attributes/AttributeTable.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Designators.h"
#include "compiler/messages/CompileErrors.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "compiler/syntax/TreeQueries.h"

namespace {

// Bounds the walk down a name, the chain of further words and the suffixes of a value name.
// Whatever lies beyond the limit is ignored without a message.
constexpr uint32_t kMaxWords = 64;

// Follows the first children down to the first leaf that has a text. The result is never null: a
// missing node or name gives an empty text.
const char16_t* pNameText(const CNod* node) noexcept {
  for (uint32_t depth = 0; node && depth < kMaxWords; ++depth, node = node->child[0])
    if (node->leaf && node->leaf->text) return node->leaf->text;
  return u"";
}

// A word of an attribute name: a name, or two names around a full stop.
std::u16string WordText(const CNod* word) {
  if (!word) return u"";
  const std::u16string last = pNameText(word->child[0]);
  // The word in front of the full stop is stored second: child[1] with "A" and child[0] with "B"
  // give "A.B". Without a text in child[1] the last name stands alone.
  const char16_t* before = word->child[1] && word->child[1]->leaf ? word->child[1]->leaf->text : nullptr;
  return before && *before ? std::u16string(before) + u"." + last : last;
}

const CLeaf* pLeafAt(const CNod* node) noexcept { return node ? pPositionLeaf(node) : nullptr; }

// The attribute of the first row the name names, added to the list; null
// (with message 1101) when no row gives one.
CAttribute* pMakeAttribute(CCodeGenerator* generator, const std::u16string& first,
                           const std::vector<std::u16string>& following, const CNod* value, CAttributeList& list,
                           const CLeaf* position) {
  // Holds pointers into the strings of "following", which must stay unchanged while the rows are
  // searched.
  std::vector<const char16_t*> words;
  for (const std::u16string& word : following) words.push_back(word.c_str());
  for (uint32_t row = 0; row < gAttributeDefCount; ++row) {
    const char16_t* name = nullptr;
    if (!bMatchAttributeName(first.c_str(), words, gAttributeDefs[row], &name)) continue;
    MadeAttribute made = gAttributeDefs[row].factory({gAttributeDefs[row].id, name, position, pLeafAt(value)});
    // A row may match the name and still make no attribute; the search then goes on, so a later
    // row with the same name can serve.
    if (!made.attribute) continue;
    // Taken before the move below, which leaves made.attribute empty. The list owns the object
    // from then on.
    CAttribute* attribute = made.attribute.get();
    // A failed add ends the search with null and no message, unlike an unknown name.
    if (!list.bAdd(std::move(made.value), std::move(made.attribute))) return nullptr;
    return attribute;
  }
  if (generator) generator->ReportMessage(kErrUnknownAttribute, position, {first.c_str()});
  return nullptr;
}

uint32_t nCellCount(const CNod* list) noexcept {
  uint32_t count = 0;
  // Counting stops at the first cell without an element; a null list counts 0.
  for (const CNod* cell = list; cell && cell->child[0]; cell = cell->child[1]) ++count;
  return count;
}

bool bApplyValues(CCodeGenerator* generator, CAttribute& attribute, const CNod* value) {
  std::u16string text;
  // A list of one element is treated as a single value, so it goes to bApplyValue or bApplyName
  // and not to the list calls, which the value families refuse.
  if (nCellCount(value) == 1) {
    const CNod* element = value->child[0];
    if (const CAny* constant = AttributeValueText(text, element))
      return attribute.bApplyValue(constant->value, generator, pLeafAt(element));
    // An element with neither a constant nor a name is accepted without a call to the attribute.
    return text.empty() || attribute.bApplyName(text.c_str(), generator, pLeafAt(element));
  }
  bool accepted = true;
  // Advances only for elements that are handed over. With a constant, an empty element and a name,
  // the name gets index 1, not 2.
  int32_t index = 0;
  for (const CNod* cell = value; cell && cell->child[0]; cell = cell->child[1]) {
    const CNod* element = cell->child[0];
    text.clear();
    // In both branches the call stands to the left of "&& accepted", so later elements are still
    // applied and reported after a refusal.
    if (const CAny* constant = AttributeValueText(text, element))
      accepted = attribute.bApplyListValue(index++, constant->value, generator, pLeafAt(element)) && accepted;
    else if (!text.empty())
      accepted = attribute.bApplyListName(index++, text.c_str(), generator, pLeafAt(element)) && accepted;
  }
  return accepted;
}

bool bCompileClauseOrRefuse(CCodeGenerator& generator, std::unique_ptr<CAttributeList>& holder, int32_t* firstColumn,
                            const CNod* first, const CNod* following, const CNod* value, const CLeaf* position) {
  // The value -1 marks a column not yet set, so only the first clause that has a position writes
  // it.
  if (firstColumn && *firstColumn == -1 && position) *firstColumn = position->span.firstColumn;
  return CompileAttributeClause(&generator, first, following, value, *holder, position);
}

}  // namespace

const CAny* AttributeValueText(std::u16string& text, const CNod* element) noexcept {
  if (!element) return nullptr;
  // A constant wins over a name, and text is left untouched then; callers that reuse the string
  // must clear it first.
  if (const CAny* constant = pNodeConstant(element->child[0])) return constant;
  try {
    text = pNameText(element->child[0]);
    uint32_t depth = 0;
    // Suffixes are chained through child[2], with the word in child[1]. A name A with the suffixes
    // B and C gives "A.B.C".
    for (const CNod* suffix = element->child[1]; suffix && depth < kMaxWords; suffix = suffix->child[2], ++depth)
      text += std::u16string(u".") + pNameText(suffix->child[1]);
  } catch (const std::bad_alloc&) {
    // Drops a half-built name, so that it cannot be taken for a shorter one.
    text.clear();
  }
  return nullptr;
}

bool CompileAttributeClause(CCodeGenerator* generator, const CNod* first, const CNod* following, const CNod* value,
                            CAttributeList& list, const CLeaf* position) noexcept {
  try {
    std::vector<std::u16string> words;
    uint32_t count = 0;
    for (const CNod* cell = following; cell && cell->child[0] && count < kMaxWords; cell = cell->child[1], ++count)
      words.push_back(WordText(cell->child[0]));
    CAttribute* attribute = pMakeAttribute(generator, WordText(first), words, value, list, position);
    if (!attribute) return false;
    // A null value means that none was written, which is a different case from a value list
    // without elements.
    if (!value) return attribute->bApplyNoValue(generator);
    return bApplyValues(generator, *attribute, value);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool CompileAttributeList(CCodeGenerator& generator, std::unique_ptr<CAttributeList>& holder, int32_t* firstColumn,
                          const CNod* list) noexcept {
  if (!list) return true;
  // An existing list is kept, so several calls add to the same one. The nothrow form is needed
  // because no handler covers this allocation.
  if (!holder) holder.reset(new (std::nothrow) CAttributeList);
  if (!holder) return false;
  bool accepted = true;
  try {
    for (const CNod* cell = list; cell && cell->child[0]; cell = cell->child[1]) {
      const CNod* clause = cell->child[0];
      const CNod* name = clause->child[0];
      // The call comes before "&& accepted" so that it runs for every clause; in the other order
      // the first refusal would skip the rest.
      accepted = bCompileClauseOrRefuse(generator, holder, firstColumn, name ? name->child[0] : nullptr,
                                        name ? name->child[1] : nullptr, clause->child[1], pLeafAt(clause)) &&
                 accepted;
    }
  } catch (const std::bad_alloc&) {
    // Running out of memory here ends the loop; clauses already compiled stay in the holder's
    // list.
    return false;
  }
  return accepted;
}

int32_t MergeAttributeList(int32_t result, std::unique_ptr<CAttributeList>& holder, CAttributeList* source) noexcept {
  // Nothing to merge: the caller's result passes through unchanged and no list is made.
  if (!source || !source->Values() || source->Values()->empty()) return result;
  if (!holder) holder.reset(new (std::nothrow) CAttributeList);
  // From here on the incoming result is replaced by 1 for success or 0 for failure.
  if (!holder) return 0;
  std::unique_ptr<AttributeValueArray>& values = holder->Values();
  if (!values) values.reset(new (std::nothrow) AttributeValueArray);
  return values && MergeAttributeValues(*values, *source) ? 1 : 0;
}

bool AddAttributeById(std::unique_ptr<CAttributeList>& holder, uint32_t id, const char16_t* text,
                      const CLeaf* position) noexcept {
  if (!holder) holder.reset(new (std::nothrow) CAttributeList);
  if (!holder) return false;
  // Picks the display name by the language of the run; the search itself goes by identifier.
  const int32_t column = nMessageLanguageColumn();
  for (uint32_t row = 0; row < gAttributeDefCount; ++row) {
    const CAttributeDef& def = gAttributeDefs[row];
    if (def.id != id) continue;
    MadeAttribute made = def.factory({id, def.displayNames[column], position, nullptr});
    // Rows may share an identifier, so a row that makes nothing does not end the search.
    if (!made.attribute) continue;
    // Refers to the object itself, not to the pointer that is moved into the list on the next
    // line.
    CAttribute& attribute = *made.attribute;
    if (!holder->bAdd(std::move(made.value), std::move(made.attribute))) return false;
    // Without a generator a refusal goes unreported, and the answer is not used: true from this
    // function means that the attribute was added, not that it took the text.
    attribute.bApplyName(text ? text : u"", nullptr, nullptr);
    return true;
  }
  return false;
}
