/*
 * Compiles a declaration whose type word is an ordinary name, with an optional modifier and length
 * clause. The name is first looked up as a type, and the code found picks the form that checks the
 * modifier and the clause and then fills the output again with the exact type. Sizes and lengths
 * are left to the shared integer, real and string compilers, which get a null size node when there
 * is no clause. A refusal made here reports a message and leaves the error type in the output.
 */
#include "compiler/types/IdeographicTypeForms.h"

#include <new>

#include "common/text/WideText.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Designators.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "compiler/types/TypeLookup.h"
#include "compiler/types/TypeRequest.h"

namespace {

// The unit word of a size in bytes.
constexpr const char16_t* kByteUnit = u"\u5B57\u8282";

// Never null: a missing node, leaf or text reads as an empty text, so the result can be compared
// or put in a message directly.
const char16_t* pszTextOf(const CNod* node) noexcept {
  const CLeaf* leaf = node ? pPositionLeaf(node) : nullptr;
  return leaf && leaf->text ? leaf->text : u"";
}

// A node with a first child is judged by that child, the word that introduces it; a bare node by
// its own kind. 0 means no node.
int32_t nKindOfNode(const CNod* node) noexcept {
  if (!node) return 0;
  return node->child[0] ? node->child[0]->nKind() : node->nKind();
}

// Message 1 at the node, the output the error type.
int32_t Refuse(CCodeGenerator& generator, CTypeRequest& request, const CNod* at,
               const char16_t* argument = u"") noexcept {
  // A null node puts the message at the request's own position.
  generator.ReportMessage(kErrInvalidLiteral, at ? pPositionLeaf(at) : request.position, {argument});
  request.output->Set(kTypeCodeError);
  return kTypeRefused;
}

// A length clause in bytes ("4 字节 的"): introduced by the number, its
// unit the byte word.
bool bSizeInBytes(CCodeGenerator& generator, CTypeRequest& request, const CNod* clause) noexcept {
  if (nKindOfNode(clause) != TK_IDENTIFIER) {
    Refuse(generator, request, clause);
    return false;
  }
  const char16_t* unit = pszTextOf(clause->child[2]);
  // A clause without a unit reads as an empty text, which differs from the byte word, so it is
  // refused too, with the message placed on the clause.
  if (nWideCompareNoCase(unit, kByteUnit) == 0) return true;
  Refuse(generator, request, clause->child[2] ? clause->child[2] : clause, unit);
  return false;
}

int32_t CompileIntegerForm(CCodeGenerator& generator, CTypeRequest& request, const CNod* modifier,
                           const CNod* clause) noexcept {
  const int32_t word = modifier ? nKindOfNode(modifier) : 0;
  // The system integer has a fixed type code, so a length clause beside it is refused, even a
  // well-formed one.
  if (word == KW_SYSTEME) {
    if (clause) return Refuse(generator, request, clause);
    request.output->Set(14);
    return kTypeDone;
  }
  // A word of 0 means there is no modifier; apart from the system word, only the unsigned one is
  // accepted.
  if (word != 0 && word != KW_UNSIGNED) return Refuse(generator, request, modifier);
  if (clause && !bSizeInBytes(generator, request, clause)) return kTypeRefused;
  // The last argument is true for a signed integer, which is the case unless the unsigned word was
  // written.
  return CompileIntegerSize(generator, clause ? clause->child[1] : nullptr, request.output, word != KW_UNSIGNED);
}

int32_t CompileRealForm(CCodeGenerator& generator, CTypeRequest& request, const CNod* modifier,
                        const CNod* clause) noexcept {
  // A modifier is reported, and the type is still compiled.
  if (modifier) generator.ReportMessage(kErrInvalidLiteral, pPositionLeaf(modifier), {u""});
  // A wrong clause still refuses the type, unlike the modifier above.
  if (clause && !bSizeInBytes(generator, request, clause)) return kTypeRefused;
  return CompileRealSize(generator, clause ? clause->child[1] : nullptr, request.output);
}

int32_t CompileBufferForm(CCodeGenerator& generator, CTypeRequest& request, const CNod* modifier,
                          const CNod* clause) noexcept {
  // Buffers take no modifier, and their length is counted in bytes as for numbers, not introduced
  // by the length word as for texts.
  if (modifier) return Refuse(generator, request, modifier);
  if (clause && !bSizeInBytes(generator, request, clause)) return kTypeRefused;
  return CompileStringType(generator, request, clause ? clause->child[1] : nullptr, kTypeCodeBuffer);
}

// The text code by the modifier word; 0 for a word that names none.
uint16_t nTextCode(const CCodeGenerator& generator, const CNod* modifier) noexcept {
  // Without a modifier the generator's setting chooses between ANSI and Unicode, and both have a
  // code below. So 0 can only come from a modifier that was written.
  const int32_t word = modifier ? nKindOfNode(modifier) : (generator.bAnsiTexts() ? KW_ANSI : KW_UNICODE);
  switch (word) {
    case KW_ASCIIZ: return 23;
    case KW_PASCAL: return 21;
    case KW_UNICODE: return kTypeCodeWideText;
    case KW_ANSI: return kTypeCodeAnsiText;
    case KW_IDEO_PAD_SPACES: return 22;
    default: return 0;
  }
}

// A text's length clause is introduced by the length word ("长度是").
int32_t CompileTextForm(CCodeGenerator& generator, CTypeRequest& request, const CNod* modifier,
                        const CNod* clause) noexcept {
  const uint16_t code = nTextCode(generator, modifier);
  if (!code) return Refuse(generator, request, modifier);
  if (clause && nKindOfNode(clause) != KW_IDEO_LENGTH_IS) {
    // A clause in the byte form is well built but does not suit a text, so the message quotes its
    // unit; for other clauses the argument stays empty.
    const bool bytes = nKindOfNode(clause) == TK_IDENTIFIER;
    return Refuse(generator, request, clause, bytes ? pszTextOf(clause->child[2]) : u"");
  }
  // The last argument tells the string compiler that the text kind came from the default and not
  // from a written modifier.
  return CompileStringType(generator, request, clause ? clause->child[1] : nullptr, code, !modifier);
}

}  // namespace

