/*
 * Puts into words what kind of thing an instruction or name refers to, for use in texts shown to
 * the user. A table groups the numeric kinds into rows, each with a message number and built-in
 * French wordings. The component's message text is preferred, with an article taken from the row's
 * wording when column 0 is asked for; the built-in wording serves when there is no such text.
 * Window kinds are instead named through the keyword tables, with the row's definite name as the
 * key.
 */
#include "compiler/types/KindDescriptions.h"

#include <new>

#include "compiler/frontend/keywords/KeywordTables.h"
#include "compiler/messages/CompileMessageTexts.h"

namespace {

// Ends the list of kinds in a row. It is tested before the comparison, so a kind of -1 matches no
// row.
constexpr int16_t kEnd = -1;

// One group of kinds that share a wording. The array has 14 places and kEnd must take one, so a
// row holds at most 13 kinds; the row of "une méthode" is already full. A row without kEnd would
// let the search run past its array. The two wordings also serve as the source of the articles, so
// they have to start with the article and its space or apostrophe.
struct KindRow {
  int16_t kinds[14];  // single kinds, ended by kEnd
  int32_t message;    // the component's text of the kind (0: none)
  const char16_t* indefinite;
  const char16_t* definite;
};

// Ranges of kinds are written out.
const KindRow kRows[] = {
    {{2, 3, 4, 127, 171, 172, kEnd}, 3251, u"une constante Kelscript", u"la constante Kelscript"},
    {{5, 6, kEnd}, 3253, u"une constante", u"la constante"},
    {{7, kEnd}, 3255, u"un type", u"le type"},
    {{8, kEnd}, 3257, u"une variable locale", u"la variable locale"},
    {{9, 10, 11, 106, kEnd}, 3259, u"une variable globale", u"la variable globale"},
    {{12, kEnd}, 0, u"une composante", u"la composante"},
    {{13, 14, 198, kEnd}, 3261, u"une fonction Kelscript", u"la fonction Kelscript"},
    {{15, 16, 121, 147, 154, 155, 179, 180, 191, 192, kEnd}, 3263, u"une procédure", u"la procédure"},
    {{17, 18, 19, 20, 21, 100, 101, 131, 132, 187, 188, 212, 213, kEnd}, 3265, u"une méthode", u"la méthode"},
    {{22, 23, 104, 105, 133, 134, 189, 190, kEnd}, 3267, u"une méthode globale", u"la méthode globale"},
    {{24, 25, kEnd}, 3269, u"un fichier ND", u"le fichier ND"},
    {{26, 27, 28, kEnd}, 3271, u"une rubrique ND", u"la rubrique ND"},
    {{29, kEnd}, 3273, u"une liaison ND", u"la liaison ND"},
    {{30, 34, kEnd}, 3275, u"une connexion ND", u"la connexion ND"},
    {{31, kEnd}, 3277, u"une description de fichier", u"la description de fichier"},
    {{32, kEnd}, 3279, u"une description de rubrique", u"la description de rubrique"},
    {{33, kEnd}, 3281, u"une description de liaison", u"la description de liaison"},
    {{35, 36, 37, 38, 167, kEnd}, 3283, u"un champ", u"le champ"},
    {{39, 40, 129, 149, 151, 152, 193, 194, 211, kEnd}, 3285, u"une propriété", u"la propriété"},
    {{130, 150, kEnd}, 3285, u"une propriété globale", u"la propriété globale"},
    {{41, kEnd}, 3287, u"une fenêtre", u"la fenêtre"},
    {{42, kEnd}, 3289, u"une page", u"la page"},
    {{43, kEnd}, 3290, u"un état", u"l'état"},
    {{44, 165, kEnd}, 3291, u"une collection", u"la collection"},
    {{45, 166, kEnd}, 3292, u"une requête", u"la requête"},
    {{46, kEnd}, 3293, u"un objet", u"l'objet"},
    {{47, kEnd}, 3294, u"une structure", u"la structure"},
    {{48, 49, 51, 102, 107, 183, 185, 210, kEnd}, 3295, u"un membre", u"le membre"},
    {{50, 52, 103, 108, 184, 186, kEnd}, 3308, u"un membre global", u"le membre global"},
    {{53, kEnd}, 0, u"un label", u"le label"},
    {{54, 55, 56, 156, 181, kEnd}, 0, u"un sous-élément", u"le sous-élément"},
    {{71, 72, 73, 74, 135, 148, 182, kEnd}, 3296, u"une classe", u"la classe"},
    {{75, kEnd}, 3297, u"une instance", u"l'instance"},
    {{77, 79, 81, 110, 111, kEnd}, 3298, u"une déclaration externe", u"la déclaration externe"},
    {{82, 83, kEnd}, 3299, u"une constante de classe", u"la constante de classe"},
    {{84, kEnd}, 3300, u"un objet Automation/ActiveX", u"l'objet Automation/ActiveX"},
    {{85, 86, 87, kEnd}, 3301, u"un membre Automation/ActiveX", u"le membre Automation/ActiveX"},
    {{88, 89, kEnd}, 3302, u"une méthode Automation/ActiveX", u"la méthode Automation/ActiveX"},
    {{90, kEnd}, 3303, u"un champ ActiveX", u"le champ ActiveX"},
    {{91, kEnd}, 3307, u"une variable Kelscript", u"la variable Kelscript"},
    {{93, 94, 95, kEnd}, 3305, u"une procédure locale", u"la procédure locale"},
    {{99, kEnd}, 3306, u"un composant", u"le composant"},
    {{112, 113, kEnd}, 0, u"un élément", u"l'élément"},
    {{116, kEnd}, 4938, u"une liste de tests", u"la liste de tests"},
    {{117, kEnd}, 4939, u"un groupe de tests", u"le groupe de tests"},
    {{118, kEnd}, 4940, u"un test", u"le test"},
    {{119, 137, 138, 139, 140, kEnd}, 5042, u"un compteur local", u"le compteur local"},
    {{124, kEnd}, 5318, u"un trigger ND", u"le trigger ND"},
    {{125, kEnd}, 5319, u"un groupe ND", u"le groupe ND"},
    {{126, kEnd}, 0, u"un paramètre de test", u"le paramètre de test"},
    {{143, kEnd}, 0, u"un accesseur", u"l'accesseur"},
    {{162, kEnd}, 6687, u"un plan d'action", u"le plan d'action"},
    {{163, 164, kEnd}, 0, u"un paramètre de plan d'action", u"le paramètre de plan d'action"},
    {{168, kEnd}, 6910, u"une action", u"l'action"},
    {{173, kEnd}, 7191, u"une ènumèration", u"l'ènumèration"},
    {{174, kEnd}, 7193, u"une valeur d'ènumèration", u"la valeur d'ènumèration"},
    {{175, kEnd}, 7192, u"une combinaison", u"la combinaison"},
    {{176, 177, kEnd}, 7194, u"une option de combinaison", u"l'option de combinaison"},
    {{200, kEnd}, 8218, u"", u""},
    {{201, kEnd}, 8217, u"", u""},
    {{214, 215, kEnd}, 8025, u"une procédure interne", u"la procédure interne"},
    {{216, kEnd}, 0, u"un paramètre", u"le paramètre"},
    {{217, kEnd}, 8113, u"une vue matérialisée", u"la vue matérialisée"},
    {{218, kEnd}, 8114, u"une vue SQL", u"la vue SQL"},
    // The language's built-in objects, named by themselves.
    {{57, kEnd}, 0, u"MoiMême", u"MoiMême"},
    {{58, kEnd}, 0, u"MaFenêtre", u"MaFenêtre"},
    {{59, kEnd}, 0, u"MaPage", u"MaPage"},
    {{60, kEnd}, 0, u"MonEtat", u"MonEtat"},
    {{61, kEnd}, 0, u"MonParent", u"MonParent"},
    {{62, kEnd}, 0, u"MonChampPopup", u"MonChampPopup"},
    {{63, kEnd}, 0, u"MaSource", u"MaSource"},
    {{128, kEnd}, 0, u"MonFichier", u"MonFichier"},
    {{142, kEnd}, 0, u"MaFrameParent", u"MaFrameParent"},
    {{178, kEnd}, 0, u"MyChildWindow", u"MaFenêtreFille"},
    {{195, kEnd}, 0, u"MyLeftSlidingWindow", u"MaFenêtreCoulissanteGauche"},
    {{196, kEnd}, 0, u"MyRightSlidingWindow", u"MaFenêtreCoulissanteDroite"},
    {{203, kEnd}, 0, u"MonElémentIHM", u"MonElémentIHM"},
    {{204, kEnd}, 0, u"ObjetAssocié", u"ObjetAssocié"},
    {{205, kEnd}, 0, u"ObjetsAssociés", u"ObjetsAssociés"},
};

// Searches the rows in order and returns the first that lists the kind, so a kind entered twice
// would take the earlier row. The pointer is into the constant table and stays valid.
const KindRow* pRowOf(int32_t kind) noexcept {
  for (const KindRow& row : kRows)
    for (const int16_t* k = row.kinds; *k != kEnd; ++k)
      if (*k == kind) return &row;
  // A kind that no row lists, such as 64, gives null, and callers have to test for it.
  return nullptr;
}

// A text shorter than the start is handled without reading past it: its terminating zero differs
// from the next character of the start, which ends the loop.
bool bStartsWith(const char16_t* text, const char16_t* start) noexcept {
  for (; *start; ++text, ++start)
    if (*text != *start) return false;
  return true;
}

// Cuts the article out of the row's wording: "une fenêtre" gives "une " and "un état" gives "un ".
// Wordings without an article, such as "MaPage" or an empty one, give an empty text. The space is
// part of the result because the component's text is added straight after it.
const char16_t* pszIndefiniteArticle(const KindRow& row) noexcept {
  if (bStartsWith(row.indefinite, u"une ")) return u"une ";
  return bStartsWith(row.indefinite, u"un ") ? u"un " : u"";
}

// Works as for the indefinite article, but some kinds have a fixed one that is chosen by number
// before the row's wording is looked at.
const char16_t* pszDefiniteArticle(int32_t kind, const KindRow& row) noexcept {
  switch (kind) {
    case 168: return u"l' ";
    // For 176 and 177 this overrides the wording, whose "l'option de combinaison" would give "l'".
    case 173: case 176: case 177: return u"la ";
    case 200: case 201: return u"";
    default: break;
  }
  if (bStartsWith(row.definite, u"le ")) return u"le ";
  if (bStartsWith(row.definite, u"la ")) return u"la ";
  // The elided article carries no space, so the noun follows the apostrophe directly: "l'" and
  // then "objet".
  return bStartsWith(row.definite, u"l'") ? u"l'" : u"";
}

// The component's text of the row in the column, or null.
const char16_t* pszComponentText(const KindRow& row, int32_t column) noexcept {
  // Message number 0 is not looked up. It gives null like a number that is not found, and the
  // caller then uses the row's own wording.
  const CompileMessageDefinition* definition = row.message ? pFindCompileMessage(row.message) : nullptr;
  // There are two texts to choose from: column 0 takes the first, and any other column value takes
  // the second.
  return definition ? definition->text[column == 0 ? 0 : 1] : nullptr;
}

}  // namespace

