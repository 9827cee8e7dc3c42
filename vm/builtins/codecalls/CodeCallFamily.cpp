/*
 * Ties the language functions that run other code to their handlers through two tables, joined by
 * the function number in the first column. A name row gives a number its French and English names,
 * and a syntax row gives it an argument pattern with the handler for that form. A handler that
 * serves several forms finds out from the call which one was used.
 */
#include "vm/builtins/codecalls/CodeCallFamily.h"

#include "vm/builtins/codecalls/CallsByName.h"
#include "vm/builtins/codecalls/CodeCompilation.h"
#include "vm/builtins/codecalls/Forwarding.h"
#include "vm/builtins/codecalls/TimerFunctions.h"

namespace {

// Two rows with one number are two names for one function: EvaluateCondition and TestCondition
// both carry 95 and share its syntax row.
const SBuiltinNameRow kNames[] = {
    {0, u"ExécuteProcédure", u"ExecuteProcedure"},
    {1, u"MinuterieDémarre", u"TimerStart"},
    {2, u"MinuterieArrête", u"TimerStop"},
    {9, u"CompileProcédure", u"CompileProcedure"},
    {45, u"ExécuteNomComposé", u"ExecuteCompositeName"},
    {62, u"MinuterieDémarreSeconde", u"TimerStartSecond"},
    {63, u"MinuterieArrêteSeconde", u"TimerStopSecond"},
    {88, u"TransmetAvecValeurs", u"ForwardWithValues"},
    {92, u"TransmetSansValeur", u"ForwardWithoutValue"},
    {95, u"EvalueCondition", u"EvaluateCondition"},
    {95, u"TesteCondition", u"TestCondition"},
    {96, u"ConfirmeValeur", u"ConfirmTruthValue"},
    {96, u"ValideValeur", u"ValidateTruthValue"},
    {119, u"TransmetSelonObjet", u"ForwardByObjectKind"},
    {274, u"EvalueExpression", u"EvaluateExpression"},
    {275, u"CompileEtExécute", u"CompileAndRun"},
};

// Rows of one number must keep their order: CompileProcedure reads nSyntax 0 as name and source,
// which is "t:tt", the first row of 9, and any other value as the source alone.
const SBuiltinSyntaxRow kSyntaxes[] = {
    {0, "v:ti*", &CallByNameAndKind},
    {0, "v:*", &CallByConvertedNameAndKind},
    {0, "v:[16458]t*", &CallMethodByName},
    {0, "v:[57]i*", nullptr},
    {1, "i:ti", &StartTimer},
    {1, "i:tii", &StartTimer},
    {1, "i:", &RunningTimer},
    {2, "-:", &StopTimer},
    {2, "-:i", &StopTimer},
    {9, "t:tt", &CompileProcedure},
    {9, "t:t", &CompileProcedure},
    {45, "v:t*", &CallByCompositeName},
    {62, "i:ti", &StartSecondServiceTimer},
    {62, "i:tii", &StartSecondServiceTimer},
    {62, "i:", &RunningTimer},
    {63, "-:", &StopTimer},
    {63, "-:i", &StopTimer},
    {88, "v:*", &ForwardWithValues},
    {88, "v:*", &ForwardWithValues},
    {88, "v:*", &ForwardWithValues},
    {92, "v:*", &ForwardWithoutValue},
    {95, "b:t", &EvaluateCondition},
    {96, "b:b", &ConfirmTruthValue},
    {119, "v:*", &ForwardByObjectKind},
    {119, "v:*", &ForwardByObjectKind},
    {274, "v:t", &EvaluateExpression},
    {275, "-:t", &CompileAndRun},
};

}  // namespace

SBuiltinFamily CodeCallFamily() noexcept { return {kNames, kSyntaxes}; }