int32_t CompileIdentifierTypeForm(CCodeGenerator& generator, CTypeRequest& request) noexcept {
  const CNod* name = request.typeNode->child[1];
  const CNod* modifier = request.typeNode->child[2];
  const CNod* clause = request.typeNode->child[3];
  CTypeNameKey key;
  try {
    // Building the key can run out of memory; the exception is caught here because this function
    // is noexcept.
    key.InitFromNodes(name, nullptr);
  } catch (const std::bad_alloc&) {
    return Refuse(generator, request, name);
  }
  // Any result other than 1 counts as an unknown type, and the message quotes the name at its own
  // position.
  if (LookupTypeByName(generator, key, request.output, true) != 1) {
    generator.ReportMessage(kErrInvalidLiteral, key.namePosition, {key.name.c_str()});
    request.output->Set(kTypeCodeError);
    return kTypeRefused;
  }
  // The masked code is used so that the flag bit 0x0100 does not send a known type to the default
  // case.
  switch (request.output->nMasked()) {
    case kTypeCodeInteger: return CompileIntegerForm(generator, request, modifier, clause);
    case kTypeCodeReal: return CompileRealForm(generator, request, modifier, clause);
    case kTypeCodeBuffer: return CompileBufferForm(generator, request, modifier, clause);
    case kTypeCodeWideText:
    case kTypeCodeAnsiText:
      return CompileTextForm(generator, request, modifier, clause);
    default:
      // Other types have no variants, so an extra word is refused, the modifier being reported
      // first when both are present. Without one, the type found by the lookup stands as it is.
      if (modifier || clause) return Refuse(generator, request, modifier ? modifier : clause);
      return kTypeDone;
  }
}