// Describes the kind with an indefinite article. The text is emptied first, so an unknown kind, or
// a lack of memory, gives an empty text.
void DescribeKindIndefinite(int32_t kind, std::u16string& text, int32_t column) noexcept {
  try {
    text.clear();
    const KindRow* row = pRowOf(kind);
    if (!row) return;
    if (const char16_t* own = pszComponentText(*row, column)) {
      // Only column 0 gets the French article. For kind 41, column 0 gives "une " followed by the
      // text of message 3287, while column 1 gives that message's second text alone.
      if (column == 0) text = pszIndefiniteArticle(*row);
      text += own;
      return;
    }
    // The row's wording does not depend on the column: kind 53 has no message and reads "un label"
    // in each of them.
    text = row->indefinite;
  } catch (const std::bad_alloc&) {
    text.clear();
  }
}

// The counterpart with a definite article, which comes from the row's definite wording or from the
// kinds with a fixed one.
void DescribeKindDefinite(int32_t kind, std::u16string& text, int32_t column) noexcept {
  try {
    const KindRow* row = pRowOf(kind);
    if (!row) return;
    if (const char16_t* own = pszComponentText(*row, column)) {
      if (column == 0) text = pszDefiniteArticle(kind, *row);
      text += own;
      return;
    }
    text += row->definite;
  } catch (const std::bad_alloc&) {
    text.clear();
  }
}

