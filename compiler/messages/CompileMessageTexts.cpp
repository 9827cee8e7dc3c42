/*
 * Holds the fixed French and English texts of the compile messages and finds one by its number.
 * The table is constant and lives as long as the program, so callers may keep the pointers they
 * get and must not free them. Texts are stored with their %1 and %2 marks unfilled; nothing here
 * replaces them.
 */
#include "compiler/messages/CompileMessageTexts.h"

namespace {

// Each row gives number, category word, then the French and English text, in the order of the
// struct's fields. The rows need not be sorted, but a number should occur once, since the search
// stops at the first match. Both languages of a row must use the same marks, as the inserts do not
// depend on the language. The last row is the only one with a category word other than 0 and the
// only one using %2; its texts end in a space because another message follows them.
const CompileMessageDefinition kDefinitions[] = {
    {kErrInvalidLiteral, 0, {u"Valeur littérale invalide : %1", u"Invalid literal value: %1"}},
    {kErrSourceUnreadable, 0, {u"Le texte source ne peut pas être lu", u"The source text cannot be read"}},
    {kErrUnterminatedString, 0, {u"Chaîne non terminée : %1", u"Unterminated string: %1"}},
    {kErrUnterminatedNameLiteral, 0, {u"Nom incomplet : %1", u"Incomplete name: %1"}},
    {kErrParserStackOverflow, 0,
     {u"Le code est trop imbriqué pour être analysé", u"The code is nested too deeply to be parsed"}},
    {kErrUnexpectedEndOfLine, 0, {u"Fin de ligne inattendue", u"Unexpected end of line"}},
    {kErrTokenTooLong, 0,
     {u"Un mot ou un texte du source est trop long", u"A word or text of the source is too long"}},
    {kErrMissingEnd, 0, {u"Il manque la fin du bloc ouvert par '%1'", u"The block opened by '%1' has no end"}},
    {kErrUnexpectedEnd, 0, {u"'%1' ne ferme aucun bloc", u"'%1' closes no block"}},
    {kErrUnterminatedQuotedName, 0, {u"Nom entre quotes non terminé : %1", u"Unterminated quoted name: %1"}},
    {kErrMissingParenthesis, 0, {u"Parenthèse attendue avant '%1'", u"A parenthesis is expected before '%1'"}},
    {kErrMissingBracket, 0, {u"Crochet attendu avant '%1'", u"A bracket is expected before '%1'"}},
    {kErrMissingThen, 0, {u"ALORS attendu avant '%1'", u"THEN is expected before '%1'"}},
    {kErrMissingDo, 0, {u"Boucle incomplète avant '%1'", u"Incomplete loop before '%1'"}},
    {kErrMissingOperand, 0, {u"Opérande attendu avant '%1'", u"An operand is expected before '%1'"}},
    {kErrBadDeclaration, 0, {u"Déclaration incorrecte près de '%1'", u"Invalid declaration near '%1'"}},
    {kErrBadProcedureHeader, 0,
     {u"Déclaration de procédure incorrecte près de '%1'", u"Invalid procedure declaration near '%1'"}},
    {kErrMisplacedKeyword, 0, {u"Le mot-clé '%1' est mal placé", u"The keyword '%1' is misplaced"}},
    {kErrBadStatement, 0, {u"Erreur de syntaxe près de '%1'", u"Syntax error near '%1'"}},
    {kErrUnexpectedCharacter, 0, {u"Caractère inconnu : '%1'", u"Unknown character: '%1'"}},
    {kErrIsolatedSingleQuote, 0, {u"Quote simple isolée", u"Isolated single quote"}},
    {kErrIsolatedDoubleQuote, 0, {u"Guillemet isolé", u"Isolated double quote"}},
    {kErrBlockMarkerUnclosed, 0, {u"'%1' attendu en fin de ligne", u"'%1' is expected at the end of the line"}},
    {kErrTextTooLongForLiteral, 0,
     {u"Texte trop long pour être une constante", u"The text is too long to be a constant"}},
    {kErrUnknownCompileMode, 0, {u"Mode de compilation inconnu : %1", u"Unknown compilation mode: %1"}},
    {kErrNoCodeGenerator, 0,
     {u"Le code ne peut pas encore être généré pour ce texte", u"Code cannot be generated for this text yet"}},
    {kErrUnknownType, 0, {u"Type inconnu : %1", u"Unknown type: %1"}},
    {kErrUnknownVariable, 0, {u"Variable inconnue : %1", u"Unknown variable: %1"}},
    {kErrInlineClassRefused, 0,
     {u"Une classe ne peut pas être déclarée dans une déclaration", u"A class cannot be declared inside a declaration"}},
    {kErrVariableExcluded, 0,
     {u"La variable %1 ne peut pas être décrite", u"The variable %1 cannot be described"}},
    {kMsgInProcedure, 0x100000, {u"Procédure %1, ligne %2 : ", u"Procedure %1, line %2: "}},
};

}  // namespace

// Walks the table from the top: 28 stops at the kErrMissingDo row, whose text[1] is the English
// one. There are only two columns, so a caller working with a third language must choose one of
// these before indexing.
const CompileMessageDefinition* pFindCompileMessage(int32_t number) noexcept {
  for (const CompileMessageDefinition& definition : kDefinitions)
    if (definition.number == number) return &definition;
  // Reached for enumerators without a row too, such as kErrTooManyLines (79), so the result must
  // be tested before use.
  return nullptr;
}
