// Statements compiled by the run-time compiler as the body of a procedure,
// read back by the machine's module reader and run by its interpreter:
// the choices, loops and exits run to the value their meaning gives, in
// French and in English keywords; their code has the shapes the machine
// expects; and the misplaced ones are reported where they stand.
#include <vector>

#include "tests/compiler/roundtrip/CompiledModuleFixture.h"

namespace {

class StatementRunTest : public CompiledModuleFixture {
 protected:
  // The module of the procedure's body, or null with the message.
  CCodeModule* pCompileBody(const std::u16string& source, std::u16string& message) {
    CompiledCodeBuffer* block = nullptr;
    m_link->nCompileCode(u"PROC_Statements", source, nullptr, message, &block, false, &m_error);
    if (!block) return nullptr;
    CCodeModule* module = pLoadCodeModule(0, 0, 0, block->data, block->length, SStringMode{}, &m_error, nullptr);
    m_link->ReleaseBlock(block);
    return module;
  }
  std::vector<uint8_t> Code(const std::u16string& source) {
    std::u16string message;
    CCodeModule* module = pCompileBody(source, message);
    EXPECT_NE(module, nullptr) << Utf16ToUtf8(message);
    if (!module) return {};
    std::vector<uint8_t> code(module->pByteCode(), module->pByteCode() + module->nCodeLength());
    module->Release();
    return code;
  }
};

TEST_F(StatementRunTest, ControlStatementsRunToTheValueTheyChoose) {
  struct Row {
    const char16_t* source;
    const char* value;
  };
  const Row rows[] = {
      {u"SI 1 = 1 ALORS\r\nRENVOYER 10\r\nSINON\r\nRENVOYER 20\r\nFIN", "10"},
      {u"SI 1 = 2 ALORS\r\nRENVOYER 10\r\nSINON\r\nRENVOYER 20\r\nFIN", "20"},
      {u"IF 1 = 2 THEN\r\nRESULT 10\r\nELSE IF 2 = 2 THEN\r\nRESULT 30\r\nELSE\r\nRESULT 20\r\nEND", "30"},
      {u"SI 1 = 2 ALORS\r\nRENVOYER 10\r\nFIN\r\nRENVOYER 5", "5"},
      {u"SI 1 = 2 ALORS RENVOYER 10\r\nSINON RENVOYER 20\r\nRENVOYER 5", "20"},
      {u"SI 1 = 1 ALORS RENVOYER 10\r\nSINON RENVOYER 20\r\nRENVOYER 5", "10"},
      // SWITCH: a value, a range, an upper bound, a comparison, OTHER CASE;
      // without a match and without OTHER the code goes on after END.
      {u"SELON 3\r\nCAS 1 : RENVOYER 1\r\nCAS 2 A 4 : RENVOYER 2\r\nAUTRE CAS : RENVOYER 3\r\nFIN", "2"},
      {u"SWITCH 9\r\nCASE 1, 9 : RESULT 1\r\nCASE 2 TO 4 : RESULT 2\r\nOTHER CASE : RESULT 3\r\nEND", "1"},
      {u"SELON 7\r\nCAS 1 : RENVOYER 1\r\nCAS A 4 : RENVOYER 2\r\nAUTRE CAS : RENVOYER 3\r\nFIN", "3"},
      {u"SELON 0\r\nCAS 1 : RENVOYER 1\r\nCAS A 4 : RENVOYER 2\r\nFIN", "2"},
      {u"SELON 6\r\nCAS 5 A : RENVOYER 1\r\nAUTRE CAS : RENVOYER 3\r\nFIN", "1"},
      {u"SELON 6\r\nCAS > 6 : RENVOYER 1\r\nCAS <= 6 : RENVOYER 4\r\nFIN", "4"},
      {u"SELON \"abc\"\r\nCAS \"x\" : RENVOYER 1\r\nCAS \"abc\" : RENVOYER 2\r\nFIN", "2"},
      {u"SELON 8\r\nCAS 1 : RENVOYER 1\r\nFIN\r\nRENVOYER 6", "6"},
      {u"SELON 1\r\nCAS 1\r\nSORTIR SELON\r\nRENVOYER 1\r\nFIN\r\nRENVOYER 7", "7"},
      // Loops left by BREAK and by RETURN; WHILE false runs no body.
      {u"TANTQUE 1 = 1\r\nSORTIR\r\nFIN\r\nRENVOYER 4", "4"},
      {u"WHILE 1 = 2\r\nRESULT 1\r\nEND\r\nRESULT 8", "8"},
      {u"BOUCLE\r\nRENVOYER 3\r\nFIN", "3"},
      {u"BOUCLE\r\nSI 1 = 1 ALORS SORTIR\r\nFIN\r\nRENVOYER 2", "2"},
      {u"BOUCLE (3)\r\nSORTIR\r\nFIN\r\nRENVOYER 11", "11"},
      {u"LOOP (0)\r\nRESULT 1\r\nEND\r\nRESULT 12", "12"},
      {u"BOUCLE\r\nRENVOYER 13\r\nFAIRE TANTQUE 1 = 2", "13"},
      {u"TANTQUE 1 = 1\r\nTANTQUE 1 = 1\r\nSORTIR(2)\r\nFIN\r\nFIN\r\nRENVOYER 14", "14"},
      {u"BOUCLE (2)\r\nBOUCLE (2)\r\nSORTIR(2)\r\nFIN\r\nFIN\r\nRENVOYER 15", "15"},
      // GOTO forward, and out of a loop that keeps its state at run time.
      {u"GOTO suite\r\nRENVOYER 1\r\nsuite:\r\nRENVOYER 19", "19"},
      {u"BOUCLE (2)\r\nGOTO dehors\r\nFIN\r\nRENVOYER 1\r\ndehors: RENVOYER 20", "20"},
      // The END label: the returns written before it pass through it.
      {u"SI 1 = 1 ALORS RENVOYER 16\r\nRENVOYER 1\r\nFIN:\r\n", "16"},
      // The result statement stores the value and the code goes on.
      {u"RENVOYER = 17\r\nRETOUR\r\nRENVOYER 1", "17"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    CCodeModule* module = pCompileBody(row.source, message);
    ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
    const RunOutcome outcome = Run(*module);
    module->Release();
    EXPECT_TRUE(outcome.ran);
    EXPECT_EQ(Utf16ToUtf8(outcome.text), row.value);
  }
}

// The jumps of the statements: displacements count from the end of their
// own field, forward ones patched when the target is known.
TEST_F(StatementRunTest, StatementsWriteTheirJumpShapes) {
  struct Row {
    const char16_t* source;
    std::vector<uint8_t> code;
  };
  const Row rows[] = {
      // IF without ELSE: the false jump lands right after the THEN part.
      // (1 = 2 is folded into the boolean constant false.)
      {u"SI 1 = 2 ALORS\r\nSTOP\r\nFIN", {75, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 156, 2, 0, 0, 0, 240, 0, 0}},
      // With ELSE: the THEN part ends with a jump over the ELSE part.
      {u"SI 1 = 2 ALORS\r\nSTOP\r\nSINON\r\nSTOP\r\nFIN",
       {75, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 156, 7, 0, 0, 0, 240, 0, 20, 2, 0, 0, 0, 240, 0, 0}},
      // WHILE: test, body, jump back to the test.
      {u"TANTQUE 1 = 2\r\nSTOP\r\nFIN",
       {75, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 156, 12, 0, 0, 0, 240, 0, 20, 0xE5, 0xFF, 0xFF, 0xFF, 20, 0, 0, 0, 0, 0}},
      // LOOP (n): the count, the counted header, 112 back, the exits.
      {u"BOUCLE (3)\r\nSTOP\r\nFIN",
       {163, 3, 0, 0, 0, 89, 1, 1, 1, 17, 0, 0, 0, 240, 0, 112, 0xF9, 0xFF, 0xFF, 0xFF, 20, 5, 0, 0, 0, 118, 0, 0, 0,
        0, 0}},
      // SWITCH without OTHER: each comparison copies the selector; 132
      // drops it when nothing matched; each branch starts with 70.
      {u"SELON 1\r\nCAS 2 : STOP\r\nFIN",
       {163, 1, 0, 0, 0, 246, 0, 163, 2, 0, 0, 0, 204, 6, 0, 0, 0, 132, 20, 8, 0, 0, 0, 70, 240, 0, 20, 0, 0, 0, 0, 0}},
      // A return before the END label becomes "store the result, jump to
      // the label".
      {u"RENVOYER 1\r\nFIN:\r\nSTOP", {163, 1, 0, 0, 0, 85, 20, 0, 0, 0, 0, 240, 0, 0}},
      {u"RETOUR\r\nFIN:\r\nSTOP", {20, 0, 0, 0, 0, 240, 0, 0}},
      {u"RENVOYER 1", {163, 1, 0, 0, 0, 5, 20, 0, 0, 0, 0, 0}},
      // WHEN EXCEPTION IN: open, protected part, leave, jump over the
      // handler, which is entered and left.
      {u"QUAND EXCEPTION DANS\r\nSTOP\r\nFAIRE\r\nSTOP\r\nFIN",
       {30, 0, 15, 0, 0, 0, 240, 0, 30, 3, 20, 6, 0, 0, 0, 30, 4, 240, 0, 30, 5, 0}},
      // The conditional STOP: the condition is skipped unless the
      // machine asks for it.
      // A GOTO that leaves a counted loop drops its state (one level).
      {u"BOUCLE (2)\r\nGOTO e\r\nFIN\r\ne:",
       {163, 2, 0, 0, 0, 89, 1, 1, 1, 24, 0, 0, 0, 121, 1, 0, 0, 0, 15, 0, 0, 0, 112, 0xF2, 0xFF, 0xFF, 0xFF, 20, 5, 0,
        0, 0, 118, 0, 0, 0, 0, 0}},
      // FOR over a local integer: start, limit and step pushed, the fast
      // header with the local's slot, 112 back to the body, the exits.
      {u"n est un entier\r\nPOUR n = 1 A 3\r\nSTOP\r\nFIN",
       {84, 1, 0, 0, 163, 1, 0, 0, 0, 163, 3, 0, 0, 0, 163, 1, 0, 0, 0, 89, 3, 1, 1, 0, 0, 17, 0, 0, 0, 240, 0, 112,
        0xF9, 0xFF, 0xFF, 0xFF, 20, 5, 0, 0, 0, 118, 0, 0, 0, 0, 0}},
      // A bounded case: the lower bound, the selector copied from under
      // it, the upper bound, then the chained comparison.
      {u"SELON 3\r\nCAS 1 < * <= 3 : STOP\r\nFIN",
       {163, 3, 0, 0, 0, 163, 1, 0, 0, 0, 246, 1, 163, 3, 0, 0, 0, 241, 50, 51, 161, 6, 0, 0, 0, 132, 20, 8, 0, 0, 0,
        70, 240, 0, 20, 0, 0, 0, 0, 0}},
      // A Null case: its prelude (11, the selector's reference, 66) jumps
      // to its branch before the comparisons.
      {u"SELON 1\r\nCAS Null : STOP\r\nFIN",
       {11, 163, 1, 0, 0, 0, 66, 11, 0, 0, 0, 163, 1, 0, 0, 0, 132, 20, 8, 0, 0, 0, 70, 240, 0, 20, 0, 0, 0, 0, 0}},
      {u"STOP SI 1 = 2", {240, 1, 17, 0, 0, 0, 75, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 240, 2, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    EXPECT_EQ(Code(row.source), row.code);
  }
}

TEST_F(StatementRunTest, MisplacedStatementsAreReportedWhereTheyStand) {
  struct Row {
    const char16_t* source;
    const char16_t* message;
  };
  const Row rows[] = {
      {u"SORTIR", u"SORTIR n'est dans aucune boucle de ce niveau (1,1)"},
      {u"TANTQUE 1 = 1\r\nSORTIR(2)\r\nFIN", u"SORTIR n'est dans aucune boucle de ce niveau (2,1)"},
      {u"TANTQUE 1 = 1\r\nSORTIR(0)\r\nFIN", u"SORTIR n'est dans aucune boucle de ce niveau (2,1)"},
      {u"CONTINUER", u"CONTINUER n'est dans aucune boucle de ce niveau (1,1)"},
      {u"SORTIR SELON", u"SORTIR SELON n'est dans aucun CAS (1,1)"},
      {u"SELON 1\r\nAUTRE CAS : STOP\r\nCAS 1 : STOP\r\nFIN", u"AUTRE CAS doit être le dernier cas de SELON (2,1)"},
      {u"SELON 1\r\nCAS 1 : STOP\r\nCAS 2, 1 : STOP\r\nFIN", u"Cette valeur est déjà celle d'un autre cas, ligne 2 (3,8)"},
      {u"BOUCLE (2)\r\nSTOP\r\nFAIRE TANTQUE 1 = 1", u"Une BOUCLE ne peut pas avoir à la fois un nombre de tours et une condition (1,8)"},
      {u"BOUCLE (\"a\")\r\nSTOP\r\nFIN", u"Le nombre de tours d'une BOUCLE doit être entier (1,9)"},
      {u"RETOUR 1", u"Cette procédure ne renvoie pas de valeur (1,1)"},
      {u"RENVOYER 1\r\nRETOUR", u"RENVOYER est utilisé avec et sans valeur (2,1)"},
      {u"TANTQUE 1 = 1\r\nQUAND EXCEPTION\r\nSTOP\r\nFIN\r\nFIN",
       u"QUAND EXCEPTION sans DANS ne peut pas être écrit dans une boucle (2,1)"},
      {u"SELON 1\r\nCAS Null : STOP\r\nCAS Null : STOP\r\nFIN", u"Un seul CAS Null est possible dans un SELON (3,5)"},
      {u"SELON 1\r\nCAS 1 > * > 3 : STOP\r\nFIN", u"Une double comparaison n'accepte que < et <= (2,7)"},
      // An unknown name after ":" in a CASE value is an incomplete name;
      // elsewhere it is an unknown element.
      {u"n est un entier\r\nSELON 1\r\nCAS n:X : STOP\r\nFIN", u"Nom incomplet :  (3,6)"},
      {u"n est un entier\r\nSELON n:X\r\nCAS 1 : STOP\r\nFIN", u"L'élément qui suit ':' n'est pas connu ici (2,8)"},
      {u"RENVOYER", u"RENVOYER attend une valeur (1,1)"},
      {u"FIN:\r\nCAS ERREUR:", u"CAS ERREUR et CAS EXCEPTION doivent précéder FIN: (2,1)"},
      {u"QUAND EXCEPTION DANS\r\nQUAND EXCEPTION DANS\r\nSTOP\r\nFAIRE\r\nSTOP\r\nFIN\r\nFAIRE\r\nSTOP\r\nFIN",
       u"QUAND EXCEPTION ne peut pas être imbriqué (2,1)"},
      {u"TANTQUE 1 = 1\r\nCONTINUER:\r\nCONTINUER:\r\nFIN", u"Cette boucle a déjà une section CONTINUER: (3,1)"},
      {u"TANTQUE 1 = 1\r\nSORTIR:\r\nCONTINUER:\r\nFIN", u"CONTINUER: ne peut pas suivre SORTIR: (3,1)"},
      {u"TANTQUE 1 = 1\r\nSORTIR:\r\nSORTIR:\r\nFIN", u"Cette boucle a déjà une section SORTIR: (3,1)"},
      {u"TANTQUE 1 = 1\r\nSI 1 = 1 ALORS\r\nSORTIR:\r\nFIN\r\nFIN", u"SORTIR: doit être directement dans la boucle (3,1)"},
      {u"TANTQUE 1 = 1\r\nSORTIR:\r\nCONTINUER\r\nFIN", u"CONTINUER n'est dans aucune boucle de ce niveau (3,1)"},
      // FOR: a step that is no constant, a real step on an integer, and a
      // fast form asked for by "_PAS_" that the limit refuses.
      {u"n est un entier\r\nm est un entier\r\nPOUR n = 1 A 3 PAS m + 1\r\nFIN",
       u"Le pas de cette boucle POUR doit être une constante (3,20)"},
      {u"n est un entier\r\nm est un entier\r\nPOUR n = 1 A m + 1 PAS 0.5\r\nFIN",
       u"Le pas de la boucle n'est pas entier alors que la variable n est entière (3,24)"},
      {u"n est un entier\r\nm est un entier\r\nPOUR n = 1 A m + 1 _PAS_ 1\r\nFIN",
       u"La forme rapide de POUR n'est pas possible avec cette borne (3,14)"},
      // The header of a fast FOR runs before its loop: it cannot read the
      // loop's own variable.
      {u"POUR i = 1 _A_ i\r\nFIN", u"La variable i de la boucle ne peut pas être utilisée dans son en-tête (1,16)"},
      {u"POUR i = i A 3\r\nFIN", u"La variable i de la boucle ne peut pas être utilisée dans son en-tête (1,10)"},
      {u"GOTO ailleurs", u"L'étiquette ailleurs n'existe pas (1,6)"},
      {u"e:\r\ne:", u"L'étiquette e existe déjà (2,1)"},
      {u"GOTO e\r\nBOUCLE (2)\r\ne:\r\nFIN", u"ALLER A ne peut pas entrer dans la boucle de l'étiquette e (1,6)"},
      {u"TANTQUE 1 = 1\r\nSI 1 = 1 ALORS\r\nCONTINUER:\r\nFIN\r\nFIN", u"CONTINUER: doit être directement dans la boucle (3,1)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    CCodeModule* module = pCompileBody(row.source, message);
    EXPECT_EQ(module, nullptr);
    if (module) module->Release();
    EXPECT_EQ(message, row.message);
  }
}

}  // namespace