namespace {

// The kinds of windows, named by the window's built-in name.
bool bWindowKind(int32_t kind) noexcept {
  // Kind 57 is absent because the caller handles it earlier. Kinds 128, 204 and 205 are built-in
  // names too, but they are not windows and take their row's wording instead of a keyword.
  return (kind >= 58 && kind <= 63) || kind == 142 || kind == 178 || kind == 195 || kind == 196 || kind == 203;
}

}  // namespace

// Chooses between the two sources of names: the message texts in messageColumn for ordinary kinds,
// and the keyword tables in keywordColumn for window kinds. The tables may be null; window kinds
// then give an empty text.
void DescribeInstructionKind(int32_t kind, int32_t detail, std::u16string& text, int32_t messageColumn,
                             int32_t keywordColumn, const CKeywordTables* tables) noexcept {
  // Must come before the general case: kind 57 has a row of its own, "MoiMême", but here it is
  // described as a field. Kinds 35 and 38 share one row, so both values of the choice lead to the
  // wording "un champ".
  if (kind == 35 || kind == 57) return DescribeKindIndefinite(detail == 3 ? 35 : 38, text, messageColumn);
  if (!bWindowKind(kind)) return DescribeKindIndefinite(kind, text, messageColumn);
  const KindRow* row = pRowOf(kind);
  // The definite column is the key, not the indefinite one. The two can differ: kind 178 is looked
  // up as "MaFenêtreFille", while its indefinite entry is "MyChildWindow".
  const char16_t* name = row && tables ? pszKeywordName(*tables, row->definite, keywordColumn) : nullptr;
  try {
    // A keyword that is not found gives an empty text, not the row's French name.
    text = name ? name : u"";
  } catch (const std::bad_alloc&) {
    text.clear();
  }
}
