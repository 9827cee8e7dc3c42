// The grammar of the language and the tree each rule builds. Bison makes the
// parser from it at build time (ParseSource, Parser.h). The first token of a
// text is the hidden start word of its compilation mode and selects a branch
// of compilation_unit. Rules are numbered in their order here, mid-rule
// actions included; the actions are written with the builders of
// GrammarActions.h. Conflicts are resolved by bison's defaults: a shift wins
// over a reduction (the one-line ELSE belongs to the innermost IF; an
// optional part is taken whenever it can start).
%require "3.8"
%define api.pure full
%locations
%param {CScanner& s}
%define api.value.type {CNod*}
%define api.location.type {CTokenLocation}
%define parse.error custom
%expect 98
%header

%code requires {
#include "compiler/frontend/lexer/TokenLocation.h"
class CScanner;
struct CNod;
#define YYLTYPE_IS_TRIVIAL 1
}

%code {
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/frontend/parser/GrammarActions.h"
#include "compiler/frontend/parser/Parser.h"
#include "compiler/frontend/parser/TokenReader.h"
#include "compiler/frontend/tree/SyntaxErrors.h"

// The stacks start in the parser's frame and grow on the heap to their limit.
#define YYINITDEPTH kParserInitialStack
#define YYMAXDEPTH kParserStackLimit
#define YYLLOC_DEFAULT(Current, Rhs, N) ((Current) = SpanOfReduction(&(Rhs)[0], (N), yylloc))

static int yylex(YYSTYPE* value, YYLTYPE* location, CScanner& s) { return nReadToken(s, value, location); }
static void yyerror(YYLTYPE* location, CScanner& s, const char* message);
}

%initial-action { @$ = CTokenLocation{}; }

%token KW_START_DYNAMIC 258
%token KW_START_EDITOR 259
%token KW_START_WATCH 260
%token KW_START_EXTERNAL_LANGUAGE 261
%token TK_NEWLINE 262
%token TK_COMMENT 263
%token TK_IDENTIFIER 264
%token TK_COLON_NAME 265
%token TK_DOUBLE_COLON_NAME 266
%token TK_INTEGER 267
%token TK_HEX_INTEGER 268
%token TK_REAL_EXPONENT 269
%token TK_STRING 270
%token TK_LPAREN 271 "("
%token TK_RPAREN 272 ")"
%token TK_LBRACKET 273 "["
%token TK_DOUBLE_LBRACKET 274 "[["
%token TK_RBRACKET 275 "]"
%token TK_LBRACE 276 "{"
%token TK_RBRACE 277 "}"
%token TK_PLUS_ASSIGN 278 "+="
%token TK_MINUS_ASSIGN 279 "-="
%token TK_INCREMENT 280 "++"
%token TK_DECREMENT 281 "--"
%token TK_TILDE_ASSIGN 282 "~="
%token TK_DOUBLE_TILDE 283 "~~"
%token TK_LBRACKET_EQUAL 284 "[="
%token TK_SHIFT_RIGHT 285 ">>"
%token TK_NOT_EQUAL 286 "<>"
%token TK_LESS_EQUAL 287 "<="
%token TK_GREATER_EQUAL 288 ">="
%token TK_LESS 289 "<"
%token TK_GREATER 290 ">"
%token TK_EQUAL 291 "="
%token TK_PLUS 292 "+"
%token TK_MINUS 293 "-"
%token KIND_UNARY_PLUS 294
%token TK_SPECIAL 295
%token TK_SLASH 296 "/"
%token TK_STAR 297 "*"
%token TK_AMPERSAND 298 "&"
%token TK_DOUBLE_COLON 299
%token TK_COLON 300 ":"
%token TK_COMMA 301 ","
%token TK_SEMICOLON 302 ";"
%token TK_POINT 303 "."
%token TK_DOUBLE_POINT 304 ".."
%token KIND_ASSIGNMENT 305
%token KW_OBJECT 306
%token KW_STRUCTURE 307
%token KW_CLASS 308
%token KW_CONSTRUCTOR 309
%token KW_DESTRUCTOR 310
%token KW_DYNAMIC 311
%token KW_STATIC 312
%token KW_NEW 313
%token KW_DELETE 314
%token KW_PROCEDURE 315
%token KW_FUNCTION 316
%token KW_END 317
%token KW_WITHOUT 318
%token KW_SIGN 319
%token KW_UNSIGNED 320
%token KW_ELSE 321
%token KW_IF 322
%token KW_THEN 323
%token KW_LOOP 324
%token KW_WHILE 325
%token KW_FOR 326
%token KW_BREAK 327
%token KW_CONTINUE 328
%token KW_GOTO 329
%token KW_BOOLEAN 330
%token KW_INT 331
%token KW_INTEGER 332
%token KW_INT_55 333
%token TK_334 334
%token KIND_FIXED_UNSIGNED 335
%token KIND_SIZED_INTEGER 336
%token KW_REAL 337
%token KW_REAL_55 338
%token KW_CURRENCY 339
%token KW_FIXED 340
%token KW_ASCIIZ 341
%token KW_PASCAL 342
%token KW_STRING 343
%token KW_CHARACTER 344
%token KW_ARRAY 345
%token KIND_DYNAMIC_ARRAY 346
%token KIND_SIZED_ARRAY 347
%token KW_OF 348
%token KW_ON 349
%token KW_BY 350
%token KW_IS 351
%token KW_AND 352
%token KW_OR 353
%token KW_NOT 354
%token TK_SCAN_THREE 355
%token TK_SCAN_SEPARATED 356
%token KW_TO 357
%token KW_ARTICLE 358
%token KW_BYTE 359
%token KW_COMPOSED 360
%token KW_GLOBAL 361
%token KW_LOCAL 362
%token KW_PUBLIC 363
%token KW_PRIVATE 364
%token KW_PROTECTED 365
%token KW_CONSTANT 366
%token KW_RESULT 367
%token KW_RETURN 368
%token KIND_RESULT_STATEMENT 369
%token KIND_RETURN_STATEMENT 370
%token KW_SWITCH 371
%token KW_CASE 372
%token KW_OTHER 373
%token KW_STOP 374
%token KIND_STOP_IF 375
%token KW_AUTOMATION 376
%token KW_WHEN 377
%token KW_EXCEPTION 378
%token KW_EXTERN 379
%token KW_MODULO 380
%token KW_VIRTUAL 381
%token KW_INHERITS 382
%token KW_STEP 383
%token KIND_BY_REFERENCE 384
%token KIND_LOCAL_PARAMETER 385
%token KIND_CONSTANT_PARAMETER 386
%token KIND_DEFAULT_MODE 387
%token KW_LONG 388
%token KIND_LONG_UNSIGNED 389
%token KW_SHORT 390
%token KW_SHORT_FR 391
%token KW_DOUBLE 392
%token TK_393 393
%token KW_EXTERNAL_DEFINITION 394
%token KW_EXTERNAL_CODE 395
%token KIND_LABEL 396
%token KIND_NAMED_ALLOCATION 397
%token KW_VARIABLE 398
%token KIND_MEMBER_MODIFIERS 399
%token KIND_REFERENCE 400
%token KIND_VALUE 401
%token KIND_EXPRESSION 402
%token KIND_ELSE_IF 403
%token KIND_THEN_BLOCK 404
%token KIND_THEN_INLINE 405
%token KW_IN 406
%token KW_DO 407
%token KIND_DOUBLE_SUBSCRIPT 408
%token KW_ALL 409
%token KW_AVEC 410
%token KW_WITH 411
%token KW_WHERE 412
%token TK_413 413
%token TK_MARKER 414
%token TK_MARKER_AT 415
%token TK_MARKER_DOLLAR 416
%token TK_417 417
%token TK_418 418
%token TK_419 419
%token TK_420 420
%token TK_421 421
%token TK_422 422
%token TK_423 423
%token TK_424 424
%token TK_425 425
%token TK_426 426
%token TK_427 427
%token TK_428 428
%token TK_429 429
%token TK_430 430
%token TK_431 431
%token TK_432 432
%token TK_433 433
%token TK_434 434
%token TK_435 435
%token TK_436 436
%token TK_437 437
%token TK_438 438
%token TK_439 439
%token TK_440 440
%token TK_441 441
%token TK_442 442
%token TK_443 443
%token TK_444 444
%token TK_445 445
%token TK_446 446
%token TK_447 447
%token TK_448 448
%token TK_449 449
%token KW_DBG_CPL 450
%token TK_451 451
%token TK_452 452
%token TK_453 453
%token TK_454 454
%token KW_SHORT_AND 455
%token KW_SHORT_OR 456
%token TK_457 457
%token TK_458 458
%token KW_SHORT_IN 459
%token TK_SPACESHIP 460 "<=>"
%token KIND_BREAK_SWITCH 461
%token TK_462 462
%token KW_UNICODE 463
%token KW_ANSI 464
%token TK_QUESTION 465 "?"
%token TK_MULTILINE_UNTERMINATED 466
%token KW_NUMERIC 467
%token TK_NUMBER_N 468
%token TK_NUMBER_C 469
%token TK_NUMBER_CX 470
%token KW_PP_IF 471
%token KW_PP_END 472
%token KW_TARGET 473
%token KW_PP_LINE 474
%token TK_MULTILINE_START 475
%token TK_MULTILINE_LINE 476
%token TK_MULTILINE_END 477
%token KW_PP_ELSEIF 478
%token TK_MARKER_QUESTION 479
%token KW_ERROR 480
%token KIND_EXCEPTION_HANDLER 481
%token KW_ELEMENT 482
%token KW_LIGNE 483
%token KW_ROW 484
%token KW_SELECTIONNEE 485
%token KW_SELECTED 486
%token KW_SEPAREE 487
%token KW_POSITION 488
%token KW_CHAQUE 489
%token KW_EACH 490
%token KW_SEPARATED 491
%token KW_SYSTEME 492
%token KW_SYSTEM 493
%token KW_PP_ACTION 494
%token KW_ASSOCIATIF 495
%token KW_ASSOCIATIVE 496
%token KW_SHORT_TO 497
%token KW_SHORT_STEP 498
%token KW_START_LINES_I 499
%token TK_BAR 500 "|"
%token TK_DOUBLE_BAR 501 "||"
%token TK_TILDE 502 "~"
%token TK_CARET 503 "^"
%token KW_BIT_LEFT_SHIFT 504
%token KW_BIT_RIGHT_SHIFT 505
%token TK_ARROW 506 "<-"
%token KW_START_VALUE 507
%token KW_START_DECLARATION 508
%token TK_MARKER_X 509
%token KW_CONFIGURATION 510
%token TK_SHIFT_LEFT 511 "<<"
%token TK_LBRACKET_TILDE 512 "[~"
%token TK_513 513
%token TK_LBRACKET_DOUBLE_TILDE 514 "[~~"
%token TK_515 515
%token TK_NUMBER_M 516
%token TK_NUMBER_R 517
%token TK_REAL 518
%token TK_REAL_INEXACT 519
%token KW_PP_EXPECTED_ERROR 520
%token TK_521 521
%token TK_522 522
%token KW_LET 523
%token TK_524 524
%token KW_IDEO_LENGTH_IS 525 "长度是"
%token KW_IDEO_PAD_SPACES 526 "补全空格"
%token KW_IDEO_DEFINE_AS 527 "为"
%token KW_IDEO_OF 528 "的"
%token KW_IDEO_IF 529 "如果"
%token KW_IDEO_CASE 530 "情况"
%token KW_IDEO_OTHER_CASE 531 "其他情况"
%token KW_IDEO_LOOP 532 "循环"
%token KW_IDEO_WHILE 533 "只要"
%token KW_IDEO_EXCEPTION 534 "异常"
%token KW_IDEO_WHEN 535 "当发生"
%token TK_STRING_CURLY 536
%token KW_IDEO_UNTIL 537 "直到"
%token TK_538 538
%token KW_IDEO_FOR 539 "对于"
%token KW_IDEO_ON 540 "当有"
%token TK_541 541
%token KW_IDEO_IS 542 "是"
%token KW_IDEO_PUBLIC_READ_ONLY 543 "公有只读"
%token KW_IDEO_PROTECTED_READ_ONLY 544 "保护只读"
%token TK_QUOTED 545
%token KW_IDEO_RESULT 546 "发送回"
%token KW_IDEO_EACH_ROW 547 "每行"
%token KW_IDEO_EACH 548 "每个"
%token KW_IDEO_IN_EACH_ONE 549 "中每一"
%token KW_IDEO_IN_EACH 550 "中每个"
%token KW_IDEO_OF_EACH 551 "的每个"
%token KW_IDEO_ROW 552 "行"
%token KW_IDEO_SELECTED 553 "已选择"
%token KW_IDEO_SUBSTRING 554 "子串"
%token KW_IDEO_IN_BY 555 "中被"
%token KW_IDEO_EACH_SEPARATED 556 "分隔的每个"
%token KW_IDEO_IN_SUBSTRING 557 "中子串"
%token KW_IDEO_ELEMENT 558 "元素"
%token KW_IDEO_READ 559 "已读"
%token KW_IDEO_READ_AGAIN 560
%token KW_IDEO_POSITION 561 "位置"
%token KW_IDEO_FROM_END 562 "从尾部"
%token KW_START_LINE 563
%token TK_564 564
%token KW_IDEO_EQUAL 565 "等于"
%token KW_IDEO_TILDE_EQUAL 566 "约等于"
%token KW_IDEO_DOUBLE_TILDE 567 "略等于"
%token KW_IDEO_NOT_EQUAL 568 "不等于"
%token KW_IDEO_LESS 569 "小于"
%token KW_IDEO_LESS_EQUAL 570 "小于等于"
%token KW_IDEO_GREATER 571 "大于"
%token KW_IDEO_GREATER_EQUAL 572 "大于等于"
%token KW_IDEO_STARTS_WITH 573 "开始于"
%token KW_IDEO_TILDE_STARTS_WITH 574 "约开始于"
%token KW_IDEO_DOUBLE_TILDE_STARTS_WITH 575 "略开始于"
%token KW_IDEO_OBJECT_TYPE 576 "对象型"
%token KW_IDEO_PROCEDURE_TYPE 577 "过程型"
%token KW_ENUMERATION 578
%token KW_COMBINATION 579
%token KW_IDEO_WHEN_EXCEPTION 580 "当异常"
%token KW_IDEO_RETURN 581 "返回"
%token KW_IDEO_REFERENCE_TYPE 582 "引用型"
%token KW_IDEO_OBJECT_REFERENCE_TYPE 583 "对象引用型"
%token TK_LBRACKET_EQUAL_RBRACKET 584 "[=]"
%token TK_LBRACKET_TILDE_RBRACKET 585 "[~]"
%token TK_LBRACKET_DOUBLE_TILDE_RBRACKET 586 "[~~]"
%token TK_EQUAL_RBRACKET 587 "=]"
%token TK_TILDE_RBRACKET 588 "~]"
%token TK_DOUBLE_TILDE_RBRACKET 589 "~~]"
%token TK_BLOCK_START 590
%token TK_BLOCK_END 591
%token TK_NAMED_ARG_END 592 ">:"
%token YYUNDEF 257
%start compilation_unit

%%

compilation_unit
  : KW_START_DYNAMIC TK_NEWLINE { s.ResetPosition(); } code_body
  | KW_START_EDITOR TK_NEWLINE { s.ResetPosition(); } code_body
  | KW_START_WATCH TK_NEWLINE { s.ResetPosition(); } watch_body
  | KW_START_VALUE TK_NEWLINE { s.ResetPosition(); } lvalue  { s.pSyntaxRoot = $4; }
  | KW_START_EXTERNAL_LANGUAGE TK_NEWLINE { s.ResetPosition(); } external_body
  | KW_START_LINES_I TK_NEWLINE { s.ResetPosition(); } if_statement comment_opt  { s.pSyntaxRoot = $4; }
  | KW_START_DECLARATION TK_NEWLINE { s.ResetPosition(); } name_list declaration_type_clause
  | KW_START_LINE TK_NEWLINE { s.ResetPosition(); } line_mode_statement comment_opt  { s.pSyntaxRoot = N(s, $4, $5); }
  ;

declaration_type_clause
  : KW_IS article_opt value_declaration_type  { s.pSyntaxRoot = $3; }
  | "为" article_opt value_declaration_type_ideo  { s.pSyntaxRoot = $3; }
  | "是" article_opt value_declaration_type_ideo  { s.pSyntaxRoot = $3; }
  ;

code_body
  : leading_lines_opt procedure_header_opt constructor_call_list body_lines  { s.pSyntaxRoot = N(s, $2, $3, $4, $1); }
  ;

watch_body
  : expression  { s.pSyntaxRoot = $1; }
  ;

external_body
  : external_statement  { s.pSyntaxRoot = N(s, $1, Empty(s)); }
  ;

external_statement
  : lvalue "=" initial_value  { $$ = N(s, At(s, K(s, KIND_ASSIGNMENT), @2), At(s, $1, @1), At(s, $3, @3)); }
  | lvalue "++"  { $$ = N(s, At(s, K(s, TK_INCREMENT), @2), At(s, $1, @1)); }
  | lvalue "--"  { $$ = N(s, At(s, K(s, TK_DECREMENT), @2), At(s, $1, @1)); }
  | lvalue "+=" expression  { $$ = N(s, At(s, K(s, TK_PLUS_ASSIGN), @2), At(s, $1, @1), At(s, $3, @3)); }
  | lvalue "-=" expression  { $$ = N(s, At(s, K(s, TK_MINUS_ASSIGN), @2), At(s, $1, @1), At(s, $3, @3)); }
  | lvalue  { $$ = N(s, At(s, K(s, KIND_REFERENCE), @1), At(s, $1, @1)); }
  ;

line_end
  : comment_opt TK_NEWLINE { LineMark(s, @2); } line_end_opt  { $$ = N(s, $1, $4); }
  ;

leading_lines
  : leading_comment_opt TK_NEWLINE { LineMark(s, @2); } leading_lines_opt  { $$ = N(s, $1, $4); }
  ;

line_end_opt
  : %empty  { $$ = nullptr; }
  | line_end
  ;

line_break_opt
  : %empty  { $$ = nullptr; }
  | comment_opt TK_NEWLINE
  ;

leading_lines_opt
  : %empty  { $$ = nullptr; }
  | leading_lines
  ;

comment_opt
  : %empty  { $$ = nullptr; }
  | TK_COMMENT
  ;

leading_comment_opt
  : %empty  { $$ = nullptr; }
  | TK_COMMENT
  ;

statement_end
  : ";" line_end_opt  { $$ = $2; }
  | line_end
  ;

procedure_header_opt
  : %empty  { $$ = nullptr; }
  | procedure_header { s.bColonNames = 1; } line_end  { s.bHeaderSeen = 1; }
  ;

procedure_header
  : procedure_keyword procedure_name_part parameter_part_opt return_part_opt  { $$ = N(s, At(s, $2, @2), At(s, $3, @3), $4); }
  ;

return_part_opt
  : %empty  { $$ = nullptr; }
  | attributes  { $$ = N(s, $1); }
  | ":" { TypeWordsOn(s); } return_type attributes_opt  { $$ = N(s, nullptr, $3, $4); TypeWordsOff(s); }
  | attributes ":" { TypeWordsOn(s); } return_type attributes_opt  { $$ = N(s, $1, $4, $5); TypeWordsOff(s); }
  ;

colon_type_opt
  : %empty  { $$ = nullptr; }
  | ":" { TypeWordsOn(s); } return_type  { $$ = N(s, nullptr, $3); TypeWordsOff(s); }
  ;

colon_signature_type_opt
  : %empty  { $$ = nullptr; }
  | ":" { TypeWordsOn(s); } signature_return_type  { $$ = N(s, nullptr, $3); TypeWordsOff(s); }
  ;

parameter_part_opt
  : %empty  { $$ = Empty(s); s.bColonNames = 0; }
  | "(" {} parameters_opt ")"  { $$ = $3; s.bColonNames = 0; }
  ;

procedure_keyword
  : KW_PROCEDURE
  | KW_FUNCTION
  ;

procedure_name_part
  : procedure_name  { $$ = N(s, K(s, KW_PROCEDURE), nullptr, At(s, $1, @1)); }
  | access_word procedure_name_part  { $$ = N(s, $1, $2); }
  | KW_VIRTUAL procedure_name_part  { $$ = N(s, At(s, K(s, KW_VIRTUAL), @1), $2); }
  | KW_PP_EXPECTED_ERROR "=" integer_literal procedure_name_part  { $$ = N(s, At(s, K(s, KW_PP_EXPECTED_ERROR), @1), $4, $3); }
  | TK_IDENTIFIER procedure_name_part  { $$ = N(s, K(s, TK_IDENTIFIER), $2, At(s, $1, @1)); }
  ;

access_word
  : KW_PUBLIC  { $$ = At(s, K(s, KW_PUBLIC), @1); }
  | KW_PROTECTED  { $$ = At(s, K(s, KW_PROTECTED), @1); }
  | KW_PRIVATE  { $$ = At(s, K(s, KW_PRIVATE), @1); }
  | KW_GLOBAL  { $$ = At(s, K(s, KW_GLOBAL), @1); }
  | KW_LOCAL  { $$ = At(s, K(s, KW_LOCAL), @1); }
  ;

scope_word
  : KW_GLOBAL  { $$ = At(s, K(s, KW_GLOBAL), @1); }
  | KW_PUBLIC  { $$ = At(s, K(s, KW_PUBLIC), @1); }
  | KW_LOCAL  { $$ = At(s, K(s, KW_LOCAL), @1); }
  | KW_PRIVATE  { $$ = At(s, K(s, KW_PRIVATE), @1); }
  ;

parameters_opt
  : %empty  { $$ = Empty(s); }
  | parameter_list
  ;

parameter_list
  : parameter  { $$ = N(s, At(s, $1, @1), Empty(s)); }
  | parameter "," line_break_opt parameter_list  { $$ = N(s, At(s, $1, @1), $4); }
  ;

parameter
  : parameter_mode_opt name parameter_tail  { $$ = N(s, At(s, $2, @2), Empty(s), $1, $3); }
  | parameter_mode_opt name { TypeWordsOn(s); } article_opt type_spec parameter_tail  { $$ = N(s, At(s, $2, @2), At(s, $5, @5), $1, $6); TypeWordsOff(s); }
  | parameter_mode_opt name KW_IS { TypeWordsOn(s); } article_opt type_spec parameter_tail  { $$ = N(s, At(s, $2, @2), At(s, $6, @6), $1, $7); TypeWordsOff(s); }
  | parameter_mode_opt name "是" { TypeWordsOn(s); } article_opt parameter_type_ideo parameter_tail  { $$ = N(s, At(s, $2, @2), At(s, $6, @6), $1, $7); TypeWordsOff(s); }
  | KW_LET parameter_mode_opt name parameter_tail  { $$ = N(s, At(s, $3, @3), Empty(s), $2, $4); }
  | KW_LET parameter_mode_opt name { TypeWordsOn(s); } article_opt type_spec parameter_tail  { $$ = N(s, At(s, $3, @3), At(s, $6, @6), $2, $7); TypeWordsOff(s); }
  | KW_LET parameter_mode_opt name KW_IS { TypeWordsOn(s); } article_opt type_spec parameter_tail  { $$ = N(s, At(s, $3, @3), At(s, $7, @7), $2, $8); TypeWordsOff(s); }
  | KW_LET parameter_mode_opt name "为" { TypeWordsOn(s); } article_opt parameter_type_ideo parameter_tail  { $$ = N(s, At(s, $3, @3), At(s, $7, @7), $2, $8); TypeWordsOff(s); }
  | "*"  { $$ = N(s, nullptr, nullptr, N(s, At(s, K(s, TK_STAR), @1), K(s, TK_STAR))); }
  ;

parameter_tail
  : %empty  { $$ = N(s, Empty(s)); }
  | "<" attribute_items ">"  { $$ = N(s, Empty(s), At(s, $2, @1, @3)); }
  | "=" expression  { $$ = N(s, At(s, $2, @2)); }
  | "<" attribute_items ">" "=" expression  { $$ = N(s, At(s, $5, @5), At(s, $2, @1, @3)); }
  | "<" attribute_items ">=" expression  { $$ = N(s, At(s, $4, @4), At(s, $2, @1, @3)); }
  ;

return_type
  : type_spec
  | "(" return_type_list ")"  { $$ = $2; $$ = Rekind(s, $$, KIND_VALUE_LIST); }
  ;

return_type_list
  : %empty  { $$ = N(s, nullptr); }
  | type_spec attribute_list_opt  { $$ = N(s, $1, $2); }
  | type_spec attribute_list_opt "," return_type_list  { $$ = N(s, $1, $2, $4); }
  | "," return_type_list  { $$ = N(s, nullptr, nullptr, $2); }
  ;

type_spec
  : type_name  { $$ = At(s, $1, @1); }
  | array_type  { $$ = At(s, $1, @1); }
  ;

element_type
  : type_name  { $$ = At(s, $1, @1); }
  | array_type_static  { $$ = At(s, $1, @1); }
  ;

signature_return_type
  : type_name_ideo  { $$ = At(s, $1, @1); }
  | "(" signature_return_list ")"  { $$ = $2; $$ = Rekind(s, $$, KIND_VALUE_LIST); }
  ;

signature_return_list
  : type_name_ideo  { $$ = N(s, $1); }
  | type_name_ideo "," signature_return_list  { $$ = N(s, $1, $3); }
  | "," signature_return_list  { $$ = N(s, nullptr, $2); }
  ;

parameter_type_ideo
  : type_name_ideo  { $$ = At(s, $1, @1); }
  ;

parameter_mode_opt
  : %empty  { $$ = N(s, K(s, KIND_DEFAULT_MODE), K(s, KIND_BY_REFERENCE)); }
  | KW_CONSTANT  { $$ = N(s, K(s, KIND_DEFAULT_MODE), K(s, KIND_CONSTANT_PARAMETER)); }
  | KW_LOCAL  { $$ = N(s, K(s, KIND_LOCAL_PARAMETER), K(s, KIND_BY_REFERENCE)); }
  ;

constructor_call_list
  : %empty  { $$ = Empty(s); }
  | constructor_call statement_end constructor_call_list  { $$ = N(s, $1, $3); }
  | error statement_end { yyerrok; s.ResetContextFlags(); } constructor_call_list  { $$ = $4; }
  ;

constructor_call
  : KW_CONSTRUCTOR constructor_target "(" arguments_opt ")"  { $$ = N(s, At(s, $2, @2), At(s, $4, @4)); }
  ;

constructor_target
  : TK_COLON_NAME
  | name
  ;

variable_decl
  : variable_decl_plain
  | declared_type "<-" initializer trailing_attributes_opt  { $$ = N(s, At(s, $1, @1), Empty(s), N(s, At(s, K(s, TK_ARROW), @2), At(s, $3, @3)), N(s, $4)); }
  | declared_type "<" attribute_items ">" "<-" initializer  { $$ = N(s, At(s, $1, @1), Empty(s), N(s, At(s, K(s, TK_ARROW), @5), At(s, $6, @6)), N(s, $3)); }
  | declared_type "<=" initializer trailing_attributes_opt  { $$ = N(s, At(s, $1, @1), Empty(s), N(s, At(s, K(s, TK_LESS_EQUAL), @2), At(s, $3, @3)), N(s, $4)); }
  | declared_type "<" attribute_items ">" "<=" initializer  { $$ = N(s, At(s, $1, @1), Empty(s), N(s, At(s, K(s, TK_LESS_EQUAL), @5), At(s, $6, @6)), N(s, $3)); }
  ;

variable_or_composite_decl
  : variable_decl
  | composite_header  { $$ = N(s, At(s, $1, @1), Empty(s), nullptr, N(s, nullptr)); }
  ;

variable_or_type_decl
  : variable_decl
  | type_definition  { $$ = N(s, At(s, $1, @1), Empty(s), nullptr, N(s, nullptr)); }
  ;

variable_decl_ideo
  : variable_decl_ideo_plain
  | declared_type_ideo "<-" { TypeWordsOff(s); } initializer trailing_attributes_opt  { $$ = N(s, At(s, $1, @1), Empty(s), N(s, At(s, K(s, TK_ARROW), @2), At(s, $4, @4)), N(s, $5)); }
  | declared_type_ideo "<" attribute_items ">" "<-" { TypeWordsOff(s); } initializer  { $$ = N(s, At(s, $1, @1), Empty(s), N(s, At(s, K(s, TK_ARROW), @5), At(s, $7, @7)), N(s, $3)); }
  | declared_type_ideo "<=" { TypeWordsOff(s); } initializer trailing_attributes_opt  { $$ = N(s, At(s, $1, @1), Empty(s), N(s, At(s, K(s, TK_LESS_EQUAL), @2), At(s, $4, @4)), N(s, $5)); }
  | declared_type_ideo "<" attribute_items ">" "<=" { TypeWordsOff(s); } initializer  { $$ = N(s, At(s, $1, @1), Empty(s), N(s, At(s, K(s, TK_LESS_EQUAL), @5), At(s, $7, @7)), N(s, $3)); }
  | declared_type_ideo attribute_list_opt "的" type_reference "<-" { TypeWordsOff(s); } initializer trailing_attributes_opt  { $$ = N(s, At(s, N(s, At(s, K(s, KW_IDEO_OF), @3), N(s, At(s, K(s, KIND_REFERENCE), @4), At(s, $4, @4)), $1, $2), @1), Empty(s), N(s, At(s, K(s, TK_ARROW), @5), At(s, $7, @7)), N(s, $8)); }
  | declared_type_ideo attribute_list_opt "的" type_reference "的" type_reference "<-" { TypeWordsOff(s); } initializer trailing_attributes_opt  { $$ = N(s, At(s, N(s, At(s, K(s, KW_IDEO_OF), @5), N(s, At(s, K(s, KIND_REFERENCE), @6), At(s, $6, @6)), At(s, N(s, At(s, K(s, KW_IDEO_OF), @3), N(s, At(s, K(s, KIND_REFERENCE), @4), At(s, $4, @4)), $1, $2), @1)), @1), Empty(s), N(s, At(s, K(s, TK_ARROW), @7), At(s, $9, @9)), N(s, $10)); }
  | declared_type_ideo attribute_list_opt "的" type_reference "<" attribute_items ">" "的" type_reference "<-" { TypeWordsOff(s); } initializer trailing_attributes_opt  { $$ = N(s, At(s, N(s, At(s, K(s, KW_IDEO_OF), @8), N(s, At(s, K(s, KIND_REFERENCE), @9), At(s, $9, @9)), At(s, N(s, At(s, K(s, KW_IDEO_OF), @3), N(s, At(s, K(s, KIND_REFERENCE), @4), At(s, $4, @4)), $1, $2), @1), $6), @1), Empty(s), N(s, At(s, K(s, TK_ARROW), @10), At(s, $12, @12)), N(s, $13)); }
  | declared_type_ideo attribute_list_opt "的" type_reference "<" attribute_items ">" "<-" { TypeWordsOff(s); } initializer  { $$ = N(s, At(s, N(s, At(s, K(s, KW_IDEO_OF), @3), N(s, At(s, K(s, KIND_REFERENCE), @4), At(s, $4, @4)), $1, $2), @1), Empty(s), N(s, At(s, K(s, TK_ARROW), @8), At(s, $10, @10)), N(s, $6)); }
  | declared_type_ideo attribute_list_opt "的" type_reference "的" type_reference "<" attribute_items ">" "<-" { TypeWordsOff(s); } initializer  { $$ = N(s, At(s, N(s, At(s, K(s, KW_IDEO_OF), @5), N(s, At(s, K(s, KIND_REFERENCE), @6), At(s, $6, @6)), At(s, N(s, At(s, K(s, KW_IDEO_OF), @3), N(s, At(s, K(s, KIND_REFERENCE), @4), At(s, $4, @4)), $1, $2), @1)), @1), Empty(s), N(s, At(s, K(s, TK_ARROW), @10), At(s, $12, @12)), N(s, $8)); }
  | declared_type_ideo attribute_list_opt "的" type_reference "<" attribute_items ">" "的" type_reference "<" attribute_items ">" "<-" { TypeWordsOff(s); } initializer  { $$ = N(s, At(s, N(s, At(s, K(s, KW_IDEO_OF), @8), N(s, At(s, K(s, KIND_REFERENCE), @9), At(s, $9, @9)), At(s, N(s, At(s, K(s, KW_IDEO_OF), @3), N(s, At(s, K(s, KIND_REFERENCE), @4), At(s, $4, @4)), $1, $2), @1), $6), @1), Empty(s), N(s, At(s, K(s, TK_ARROW), @13), At(s, $15, @15)), N(s, $11)); }
  | declared_type_ideo attribute_list_opt "的" type_reference "<=" { TypeWordsOff(s); } initializer trailing_attributes_opt  { $$ = N(s, At(s, N(s, At(s, K(s, KW_IDEO_OF), @3), N(s, At(s, K(s, KIND_REFERENCE), @4), At(s, $4, @4)), $1, $2), @1), Empty(s), N(s, At(s, K(s, TK_LESS_EQUAL), @5), At(s, $7, @7)), N(s, $8)); }
  | declared_type_ideo attribute_list_opt "的" type_reference "的" type_reference "<=" { TypeWordsOff(s); } initializer trailing_attributes_opt  { $$ = N(s, At(s, N(s, At(s, K(s, KW_IDEO_OF), @5), N(s, At(s, K(s, KIND_REFERENCE), @6), At(s, $6, @6)), At(s, N(s, At(s, K(s, KW_IDEO_OF), @3), N(s, At(s, K(s, KIND_REFERENCE), @4), At(s, $4, @4)), $1, $2), @1)), @1), Empty(s), N(s, At(s, K(s, TK_LESS_EQUAL), @7), At(s, $9, @9)), N(s, $10)); }
  | declared_type_ideo attribute_list_opt "的" type_reference "<" attribute_items ">" "的" type_reference "<=" { TypeWordsOff(s); } initializer trailing_attributes_opt  { $$ = N(s, At(s, N(s, At(s, K(s, KW_IDEO_OF), @8), N(s, At(s, K(s, KIND_REFERENCE), @9), At(s, $9, @9)), At(s, N(s, At(s, K(s, KW_IDEO_OF), @3), N(s, At(s, K(s, KIND_REFERENCE), @4), At(s, $4, @4)), $1, $2), @1), $6), @1), Empty(s), N(s, At(s, K(s, TK_LESS_EQUAL), @10), At(s, $12, @12)), N(s, $13)); }
  | declared_type_ideo attribute_list_opt "的" type_reference "<" attribute_items ">" "<=" { TypeWordsOff(s); } initializer  { $$ = N(s, At(s, N(s, At(s, K(s, KW_IDEO_OF), @3), N(s, At(s, K(s, KIND_REFERENCE), @4), At(s, $4, @4)), $1, $2), @1), Empty(s), N(s, At(s, K(s, TK_LESS_EQUAL), @8), At(s, $10, @10)), N(s, $6)); }
  | declared_type_ideo attribute_list_opt "的" type_reference "的" type_reference "<" attribute_items ">" "<=" { TypeWordsOff(s); } initializer  { $$ = N(s, At(s, N(s, At(s, K(s, KW_IDEO_OF), @5), N(s, At(s, K(s, KIND_REFERENCE), @6), At(s, $6, @6)), At(s, N(s, At(s, K(s, KW_IDEO_OF), @3), N(s, At(s, K(s, KIND_REFERENCE), @4), At(s, $4, @4)), $1, $2), @1)), @1), Empty(s), N(s, At(s, K(s, TK_LESS_EQUAL), @10), At(s, $12, @12)), N(s, $8)); }
  | declared_type_ideo attribute_list_opt "的" type_reference "<" attribute_items ">" "的" type_reference "<" attribute_items ">" "<=" { TypeWordsOff(s); } initializer  { $$ = N(s, At(s, N(s, At(s, K(s, KW_IDEO_OF), @8), N(s, At(s, K(s, KIND_REFERENCE), @9), At(s, $9, @9)), At(s, N(s, At(s, K(s, KW_IDEO_OF), @3), N(s, At(s, K(s, KIND_REFERENCE), @4), At(s, $4, @4)), $1, $2), @1), $6), @1), Empty(s), N(s, At(s, K(s, TK_LESS_EQUAL), @13), At(s, $15, @15)), N(s, $11)); }
  | type_definition  { $$ = N(s, At(s, $1, @1), Empty(s), nullptr, N(s, nullptr)); }
  ;

variable_decl_plain
  : declared_type trailing_attributes_opt  { $$ = N(s, At(s, $1, @1), Empty(s), nullptr, N(s, $2)); }
  | declared_type "<" attribute_items ">"  { $$ = N(s, At(s, $1, @1), Empty(s), nullptr, N(s, $3)); }
  | declared_type "=" initializer trailing_attributes_opt  { $$ = N(s, At(s, $1, @1), At(s, $3, @3), nullptr, N(s, $4)); }
  | declared_type "<" attribute_items ">" "=" initializer  { $$ = N(s, At(s, $1, @1), At(s, $6, @6), nullptr, N(s, $3)); }
  | declared_type "<" attribute_items ">=" initializer  { $$ = N(s, At(s, $1, @1), At(s, $5, @5), nullptr, N(s, $3)); }
  ;

variable_decl_ideo_plain
  : declared_type_ideo { TypeWordsOff(s); } trailing_attributes_opt  { $$ = N(s, At(s, $1, @1), Empty(s), nullptr, N(s, $3)); }
  | declared_type_ideo "<" attribute_items ">" { TypeWordsOff(s); }  { $$ = N(s, At(s, $1, @1), Empty(s), nullptr, N(s, $3)); }
  | declared_type_ideo "=" { TypeWordsOff(s); } initializer trailing_attributes_opt  { $$ = N(s, At(s, $1, @1), At(s, $4, @4), nullptr, N(s, $5)); }
  | declared_type_ideo "<" attribute_items ">" "=" { TypeWordsOff(s); } initializer  { $$ = N(s, At(s, $1, @1), At(s, $7, @7), nullptr, N(s, $3)); }
  | declared_type_ideo "<" attribute_items ">=" { TypeWordsOff(s); } initializer  { $$ = N(s, At(s, $1, @1), At(s, $6, @6), nullptr, N(s, $3)); }
  | declared_type_ideo attribute_list_opt "的" type_reference { TypeWordsOff(s); } trailing_attributes_opt  { $$ = N(s, At(s, N(s, At(s, K(s, KW_IDEO_OF), @3), N(s, At(s, K(s, KIND_REFERENCE), @4), At(s, $4, @4)), $1, $2), @1), Empty(s), nullptr, N(s, $6)); }
  | declared_type_ideo attribute_list_opt "的" type_reference "的" type_reference { TypeWordsOff(s); } trailing_attributes_opt  { $$ = N(s, At(s, N(s, At(s, K(s, KW_IDEO_OF), @5), N(s, At(s, K(s, KIND_REFERENCE), @6), At(s, $6, @6)), At(s, N(s, At(s, K(s, KW_IDEO_OF), @3), N(s, At(s, K(s, KIND_REFERENCE), @4), At(s, $4, @4)), $1, $2), @1)), @1), Empty(s), nullptr, N(s, $8)); }
  | declared_type_ideo attribute_list_opt "的" type_reference "<" attribute_items ">" "的" type_reference { TypeWordsOff(s); } trailing_attributes_opt  { $$ = N(s, At(s, N(s, At(s, K(s, KW_IDEO_OF), @8), N(s, At(s, K(s, KIND_REFERENCE), @9), At(s, $9, @9)), At(s, N(s, At(s, K(s, KW_IDEO_OF), @3), N(s, At(s, K(s, KIND_REFERENCE), @4), At(s, $4, @4)), $1, $2), @1), $6), @1), Empty(s), nullptr, N(s, $11)); }
  | declared_type_ideo attribute_list_opt "的" type_reference "<" attribute_items ">" { TypeWordsOff(s); }  { $$ = N(s, At(s, N(s, At(s, K(s, KW_IDEO_OF), @3), N(s, At(s, K(s, KIND_REFERENCE), @4), At(s, $4, @4)), $1, $2), @1), Empty(s), nullptr, N(s, $6)); }
  | declared_type_ideo attribute_list_opt "的" type_reference "的" type_reference "<" attribute_items ">" { TypeWordsOff(s); }  { $$ = N(s, At(s, N(s, At(s, K(s, KW_IDEO_OF), @5), N(s, At(s, K(s, KIND_REFERENCE), @6), At(s, $6, @6)), At(s, N(s, At(s, K(s, KW_IDEO_OF), @3), N(s, At(s, K(s, KIND_REFERENCE), @4), At(s, $4, @4)), $1, $2), @1)), @1), Empty(s), nullptr, N(s, $8)); }
  | declared_type_ideo attribute_list_opt "的" type_reference "<" attribute_items ">" "的" type_reference "<" attribute_items ">" { TypeWordsOff(s); }  { $$ = N(s, At(s, N(s, At(s, K(s, KW_IDEO_OF), @8), N(s, At(s, K(s, KIND_REFERENCE), @9), At(s, $9, @9)), At(s, N(s, At(s, K(s, KW_IDEO_OF), @3), N(s, At(s, K(s, KIND_REFERENCE), @4), At(s, $4, @4)), $1, $2), @1), $6), @1), Empty(s), nullptr, N(s, $11)); }
  | declared_type_ideo attribute_list_opt "的" type_reference "=" { TypeWordsOff(s); } initializer trailing_attributes_opt  { $$ = N(s, At(s, N(s, At(s, K(s, KW_IDEO_OF), @3), N(s, At(s, K(s, KIND_REFERENCE), @4), At(s, $4, @4)), $1, $2), @1), At(s, $7, @7), nullptr, N(s, $8)); }
  | declared_type_ideo attribute_list_opt "的" type_reference "的" type_reference "=" { TypeWordsOff(s); } initializer trailing_attributes_opt  { $$ = N(s, At(s, N(s, At(s, K(s, KW_IDEO_OF), @5), N(s, At(s, K(s, KIND_REFERENCE), @6), At(s, $6, @6)), At(s, N(s, At(s, K(s, KW_IDEO_OF), @3), N(s, At(s, K(s, KIND_REFERENCE), @4), At(s, $4, @4)), $1, $2), @1)), @1), At(s, $9, @9), nullptr, N(s, $10)); }
  | declared_type_ideo attribute_list_opt "的" type_reference "<" attribute_items ">" "的" type_reference "=" { TypeWordsOff(s); } initializer trailing_attributes_opt  { $$ = N(s, At(s, N(s, At(s, K(s, KW_IDEO_OF), @8), N(s, At(s, K(s, KIND_REFERENCE), @9), At(s, $9, @9)), At(s, N(s, At(s, K(s, KW_IDEO_OF), @3), N(s, At(s, K(s, KIND_REFERENCE), @4), At(s, $4, @4)), $1, $2), @1), $6), @1), At(s, $12, @12), nullptr, N(s, $13)); }
  | declared_type_ideo attribute_list_opt "的" type_reference "<" attribute_items ">" "=" { TypeWordsOff(s); } initializer  { $$ = N(s, At(s, N(s, At(s, K(s, KW_IDEO_OF), @3), N(s, At(s, K(s, KIND_REFERENCE), @4), At(s, $4, @4)), $1, $2), @1), At(s, $10, @10), nullptr, N(s, $6)); }
  | declared_type_ideo attribute_list_opt "的" type_reference "的" type_reference "<" attribute_items ">" "=" { TypeWordsOff(s); } initializer  { $$ = N(s, At(s, N(s, At(s, K(s, KW_IDEO_OF), @5), N(s, At(s, K(s, KIND_REFERENCE), @6), At(s, $6, @6)), At(s, N(s, At(s, K(s, KW_IDEO_OF), @3), N(s, At(s, K(s, KIND_REFERENCE), @4), At(s, $4, @4)), $1, $2), @1)), @1), At(s, $12, @12), nullptr, N(s, $8)); }
  | declared_type_ideo attribute_list_opt "的" type_reference "<" attribute_items ">" "的" type_reference "<" attribute_items ">" "=" { TypeWordsOff(s); } initializer  { $$ = N(s, At(s, N(s, At(s, K(s, KW_IDEO_OF), @8), N(s, At(s, K(s, KIND_REFERENCE), @9), At(s, $9, @9)), At(s, N(s, At(s, K(s, KW_IDEO_OF), @3), N(s, At(s, K(s, KIND_REFERENCE), @4), At(s, $4, @4)), $1, $2), @1), $6), @1), At(s, $15, @15), nullptr, N(s, $11)); }
  | declared_type_ideo attribute_list_opt "的" type_reference "<" attribute_items ">=" { TypeWordsOff(s); } initializer  { $$ = N(s, At(s, N(s, At(s, K(s, KW_IDEO_OF), @3), N(s, At(s, K(s, KIND_REFERENCE), @4), At(s, $4, @4)), $1, $2), @1), At(s, $9, @9), nullptr, N(s, $6)); }
  | declared_type_ideo attribute_list_opt "的" type_reference "的" type_reference "<" attribute_items ">=" { TypeWordsOff(s); } initializer  { $$ = N(s, At(s, N(s, At(s, K(s, KW_IDEO_OF), @5), N(s, At(s, K(s, KIND_REFERENCE), @6), At(s, $6, @6)), At(s, N(s, At(s, K(s, KW_IDEO_OF), @3), N(s, At(s, K(s, KIND_REFERENCE), @4), At(s, $4, @4)), $1, $2), @1)), @1), At(s, $11, @11), nullptr, N(s, $8)); }
  | declared_type_ideo attribute_list_opt "的" type_reference "<" attribute_items ">" "的" type_reference "<" attribute_items ">=" { TypeWordsOff(s); } initializer  { $$ = N(s, At(s, N(s, At(s, K(s, KW_IDEO_OF), @8), N(s, At(s, K(s, KIND_REFERENCE), @9), At(s, $9, @9)), At(s, N(s, At(s, K(s, KW_IDEO_OF), @3), N(s, At(s, K(s, KIND_REFERENCE), @4), At(s, $4, @4)), $1, $2), @1), $6), @1), At(s, $14, @14), nullptr, N(s, $11)); }
  ;

type_definition
  : KW_CLASS { OpenBlock(s, kBlockClass, @1); } trailing_attributes_opt statement_end class_members KW_END  { $$ = N(s, At(s, K(s, KW_CLASS), @1), $5, At(s, K(s, KW_END), @6), N(s, $3, $4)); CloseBlock(s); }
  | KW_STRUCTURE { OpenBlock(s, kBlockStructure, @1); } trailing_attributes_opt statement_end class_members KW_END  { $$ = N(s, At(s, K(s, KW_STRUCTURE), @1), $5, At(s, K(s, KW_END), @6), N(s, $3, $4)); CloseBlock(s); }
  | KW_ENUMERATION { OpenBlock(s, kBlockEnumeration, @1); } trailing_attributes_opt statement_end enumeration_body KW_END  { $$ = N(s, At(s, K(s, KW_ENUMERATION), @1), $5, At(s, K(s, KW_END), @6), N(s, $3, $4)); CloseBlock(s); }
  | KW_COMBINATION { OpenBlock(s, kBlockCombination, @1); } trailing_attributes_opt statement_end combination_members KW_END  { $$ = N(s, At(s, K(s, KW_COMBINATION), @1), $5, At(s, K(s, KW_END), @6), N(s, $3, $4)); CloseBlock(s); }
  | KW_COMPOSED { OpenBlock(s, kBlockComposed, @1); } trailing_attributes_opt statement_end class_members KW_END  { $$ = N(s, At(s, K(s, KW_COMPOSED), @1), $5, At(s, K(s, KW_END), @6), N(s, $3, $4)); CloseBlock(s); }
  | KW_COMPOSED KW_OF { OpenBlock(s, kBlockComposed, @1); } trailing_attributes_opt statement_end class_members KW_END  { $$ = N(s, At(s, K(s, KW_COMPOSED), @1, @2), $6, At(s, K(s, KW_END), @7), N(s, $4, $5)); CloseBlock(s); }
  | KW_COMPOSED KW_WITH { OpenBlock(s, kBlockComposed, @1); } trailing_attributes_opt statement_end class_members KW_END  { $$ = N(s, At(s, K(s, KW_COMPOSED), @1, @2), $6, At(s, K(s, KW_END), @7), N(s, $4, $5)); CloseBlock(s); }
  ;

composite_header
  : KW_CLASS { OpenBlock(s, kBlockClass, @1); } trailing_attributes_opt  { $$ = N(s, At(s, K(s, KW_CLASS), @1), $3); CloseBlock(s); }
  | KW_STRUCTURE { OpenBlock(s, kBlockStructure, @1); } trailing_attributes_opt  { $$ = N(s, At(s, K(s, KW_STRUCTURE), @1), $3); CloseBlock(s); }
  | KW_COMPOSED { OpenBlock(s, kBlockComposed, @1); } trailing_attributes_opt  { $$ = N(s, At(s, K(s, KW_COMPOSED), @1), $3); CloseBlock(s); }
  | KW_COMPOSED KW_OF { OpenBlock(s, kBlockComposed, @1); } trailing_attributes_opt  { $$ = N(s, At(s, K(s, KW_COMPOSED), @1, @2), $4); CloseBlock(s); }
  | KW_COMPOSED KW_WITH { OpenBlock(s, kBlockComposed, @1); } trailing_attributes_opt  { $$ = N(s, At(s, K(s, KW_COMPOSED), @1, @2), $4); CloseBlock(s); }
  ;

enumeration_body
  : "<" identifier ">"  { $$ = N(s, K(s, TK_LBRACKET), At(s, $2, @2)); }
  | enumeration_members
  ;

enumeration_members
  : %empty  { $$ = nullptr; }
  | enumeration_member statement_end enumeration_members  { $$ = N(s, $1, $3, $2); }
  | error statement_end { yyerrok; s.ResetContextFlags(); } enumeration_members  { $$ = N(s, nullptr, $4, $2); }
  ;

enumeration_member
  : identifier attributes_opt  { $$ = N(s, K(s, TK_IDENTIFIER), At(s, $1, @1), nullptr, N(s, $2)); }
  | identifier attribute_list_opt "=" expression trailing_attributes_opt  { $$ = N(s, K(s, TK_IDENTIFIER), At(s, $1, @1), At(s, $4, @4), N(s, $2, $5)); }
  | identifier "<" attribute_items ">=" expression trailing_attributes_opt  { $$ = N(s, K(s, TK_IDENTIFIER), At(s, $1, @1), At(s, $5, @5), N(s, $3, $6)); }
  | "[" identifier "]"  { $$ = N(s, K(s, TK_LBRACKET), At(s, $2, @2)); }
  ;

combination_members
  : %empty  { $$ = nullptr; }
  | combination_member statement_end combination_members  { $$ = N(s, $1, $3, $2); }
  | error statement_end { yyerrok; s.ResetContextFlags(); } combination_members  { $$ = N(s, nullptr, $4, $2); }
  ;

combination_member
  : identifier attributes_opt  { $$ = N(s, At(s, K(s, TK_IDENTIFIER), @1), At(s, $1, @1), nullptr, N(s, $2)); }
  | identifier attribute_list_opt "=" expression trailing_attributes_opt  { $$ = N(s, At(s, K(s, TK_IDENTIFIER), @1), At(s, $1, @1), At(s, $4, @4), N(s, $2, $5)); }
  | identifier "<" attribute_items ">=" expression trailing_attributes_opt  { $$ = N(s, At(s, K(s, TK_IDENTIFIER), @1), At(s, $1, @1), At(s, $5, @5), N(s, $3, $6)); }
  | "[" identifier "]"  { $$ = N(s, At(s, K(s, TK_LBRACKET), @1, @3), At(s, $2, @2)); }
  | identifier "-" identifier  { $$ = N(s, At(s, K(s, TK_MINUS), @2), At(s, $1, @1), At(s, $3, @3)); }
  ;

value_declaration_type_ideo
  : declared_type  { $$ = N(s, At(s, $1, @1)); }
  | declared_type "<-" initial_value  { $$ = N(s, At(s, $1, @1)); }
  | declared_type "=" initial_value  { $$ = N(s, At(s, $1, @1)); }
  | KW_CLASS  { $$ = N(s, At(s, N(s, At(s, K(s, KW_CLASS), @1)), @1)); }
  | KW_STRUCTURE  { $$ = N(s, At(s, N(s, At(s, K(s, KW_STRUCTURE), @1)), @1)); }
  | KW_COMPOSED KW_OF  { $$ = N(s, At(s, N(s, At(s, K(s, KW_COMPOSED), @1)), @1)); }
  | KW_COMPOSED KW_WITH  { $$ = N(s, At(s, N(s, At(s, K(s, KW_COMPOSED), @1)), @1)); }
  ;

value_declaration_type
  : declared_type  { $$ = N(s, At(s, $1, @1)); }
  | declared_type "<-" initial_value  { $$ = N(s, At(s, $1, @1)); }
  | declared_type "=" initial_value  { $$ = N(s, At(s, $1, @1)); }
  | KW_CLASS  { $$ = N(s, At(s, N(s, At(s, K(s, KW_CLASS), @1)), @1)); }
  | KW_STRUCTURE  { $$ = N(s, At(s, N(s, At(s, K(s, KW_STRUCTURE), @1)), @1)); }
  | KW_COMPOSED KW_OF  { $$ = N(s, At(s, N(s, At(s, K(s, KW_COMPOSED), @1)), @1)); }
  | KW_COMPOSED KW_WITH  { $$ = N(s, At(s, N(s, At(s, K(s, KW_COMPOSED), @1)), @1)); }
  ;

class_members
  : %empty  { $$ = Empty(s); }
  | class_member statement_end class_members  { $$ = N(s, $1, $3, $2); }
  | error statement_end { yyerrok; s.ResetContextFlags(); } class_members  { $$ = N(s, Empty(s), $4, $2); }
  ;

class_member
  : member_modifiers  { $$ = N(s, At(s, K(s, KIND_MEMBER_MODIFIERS), @1), $1); }
  | KW_INHERITS of_opt name  { $$ = N(s, At(s, K(s, KW_INHERITS), @1, @3), At(s, $3, @3)); }
  | article_opt KW_OBJECT name  { $$ = N(s, At(s, K(s, KW_INHERITS), @1, @3), At(s, $3, @3)); }
  | name_list KW_IS { TypeWordsOn(s); } article_opt variable_decl_plain  { $$ = N(s, K(s, KW_VARIABLE), $1, $5); TypeWordsOff(s); }
  | name_list "是" { TypeWordsOn(s); } article_opt variable_decl_ideo_plain  { $$ = N(s, K(s, KW_VARIABLE), $1, $5); TypeWordsOff(s); }
  | KW_LET name_list KW_IS { TypeWordsOn(s); } article_opt variable_decl_plain  { $$ = N(s, K(s, KW_VARIABLE), $2, $6); TypeWordsOff(s); }
  | KW_LET name_list "为" { TypeWordsOn(s); } article_opt variable_decl_ideo_plain  { $$ = N(s, K(s, KW_VARIABLE), $2, $6); TypeWordsOff(s); }
  | KW_CONSTANT { OpenBlock(s, kBlockConstant, @1); } constant_section  { $$ = N(s, At(s, K(s, KW_CONSTANT), @1), At(s, $3, @3)); CloseBlock(s); }
  | attribute_list  { $$ = N(s, At(s, K(s, TK_LESS), @1), $1); }
  | KW_PP_EXPECTED_ERROR "=" integer_literal  { $$ = N(s, At(s, K(s, KW_PP_EXPECTED_ERROR), @1), $3); }
  ;

of_opt
  : %empty  { $$ = nullptr; }
  | KW_OF
  ;

member_modifiers
  : member_modifier member_modifiers  { $$ = N(s, $1, $2); }
  | member_modifier  { $$ = N(s, $1, Empty(s)); }
  ;

member_modifier
  : access_word  { $$ = N(s, $1, Empty(s)); }
  | access_word KW_CONSTANT  { $$ = N(s, $1, At(s, K(s, KW_CONSTANT), @2)); }
  | "公有只读"  { $$ = N(s, At(s, K(s, KW_PUBLIC), @1), At(s, K(s, KW_CONSTANT), @1)); }
  | "保护只读"  { $$ = N(s, At(s, K(s, KW_PROTECTED), @1), At(s, K(s, KW_CONSTANT), @1)); }
  ;

name_list
  : name "," name_list  { $$ = N(s, K(s, TK_IDENTIFIER), At(s, $1, @1), $3); }
  | name  { $$ = N(s, K(s, TK_IDENTIFIER), At(s, $1, @1), Empty(s)); }
  ;

declared_type
  : type_name  { $$ = At(s, $1, @1); }
  | array_type_local  { $$ = At(s, $1, @1); }
  ;

declared_type_ideo
  : type_name_ideo  { $$ = At(s, $1, @1); }
  ;

byte_word
  : KW_BYTE
  | TK_524
  ;

object_type
  : KW_DYNAMIC type_reference  { $$ = N(s, At(s, K(s, KIND_REFERENCE), @1, @2), At(s, $2, @2), N(s, At(s, K(s, KW_DYNAMIC), @1))); }
  | KW_DYNAMIC KW_AUTOMATION KW_OBJECT  { $$ = N(s, At(s, K(s, KW_AUTOMATION), @1, @3), nullptr, N(s, At(s, K(s, KW_DYNAMIC), @1))); }
  | KW_DYNAMIC KW_OBJECT  { $$ = N(s, At(s, K(s, KIND_REFERENCE), @1, @2), nullptr, N(s, At(s, K(s, KW_DYNAMIC), @1))); }
  | KW_DYNAMIC KW_OBJECT type_reference  { $$ = N(s, At(s, K(s, KIND_REFERENCE), @1, @3), At(s, $3, @3), N(s, At(s, K(s, KW_DYNAMIC), @1))); }
  | basic_type
  | c_type
  | KW_AUTOMATION bitwise_expression  { $$ = N(s, At(s, K(s, KW_AUTOMATION), @1), $2); }
  | KW_AUTOMATION KW_DYNAMIC  { $$ = N(s, At(s, K(s, KW_AUTOMATION), @1, @2), nullptr, N(s, At(s, K(s, KW_DYNAMIC), @2))); }
  | KW_DYNAMIC KW_AUTOMATION  { $$ = N(s, At(s, K(s, KW_AUTOMATION), @1, @2), nullptr, N(s, At(s, K(s, KW_DYNAMIC), @1))); }
  | KW_DYNAMIC KW_OBJECT KW_AUTOMATION  { $$ = N(s, At(s, K(s, KW_AUTOMATION), @1, @3), nullptr, N(s, At(s, K(s, KW_DYNAMIC), @1))); }
  | KW_SYSTEM suffixes_opt  { $$ = N(s, At(s, K(s, KIND_REFERENCE), @1, @2), pMakeNameExpression(s, u"system", $2)); }
  | KW_SYSTEM suffix KW_DYNAMIC  { $$ = N(s, At(s, K(s, KIND_REFERENCE), @1, @3), pMakeNameExpression(s, u"system", $2), N(s, At(s, K(s, KW_DYNAMIC), @3))); }
  | KW_SYSTEM KW_DYNAMIC  { $$ = N(s, At(s, K(s, KIND_REFERENCE), @1, @2), pMakeNameExpression(s, u"system", nullptr), N(s, At(s, K(s, KW_DYNAMIC), @2))); }
  | KW_DYNAMIC KW_SYSTEM  { $$ = N(s, At(s, K(s, KIND_REFERENCE), @1, @2), pMakeNameExpression(s, u"system", nullptr), N(s, At(s, K(s, KW_DYNAMIC), @1))); }
  | KW_DYNAMIC KW_OBJECT KW_SYSTEM  { $$ = N(s, At(s, K(s, KIND_REFERENCE), @1, @3), pMakeNameExpression(s, u"system", nullptr), N(s, At(s, K(s, KW_DYNAMIC), @1))); }
  ;

type_name
  : object_type
  | sized_numeric_type
  | type_reference  { $$ = N(s, At(s, K(s, KIND_REFERENCE), @1), At(s, $1, @1)); }
  | type_reference size_spec  { $$ = N(s, At(s, K(s, KIND_REFERENCE), @1), At(s, $1, @1), N(s, K(s, KW_ON), $2)); }
  | type_reference name  { $$ = N(s, At(s, K(s, KIND_REFERENCE), @1, @2), At(s, $1, @1), N(s, K(s, TK_IDENTIFIER), $2)); }
  | type_reference attribute_list  { $$ = N(s, At(s, K(s, KIND_REFERENCE), @1, @2), At(s, $1, @1), N(s, K(s, KIND_REFERENCE), $2)); }
  | type_reference attribute_list_opt KW_OF element_type  { $$ = N(s, At(s, K(s, KIND_REFERENCE), @1, @4), At(s, $1, @1), N(s, K(s, KW_OF), At(s, $4, @4), $2)); }
  | KW_OBJECT KW_AUTOMATION bitwise_expression  { $$ = N(s, At(s, K(s, KW_AUTOMATION), @1, @2), $3); }
  | KW_OBJECT KW_AUTOMATION KW_DYNAMIC  { $$ = N(s, At(s, K(s, KW_AUTOMATION), @1, @3), nullptr, N(s, At(s, K(s, KW_DYNAMIC), @3))); }
  | KW_OBJECT KW_DYNAMIC KW_AUTOMATION  { $$ = N(s, At(s, K(s, KW_AUTOMATION), @1, @3), nullptr, N(s, At(s, K(s, KW_DYNAMIC), @2))); }
  | KW_OBJECT type_reference  { $$ = N(s, At(s, K(s, KIND_REFERENCE), @1, @2), At(s, $2, @2)); }
  | type_reference KW_DYNAMIC  { $$ = N(s, At(s, K(s, KIND_REFERENCE), @1, @2), At(s, $1, @1), N(s, At(s, K(s, KW_DYNAMIC), @2))); }
  | KW_OBJECT type_reference KW_DYNAMIC  { $$ = N(s, At(s, K(s, KIND_REFERENCE), @1, @3), At(s, $2, @2), N(s, At(s, K(s, KW_DYNAMIC), @3))); }
  | KW_OBJECT KW_DYNAMIC type_reference  { $$ = N(s, At(s, K(s, KIND_REFERENCE), @1, @3), At(s, $3, @3), N(s, At(s, K(s, KW_DYNAMIC), @2))); }
  | KW_OBJECT KW_DYNAMIC  { $$ = N(s, At(s, K(s, KIND_REFERENCE), @1, @2), nullptr, N(s, At(s, K(s, KW_DYNAMIC), @2))); }
  | KW_DYNAMIC  { $$ = N(s, At(s, K(s, KIND_REFERENCE), @1), nullptr, N(s, At(s, K(s, KW_DYNAMIC), @1))); }
  | KW_OBJECT KW_SYSTEM  { $$ = N(s, At(s, K(s, KIND_REFERENCE), @1, @2), pMakeNameExpression(s, u"system", nullptr)); }
  | KW_OBJECT KW_SYSTEM KW_DYNAMIC  { $$ = N(s, At(s, K(s, KIND_REFERENCE), @1, @3), pMakeNameExpression(s, u"system", nullptr), N(s, At(s, K(s, KW_DYNAMIC), @3))); }
  | KW_OBJECT KW_DYNAMIC KW_SYSTEM  { $$ = N(s, At(s, K(s, KIND_REFERENCE), @1, @3), pMakeNameExpression(s, u"system", nullptr), N(s, At(s, K(s, KW_DYNAMIC), @2))); }
  ;

type_name_ideo
  : "过程型" variable_word_opt parameter_part_opt colon_signature_type_opt  { $$ = N(s, At(s, NR(s, KW_PROCEDURE, $2, At(s, K(s, KW_VARIABLE), @1)), @1), $3, $4); s.bColonNames = 1; }
  | type_word name variable_word_opt  { $$ = N(s, At(s, NR(s, TK_IDENTIFIER, $3, At(s, K(s, KW_VARIABLE), @2)), @1, @2), At(s, $2, @2), At(s, $1, @1)); }
  | integer_literal name "的" name variable_word_opt  { $$ = N(s, At(s, NR(s, TK_IDENTIFIER, $5, At(s, K(s, KW_VARIABLE), @4)), @1, @4), At(s, $4, @4), nullptr, N(s, At(s, K(s, TK_IDENTIFIER), @1), At(s, N(s, K(s, KIND_EXPRESSION), At(s, N(s, K(s, KIND_VALUE), $1), @1)), @1), At(s, $2, @2))); }
  | integer_literal name "的" type_word name variable_word_opt  { $$ = N(s, At(s, NR(s, TK_IDENTIFIER, $6, At(s, K(s, KW_VARIABLE), @5)), @1, @5), At(s, $5, @5), At(s, $4, @4), N(s, At(s, K(s, TK_IDENTIFIER), @1), At(s, N(s, K(s, KIND_EXPRESSION), At(s, N(s, K(s, KIND_VALUE), $1), @1)), @1), At(s, $2, @2))); }
  | "长度是" size_expression "的" identifier variable_word_opt  { $$ = N(s, At(s, NR(s, TK_IDENTIFIER, $5, At(s, K(s, KW_VARIABLE), @4)), @1, @4), At(s, $4, @4), nullptr, N(s, At(s, K(s, KW_IDEO_LENGTH_IS), @1), At(s, $2, @2))); }
  | "长度是" size_expression "的" type_word identifier variable_word_opt  { $$ = N(s, At(s, NR(s, TK_IDENTIFIER, $6, At(s, K(s, KW_VARIABLE), @5)), @1, @5), At(s, $5, @5), At(s, $4, @4), N(s, At(s, K(s, KW_IDEO_LENGTH_IS), @1), At(s, $2, @2))); }
  | "对象引用型" variable_word_opt  { $$ = N(s, At(s, NR(s, KIND_REFERENCE, $2, At(s, K(s, KW_VARIABLE), @1)), @1), nullptr, N(s, At(s, K(s, KW_DYNAMIC), @1))); }
  | type_reference "对象型" variable_word_opt  { $$ = N(s, At(s, K(s, KIND_REFERENCE), @1, @2), At(s, $1, @1)); }
  | type_reference  { $$ = N(s, At(s, K(s, KIND_REFERENCE), @1), At(s, $1, @1)); }
  | type_reference "引用型" variable_word_opt  { $$ = N(s, At(s, K(s, KIND_REFERENCE), @1, @2), At(s, $1, @1), N(s, At(s, K(s, KW_DYNAMIC), @2))); }
  | type_reference "对象引用型" variable_word_opt  { $$ = N(s, At(s, K(s, KIND_REFERENCE), @1, @2), At(s, $1, @1), N(s, At(s, K(s, KW_DYNAMIC), @2))); }
  | KW_AUTOMATION "对象型" variable_word_opt bitwise_expression  { $$ = N(s, At(s, K(s, KW_AUTOMATION), @1, @2), $4); }
  | KW_AUTOMATION "对象引用型" variable_word_opt  { $$ = N(s, At(s, K(s, KW_AUTOMATION), @1, @2)); }
  ;

variable_word_opt
  : %empty  { $$ = nullptr; }
  | KW_VARIABLE  { $$ = At(s, K(s, KW_VARIABLE), @1); }
  ;

array_element_type
  : object_type  { $$ = N(s, Empty(s), At(s, $1, @1)); }
  | bitwise_expression KW_BYTE  { $$ = N(s, Empty(s), At(s, N(s, At(s, K(s, KW_BYTE), @1, @2), N(s, At(s, $1, @1), Empty(s))), @1, @2)); }
  | bitwise_expression byte_word KW_REAL  { $$ = N(s, Empty(s), At(s, N(s, At(s, K(s, KW_REAL), @1, @3), $1), @1, @3)); }
  | bitwise_expression byte_word KW_INT  { $$ = N(s, Empty(s), At(s, N(s, At(s, K(s, KIND_SIZED_INTEGER), @1, @3), $1), @1, @3)); }
  | bitwise_expression byte_word KW_UNSIGNED KW_INT  { $$ = N(s, Empty(s), At(s, N(s, At(s, K(s, KW_INT), @1, @4), $1), @1, @4)); }
  | bitwise_expression  { $$ = N(s, Empty(s), At(s, N(s, At(s, K(s, KIND_REFERENCE), @1), At(s, $1, @1)), @1)); }
  | bitwise_expression size_spec  { $$ = N(s, Empty(s), At(s, N(s, At(s, K(s, KIND_REFERENCE), @1), At(s, $1, @1), N(s, K(s, KW_ON), $2)), @1, @2)); }
  | bitwise_expression attribute_list  { $$ = N(s, Empty(s), At(s, N(s, At(s, K(s, KIND_REFERENCE), @1, @2), At(s, $1, @1), N(s, K(s, KIND_REFERENCE), $2)), @1, @2)); }
  | bitwise_expression attribute_list_opt KW_OF element_type  { $$ = N(s, Empty(s), At(s, N(s, At(s, K(s, KIND_REFERENCE), @1, @4), At(s, $1, @1), N(s, K(s, KW_OF), At(s, $4, @4), $2)), @1, @4)); }
  ;

array_shape
  : KW_OF array_element_type  { $$ = $2; }
  | KW_OF array_type_static  { $$ = N(s, Empty(s), At(s, $2, @2)); }
  | KW_OF dimension_by_list element_type  { $$ = N(s, At(s, $2, @2), At(s, $3, @3)); }
  | dimension_by_list element_type  { $$ = N(s, At(s, $1, @1), At(s, $2, @2)); }
  | "[" bracket_dimensions element_type  { $$ = N(s, At(s, $2, @2), At(s, $3, @3)); }
  | "[" bracket_dimensions KW_OF element_type  { $$ = N(s, At(s, $2, @2), At(s, $4, @4)); }
  | KW_OF "[" bracket_dimensions element_type  { $$ = N(s, At(s, $3, @3), At(s, $4, @4)); }
  ;

array_shape_sized
  : KW_OF array_element_type  { $$ = $2; }
  | KW_OF array_type_static  { $$ = N(s, Empty(s), At(s, $2, @2)); }
  | KW_OF dimension_list element_type  { $$ = N(s, At(s, $2, @2), At(s, $3, @3)); }
  | dimension_list element_type  { $$ = N(s, At(s, $1, @1), At(s, $2, @2)); }
  | "[" bracket_dimensions element_type  { $$ = N(s, At(s, $2, @2), At(s, $3, @3)); }
  | "[" bracket_dimensions KW_OF element_type  { $$ = N(s, At(s, $2, @2), At(s, $4, @4)); }
  | KW_OF "[" bracket_dimensions element_type  { $$ = N(s, At(s, $3, @3), At(s, $4, @4)); }
  ;

dimension_list
  : bitwise_expression  { $$ = N(s, At(s, $1, @1), Empty(s)); }
  | bitwise_expression dimension_separator dimension_list  { $$ = N(s, At(s, $1, @1), At(s, $3, @2, @3)); }
  ;

dimension_by_list
  : bitwise_expression  { $$ = N(s, At(s, $1, @1), Empty(s)); }
  | bitwise_expression KW_BY dimension_by_list  { $$ = N(s, At(s, $1, @1), At(s, $3, @2, @3)); }
  ;

bracket_dimensions
  : bitwise_expression "]"  { $$ = N(s, At(s, $1, @1), Empty(s)); }
  | bitwise_expression "," bracket_dimensions  { $$ = N(s, At(s, $1, @1), At(s, $3, @2, @3)); }
  ;

dimension_separator
  : KW_BY
  | ","
  ;

name_or_string
  : name
  | string_name
  ;

basic_type
  : KW_BOOLEAN  { $$ = N(s, At(s, K(s, KW_BOOLEAN), @1), Empty(s)); }
  | KW_CHARACTER  { $$ = N(s, At(s, K(s, KW_CHARACTER), @1), Empty(s)); }
  | KW_CURRENCY  { $$ = N(s, At(s, K(s, KW_CURRENCY), @1), Empty(s)); }
  | KW_NUMERIC precision_opt  { $$ = N(s, At(s, K(s, KW_NUMERIC), @1), $2); }
  | KW_REAL size_opt  { $$ = N(s, At(s, K(s, KW_REAL), @1), $2); }
  | KW_BYTE  { $$ = N(s, At(s, K(s, KW_BYTE), @1), Empty(s)); }
  | KW_INTEGER size_opt  { $$ = N(s, At(s, K(s, KIND_SIZED_INTEGER), @1), $2); }
  | KW_INTEGER KW_WITHOUT KW_SIGN  { $$ = N(s, At(s, K(s, KW_INT), @1), Empty(s)); }
  | KW_INTEGER KW_WITHOUT KW_SIGN size_spec  { $$ = N(s, At(s, K(s, KW_INT), @1), $4); }
  | KW_INTEGER size_spec KW_WITHOUT KW_SIGN  { $$ = N(s, At(s, K(s, KW_INT), @1), $2); }
  | KW_INT size_opt  { $$ = N(s, At(s, K(s, KIND_SIZED_INTEGER), @1), $2); }
  | KW_UNSIGNED KW_INT size_opt  { $$ = N(s, At(s, K(s, KW_INT), @1), $3); }
  | KW_INTEGER KW_SYSTEME  { $$ = N(s, At(s, K(s, KW_SYSTEME), @1, @2)); }
  | KW_SYSTEM KW_INT  { $$ = N(s, At(s, K(s, KW_SYSTEME), @1, @2)); }
  | KW_STRING  { $$ = N(s, At(s, K(s, KW_STRING), @1), Empty(s)); }
  | KW_STRING string_size  { $$ = N(s, At(s, K(s, KW_STRING), @1), $2); }
  | KW_FIXED KW_STRING string_size  { $$ = N(s, At(s, K(s, KW_FIXED), @1, @2), $3); }
  | KW_ASCIIZ KW_STRING string_size  { $$ = N(s, At(s, K(s, KW_ASCIIZ), @1, @2), $3); }
  | KW_PASCAL KW_STRING string_size  { $$ = N(s, At(s, K(s, KW_PASCAL), @1, @2), $3); }
  | KW_STRING KW_FIXED string_size  { $$ = N(s, At(s, K(s, KW_FIXED), @1, @2), $3); }
  | KW_STRING KW_ASCIIZ string_size  { $$ = N(s, At(s, K(s, KW_ASCIIZ), @1, @2), $3); }
  | KW_STRING KW_PASCAL string_size  { $$ = N(s, At(s, K(s, KW_PASCAL), @1, @2), $3); }
  | KW_UNICODE KW_STRING  { $$ = N(s, At(s, K(s, KW_UNICODE), @1, @2), Empty(s)); }
  | KW_UNICODE KW_STRING string_size  { $$ = N(s, At(s, K(s, KW_UNICODE), @1, @2), $3); }
  | KW_STRING KW_UNICODE  { $$ = N(s, At(s, K(s, KW_UNICODE), @1, @2), Empty(s)); }
  | KW_STRING KW_UNICODE string_size  { $$ = N(s, At(s, K(s, KW_UNICODE), @1, @2), $3); }
  | KW_ANSI KW_STRING  { $$ = N(s, At(s, K(s, KW_ANSI), @1, @2), Empty(s)); }
  | KW_ANSI KW_STRING string_size  { $$ = N(s, At(s, K(s, KW_ANSI), @1, @2), $3); }
  | KW_STRING KW_ANSI  { $$ = N(s, At(s, K(s, KW_ANSI), @1, @2), Empty(s)); }
  | KW_STRING KW_ANSI string_size  { $$ = N(s, At(s, K(s, KW_ANSI), @1, @2), $3); }
  | TK_541  { $$ = N(s, At(s, K(s, TK_541), @1), Empty(s)); }
  | TK_541 string_size  { $$ = N(s, At(s, K(s, TK_541), @1), $2); }
  | KW_PROCEDURE parameter_part_opt colon_type_opt  { $$ = N(s, At(s, K(s, KW_PROCEDURE), @1), $2, $3); s.bColonNames = 1; }
  | KW_PROCEDURE TK_IDENTIFIER  { $$ = N(s, At(s, K(s, KW_PROCEDURE), @1), Empty(s), Empty(s), $2); s.bColonNames = 1; }
  ;

size_opt
  : %empty  { $$ = Empty(s); }
  | size_spec
  ;

size_spec
  : KW_ON size_expression  { $$ = At(s, $2, @2); }
  | KW_ON size_expression KW_BYTE  { $$ = At(s, $2, @2); }
  ;

sized_numeric_type
  : byte_count KW_REAL  { $$ = N(s, At(s, K(s, KW_REAL), @1, @2), $1); }
  | byte_count "的" KW_REAL  { $$ = N(s, At(s, K(s, KW_REAL), @1, @3), $1); }
  | byte_count KW_INT  { $$ = N(s, At(s, K(s, KIND_SIZED_INTEGER), @1, @2), $1); }
  | byte_count "的" KW_INT  { $$ = N(s, At(s, K(s, KIND_SIZED_INTEGER), @1, @3), $1); }
  | byte_count KW_UNSIGNED KW_INT  { $$ = N(s, At(s, K(s, KW_INT), @1, @3), $1); }
  | byte_count "的" KW_UNSIGNED KW_INT  { $$ = N(s, At(s, K(s, KW_INT), @1, @4), $1); }
  ;

type_word
  : KW_UNSIGNED  { $$ = At(s, K(s, KW_UNSIGNED), @1); }
  | KW_SYSTEME  { $$ = At(s, K(s, KW_SYSTEME), @1); }
  | KW_UNICODE  { $$ = At(s, K(s, KW_UNICODE), @1); }
  | KW_ANSI  { $$ = At(s, K(s, KW_ANSI), @1); }
  | KW_ASCIIZ  { $$ = At(s, K(s, KW_ASCIIZ), @1); }
  | KW_PASCAL  { $$ = At(s, K(s, KW_PASCAL), @1); }
  | "补全空格"  { $$ = At(s, K(s, KW_IDEO_PAD_SPACES), @1); }
  ;

byte_count
  : integer_literal byte_word  { $$ = N(s, K(s, KIND_EXPRESSION), At(s, N(s, K(s, KIND_VALUE), $1), @1)); }
  | integer_literal "-" KW_BYTE  { $$ = N(s, K(s, KIND_EXPRESSION), At(s, N(s, K(s, KIND_VALUE), $1), @1)); }
  ;

precision_opt
  : %empty  { $$ = Empty(s); }
  | "(" "*" ")"  { $$ = At(s, N(s, Empty(s), Empty(s)), @2); }
  | "(" integer_literal ")"  { $$ = At(s, N(s, $2, Empty(s)), @2); }
  | "(" integer_literal "," integer_literal ")"  { $$ = At(s, N(s, $2, $4), @2, @4); }
  ;

string_size
  : KW_ON size_expression  { $$ = $2; }
  | KW_OF size_expression  { $$ = $2; }
  | size_expression
  ;

c_type
  : KW_INT_55  { $$ = N(s, At(s, K(s, TK_334), @1), Empty(s)); }
  | KW_INT_55 KW_WITHOUT KW_SIGN  { $$ = N(s, At(s, K(s, KIND_FIXED_UNSIGNED), @1), Empty(s)); }
  | TK_334  { $$ = N(s, At(s, K(s, TK_334), @1), Empty(s)); }
  | KW_UNSIGNED TK_334  { $$ = N(s, At(s, K(s, KIND_FIXED_UNSIGNED), @1), Empty(s)); }
  | KW_INTEGER KW_SHORT_FR  { $$ = N(s, At(s, K(s, KW_SHORT_FR), @2), Empty(s)); }
  | KW_SHORT KW_INT  { $$ = N(s, At(s, K(s, KW_SHORT_FR), @1), Empty(s)); }
  | KW_INTEGER KW_LONG  { $$ = N(s, At(s, K(s, KW_LONG), @2), Empty(s)); }
  | KW_INTEGER KW_LONG KW_WITHOUT KW_SIGN  { $$ = N(s, At(s, K(s, KIND_LONG_UNSIGNED), @2), Empty(s)); }
  | KW_LONG KW_INT  { $$ = N(s, At(s, K(s, KW_LONG), @1), Empty(s)); }
  | KW_UNSIGNED KW_LONG KW_INT  { $$ = N(s, At(s, K(s, KW_LONG), @1), Empty(s)); }
  | KW_LONG KW_UNSIGNED KW_INT  { $$ = N(s, At(s, K(s, KW_LONG), @1), Empty(s)); }
  | KW_REAL_55  { $$ = N(s, At(s, K(s, KW_REAL_55), @1), Empty(s)); }
  | KW_REAL KW_DOUBLE  { $$ = N(s, At(s, K(s, KW_DOUBLE), @2), Empty(s)); }
  | KW_DOUBLE KW_REAL  { $$ = N(s, At(s, K(s, KW_DOUBLE), @1), Empty(s)); }
  ;

array_type
  : KW_ARRAY attribute_list_opt array_shape  { $$ = N(s, At(s, K(s, KW_ARRAY), @1, @3), At(s, $3, @3), $2); }
  | KW_ARRAY KW_DYNAMIC  { $$ = N(s, At(s, K(s, KIND_DYNAMIC_ARRAY), @1, @2), Empty(s), nullptr, At(s, K(s, KW_DYNAMIC), @2)); }
  | KW_DYNAMIC KW_ARRAY  { $$ = N(s, At(s, K(s, KIND_DYNAMIC_ARRAY), @1, @2), Empty(s), nullptr, At(s, K(s, KW_DYNAMIC), @1)); }
  | KW_ASSOCIATIVE KW_ARRAY associative_tail_dynamic  { $$ = N(s, At(s, K(s, KW_ASSOCIATIF), @1, @3), At(s, $3, @3)); }
  | KW_ARRAY KW_ASSOCIATIF associative_tail_dynamic  { $$ = N(s, At(s, K(s, KW_ASSOCIATIF), @1, @3), At(s, $3, @3)); }
  ;

array_type_static
  : KW_ARRAY attribute_list_opt array_shape  { $$ = N(s, At(s, K(s, KW_ARRAY), @1, @3), At(s, $3, @3), $2); }
  | KW_ARRAY KW_DYNAMIC  { $$ = N(s, At(s, K(s, KIND_DYNAMIC_ARRAY), @1, @2), Empty(s), nullptr, At(s, K(s, KW_DYNAMIC), @2)); }
  | KW_DYNAMIC KW_ARRAY  { $$ = N(s, At(s, K(s, KIND_DYNAMIC_ARRAY), @1, @2), Empty(s), nullptr, At(s, K(s, KW_DYNAMIC), @1)); }
  | KW_ARRAY KW_STATIC attribute_list_opt array_shape_sized  { $$ = N(s, At(s, K(s, KIND_SIZED_ARRAY), @1, @4), At(s, $4, @4), $3); }
  | KW_STATIC KW_ARRAY attribute_list_opt array_shape_sized  { $$ = N(s, At(s, K(s, KIND_SIZED_ARRAY), @1, @4), At(s, $4, @4), $3); }
  | KW_ARRAY KW_FIXED attribute_list_opt array_shape_sized  { $$ = N(s, At(s, K(s, KIND_SIZED_ARRAY), @1, @4), At(s, $4, @4), $3); }
  | KW_FIXED KW_ARRAY attribute_list_opt array_shape_sized  { $$ = N(s, At(s, K(s, KIND_SIZED_ARRAY), @1, @4), At(s, $4, @4), $3); }
  | KW_ASSOCIATIVE KW_ARRAY associative_tail  { $$ = N(s, At(s, K(s, KW_ASSOCIATIF), @1, @3), At(s, $3, @3)); }
  | KW_ARRAY KW_ASSOCIATIF associative_tail  { $$ = N(s, At(s, K(s, KW_ASSOCIATIF), @1, @3), At(s, $3, @3)); }
  ;

array_type_local
  : KW_ARRAY attribute_list_opt array_shape_sized  { $$ = N(s, At(s, K(s, KW_ARRAY), @1, @3), At(s, $3, @3), $2); }
  | KW_ARRAY KW_DYNAMIC  { $$ = N(s, At(s, K(s, KIND_DYNAMIC_ARRAY), @1, @2), Empty(s), nullptr, At(s, K(s, KW_DYNAMIC), @2)); }
  | KW_DYNAMIC KW_ARRAY  { $$ = N(s, At(s, K(s, KIND_DYNAMIC_ARRAY), @1, @2), Empty(s), nullptr, At(s, K(s, KW_DYNAMIC), @1)); }
  | KW_ARRAY KW_DYNAMIC attribute_list_opt array_shape_sized  { $$ = N(s, At(s, K(s, KIND_DYNAMIC_ARRAY), @1, @4), At(s, $4, @4), $3, At(s, K(s, KW_DYNAMIC), @2)); }
  | KW_DYNAMIC KW_ARRAY attribute_list_opt array_shape_sized  { $$ = N(s, At(s, K(s, KIND_DYNAMIC_ARRAY), @1, @4), At(s, $4, @4), $3, At(s, K(s, KW_DYNAMIC), @1)); }
  | KW_ARRAY KW_STATIC attribute_list_opt array_shape_sized  { $$ = N(s, At(s, K(s, KIND_SIZED_ARRAY), @1, @4), At(s, $4, @4), $3); }
  | KW_STATIC KW_ARRAY attribute_list_opt array_shape_sized  { $$ = N(s, At(s, K(s, KIND_SIZED_ARRAY), @1, @4), At(s, $4, @4), $3); }
  | KW_ARRAY KW_FIXED attribute_list_opt array_shape_sized  { $$ = N(s, At(s, K(s, KIND_SIZED_ARRAY), @1, @4), At(s, $4, @4), $3); }
  | KW_FIXED KW_ARRAY attribute_list_opt array_shape_sized  { $$ = N(s, At(s, K(s, KIND_SIZED_ARRAY), @1, @4), At(s, $4, @4), $3); }
  | KW_ARRAY KW_LOCAL attribute_list_opt array_shape_sized  { $$ = N(s, At(s, K(s, KW_LOCAL), @1, @4), At(s, $4, @4), $3); }
  | KW_LOCAL KW_ARRAY attribute_list_opt array_shape_sized  { $$ = N(s, At(s, K(s, KW_LOCAL), @1, @4), At(s, $4, @4), $3); }
  | KW_ASSOCIATIVE KW_ARRAY associative_tail  { $$ = N(s, At(s, K(s, KW_ASSOCIATIF), @1, @3), At(s, $3, @3)); }
  | KW_ARRAY KW_ASSOCIATIF associative_tail  { $$ = N(s, At(s, K(s, KW_ASSOCIATIF), @1, @3), At(s, $3, @3)); }
  ;

associative_tail
  : constructor_arguments_opt attribute_list_opt KW_OF element_type  { $$ = N(s, $1, $4, $2); }
  ;

associative_tail_dynamic
  : attribute_list_opt KW_OF element_type  { $$ = N(s, Empty(s), $3, $1); }
  ;

qualified_name_list
  : qualified_name "," qualified_name_list  { $$ = N(s, $1, $3); }
  | qualified_name  { $$ = N(s, $1, Empty(s)); }
  ;

qualified_name
  : name
  | name "." name
  ;

constant_section
  : line_end constant_definitions KW_END  { $$ = N(s, $2, At(s, K(s, KW_END), @3), $1); }
  | constant_definition  { $$ = N(s, N(s, $1, Empty(s))); }
  ;

constant_definitions
  : %empty  { $$ = Empty(s); }
  | constant_definition statement_end constant_definitions  { $$ = N(s, $1, $3, $2); }
  | error statement_end { yyerrok; s.ResetContextFlags(); } constant_definitions  { $$ = N(s, Empty(s), $4, $2); }
  ;

constant_definition
  : name "=" expression  { $$ = N(s, K(s, KW_CONSTANT), $1, At(s, $3, @3)); }
  ;

body_lines
  : %empty  { $$ = Empty(s); }
  | body_line statement_end body_lines  { $$ = N(s, $1, $3, $2); }
  | error statement_end { yyerrok; s.ResetContextFlags(); } body_lines  { $$ = N(s, Empty(s), $4, $2); }
  ;

block_lines
  : %empty  { $$ = Empty(s); }
  | block_line statement_end block_lines  { $$ = N(s, $1, $3, $2); }
  | error statement_end { yyerrok; s.ResetContextFlags(); } block_lines  { $$ = N(s, Empty(s), $4, $2); }
  ;

inner_lines
  : %empty  { $$ = Empty(s); }
  | statement statement_end inner_lines  { $$ = N(s, $1, $3, $2); }
  | error statement_end { yyerrok; s.ResetContextFlags(); } inner_lines  { $$ = N(s, Empty(s), $4, $2); }
  ;

body_line
  : KW_END ":"  { $$ = N(s, At(s, K(s, KW_END), @1), Empty(s)); }
  | KW_CASE { s.bErrorWord = 1; } handler_word ":"  { $$ = N(s, At(s, $3, @1, @4), Empty(s)); s.bErrorWord = 0; }
  | block_line
  ;

handler_word
  : KW_ERROR  { $$ = K(s, KW_ERROR); }
  | KW_EXCEPTION  { $$ = K(s, KIND_EXCEPTION_HANDLER); }
  ;

block_line
  : else_part
  | statement
  ;

statement
  : compound_statement
  | simple_or_multi_assignment  { $$ = At(s, $1, @1); }
  | scope_word  { $$ = N(s, $1, Empty(s)); }
  | scope_word KW_CONSTANT  { $$ = N(s, $1, K(s, KW_CONSTANT)); }
  | KW_CONSTANT { OpenBlock(s, kBlockConstant, @1); } constant_section  { $$ = N(s, At(s, K(s, KW_CONSTANT), @1, @2), At(s, $3, @3)); CloseBlock(s); }
  ;

inline_statements
  : simple_statement ";" inline_statements  { $$ = N(s, At(s, $1, @1), $3); }
  | simple_statement ";"  { $$ = N(s, At(s, $1, @1), Empty(s)); }
  | simple_statement  { $$ = N(s, At(s, $1, @1), Empty(s)); }
  ;

inline_statements_opt
  : %empty  { $$ = Empty(s); }
  | inline_statements_multi
  ;

inline_statements_multi
  : simple_or_multi_assignment ";" inline_statements_multi  { $$ = N(s, At(s, $1, @1), $3); }
  | simple_or_multi_assignment ";"  { $$ = N(s, At(s, $1, @1), Empty(s)); }
  | simple_or_multi_assignment  { $$ = N(s, At(s, $1, @1), Empty(s)); }
  ;

line_mode_statement
  : name_list KW_IS { TypeWordsOn(s); } article_opt variable_or_composite_decl  { $$ = N(s, At(s, K(s, KW_IS), @1), At(s, $1, @1), $5); TypeWordsOff(s); }
  | procedure_header  { $$ = N(s, K(s, KW_PROCEDURE), $1); }
  | for_statement_line_mode
  | when_exception_line_mode
  | lvalue "=" initial_value  { $$ = N(s, At(s, K(s, KIND_ASSIGNMENT), @2), At(s, $1, @1), At(s, $3, @3)); }
  | lvalue "<=" expression  { $$ = N(s, At(s, K(s, TK_LESS_EQUAL), @2), At(s, $1, @1), $3); }
  | lvalue "<-" initial_value  { $$ = N(s, At(s, K(s, TK_ARROW), @2), At(s, $1, @1), At(s, $3, @3)); }
  | KW_EXTERN string_literal  { $$ = N(s, At(s, K(s, KW_EXTERNAL_CODE), @1), $2); }
  | KW_EXTERN qualified_name_list  { $$ = N(s, At(s, K(s, KW_EXTERNAL_DEFINITION), @1), $2); }
  ;

initializer
  : initial_value
  ;

result_value
  : initializer
  ;

simple_statement
  : KW_DBG_CPL "(" number_literal ")"  { $$ = N(s, At(s, K(s, KW_DBG_CPL), @1), $3); }
  | KW_DBG_CPL "(" number_literal "," argument_list ")"  { $$ = N(s, At(s, K(s, KW_DBG_CPL), @1), $3, At(s, $5, @5)); }
  | KW_PP_EXPECTED_ERROR "=" integer_literal  { $$ = N(s, At(s, K(s, KW_PP_EXPECTED_ERROR), @1), $3); }
  | KW_PP_EXPECTED_ERROR "=" integer_literal "," integer_literal  { $$ = N(s, At(s, K(s, KW_PP_EXPECTED_ERROR), @1), $3, $5); }
  | KW_BREAK  { $$ = N(s, At(s, K(s, KW_BREAK), @1)); }
  | KW_BREAK "(" integer_literal ")"  { $$ = N(s, At(s, K(s, KW_BREAK), @1), nullptr, $3); }
  | KW_BREAK ":"  { $$ = N(s, At(s, K(s, KW_BREAK), @1), At(s, K(s, TK_COLON), @1, @2)); }
  | KW_CONTINUE  { $$ = N(s, At(s, K(s, KW_CONTINUE), @1)); }
  | KW_CONTINUE "(" integer_literal ")"  { $$ = N(s, At(s, K(s, KW_CONTINUE), @1), nullptr, $3); }
  | KW_CONTINUE ":"  { $$ = N(s, At(s, K(s, KW_CONTINUE), @1), At(s, K(s, TK_COLON), @1, @2)); }
  | KW_BREAK KW_SWITCH  { $$ = N(s, At(s, K(s, KIND_BREAK_SWITCH), @1, @2), Empty(s)); }
  | KW_SWITCH KW_BREAK  { $$ = N(s, At(s, K(s, KIND_BREAK_SWITCH), @1, @2), Empty(s)); }
  | KW_STOP  { $$ = N(s, At(s, K(s, KW_STOP), @1), Empty(s)); }
  | KW_STOP KW_IF expression  { $$ = N(s, At(s, K(s, KIND_STOP_IF), @1), At(s, $3, @3)); }
  | KW_STOP "如果" expression  { $$ = N(s, At(s, K(s, KIND_STOP_IF), @1), At(s, $3, @3)); }
  | KW_RETURN  { $$ = N(s, At(s, K(s, KIND_RETURN_STATEMENT), @1)); }
  | "返回"  { $$ = N(s, At(s, K(s, KIND_RETURN_STATEMENT), @1)); }
  | KW_RESULT  { $$ = N(s, At(s, K(s, KIND_RESULT_STATEMENT), @1)); }
  | "发送回"  { $$ = N(s, At(s, K(s, KIND_RESULT_STATEMENT), @1)); }
  | KW_RETURN result_value  { $$ = N(s, At(s, K(s, KIND_RETURN_STATEMENT), @1), At(s, $2, @2)); }
  | "返回" result_value  { $$ = N(s, At(s, K(s, KIND_RETURN_STATEMENT), @1), At(s, $2, @2)); }
  | KW_RESULT result_value  { $$ = N(s, At(s, K(s, KIND_RESULT_STATEMENT), @1), At(s, $2, @2)); }
  | "发送回" result_value  { $$ = N(s, At(s, K(s, KIND_RESULT_STATEMENT), @1), At(s, $2, @2)); }
  | KW_RETURN "=" result_value  { $$ = N(s, At(s, K(s, KW_RESULT), @1), At(s, $3, @2)); }
  | "返回" "=" result_value  { $$ = N(s, At(s, K(s, KW_RESULT), @1), At(s, $3, @2)); }
  | KW_RESULT "=" result_value  { $$ = N(s, At(s, K(s, KW_RESULT), @1), At(s, $3, @2)); }
  | "发送回" "=" result_value  { $$ = N(s, At(s, K(s, KW_RESULT), @1), At(s, $3, @2)); }
  | KW_DELETE expression  { $$ = pMakeDeleteStatement(s, $2, @1, @2); }
  | KW_GOTO name  { $$ = N(s, At(s, K(s, KW_GOTO), @1), $2); }
  | KW_EXTERN string_literal  { $$ = N(s, At(s, K(s, KW_EXTERNAL_CODE), @1), $2); }
  | KW_EXTERNAL_CODE string_literal  { $$ = N(s, At(s, K(s, KW_EXTERNAL_CODE), @1), $2); }
  | KW_EXTERN qualified_name_list  { $$ = N(s, At(s, K(s, KW_EXTERNAL_DEFINITION), @1), $2); }
  | KW_EXTERNAL_DEFINITION qualified_name_list  { $$ = N(s, At(s, K(s, KW_EXTERNAL_DEFINITION), @1), $2); }
  | name ":" inline_statements_opt  { $$ = N(s, At(s, K(s, KIND_LABEL), @1), $1, $3); }
  | name_list KW_IS { TypeWordsOn(s); } article_opt variable_or_type_decl  { $$ = N(s, At(s, K(s, KW_IS), @2), At(s, $1, @1), $5); TypeWordsOff(s); }
  | name_list "是" { TypeWordsOn(s); } article_opt variable_decl_ideo  { $$ = N(s, At(s, K(s, KW_IS), @2), At(s, $1, @1), $5); TypeWordsOff(s); }
  | KW_LET name_list KW_IS { TypeWordsOn(s); } article_opt variable_or_type_decl  { $$ = N(s, At(s, K(s, KW_IS), @3), At(s, $2, @2), $6); TypeWordsOff(s); }
  | KW_LET name_list "为" { TypeWordsOn(s); } article_opt variable_decl_ideo  { $$ = N(s, At(s, K(s, KW_IS), @3), At(s, $2, @2), $6); TypeWordsOff(s); }
  | KW_LET name "=" initial_value  { $$ = N(s, At(s, K(s, KIND_LET_ASSIGN), @3), At(s, $2, @2), At(s, $4, @4)); }
  | KW_LET name "<-" initial_value  { $$ = N(s, At(s, K(s, KIND_LET_SHARE), @3), At(s, $2, @2), At(s, $4, @4)); }
  | KW_LET "(" let_name_list ")" "=" initializer  { $$ = N(s, At(s, K(s, KIND_LET_LIST_ASSIGN), @5), At(s, $3, @3), At(s, $6, @6)); }
  | KW_LET "(" let_name_list ")" "<-" initializer  { $$ = N(s, At(s, K(s, KIND_LET_LIST_SHARE), @5), At(s, $3, @3), At(s, $6, @6)); }
  | lvalue "=" initial_value  { $$ = N(s, At(s, K(s, KIND_ASSIGNMENT), @2), At(s, $1, @1), At(s, $3, @3)); }
  | lvalue "<=" expression  { $$ = N(s, At(s, K(s, TK_LESS_EQUAL), @2), At(s, $1, @1), $3); }
  | lvalue "<-" initial_value  { $$ = N(s, At(s, K(s, TK_ARROW), @2), At(s, $1, @1), At(s, $3, @3)); }
  | lvalue "++"  { $$ = N(s, At(s, K(s, TK_INCREMENT), @2), At(s, $1, @1)); }
  | lvalue "--"  { $$ = N(s, At(s, K(s, TK_DECREMENT), @2), At(s, $1, @1)); }
  | lvalue "+=" separator_opt expression  { $$ = N(s, At(s, K(s, TK_PLUS_ASSIGN), @2), At(s, $1, @1), At(s, $4, @4), $3); }
  | lvalue "+=" "[" expression "]"  { $$ = N(s, At(s, K(s, TK_LBRACKET), @2), At(s, $1, @1), At(s, $4, @4), At(s, K(s, TK_LBRACKET), @3, @5)); }
  | lvalue "-=" expression  { $$ = N(s, At(s, K(s, TK_MINUS_ASSIGN), @2), At(s, $1, @1), At(s, $3, @3)); }
  | lvalue  { $$ = N(s, At(s, K(s, KIND_REFERENCE), @1), At(s, $1, @1)); }
  | KW_EXCEPTION  { $$ = N(s, At(s, K(s, KW_EXCEPTION), @1), Empty(s)); }
  | lvalue "<=>" lvalue  { $$ = N(s, At(s, K(s, TK_SPACESHIP), @2), At(s, $1, @1), At(s, $3, @3)); }
  | KW_PP_LINE integer_literal  { $$ = N(s, At(s, K(s, KW_PP_LINE), @1), At(s, $2, @2)); SetLineFromLiteral(s, $2); }
  | attribute_statement  { $$ = N(s, At(s, K(s, TK_LESS), @1), $1); }
  ;

simple_or_multi_assignment
  : simple_statement
  | "(" lvalue_list ")" "=" initializer  { $$ = N(s, At(s, K(s, KIND_MULTIPLE_ASSIGN), @2), At(s, $2, @1, @3), $5); }
  | "(" lvalue_list ")" "<=" initializer  { $$ = N(s, At(s, K(s, KIND_MULTIPLE_COPY), @2), At(s, $2, @1, @3), $5); }
  | "(" lvalue_list ")" "<-" initializer  { $$ = N(s, At(s, K(s, KIND_MULTIPLE_SHARE), @2), At(s, $2, @1, @3), $5); }
  ;

separator_opt
  : %empty  { $$ = nullptr; }
  | "[" expression "]" "+"  { $$ = At(s, $2, @1, @3); }
  ;

compound_statement
  : when_exception_statement
  | loop_statement
  | while_statement
  | switch_statement
  | for_statement
  | for_statement_ideo
  | if_statement
  | pp_if_statement
  | pp_action_statement
  | on_statement
  | with_statement
  | block_section
  | internal_procedure
  ;

internal_procedure
  : TK_522 internal_procedure_name parameter_part_opt return_part_opt line_end inner_lines KW_END  { $$ = N(s, At(s, K(s, TK_522), @1), N(s, N(s, N(s, K(s, KW_PROCEDURE), nullptr, At(s, N(s, At(s, $2, @2), Empty(s)), @2)), At(s, $3, @3), At(s, $4, @4)), Empty(s), At(s, $6, @6)), N(s, At(s, K(s, KW_END), @7))); }
  ;

internal_procedure_name
  : TK_IDENTIFIER
  | TK_QUOTED
  ;

block_section
  : TK_BLOCK_START line_end inner_lines TK_BLOCK_END  { $$ = N(s, At(s, K(s, TK_BLOCK_START), @1), At(s, $3, @3), N(s, At(s, K(s, KW_END), @4))); }
  ;

with_statement
  : with_word lvalue line_end inner_lines KW_END  { $$ = N(s, At(s, K(s, KW_AVEC), @1), At(s, $2, @2), At(s, $4, @4), N(s, At(s, K(s, KW_END), @5))); }
  ;

with_word
  : KW_AVEC
  | KW_WITH
  ;

on_statement
  : KW_ON { OpenBlock(s, kBlockOn, @1); } expression on_body  { $$ = N(s, At(s, K(s, KW_ON), @1), At(s, $3, @3), $4); CloseBlock(s); }
  | KW_ON each_word { OpenBlock(s, kBlockOn, @1); } expression on_body  { $$ = N(s, At(s, K(s, KW_ON), @1, @2), At(s, $4, @4), $5, K(s, KW_ALL)); CloseBlock(s); }
  | "当有" { OpenBlock(s, kBlockOn, @1); } expression on_body  { $$ = N(s, At(s, K(s, KW_ON), @1), At(s, $3, @3), $4); CloseBlock(s); }
  ;

on_body
  : KW_RETURN  { $$ = N(s, At(s, K(s, KW_RETURN), @1)); }
  | KW_RESULT expression  { $$ = N(s, At(s, K(s, KW_RESULT), @1), $2); }
  | KW_DO line_end inner_lines KW_END  { $$ = N(s, At(s, K(s, KW_DO), @1), At(s, K(s, KW_END), @4), $3); }
  | KW_DO KW_END  { $$ = N(s, At(s, K(s, KW_DO), @1), At(s, K(s, KW_END), @2), Empty(s)); }
  ;

when_exception_line_mode
  : KW_WHEN { OpenBlock(s, kBlockWhenException, @1); } KW_EXCEPTION when_exception_line_tail  { $$ = N(s, At(s, K(s, KW_WHEN), @1), $4); CloseBlock(s); }
  ;

when_exception_statement
  : KW_WHEN { OpenBlock(s, kBlockWhenException, @1); } KW_EXCEPTION when_exception_tail  { $$ = N(s, At(s, K(s, KW_WHEN), @1), $4); CloseBlock(s); }
  | "当发生" { OpenBlock(s, kBlockWhenException, @1); } exception_ideo_tail  { $$ = $3; CloseBlock(s); }
  | "当异常" { OpenBlock(s, kBlockWhenException, @1); } KW_IN line_end when_exception_in_tail  { $$ = N(s, At(s, K(s, KW_WHEN), @1), $5); CloseBlock(s); }
  ;

when_exception_line_tail
  : %empty  { $$ = N(s, nullptr, Empty(s), Empty(s), N(s, nullptr)); }
  | inline_statements_multi  { $$ = N(s, nullptr, At(s, $1, @1), Empty(s), N(s, nullptr)); }
  | KW_IN  { $$ = N(s, Empty(s), Empty(s), Empty(s), N(s, At(s, K(s, KW_DO), @1))); }
  ;

when_exception_tail
  : statement_end block_lines KW_END  { $$ = N(s, nullptr, $2, Empty(s), N(s, nullptr, nullptr, At(s, K(s, KW_END), @3))); }
  | inline_statements_multi  { $$ = N(s, nullptr, $1, Empty(s), N(s, nullptr)); }
  | KW_IN line_end block_lines KW_DO line_end inner_lines KW_END  { $$ = N(s, $3, $6, Empty(s), N(s, At(s, K(s, KW_DO), @4), nullptr, At(s, K(s, KW_END), @7))); }
  | KW_IN line_end block_lines KW_DO line_end inner_lines KW_ELSE line_end inner_lines KW_END  { $$ = N(s, $3, $6, $9, N(s, At(s, K(s, KW_DO), @4), At(s, K(s, KW_ELSE), @7), At(s, K(s, KW_END), @10))); }
  ;

exception_ideo_tail
  : "异常" exception_ideo_body  { $$ = N(s, At(s, K(s, KW_WHEN), @1), $2); }
  | "异常" ":"  { $$ = N(s, At(s, K(s, KIND_EXCEPTION_HANDLER), @1, @2), Empty(s)); }
  | KW_ERROR ":"  { $$ = N(s, At(s, K(s, KW_ERROR), @1, @2), Empty(s)); }
  ;

exception_ideo_body
  : statement_end block_lines KW_END  { $$ = N(s, nullptr, $2, Empty(s), N(s, nullptr, nullptr, At(s, K(s, KW_END), @3))); }
  | inline_statements_multi  { $$ = N(s, nullptr, $1, Empty(s), N(s, nullptr)); }
  ;

when_exception_in_tail
  : block_lines KW_DO line_end inner_lines KW_END  { $$ = N(s, $1, $4, Empty(s), N(s, At(s, K(s, KW_DO), @2), nullptr, At(s, K(s, KW_END), @5))); }
  | block_lines KW_DO line_end inner_lines KW_ELSE line_end inner_lines KW_END  { $$ = N(s, $1, $4, $7, N(s, At(s, K(s, KW_DO), @2), At(s, K(s, KW_ELSE), @5), At(s, K(s, KW_END), @8))); }
  ;

loop_statement
  : KW_LOOP { OpenBlock(s, kBlockLoop, @1); } loop_count_opt loop_body_or_inline loop_end loop_condition_opt  { $$ = N(s, At(s, K(s, KW_LOOP), @1), N(s, $4, At(s, K(s, KW_END), @5), At(s, $3, @3), $6)); CloseBlock(s); }
  | "循环" { OpenBlock(s, kBlockLoop, @1); } loop_count_opt loop_body loop_end loop_condition_opt  { $$ = N(s, At(s, K(s, KW_LOOP), @1), N(s, $4, At(s, K(s, KW_END), @5), At(s, $3, @3), $6)); CloseBlock(s); }
  ;

loop_count_opt
  : %empty  { $$ = Empty(s); }
  | "(" expression ")"  { $$ = N(s, K(s, TK_LPAREN), nullptr, $2); }
  ;

loop_body
  : line_end block_lines  { $$ = $2; }
  | ";" inline_statements_multi  { $$ = $2; }
  ;

loop_body_or_inline
  : loop_body
  | inline_statements
  ;

loop_condition_opt
  : %empty  { $$ = Empty(s); }
  | expression
  ;

loop_end
  : KW_END
  | KW_DO KW_WHILE
  | KW_DO "只要"
  | KW_TO KW_DO KW_WHILE
  | "直到"
  ;

to_word
  : KW_TO
  | "直到"
  ;

while_statement
  : KW_WHILE expression { OpenBlock(s, kBlockWhile, @1); } line_end block_lines KW_END  { $$ = N(s, At(s, K(s, KW_WHILE), @1), At(s, $2, @2), N(s, $5, At(s, K(s, KW_END), @6))); CloseBlock(s); }
  | "只要" expression { OpenBlock(s, kBlockWhile, @1); } line_end block_lines KW_END  { $$ = N(s, At(s, K(s, KW_WHILE), @1), At(s, $2, @2), N(s, $5, At(s, K(s, KW_END), @6))); CloseBlock(s); }
  | KW_WHILE expression { OpenBlock(s, kBlockWhile, @1); } ";" inline_statements_multi KW_END  { $$ = N(s, At(s, K(s, KW_WHILE), @1), At(s, $2, @2), N(s, $5, At(s, K(s, KW_END), @6))); CloseBlock(s); }
  | "只要" expression { OpenBlock(s, kBlockWhile, @1); } ";" inline_statements_multi KW_END  { $$ = N(s, At(s, K(s, KW_WHILE), @1), At(s, $2, @2), N(s, $5, At(s, K(s, KW_END), @6))); CloseBlock(s); }
  | KW_WHILE expression { OpenBlock(s, kBlockWhile, @1); } inline_statements  { $$ = N(s, At(s, K(s, KW_WHILE), @1), At(s, $2, @2), N(s, $4, At(s, K(s, KW_END), @1))); CloseBlock(s); }
  ;

switch_statement
  : KW_SWITCH expression { OpenBlock(s, kBlockSwitch, @1); } line_end case_clauses KW_END  { $$ = N(s, At(s, K(s, KW_SWITCH), @1), At(s, $2, @2), $5, At(s, K(s, KW_END), @6)); CloseBlock(s); }
  ;

case_clauses
  : %empty  { $$ = Empty(s); }
  | case_clause case_clauses  { $$ = N(s, $1, $2); }
  ;

case_clause
  : KW_CASE { OpenBlock(s, kBlockCase, @1); s.bCaseValue = 1; } case_values case_body  { $$ = At(s, N(s, At(s, K(s, KW_CASE), @1), $3, $4), @1, @3); CloseBlock(s); }
  | KW_OTHER KW_CASE { s.bCaseValue = 1; } case_body  { $$ = At(s, N(s, At(s, K(s, KW_OTHER), @1, @2), $4), @1, @2); }
  | "情况" { OpenBlock(s, kBlockCase, @1); } ideo_case_values block_lines  { $$ = At(s, N(s, At(s, K(s, KW_CASE), @1), $3, $4), @1, @3); CloseBlock(s); }
  | "其他情况" ideo_other_case_body block_lines  { $$ = At(s, N(s, At(s, K(s, KW_OTHER), @1), $3), @1); }
  ;

case_values
  : case_value expected_error_opt  { $$ = N(s, $1, Empty(s), $2); }
  | case_value expected_error_opt "," case_values  { $$ = N(s, $1, $4, $2); }
  ;

ideo_other_case_body
  : line_end
  | ":" line_end
  | "," KW_THEN line_end_opt
  | KW_THEN line_end_opt
  ;

ideo_case_values
  : case_value expected_error_opt line_end  { $$ = N(s, $1, Empty(s), $2); }
  | case_value expected_error_opt ":" line_end  { $$ = N(s, $1, Empty(s), $2); }
  | case_value expected_error_opt "," KW_THEN line_end_opt  { $$ = N(s, $1, Empty(s), $2); }
  | case_value expected_error_opt KW_THEN line_end_opt  { $$ = N(s, $1, Empty(s), $2); }
  | case_value expected_error_opt "," ideo_case_values  { $$ = N(s, $1, $4, $2); }
  ;

expected_error_opt
  : %empty  { $$ = nullptr; }
  | KW_PP_EXPECTED_ERROR "=" integer_literal  { $$ = N(s, At(s, K(s, KW_PP_EXPECTED_ERROR), @1), $3); }
  ;

case_value
  : expression  { $$ = N(s, K(s, KW_CASE), $1); }
  | bitwise_expression to_word bitwise_expression  { $$ = N(s, At(s, K(s, KW_TO), @1, @3), At(s, $1, @1), At(s, $3, @3)); }
  | bitwise_expression to_word  { $$ = N(s, At(s, K(s, KW_TO), @1, @2), At(s, $1, @1)); }
  | to_word bitwise_expression  { $$ = N(s, At(s, K(s, KW_TO), @1, @2), nullptr, At(s, $2, @2)); }
  | comparison_operator bitwise_expression  { $$ = N(s, At(s, K(s, KW_IF), @1, @2), $1, At(s, $2, @2)); }
  | "<-" bitwise_expression  { $$ = N(s, At(s, K(s, KW_IF), @1, @2), At(s, K(s, TK_LESS), @1), At(s, pMakeSpecialNode(s, $2), @2)); }
  ;

case_body
  : ":" { s.bCaseValue = 0; } line_end_opt block_lines  { $$ = $4; }
  | line_end { s.bCaseValue = 0; } block_lines  { $$ = $3; }
  ;

for_statement_line_mode
  : KW_FOR for_variable "=" for_range { OpenBlock(s, kBlockFor, @1); } inline_statements  { $$ = N(s, At(s, K(s, KW_FOR), @1), At(s, $2, @2), At(s, $4, @4), N(s, $6, At(s, K(s, KW_END), @1))); CloseBlock(s); s.ClearAfterFor(); s.bEachTargets = 0; }
  | KW_FOR for_variable "=" for_range { OpenBlock(s, kBlockFor, @1); } ";" inline_statements_multi KW_END  { $$ = N(s, At(s, K(s, KW_FOR), @1), At(s, $2, @2), At(s, $4, @4), N(s, $7, At(s, K(s, KW_END), @8))); CloseBlock(s); s.ClearAfterFor(); s.bEachTargets = 0; }
  | KW_FOR for_variable "=" for_range { OpenBlock(s, kBlockFor, @1); }  { $$ = N(s, At(s, K(s, KW_FOR), @1), At(s, $2, @2), At(s, $4, @4)); CloseBlock(s); s.ClearAfterFor(); s.bEachTargets = 0; }
  | KW_FOR KW_CHAQUE "=" for_range { OpenBlock(s, kBlockFor, @1); }  { $$ = N(s, At(s, K(s, KW_FOR), @1), pMakeNameExpression(s, u"CHAQUE", nullptr), At(s, $4, @4)); CloseBlock(s); s.ClearAfterFor(); s.bEachTargets = 0; }
  | KW_FOR KW_EACH "=" for_range { OpenBlock(s, kBlockFor, @1); }  { $$ = N(s, At(s, K(s, KW_FOR), @1), pMakeNameExpression(s, u"EACH", nullptr), At(s, $4, @4)); CloseBlock(s); s.ClearAfterFor(); s.bEachTargets = 0; }
  | KW_FOR each_word { s.bEachTargets = 1; OpenBlock(s, kBlockForEach, @1); } for_each_target  { $$ = N(s, At(s, K(s, KW_ALL), @1, @2), $4); CloseBlock(s); s.ClearAfterFor(); s.bEachTargets = 0; }
  ;

for_statement
  : KW_FOR for_variable "=" for_range { OpenBlock(s, kBlockFor, @1); } inline_statements  { $$ = N(s, At(s, K(s, KW_FOR), @1), At(s, $2, @2), At(s, $4, @4), N(s, $6, At(s, K(s, KW_END), @1))); CloseBlock(s); s.ClearAfterFor(); s.bEachTargets = 0; }
  | KW_FOR for_variable "=" for_range { OpenBlock(s, kBlockFor, @1); } ";" inline_statements_multi KW_END  { $$ = N(s, At(s, K(s, KW_FOR), @1), At(s, $2, @2), At(s, $4, @4), N(s, $7, At(s, K(s, KW_END), @8))); CloseBlock(s); s.ClearAfterFor(); s.bEachTargets = 0; }
  | KW_FOR for_variable "=" for_range { OpenBlock(s, kBlockFor, @1); } for_body  { $$ = N(s, At(s, K(s, KW_FOR), @1), At(s, $2, @2), At(s, $4, @4), $6); CloseBlock(s); }
  | KW_FOR KW_CHAQUE "=" for_range { OpenBlock(s, kBlockFor, @1); } for_body  { $$ = N(s, At(s, K(s, KW_FOR), @1), pMakeNameExpression(s, u"CHAQUE", nullptr), At(s, $4, @4), $6); CloseBlock(s); }
  | KW_FOR KW_EACH "=" for_range { OpenBlock(s, kBlockFor, @1); } for_body  { $$ = N(s, At(s, K(s, KW_FOR), @1), pMakeNameExpression(s, u"EACH", nullptr), At(s, $4, @4), $6); CloseBlock(s); }
  | KW_FOR each_word { s.bEachTargets = 1; OpenBlock(s, kBlockForEach, @1); } for_each_target for_body  { $$ = N(s, At(s, K(s, KW_ALL), @1, @2), $4, $5); CloseBlock(s); }
  ;

for_statement_ideo
  : "对于" for_variable_ideo "=" for_range { OpenBlock(s, kBlockFor, @1); } inline_statements  { $$ = N(s, At(s, K(s, KW_FOR), @1), At(s, $2, @2), At(s, $4, @4), N(s, $6, At(s, K(s, KW_END), @1))); CloseBlock(s); s.ClearAfterFor(); s.bEachTargets = 0; }
  | "对于" for_variable_ideo "=" for_range { OpenBlock(s, kBlockFor, @1); } ";" inline_statements_multi KW_END  { $$ = N(s, At(s, K(s, KW_FOR), @1), At(s, $2, @2), At(s, $4, @4), N(s, $7, At(s, K(s, KW_END), @8))); CloseBlock(s); s.ClearAfterFor(); s.bEachTargets = 0; }
  | "对于" for_variable_ideo "=" for_range { OpenBlock(s, kBlockFor, @1); } for_body  { $$ = N(s, At(s, K(s, KW_FOR), @1), At(s, $2, @2), At(s, $4, @4), $6); CloseBlock(s); }
  | "对于" for_each_target_ideo for_body  { $$ = N(s, At(s, K(s, KW_ALL), @1, @2), $2, $3); }
  ;

for_each_target
  : KW_ELEMENT for_each_conditions_opt identifier_opt  { $$ = N(s, K(s, KW_ALL), pMakeNameCall(s, u"ELEMENT"), $2, $3); }
  | KW_LIGNE for_each_conditions_opt identifier_opt  { $$ = N(s, K(s, KW_ALL), pMakeNameCall(s, u"LIGNE"), $2, $3); }
  | KW_ROW for_each_conditions_opt identifier_opt  { $$ = N(s, K(s, KW_ALL), pMakeNameCall(s, u"ROW"), $2, $3); }
  | KW_SELECTIONNEE for_each_conditions_opt identifier_opt  { $$ = N(s, K(s, KW_ALL), pMakeNameCall(s, u"SELECTIONNEE"), $2, $3); }
  | KW_SELECTED for_each_conditions_opt identifier_opt  { $$ = N(s, K(s, KW_ALL), pMakeNameCall(s, u"SELECTED"), $2, $3); }
  | KW_SEPAREE for_each_conditions_opt identifier_opt  { $$ = N(s, K(s, KW_ALL), pMakeNameCall(s, u"SEPAREE"), $2, $3); }
  | KW_SEPARATED for_each_conditions_opt identifier_opt  { $$ = N(s, K(s, KW_ALL), pMakeNameCall(s, u"SEPARATED"), $2, $3); }
  | KW_POSITION for_each_conditions_opt identifier_opt  { $$ = N(s, K(s, KW_ALL), pMakeNameCall(s, u"POSITION"), $2, $3); }
  | bitwise_expression identifier_opt  { $$ = N(s, K(s, KW_ALL), $1, Empty(s), $2); }
  | bitwise_expression for_each_conditions identifier_opt  { $$ = N(s, K(s, KW_ALL), $1, $2, $3); }
  | bitwise_expression for_each_options_opt KW_OF { s.ClearAfterFor(); s.bEachTargets = 0; } expression for_each_filter_opt  { $$ = N(s, At(s, K(s, KW_ELEMENT), @1), N(s, At(s, $1, @1)), N(s, $5, $2), $6); }
  | KW_ELEMENT bitwise_expression for_each_options_opt KW_OF { s.ClearAfterFor(); s.bEachTargets = 0; } expression for_each_filter_opt  { $$ = N(s, At(s, K(s, KW_ELEMENT), @1), N(s, At(s, $2, @2)), N(s, $6, $3), $7); }
  | expression "," lvalue for_each_options_opt KW_OF { s.ClearAfterFor(); s.bEachTargets = 0; } expression for_each_filter_opt  { $$ = N(s, At(s, K(s, KW_ELEMENT), @1), N(s, At(s, $1, @1), At(s, $3, @3)), N(s, $7, $4), $8); }
  | KW_ELEMENT expression "," lvalue for_each_options_opt KW_OF { s.ClearAfterFor(); s.bEachTargets = 0; } expression for_each_filter_opt  { $$ = N(s, At(s, K(s, KW_ELEMENT), @1), N(s, At(s, $2, @2), At(s, $4, @4)), N(s, $8, $5), $9); }
  | expression "," lvalue_opt "," lvalue for_each_options_opt KW_OF { s.ClearAfterFor(); s.bEachTargets = 0; } expression for_each_filter_opt  { $$ = N(s, At(s, K(s, KW_ELEMENT), @1), N(s, At(s, $1, @1), At(s, $3, @3), At(s, $5, @5)), N(s, $9, $6), $10); }
  | KW_ELEMENT expression "," lvalue_opt "," lvalue for_each_options_opt KW_OF { s.ClearAfterFor(); s.bEachTargets = 0; } expression for_each_filter_opt  { $$ = N(s, At(s, K(s, KW_ELEMENT), @1), N(s, At(s, $2, @2), At(s, $4, @4), At(s, $6, @6)), N(s, $10, $7), $11); }
  | KW_LIGNE KW_OF expression identifier_opt  { $$ = N(s, At(s, K(s, KW_LIGNE), @1), N(s, nullptr), $3, $4); }
  | KW_LIGNE lvalue KW_OF expression identifier_opt  { $$ = N(s, At(s, K(s, KW_LIGNE), @1), N(s, $2), $4, $5); }
  | KW_LIGNE lvalue_opt "," lvalue KW_OF expression identifier_opt  { $$ = N(s, At(s, K(s, KW_LIGNE), @1), N(s, $2, $4), $6, $7); }
  | KW_ROW KW_OF expression identifier_opt  { $$ = N(s, At(s, K(s, KW_LIGNE), @1), N(s, nullptr), $3, $4); }
  | KW_ROW lvalue KW_OF expression identifier_opt  { $$ = N(s, At(s, K(s, KW_LIGNE), @1), N(s, $2), $4, $5); }
  | KW_ROW lvalue_opt "," lvalue KW_OF expression identifier_opt  { $$ = N(s, At(s, K(s, KW_LIGNE), @1), N(s, $2, $4), $6, $7); }
  | KW_LIGNE KW_SELECTIONNEE KW_OF expression identifier_opt  { $$ = N(s, At(s, K(s, KW_SELECTIONNEE), @1, @2), N(s, nullptr), $4, $5); }
  | KW_LIGNE KW_SELECTIONNEE lvalue KW_OF expression identifier_opt  { $$ = N(s, At(s, K(s, KW_SELECTIONNEE), @1, @2), N(s, $3), $5, $6); }
  | KW_LIGNE KW_SELECTIONNEE lvalue_opt "," lvalue KW_OF expression identifier_opt  { $$ = N(s, At(s, K(s, KW_SELECTIONNEE), @1, @2), N(s, $3, $5), $7, $8); }
  | KW_SELECTED KW_ROW KW_OF expression identifier_opt  { $$ = N(s, At(s, K(s, KW_SELECTIONNEE), @1, @2), N(s, nullptr), $4, $5); }
  | KW_SELECTED KW_ROW lvalue KW_OF expression identifier_opt  { $$ = N(s, At(s, K(s, KW_SELECTIONNEE), @1, @2), N(s, $3), $5, $6); }
  | KW_SELECTED KW_ROW lvalue_opt "," lvalue KW_OF expression identifier_opt  { $$ = N(s, At(s, K(s, KW_SELECTIONNEE), @1, @2), N(s, $3, $5), $7, $8); }
  | KW_STRING lvalue KW_OF bitwise_expression separator_clause_opt for_each_filter_opt  { $$ = N(s, At(s, K(s, KW_SEPAREE), @1), N(s, At(s, $2, @2)), N(s, $4, $5), $6); }
  | KW_STRING lvalue "," lvalue KW_OF bitwise_expression separator_clause_opt for_each_filter_opt  { $$ = N(s, At(s, K(s, KW_SEPAREE), @1), N(s, At(s, $2, @2), At(s, $4, @4)), N(s, $6, $7), $8); }
  | KW_STRING lvalue "," lvalue_opt "," lvalue KW_OF bitwise_expression separator_clause_opt for_each_filter_opt  { $$ = N(s, At(s, K(s, KW_SEPAREE), @1), N(s, At(s, $2, @2), At(s, $4, @4), At(s, $6, @6)), N(s, $8, $9), $10); }
  | KW_POSITION lvalue KW_OF bitwise_expression KW_IN bitwise_expression for_each_filter_opt  { $$ = N(s, At(s, K(s, KW_POSITION), @1), N(s, At(s, $2, @2)), N(s, $4, $6), $7); }
  | KW_POSITION lvalue "," lvalue KW_OF bitwise_expression KW_IN bitwise_expression for_each_filter_opt  { $$ = N(s, At(s, K(s, KW_POSITION), @1), N(s, At(s, $2, @2), At(s, $4, @4)), N(s, $6, $8), $9); }
  ;

for_each_target_ideo
  : %empty  { $$ = nullptr; }
  | "每个" bitwise_expression ideo_each_filter_opt from_end_ideo_opt  { $$ = N(s, K(s, KW_ALL), $2, $3, $4); }
  | bitwise_expression "中每个" ideo_element_word_opt ideo_lvalue for_each_ideo_filter_opt  { $$ = N(s, At(s, K(s, KW_ELEMENT), @2, @3), N(s, At(s, $4, @4)), N(s, $1), $5); }
  | bitwise_expression "中每个" ideo_element_word_opt ideo_lvalue "," lvalue for_each_ideo_filter_opt  { $$ = N(s, At(s, K(s, KW_ELEMENT), @2, @3), N(s, At(s, $4, @4), At(s, $6, @6)), N(s, $1), $7); }
  | bitwise_expression "中每个" ideo_element_word_opt ideo_lvalue "," lvalue_opt "," lvalue for_each_ideo_filter_opt  { $$ = N(s, At(s, K(s, KW_ELEMENT), @2, @3), N(s, At(s, $4, @4), At(s, $6, @6), At(s, $8, @8)), N(s, $1), $9); }
  | bitwise_expression "中每个" "=" expression "的" ideo_element_word_opt ideo_lvalue for_each_ideo_filter_opt  { $$ = N(s, At(s, K(s, KW_ELEMENT), @2), N(s, At(s, $7, @7)), N(s, $1, nullptr, At(s, $4, @4)), $8); }
  | bitwise_expression "中每个" "=" expression "的" ideo_element_word_opt ideo_lvalue "," lvalue for_each_ideo_filter_opt  { $$ = N(s, At(s, K(s, KW_ELEMENT), @2), N(s, At(s, $7, @7), At(s, $9, @9)), N(s, $1, nullptr, At(s, $4, @4)), $10); }
  | bitwise_expression "中每个" "=" expression "的" ideo_element_word_opt ideo_lvalue "," lvalue_opt "," lvalue for_each_ideo_filter_opt  { $$ = N(s, At(s, K(s, KW_ELEMENT), @2), N(s, At(s, $7, @7), At(s, $9, @9), At(s, $11, @11)), N(s, $1, nullptr, At(s, $4, @4)), $12); }
  | bitwise_expression "中每个" ideo_read_word "的" ideo_element_word_opt ideo_lvalue for_each_ideo_filter_opt  { $$ = N(s, At(s, K(s, KW_ELEMENT), @2), N(s, At(s, $6, @6)), N(s, $1, At(s, $3, @3)), $7); }
  | bitwise_expression "中每个" ideo_read_word ideo_element_word_opt ideo_lvalue for_each_ideo_filter_opt  { $$ = N(s, At(s, K(s, KW_ELEMENT), @2), N(s, At(s, $5, @5)), N(s, $1, At(s, $3, @3)), $6); }
  | bitwise_expression "中每个" ideo_read_word "的" ideo_element_word_opt ideo_lvalue "," lvalue for_each_ideo_filter_opt  { $$ = N(s, At(s, K(s, KW_ELEMENT), @2), N(s, At(s, $6, @6), At(s, $8, @8)), N(s, $1, At(s, $3, @3)), $9); }
  | bitwise_expression "中每个" ideo_read_word ideo_element_word_opt ideo_lvalue "," lvalue for_each_ideo_filter_opt  { $$ = N(s, At(s, K(s, KW_ELEMENT), @2), N(s, At(s, $5, @5), At(s, $7, @7)), N(s, $1, At(s, $3, @3)), $8); }
  | bitwise_expression "中每个" ideo_read_word "的" ideo_element_word_opt ideo_lvalue "," lvalue_opt "," lvalue for_each_ideo_filter_opt  { $$ = N(s, At(s, K(s, KW_ELEMENT), @2), N(s, At(s, $6, @6), At(s, $8, @8), At(s, $10, @10)), N(s, $1, At(s, $3, @3)), $11); }
  | bitwise_expression "中每个" ideo_read_word ideo_element_word_opt ideo_lvalue "," lvalue_opt "," lvalue for_each_ideo_filter_opt  { $$ = N(s, At(s, K(s, KW_ELEMENT), @2), N(s, At(s, $5, @5), At(s, $7, @7), At(s, $9, @9)), N(s, $1, At(s, $3, @3)), $10); }
  | "每行" bitwise_expression from_end_ideo_opt  { $$ = N(s, At(s, K(s, KW_LIGNE), @1, @2), N(s, nullptr), $2, $3); }
  | bitwise_expression "中每一" "行" from_end_ideo_opt  { $$ = N(s, At(s, K(s, KW_LIGNE), @2, @3), N(s, nullptr), $1, $4); }
  | bitwise_expression "中每一" "行" lvalue from_end_ideo_opt  { $$ = N(s, At(s, K(s, KW_LIGNE), @2, @3), N(s, At(s, $4, @4)), $1, $5); }
  | bitwise_expression "中每一" "行" lvalue_opt "," lvalue from_end_ideo_opt  { $$ = N(s, At(s, K(s, KW_LIGNE), @2, @3), N(s, At(s, $4, @4), At(s, $6, @6)), $1, $7); }
  | bitwise_expression "中每个" "已选择" "行" from_end_ideo_opt  { $$ = N(s, At(s, K(s, KW_SELECTIONNEE), @2, @4), N(s, nullptr), $1, $5); }
  | bitwise_expression "中每个" "已选择" "行" lvalue from_end_ideo_opt  { $$ = N(s, At(s, K(s, KW_SELECTIONNEE), @2, @4), N(s, At(s, $5, @5)), $1, $6); }
  | bitwise_expression "中每个" "已选择" "行" lvalue_opt "," lvalue from_end_ideo_opt  { $$ = N(s, At(s, K(s, KW_SELECTIONNEE), @2, @4), N(s, At(s, $6, @6), At(s, $7, @7)), $1, $8); }
  | bitwise_expression "中每个" "子串" lvalue from_end_ideo_opt  { $$ = N(s, At(s, K(s, KW_SEPAREE), @2, @3), N(s, At(s, $4, @4)), N(s, $1), $5); }
  | bitwise_expression "中每个" "子串" lvalue_opt "," lvalue from_end_ideo_opt  { $$ = N(s, At(s, K(s, KW_SEPAREE), @2, @3), N(s, At(s, $4, @4), At(s, $6, @6)), N(s, $1), $7); }
  | bitwise_expression "中每个" "子串" lvalue_opt "," lvalue_opt "," lvalue from_end_ideo_opt  { $$ = N(s, At(s, K(s, KW_SEPAREE), @2, @3), N(s, At(s, $4, @4), At(s, $6, @6), At(s, $8, @8)), N(s, $1), $9); }
  | bitwise_expression "中被" bitwise_expression "分隔的每个" "子串" lvalue from_end_ideo_opt  { $$ = N(s, At(s, K(s, KW_SEPAREE), @4, @5), N(s, At(s, $6, @6)), N(s, $1, At(s, $3, @3)), $7); }
  | bitwise_expression "中被" bitwise_expression "分隔的每个" "子串" lvalue "," lvalue from_end_ideo_opt  { $$ = N(s, At(s, K(s, KW_SEPAREE), @4, @5), N(s, At(s, $6, @6), At(s, $8, @8)), N(s, $1, At(s, $3, @3)), $9); }
  | bitwise_expression "中被" bitwise_expression "分隔的每个" "子串" lvalue "," lvalue_opt "," lvalue from_end_ideo_opt  { $$ = N(s, At(s, K(s, KW_SEPAREE), @4, @5), N(s, At(s, $6, @6), At(s, $8, @8), At(s, $10, @10)), N(s, $1, At(s, $3, @3)), $11); }
  | bitwise_expression "中子串" bitwise_expression "的每个" "位置" lvalue for_each_ideo_filter_opt  { $$ = N(s, At(s, K(s, KW_POSITION), @4, @5), N(s, At(s, $6, @6)), N(s, At(s, $3, @3), $1), $7); }
  | bitwise_expression "中子串" bitwise_expression "的每个" "位置" lvalue "," lvalue for_each_ideo_filter_opt  { $$ = N(s, At(s, K(s, KW_POSITION), @4, @5), N(s, At(s, $6, @6), At(s, $8, @8)), N(s, At(s, $3, @3), $1), $9); }
  ;

each_word
  : KW_ALL
  | KW_CHAQUE
  | KW_EACH
  ;

for_each_options_opt
  : %empty  { $$ = nullptr; }
  | for_each_options
  ;

for_each_options
  : for_each_option  { $$ = N(s, $1); }
  | for_each_option "," for_each_options  { $$ = N(s, $1, $3); }
  ;

for_each_option
  : identifier  { $$ = N(s, At(s, N(s, At(s, K(s, TK_IDENTIFIER), @1), At(s, $1, @1)), @1)); }
  | KW_NOT identifier  { $$ = N(s, At(s, N(s, At(s, K(s, KW_NOT), @1)), @1), At(s, N(s, At(s, K(s, TK_IDENTIFIER), @2), At(s, $2, @2)), @2)); }
  | identifier identifier  { $$ = N(s, At(s, N(s, At(s, K(s, TK_IDENTIFIER), @1), At(s, $1, @1)), @1), At(s, N(s, At(s, K(s, TK_IDENTIFIER), @2), At(s, $2, @2)), @2)); }
  | KW_SELECTIONNEE  { $$ = N(s, At(s, N(s, At(s, K(s, KW_SELECTIONNEE), @1)), @1)); }
  | KW_NOT KW_SELECTIONNEE  { $$ = N(s, At(s, N(s, At(s, K(s, KW_NOT), @1)), @1), At(s, N(s, At(s, K(s, KW_SELECTIONNEE), @2)), @2)); }
  | identifier KW_SELECTIONNEE  { $$ = N(s, At(s, N(s, At(s, K(s, TK_IDENTIFIER), @1), At(s, $1, @1)), @1), At(s, N(s, At(s, K(s, KW_SELECTIONNEE), @2)), @2)); }
  ;

for_body
  : line_end { s.ClearAfterFor(); s.bEachTargets = 0; } block_lines KW_END  { $$ = N(s, $3, At(s, K(s, KW_END), @4)); }
  ;

identifier_opt
  : %empty  { $$ = nullptr; }
  | identifier  { $$ = N(s, $1); }
  ;

from_end_ideo_opt
  : %empty  { $$ = nullptr; }
  | "从尾部"  { $$ = N(s, nullptr, nullptr, nullptr, N(s, K(s, KW_IDEO_FROM_END))); }
  ;

for_each_filter_opt
  : %empty  { $$ = nullptr; }
  | identifier  { $$ = N(s, At(s, $1, @1)); }
  | KW_AVEC expression  { $$ = N(s, nullptr, At(s, $2, @2)); }
  | KW_AVEC expression identifier  { $$ = N(s, At(s, $3, @3), At(s, $2, @2)); }
  | KW_WHERE expression  { $$ = N(s, nullptr, At(s, $2, @2)); }
  | KW_WHERE expression identifier  { $$ = N(s, At(s, $3, @3), At(s, $2, @2)); }
  | KW_ON name  { $$ = N(s, nullptr, nullptr, At(s, $2, @2)); }
  | KW_ON name identifier  { $$ = N(s, At(s, $3, @3), nullptr, At(s, $2, @2)); }
  | KW_ON name KW_AVEC expression  { $$ = N(s, nullptr, At(s, $4, @4), At(s, $2, @2)); }
  | KW_ON name KW_AVEC expression identifier  { $$ = N(s, At(s, $5, @5), At(s, $4, @4), At(s, $2, @2)); }
  | KW_ON name KW_WHERE expression  { $$ = N(s, nullptr, At(s, $4, @4), At(s, $2, @2)); }
  | KW_ON name KW_WHERE expression identifier  { $$ = N(s, At(s, $5, @5), At(s, $4, @4), At(s, $2, @2)); }
  ;

for_each_ideo_filter_opt
  : %empty  { $$ = nullptr; }
  | "从尾部"  { $$ = N(s, nullptr, nullptr, nullptr, N(s, K(s, KW_IDEO_FROM_END))); }
  | KW_AVEC expression  { $$ = N(s, nullptr, $2); }
  | KW_SWITCH name  { $$ = N(s, nullptr, nullptr, $2); }
  ;

separator_clause_opt
  : %empty  { $$ = nullptr; }
  | KW_SEPAREE KW_BY bitwise_expression  { $$ = $3; }
  | KW_SEPARATED KW_BY bitwise_expression  { $$ = $3; }
  ;

ideo_lvalue
  : lvalue  { $$ = N(s, K(s, KIND_REFERENCE), $1); }
  | "(" lvalue ")"  { $$ = N(s, K(s, TK_LPAREN), $2); }
  ;

ideo_element_word_opt
  : %empty  { $$ = nullptr; }
  | "元素"
  ;

ideo_read_word
  : "已读"  { $$ = K(s, KW_IDEO_READ); }
  | KW_IDEO_READ_AGAIN  { $$ = K(s, KW_IDEO_READ_AGAIN); }
  ;

for_variable
  : lvalue  { $$ = N(s, At(s, K(s, KIND_REFERENCE), @1), $1); }
  ;

for_variable_ideo
  : variable_ref  { $$ = N(s, At(s, K(s, KIND_REFERENCE), @1), $1); }
  ;

for_range
  : bitwise_expression to_word bitwise_expression step_opt  { $$ = N(s, At(s, $1, @1), At(s, $3, @3), $4, N(s, K(s, KW_TO), K(s, KW_STEP))); }
  | bitwise_expression KW_SHORT_TO bitwise_expression step_opt  { $$ = N(s, At(s, $1, @1), At(s, $3, @3), $4, N(s, K(s, KW_SHORT_TO), K(s, KW_STEP))); }
  | bitwise_expression to_word bitwise_expression KW_SHORT_STEP expression  { $$ = N(s, At(s, $1, @1), At(s, $3, @3), At(s, $5, @5), N(s, K(s, KW_TO), K(s, KW_SHORT_STEP))); }
  | bitwise_expression KW_SHORT_TO bitwise_expression KW_SHORT_STEP expression  { $$ = N(s, At(s, $1, @1), At(s, $3, @3), At(s, $5, @5), N(s, K(s, KW_SHORT_TO), K(s, KW_SHORT_STEP))); }
  ;

step_opt
  : %empty  { $$ = Empty(s); }
  | KW_NOT expression  { $$ = At(s, $2, @2); }
  | KW_BY expression  { $$ = At(s, $2, @2); }
  | KW_STEP expression  { $$ = At(s, $2, @2); }
  ;

for_each_conditions_opt
  : %empty  { $$ = Empty(s); }
  | for_each_conditions
  ;

for_each_conditions
  : on_condition  { $$ = N(s, At(s, $1, @1), Empty(s)); }
  | on_condition with_condition  { $$ = N(s, At(s, $1, @1), At(s, $2, @2)); }
  | with_condition  { $$ = N(s, Empty(s), At(s, $1, @1)); }
  | with_condition on_condition  { $$ = N(s, At(s, $2, @2), At(s, $1, @1)); }
  ;

on_condition
  : KW_ON { s.ClearAfterFor(); s.bEachTargets = 0; } expression  { $$ = At(s, $3, @3); }
  ;

with_condition
  : KW_AVEC { s.ClearAfterFor(); s.bEachTargets = 0; } expression  { $$ = At(s, $3, @3); }
  | KW_WHERE { s.ClearAfterFor(); s.bEachTargets = 0; } expression  { $$ = At(s, $3, @3); }
  ;

ideo_each_filter_opt
  : %empty  { $$ = Empty(s); }
  | KW_SWITCH expression  { $$ = N(s, At(s, $2, @2), Empty(s)); }
  | KW_AVEC expression  { $$ = N(s, Empty(s), At(s, $2, @2)); }
  | KW_SWITCH expression KW_AVEC expression  { $$ = N(s, At(s, $2, @2), At(s, $4, @4)); }
  ;

if_statement
  : KW_IF expression { OpenBlock(s, kBlockIf, @1); } if_tail  { $$ = N(s, At(s, K(s, KW_IF), @1), At(s, $2, @2), $4); CloseBlock(s); }
  | "如果" expression { OpenBlock(s, kBlockIf, @1); } then_part  { $$ = N(s, At(s, K(s, KW_IF), @1), At(s, $2, @2), $4); CloseBlock(s); }
  ;

then_part
  : then_word inline_statements_multi  { $$ = N(s, At(s, K(s, KIND_THEN_INLINE), @1), $2, Empty(s)); CloseBlock(s); }
  | then_word inline_statements_multi else_part  { $$ = N(s, At(s, K(s, KIND_THEN_INLINE), @1), $2, $3); CloseBlock(s); }
  | then_word line_end inner_lines KW_END  { $$ = N(s, At(s, K(s, KIND_THEN_BLOCK), @1), $3, Empty(s), At(s, K(s, KW_END), @4)); CloseBlock(s); }
  | then_word line_end inner_lines else_part  { $$ = N(s, At(s, K(s, KW_THEN), @1), $3, $4); CloseBlock(s); }
  | line_end inner_lines KW_END  { $$ = N(s, At(s, K(s, KIND_THEN_BLOCK), @1), $2, Empty(s), At(s, K(s, KW_END), @3)); }
  | line_end inner_lines else_part  { $$ = N(s, At(s, K(s, KW_THEN), @1), $2, $3); }
  ;

if_tail
  : then_part
  | inline_statements  { $$ = N(s, At(s, K(s, KIND_THEN_INLINE), @1), $1, Empty(s)); }
  | inline_statements else_part  { $$ = N(s, At(s, K(s, KIND_THEN_INLINE), @1), $1, $2); }
  ;

then_word
  : KW_THEN  { OpenBlock(s, kBlockThen, @1); }
  | "," KW_THEN  { OpenBlock(s, kBlockThen, @2); }
  ;

else_part
  : KW_ELSE inline_statements_multi  { $$ = N(s, At(s, K(s, KW_ELSE), @1), $2); }
  | KW_ELSE { OpenBlock(s, kBlockElse, @1); } line_end inner_lines KW_END  { $$ = N(s, At(s, K(s, KW_ELSE), @1), $4, At(s, K(s, KW_ELSE), @5)); CloseBlock(s); }
  | KW_ELSE KW_IF { OpenBlock(s, kBlockIf, @2); } expression if_tail  { $$ = N(s, At(s, K(s, KIND_ELSE_IF), @1, @2), At(s, $4, @4), $5); CloseBlock(s); }
  | KW_ELSE "如果" { OpenBlock(s, kBlockIf, @2); } expression then_part  { $$ = N(s, At(s, K(s, KIND_ELSE_IF), @1, @2), At(s, $4, @4), $5); CloseBlock(s); }
  ;

pp_if_statement
  : KW_PP_IF { s.bTargetWords = 1; } KW_TARGET "=" pp_target_value { NotifyNodeValue(s, $5); } line_end block_lines pp_elseif_list KW_PP_END  { $$ = N(s, At(s, K(s, KW_PP_IF), @1), N(s, At(s, K(s, KW_TARGET), @3), $5), N(s, At(s, K(s, KW_PP_END), @10), $8), $9); s.bTargetWords = 0; s.nPpTarget = 0; }
  ;

pp_elseif_list
  : %empty  { $$ = nullptr; }
  | KW_PP_ELSEIF { s.bTargetWords = 1; } KW_TARGET "=" pp_target_value { NotifyNodeValue(s, $5); } line_end block_lines pp_elseif_list  { $$ = N(s, At(s, K(s, KW_PP_ELSEIF), @1), N(s, At(s, K(s, KW_TARGET), @3), $5), N(s, At(s, K(s, KW_PP_END), @1), $8), $9); }
  ;

pp_target_value
  : integer_literal
  ;

pp_action_statement
  : KW_PP_ACTION "=" string_literal line_end block_lines KW_PP_END  { $$ = N(s, At(s, K(s, KW_PP_ACTION), @1), $3, $5); }
  ;

expression_list
  : expression  { $$ = N(s, At(s, $1, @1), Empty(s)); }
  | expression "," line_break_opt expression_list  { $$ = N(s, At(s, $1, @1), $4); }
  ;

article_opt
  : %empty  { $$ = nullptr; }
  | KW_ARTICLE
  | KW_TO
  ;

reference_head
  : "{" expression brace_tail suffixes_opt  { $$ = N(s, At(s, K(s, TK_LBRACE), @1, @3), N(s, At(s, $2, @2), $3), $4); }
  | KW_OBJECT suffixes_opt  { $$ = N(s, At(s, K(s, KW_OBJECT), @1), $2); }
  | simple_name suffixes_opt  { $$ = N(s, K(s, KIND_REFERENCE), $1, $2); }
  | "." { s.bKeywordLookup = 0; } member_name  { $$ = At(s, $3, @1); }
  | ".." { s.bKeywordLookup = 0; } dotdot_member  { $$ = At(s, $3, @1); }
  ;

variable_ref
  : reference_head
  | TK_MARKER  { $$ = N(s, At(s, K(s, TK_MARKER), @1), $1); }
  ;

lvalue
  : variable_ref
  | string_name suffixes_opt  { $$ = N(s, K(s, KIND_REFERENCE), N(s, K(s, TK_IDENTIFIER), $1, Empty(s)), At(s, $2, @2)); }
  ;

type_reference
  : simple_name type_suffixes  { $$ = N(s, K(s, KIND_REFERENCE), $1, At(s, $2, @2)); }
  | string_name type_suffixes  { $$ = N(s, K(s, KIND_REFERENCE), N(s, K(s, TK_IDENTIFIER), $1, Empty(s)), At(s, $2, @2)); }
  ;

lvalue_opt
  : %empty  { $$ = nullptr; }
  | lvalue  { $$ = At(s, $1, @1); }
  ;

lvalue_list
  : lvalue  { $$ = N(s, At(s, $1, @1)); }
  | lvalue "," line_break_opt lvalue_list  { $$ = N(s, At(s, $1, @1), $4); }
  | "," line_break_opt lvalue_list  { $$ = N(s, nullptr, $3); }
  ;

let_name_list
  : name  { $$ = N(s, At(s, $1, @1)); }
  | name "," let_name_list  { $$ = N(s, At(s, $1, @1), $3); }
  | "," let_name_list  { $$ = N(s, nullptr, $2); }
  ;

brace_tail
  : "}"  { $$ = Empty(s); }
  | "," expression "}"  { $$ = $2; }
  ;

simple_name
  : identifier  { $$ = N(s, At(s, K(s, TK_IDENTIFIER), @1), $1, Empty(s)); }
  | TK_QUOTED  { $$ = N(s, At(s, K(s, TK_QUOTED), @1), $1, Empty(s)); }
  | colon_name  { $$ = At(s, $1, @1); }
  ;

suffixes_opt
  : %empty  { $$ = Empty(s); }
  | suffix
  ;

type_suffixes
  : %empty  { $$ = Empty(s); }
  | "." { s.bKeywordLookup = 0; } type_member_name  { $$ = At(s, $3, @1); }
  | colon_name type_suffixes  { $$ = N(s, K(s, KIND_MEMBER_MODIFIERS), At(s, $1, @1), $2); }
  | "(" arguments_opt ")" type_suffixes  { $$ = N(s, At(s, K(s, TK_LPAREN), @1, @3), $2, $4); }
  | "[" subscript "]" type_suffixes  { $$ = N(s, At(s, K(s, TK_LBRACKET), @1, @3), At(s, $2, @2), $4); }
  | KW_VARIABLE type_suffixes  { $$ = N(s, At(s, K(s, KW_VARIABLE), @1, @2), nullptr, $2); }
  ;

suffix
  : "." { s.bKeywordLookup = 0; } member_name  { $$ = At(s, $3, @1); }
  | ".." { s.bKeywordLookup = 0; } dotdot_member  { $$ = At(s, $3, @1); }
  | ">>" { s.bKeywordLookup = 0; } shift_member  { $$ = At(s, $3, @1); }
  | colon_name suffixes_opt  { $$ = N(s, K(s, KIND_MEMBER_MODIFIERS), At(s, $1, @1), $2); }
  | "(" {} arguments_opt ")" suffixes_opt  { $$ = N(s, At(s, K(s, TK_LPAREN), @1, @4), $3, $5); }
  | "[" subscript "]" suffixes_opt  { $$ = N(s, At(s, K(s, TK_LBRACKET), @1, @3), At(s, $2, @2), $4); }
  | "[[" double_subscript "]" "]" suffixes_opt  { $$ = N(s, At(s, K(s, TK_DOUBLE_LBRACKET), @1, @4), At(s, $2, @2), $5); }
  | "<<" attribute_items ">>" suffixes_opt  { $$ = N(s, At(s, K(s, TK_SHIFT_LEFT), @1, @3), At(s, $2, @2), $4); }
  ;

subscript
  : expression_list
  | expression KW_ON expression  { $$ = N(s, K(s, KW_ON), At(s, $1, @1), At(s, $3, @3)); }
  | expression to_word expression  { $$ = N(s, K(s, KW_TO), At(s, $1, @1), At(s, $3, @3)); }
  | expression to_word  { $$ = N(s, K(s, KW_TO), At(s, $1, @1), Empty(s)); }
  | to_word expression  { $$ = N(s, K(s, KW_TO), Empty(s), At(s, $2, @2)); }
  ;

dotdot_member
  : name { s.bKeywordLookup = 1; } suffixes_opt  { $$ = N(s, K(s, TK_DOUBLE_POINT), $1, $3); }
  | string_name { s.bKeywordLookup = 1; } suffixes_opt  { $$ = N(s, K(s, TK_DOUBLE_POINT), $1, $3); }
  ;

shift_member
  : name { s.bKeywordLookup = 1; } suffixes_opt  { $$ = N(s, K(s, TK_SHIFT_RIGHT), $1, $3); }
  | string_name { s.bKeywordLookup = 1; } suffixes_opt  { $$ = N(s, K(s, TK_SHIFT_RIGHT), $1, $3); }
  ;

member_name
  : name { s.bKeywordLookup = 1; } suffixes_opt  { $$ = N(s, K(s, TK_POINT), $1, $3); }
  | string_name { s.bKeywordLookup = 1; } suffixes_opt  { $$ = N(s, K(s, TK_POINT), $1, $3); }
  ;

type_member_name
  : name { s.bKeywordLookup = 1; } type_suffixes  { $$ = N(s, K(s, TK_POINT), $1, $3); }
  | string_name { s.bKeywordLookup = 1; } type_suffixes  { $$ = N(s, K(s, TK_POINT), $1, $3); }
  ;

colon_name
  : TK_COLON_NAME  { $$ = N(s, At(s, K(s, TK_COLON_NAME), @1), Empty(s), $1); }
  | TK_DOUBLE_COLON_NAME  { $$ = N(s, At(s, K(s, TK_DOUBLE_COLON_NAME), @1), Empty(s), $1); }
  ;

double_subscript
  : expression  { $$ = N(s, K(s, KIND_DOUBLE_SUBSCRIPT), At(s, $1, @1), Empty(s)); }
  | expression KW_ON expression  { $$ = N(s, K(s, KW_ON), At(s, $1, @1), At(s, $3, @3)); }
  | expression "长度是" expression  { $$ = N(s, K(s, KW_ON), At(s, $1, @1), At(s, $3, @3)); }
  | expression to_word expression  { $$ = N(s, K(s, KW_TO), At(s, $1, @1), At(s, $3, @3)); }
  | expression to_word  { $$ = N(s, K(s, KW_TO), At(s, $1, @1), Empty(s)); }
  | to_word expression  { $$ = N(s, K(s, KW_TO), Empty(s), At(s, $2, @2)); }
  ;

arguments_opt
  : %empty  { $$ = Empty(s); }
  | argument_list  { $$ = At(s, $1, @1); }
  ;

argument_list
  : argument  { $$ = N(s, $1, Empty(s)); }
  | argument "," line_break_opt argument_list  { $$ = N(s, $1, $4); }
  ;

argument
  : initial_value  { $$ = At(s, $1, @1); }
  | "<" { s.bNamedArgEnd = 1; } named_argument_name named_argument_end expression  { $$ = N(s, At(s, K(s, TK_COLON), @1, @4), At(s, $3, @3), At(s, $5, @5)); s.bNamedArgEnd = 0; }
  ;

named_argument_name
  : identifier  { $$ = N(s, At(s, K(s, TK_IDENTIFIER), @1), $1, Empty(s)); }
  | TK_QUOTED  { $$ = N(s, At(s, K(s, TK_QUOTED), @1), $1, Empty(s)); }
  ;

named_argument_end
  : ">" ":"
  | ">:"
  ;

expression
  : logical_expression  { $$ = At(s, $1, @1); }
  | logical_expression "?" expression KW_ELSE expression  { $$ = N(s, At(s, K(s, TK_QUESTION), @1), At(s, $1, @1), At(s, $3, @3), At(s, $5, @5)); }
  | KW_SWITCH "(" expression switch_expression_sep element_list switch_expression_default ")"  { $$ = N(s, At(s, K(s, KW_SWITCH), @1), At(s, $3, @3), At(s, $5, @5), $6); }
  ;

switch_expression_sep
  : "," line_break_opt
  | KW_THEN line_break_opt
  ;

switch_expression_default
  : %empty  { $$ = nullptr; }
  | KW_ELSE expression line_break_opt  { $$ = At(s, $2, @2); }
  ;

size_expression
  : bitwise_expression  { $$ = At(s, $1, @1); }
  ;

logical_expression
  : logical_expression logical_operator line_break_opt comparison_expression  { $$ = N(s, $2, At(s, $1, @1), At(s, $4, @4)); }
  | comparison_expression  { $$ = At(s, $1, @1); }
  ;

comparison_expression
  : KW_NOT comparison_expression  { $$ = N(s, K(s, KW_NOT), At(s, $2, @2)); }
  | bitwise_expression  { $$ = At(s, $1, @1); }
  | bitwise_expression comparison_operator bitwise_expression  { $$ = N(s, $2, At(s, $1, @1), At(s, $3, @3), Empty(s)); }
  | bitwise_expression KW_NOT comparison_operator bitwise_expression  { $$ = N(s, K(s, KW_NOT), At(s, N(s, $3, At(s, $1, @1), At(s, $4, @4), Empty(s)), @1, @4)); }
  | bitwise_expression "<-" bitwise_expression  { $$ = N(s, At(s, K(s, TK_LESS), @2), At(s, $1, @1), At(s, pMakeSpecialNode(s, $3), @3), Empty(s)); }
  | bitwise_expression comparison_operator bitwise_expression comparison_operator bitwise_expression  { $$ = N(s, At(s, K(s, TK_SCAN_THREE), @1, @5), N(s, $2, $4), N(s, At(s, $1, @1), At(s, $3, @3), At(s, $5, @5))); }
  | bitwise_expression "<-" bitwise_expression comparison_operator bitwise_expression  { $$ = N(s, At(s, K(s, TK_SCAN_THREE), @1, @5), N(s, At(s, K(s, TK_LESS), @2), $4), N(s, At(s, $1, @1), At(s, pMakeSpecialNode(s, $3), @3), At(s, $5, @5))); }
  | bitwise_expression comparison_operator bitwise_expression "<-" bitwise_expression  { $$ = N(s, At(s, K(s, TK_SCAN_THREE), @1, @5), N(s, $2, At(s, K(s, TK_LESS), @4)), N(s, At(s, $1, @1), At(s, $3, @3), At(s, pMakeSpecialNode(s, $5), @5))); }
  | bitwise_expression "<-" bitwise_expression "<-" bitwise_expression  { $$ = N(s, At(s, K(s, TK_SCAN_THREE), @1, @5), N(s, At(s, K(s, TK_LESS), @2), At(s, K(s, TK_LESS), @4)), N(s, At(s, $1, @1), At(s, pMakeSpecialNode(s, $3), @3), At(s, pMakeSpecialNode(s, $5), @5))); }
  | bitwise_expression comparison_operator bitwise_expression to_word bitwise_expression  { $$ = N(s, At(s, K(s, TK_SCAN_SEPARATED), @3, @5), At(s, $2, @2), N(s, At(s, K(s, TK_SCAN_THREE), @1, @5), N(s, K(s, TK_LESS_EQUAL), K(s, TK_LESS_EQUAL)), N(s, At(s, $3, @3), At(s, $1, @1), At(s, $5, @5)))); }
  | bitwise_expression "<-" bitwise_expression to_word bitwise_expression  { $$ = N(s, At(s, K(s, TK_SCAN_SEPARATED), @3, @5), At(s, K(s, TK_LESS), @2), N(s, At(s, K(s, TK_SCAN_THREE), @1, @5), N(s, K(s, TK_LESS_EQUAL), K(s, TK_LESS_EQUAL)), N(s, At(s, pMakeSpecialNode(s, $3), @3), At(s, $1, @1), At(s, $5, @5)))); }
  | bitwise_expression KW_IN "(" expression_list ")"  { $$ = N(s, At(s, K(s, KW_IN), @2), At(s, $1, @1), At(s, $4, @4)); }
  | bitwise_expression KW_SHORT_IN "(" expression_list ")"  { $$ = N(s, At(s, K(s, KW_SHORT_IN), @2), At(s, $1, @1), At(s, $4, @4)); }
  | bitwise_expression KW_IS lvalue  { $$ = N(s, At(s, K(s, KW_IS), @2), At(s, $1, @1), At(s, $3, @3)); }
  | bitwise_expression "是" lvalue  { $$ = N(s, At(s, K(s, KW_IS), @2), At(s, $1, @1), At(s, $3, @3)); }
  ;

bitwise_expression
  : bitwise_expression bitwise_operator line_break_opt shift_expression  { $$ = N(s, $2, At(s, $1, @1), At(s, $4, @4)); }
  | shift_expression  { $$ = At(s, $1, @1); }
  ;

shift_expression
  : shift_expression shift_operator line_break_opt additive_expression  { $$ = N(s, $2, At(s, $1, @1), At(s, $4, @4)); }
  | additive_expression  { $$ = At(s, $1, @1); }
  ;

additive_expression
  : additive_expression additive_operator line_break_opt multiplicative_expression  { $$ = N(s, $2, At(s, $1, @1), At(s, $4, @4)); RewritePendingOperator(s, $2); }
  | additive_expression "+" "[" expression "]"  { $$ = N(s, At(s, K(s, TK_RBRACKET), @2), At(s, $1, @1), At(s, $4, @4)); }
  | additive_expression "+" "[" expression "]" "+" multiplicative_expression  { $$ = N(s, At(s, K(s, TK_LBRACKET), @2, @5), At(s, $1, @1), At(s, $4, @4), At(s, $7, @7)); }
  | multiplicative_expression  { $$ = At(s, $1, @1); }
  | additive_expression "-" KW_BYTE  { $$ = N(s, K(s, KW_BYTE), At(s, $1, @1)); }
  ;

multiplicative_expression
  : multiplicative_expression multiplicative_operator line_break_opt power_expression  { $$ = N(s, $2, At(s, $1, @1), At(s, $4, @4)); }
  | power_expression  { $$ = At(s, $1, @1); }
  ;

power_expression
  : power_expression "^" line_break_opt unary_expression  { $$ = N(s, At(s, K(s, TK_CARET), @2), At(s, $1, @1), At(s, $4, @4)); }
  | unary_expression  { $$ = At(s, $1, @1); }
  ;

unary_expression
  : sign power_expression  { $$ = N(s, $1, At(s, $2, @2)); }
  | "~" unary_expression  { $$ = N(s, At(s, K(s, TK_TILDE), @1), At(s, $2, @2)); }
  | primary  { $$ = N(s, K(s, KIND_EXPRESSION), At(s, $1, @1)); }
  | "(" ")"  { $$ = K(s, KIND_VALUE_LIST); }
  | "(" initial_value "," line_break_opt element_list ")"  { $$ = N(s, At(s, $2, @2), $5); $$ = Rekind(s, $$, KIND_VALUE_LIST); }
  ;

bitwise_operator
  : "&"  { $$ = At(s, K(s, TK_AMPERSAND), @1); }
  | TK_538  { $$ = At(s, K(s, TK_AMPERSAND), @1); }
  | "|"  { $$ = At(s, K(s, TK_BAR), @1); }
  | "||"  { $$ = At(s, K(s, TK_DOUBLE_BAR), @1); }
  ;

shift_operator
  : KW_BIT_LEFT_SHIFT  { $$ = At(s, K(s, KW_BIT_LEFT_SHIFT), @1); }
  | KW_BIT_RIGHT_SHIFT  { $$ = At(s, K(s, KW_BIT_RIGHT_SHIFT), @1); }
  ;

logical_operator
  : KW_AND  { $$ = At(s, K(s, KW_AND), @1); }
  | KW_OR  { $$ = At(s, K(s, KW_OR), @1); }
  | KW_SHORT_AND  { $$ = At(s, K(s, KW_SHORT_AND), @1); }
  | KW_SHORT_OR  { $$ = At(s, K(s, KW_SHORT_OR), @1); }
  ;

comparison_operator
  : "="  { $$ = At(s, K(s, TK_EQUAL), @1); }
  | "等于"  { $$ = At(s, K(s, TK_EQUAL), @1); }
  | "<>"  { $$ = At(s, K(s, TK_NOT_EQUAL), @1); }
  | "不等于"  { $$ = At(s, K(s, TK_NOT_EQUAL), @1); }
  | "<"  { $$ = At(s, K(s, TK_LESS), @1); }
  | "小于"  { $$ = At(s, K(s, TK_LESS), @1); }
  | ">"  { $$ = At(s, K(s, TK_GREATER), @1); }
  | "大于"  { $$ = At(s, K(s, TK_GREATER), @1); }
  | "<="  { $$ = At(s, K(s, TK_LESS_EQUAL), @1); }
  | "小于等于"  { $$ = At(s, K(s, TK_LESS_EQUAL), @1); }
  | ">="  { $$ = At(s, K(s, TK_GREATER_EQUAL), @1); }
  | "大于等于"  { $$ = At(s, K(s, TK_GREATER_EQUAL), @1); }
  | "~="  { $$ = At(s, K(s, TK_TILDE_ASSIGN), @1); }
  | "约等于"  { $$ = At(s, K(s, TK_TILDE_ASSIGN), @1); }
  | "~~"  { $$ = At(s, K(s, TK_DOUBLE_TILDE), @1); }
  | "略等于"  { $$ = At(s, K(s, TK_DOUBLE_TILDE), @1); }
  | "[="  { $$ = At(s, K(s, TK_LBRACKET_EQUAL), @1); }
  | "开始于"  { $$ = At(s, K(s, TK_LBRACKET_EQUAL), @1); }
  | "[~"  { $$ = At(s, K(s, TK_LBRACKET_TILDE), @1); }
  | "约开始于"  { $$ = At(s, K(s, TK_LBRACKET_TILDE), @1); }
  | "[~~"  { $$ = At(s, K(s, TK_LBRACKET_DOUBLE_TILDE), @1); }
  | "略开始于"  { $$ = At(s, K(s, TK_LBRACKET_DOUBLE_TILDE), @1); }
  | "[=]"  { $$ = At(s, K(s, TK_LBRACKET_EQUAL_RBRACKET), @1); }
  | "[~]"  { $$ = At(s, K(s, TK_LBRACKET_TILDE_RBRACKET), @1); }
  | "[~~]"  { $$ = At(s, K(s, TK_LBRACKET_DOUBLE_TILDE_RBRACKET), @1); }
  | "=]"  { $$ = At(s, K(s, TK_EQUAL_RBRACKET), @1); }
  | "~]"  { $$ = At(s, K(s, TK_TILDE_RBRACKET), @1); }
  | "~~]"  { $$ = At(s, K(s, TK_DOUBLE_TILDE_RBRACKET), @1); }
  ;

multiplicative_operator
  : "*"  { $$ = At(s, K(s, TK_STAR), @1); }
  | "/"  { $$ = At(s, K(s, TK_SLASH), @1); }
  | KW_MODULO  { $$ = At(s, K(s, KW_MODULO), @1); }
  ;

additive_operator
  : "+"  { $$ = At(s, K(s, TK_PLUS), @1); }
  | "-"  { $$ = At(s, K(s, TK_MINUS), @1); }
  ;

sign
  : "+"  { $$ = At(s, K(s, KIND_UNARY_PLUS), @1); }
  | "-"  { $$ = At(s, K(s, TK_SPECIAL), @1); }
  ;

primary
  : number_literal  { $$ = N(s, K(s, KIND_VALUE), $1); }
  | string_literal  { $$ = N(s, K(s, KIND_VALUE), $1); }
  | multiline_string  { $$ = N(s, K(s, TK_MULTILINE_LINE), $1); }
  | string_literal suffix  { $$ = N(s, K(s, KIND_REFERENCE), At(s, N(s, K(s, KIND_VALUE), $1, $2), @1)); }
  | reference_head  { $$ = N(s, K(s, KIND_REFERENCE), At(s, $1, @1)); }
  | "&" lvalue  { $$ = N(s, At(s, K(s, TK_AMPERSAND), @1), At(s, $2, @2)); }
  | KW_MODULO "(" expression "," line_break_opt expression ")"  { $$ = N(s, At(s, K(s, KW_MODULO), @1), $3, $6); }
  | KW_BIT_LEFT_SHIFT "(" expression "," line_break_opt expression ")"  { $$ = N(s, At(s, K(s, KW_BIT_LEFT_SHIFT), @1), $3, $6); }
  | KW_BIT_RIGHT_SHIFT "(" expression "," line_break_opt expression ")"  { $$ = N(s, At(s, K(s, KW_BIT_RIGHT_SHIFT), @1), $3, $6); }
  | "(" initial_value ")"  { $$ = N(s, K(s, TK_LPAREN), $2); }
  | "[" element_list "]"  { $$ = N(s, K(s, TK_RPAREN), $2); }
  | "[" "]"  { $$ = N(s, K(s, TK_RPAREN), Empty(s)); }
  | "{" "}"  { $$ = N(s, K(s, TK_LBRACE)); }
  | "[[" element_list "]" double_bracket_tail "]"  { $$ = N(s, K(s, TK_RPAREN), N(s, N(s, K(s, KIND_EXPRESSION), At(s, N(s, K(s, TK_RPAREN), $2), @1)), $4)); }
  | TK_MARKER  { $$ = N(s, At(s, K(s, TK_MARKER), @1), $1); }
  | "*"  { $$ = N(s, At(s, K(s, TK_STAR), @1)); }
  | KW_RETURN  { $$ = N(s, At(s, K(s, KW_RETURN), @1)); }
  | "是"  { $$ = N(s, K(s, KIND_VALUE), TrueLeaf(s)); }
  ;

double_bracket_tail
  : line_break_opt  { $$ = Empty(s); }
  | "," line_break_opt  { $$ = Empty(s); }
  | "," line_break_opt element_list  { $$ = $3; }
  ;

element_list
  : initial_value "," line_break_opt element_list  { $$ = N(s, At(s, $1, @1), $4); }
  | initial_value "," line_break_opt  { $$ = N(s, At(s, $1, @1), Empty(s)); }
  | initial_value line_break_opt  { $$ = N(s, At(s, $1, @1), Empty(s)); }
  ;

string_literal
  : TK_STRING  { $$ = $1; }
  | TK_STRING_CURLY  { $$ = $1; }
  ;

multiline_string
  : TK_MULTILINE_UNTERMINATED  { $$ = $1; }
  | TK_MULTILINE_START multiline_lines TK_MULTILINE_END  { $$ = $2; }
  ;

multiline_lines
  : %empty  { $$ = nullptr; }
  | multiline_lines TK_MULTILINE_LINE  { $$ = N(s, $2, $1); }
  ;

identifier
  : TK_IDENTIFIER
  | TK_564
  ;

string_name
  : TK_STRING  { $$ = TextLeaf(s, $1); }
  | TK_STRING_CURLY  { $$ = TextLeaf(s, $1); }
  ;

name
  : identifier
  | TK_QUOTED
  ;

procedure_name
  : TK_IDENTIFIER TK_DOUBLE_COLON_NAME  { $$ = N(s, $2, $1); }
  | TK_QUOTED TK_DOUBLE_COLON_NAME  { $$ = N(s, $2, $1); }
  | procedure_simple_name  { $$ = N(s, At(s, $1, @1), Empty(s)); }
  ;

procedure_simple_name
  : TK_IDENTIFIER
  | TK_QUOTED
  | string_name
  | KW_CONSTRUCTOR  { $$ = K(s, KW_CONSTRUCTOR); }
  | KW_DESTRUCTOR  { $$ = K(s, KW_DESTRUCTOR); }
  ;

integer_literal
  : TK_INTEGER  { $$ = $1; }
  | TK_521  { $$ = $1; }
  ;

number_literal
  : TK_INTEGER  { $$ = $1; }
  | TK_521  { $$ = $1; }
  | TK_HEX_INTEGER  { $$ = $1; }
  | TK_NUMBER_C  { $$ = $1; }
  | TK_NUMBER_CX  { $$ = $1; }
  | TK_NUMBER_M  { $$ = $1; }
  | TK_REAL_EXPONENT  { $$ = $1; }
  | TK_NUMBER_R  { $$ = $1; }
  | TK_REAL  { $$ = $1; }
  | TK_NUMBER_N  { $$ = $1; }
  ;

initial_value
  : expression  { $$ = At(s, $1, @1); }
  | allocation  { $$ = At(s, $1, @1); }
  ;

allocation
  : KW_NEW article_opt allocation_target  { $$ = N(s, K(s, KW_NEW), $3); }
  ;

allocation_target
  : object_word_opt name constructor_arguments_opt  { $$ = N(s, K(s, KW_DYNAMIC), N(s, K(s, TK_IDENTIFIER), $2), $3); }
  | object_word_opt name TK_DOUBLE_COLON_NAME  { $$ = N(s, At(s, K(s, TK_DOUBLE_COLON_NAME), @2, @3), N(s, K(s, TK_IDENTIFIER), $2), $3); }
  | object_word_opt name_or_string "." name constructor_arguments_opt  { $$ = N(s, K(s, KW_DYNAMIC), N(s, K(s, TK_IDENTIFIER), $4), $5, $2); }
  | object_word_opt string_name constructor_arguments_opt  { $$ = N(s, K(s, KIND_NAMED_ALLOCATION), N(s, K(s, TK_IDENTIFIER), At(s, $2, @2)), $3); }
  | object_word_opt "(" expression ")" constructor_arguments_opt  { $$ = N(s, At(s, K(s, TK_LPAREN), @2, @4), $3, $5); }
  | object_word_opt KW_AUTOMATION expression  { $$ = N(s, At(s, K(s, KW_AUTOMATION), @2), $3); }
  | KW_ARRAY KW_DYNAMIC attribute_list_opt array_shape_sized  { $$ = N(s, At(s, K(s, KW_ARRAY), @1), $4, $3); }
  | KW_DYNAMIC KW_ARRAY attribute_list_opt array_shape_sized  { $$ = N(s, At(s, K(s, KW_ARRAY), @1), $4, $3); }
  | KW_ARRAY attribute_list_opt array_shape_sized  { $$ = N(s, At(s, K(s, KW_ARRAY), @1), $3, $2); }
  ;

object_word_opt
  : %empty  { $$ = nullptr; }
  | KW_OBJECT
  ;

constructor_arguments_opt
  : %empty  { $$ = Empty(s); }
  | "(" arguments_opt ")"  { $$ = $2; }
  ;

attributes_opt
  : %empty  { $$ = nullptr; }
  | comma_attributes
  | attribute_list
  ;

attributes
  : comma_attributes
  | attribute_list
  ;

comma_attributes
  : "," line_break_opt attribute_items  { $$ = At(s, $3, @1, @3); }
  ;

trailing_attributes_opt
  : %empty  { $$ = nullptr; }
  | comma_attributes
  ;

attribute_list_opt
  : %empty  { $$ = nullptr; }
  | attribute_list
  ;

attribute_list
  : "<" attribute_items ">"  { $$ = At(s, $2, @1, @3); }
  ;

attribute_statement
  : "<" attribute_items ">"  { $$ = N(s, At(s, K(s, TK_LESS), @1, @3), nullptr, nullptr, $2); }
  | "<" name ":" attribute_items ">"  { $$ = N(s, At(s, K(s, TK_IDENTIFIER), @1, @5), $2, nullptr, $4); }
  | "<" name TK_COLON_NAME attribute_value_opt attribute_statement_tail ">"  { $$ = N(s, At(s, K(s, TK_IDENTIFIER), @1, @5), $2, At(s, N(s, N(s, $3, pMakeEmptyStringNode(s)), $4), @3, @4), $5); }
  | "<" name TK_COLON_NAME "." name attribute_value_opt attribute_statement_tail ">"  { $$ = N(s, At(s, K(s, TK_IDENTIFIER), @1, @5), $2, At(s, N(s, N(s, $5, $3), $6), @3, @6), $7); }
  ;

attribute_statement_tail
  : %empty  { $$ = nullptr; }
  | "," line_break_opt attribute_items  { $$ = $3; }
  ;

attribute_items
  : attribute_item  { $$ = N(s, At(s, $1, @1)); }
  | attribute_item "," line_break_opt attribute_items  { $$ = N(s, At(s, $1, @1), $4); }
  ;

attribute_value_opt
  : %empty  { $$ = N(s, nullptr); }
  | "=" attribute_argument  { $$ = N(s, nullptr, At(s, N(s, At(s, $2, @2)), @2)); }
  | "(" attribute_arguments ")"  { $$ = N(s, nullptr, At(s, $2, @2)); }
  | attribute_words  { $$ = N(s, $1); }
  | attribute_words "=" attribute_argument  { $$ = N(s, $1, At(s, N(s, At(s, $3, @3)), @3)); }
  | attribute_words "(" attribute_arguments ")"  { $$ = N(s, $1, At(s, $3, @3)); }
  ;

attribute_item
  : attribute_words  { $$ = N(s, $1); }
  | attribute_words "=" attribute_argument  { $$ = N(s, $1, At(s, N(s, At(s, $3, @3)), @3)); }
  | attribute_words "(" attribute_arguments ")"  { $$ = N(s, $1, At(s, $3, @3)); }
  ;

attribute_words
  : attribute_word  { $$ = N(s, $1); }
  | attribute_word attribute_words  { $$ = N(s, $1, $2); }
  ;

attribute_word
  : name "." name  { $$ = N(s, $3, $1); }
  | name  { $$ = N(s, $1, pMakeEmptyStringNode(s)); }
  | KW_OF  { $$ = N(s, pMakePlaceholderName(s, KW_OF), pMakeEmptyStringNode(s)); }
  | KW_LOCAL  { $$ = N(s, pMakePlaceholderName(s, KW_LOCAL), pMakeEmptyStringNode(s)); }
  | KW_DYNAMIC  { $$ = N(s, pMakePlaceholderName(s, KW_DYNAMIC), pMakeEmptyStringNode(s)); }
  | KW_DESTRUCTOR  { $$ = N(s, pMakePlaceholderName(s, KW_DESTRUCTOR), pMakeEmptyStringNode(s)); }
  ;

attribute_arguments
  : attribute_argument  { $$ = N(s, At(s, $1, @1)); }
  | attribute_argument "," attribute_arguments  { $$ = N(s, At(s, $1, @1), $3); }
  ;

attribute_argument
  : string_literal  { $$ = N(s, At(s, $1, @1)); }
  | number_literal  { $$ = N(s, At(s, $1, @1)); }
  | name dotted_suffix_opt  { $$ = N(s, At(s, $1, @1), $2); }
  ;

dotted_suffix_opt
  : %empty  { $$ = nullptr; }
  | "." { s.bKeywordLookup = 0; } name { s.bKeywordLookup = 1; } dotted_suffix_opt  { $$ = N(s, At(s, K(s, TK_POINT), @1), At(s, $3, @3), At(s, $5, @5)); }
  ;

%%

// Bison's only message of its own: the stacks are at their limit.
static void yyerror(YYLTYPE*, CScanner& s, const char*) { s.ReportScanError(kMsgStackOverflow); }

// The token number of a parser symbol: the tokens are numbered densely.
static int32_t nTokenOfSymbol(yysymbol_kind_t symbol) {
  if (symbol == YYSYMBOL_YYEOF) return END_OF_INPUT;
  return int32_t(symbol) - YYSYMBOL_KW_START_DYNAMIC + KW_START_DYNAMIC;
}

// A syntax error: what was expected goes with the report, which chooses the
// error's number from it.
static int yyreport_syntax_error(const yypcontext_t* context, CScanner& s) {
  yysymbol_kind_t expected[YYNTOKENS];
  int count = yypcontext_expected_tokens(context, expected, YYNTOKENS);
  s.expectedTokens.clear();
  for (int i = 0; i < count; ++i) s.expectedTokens.push_back(nTokenOfSymbol(expected[i]));
  s.ReportScanError(kMsgParseError);
  return 0;
}

int32_t ParseSource(CScanner& s) noexcept {
  int32_t result = kParseAbandoned;
  try {
    result = yyparse(s);
  } catch (...) {
  }
  // A tree that lacks the records its pools could not give is no parse.
  if (s.pools.bExhausted()) {
    s.errorFlag = 1;
    if (result == kParseAccepted) result = kParseAbandoned;
  }
  return result;
}

namespace {

// The state entered from state 0 on the start symbol, and the state that
// one shifts the end of input to (-1 when it has no such shift).
void DescribeAcceptingPath(GrammarShape& shape) noexcept {
  int lhs = YYSYMBOL_compilation_unit - YYNTOKENS;
  int index = yypgoto[lhs] + 0;
  shape.startSymbolState = 0 <= index && index <= YYLAST && yycheck[index] == 0 ? yytable[index] : yydefgoto[lhs];
  index = yypact[shape.startSymbolState] + YYSYMBOL_YYEOF;
  bool shifts = !yypact_value_is_default(yypact[shape.startSymbolState]) && 0 <= index && index <= YYLAST &&
                yycheck[index] == YYSYMBOL_YYEOF && yytable[index] > 0;
  shape.endOfInputTarget = shifts ? yytable[index] : -1;
  shape.finalStateHasActions = !yypact_value_is_default(yypact[YYFINAL]);
}

}  // namespace

GrammarShape DescribeGrammar() noexcept {
  GrammarShape shape{};
  shape.rules = YYNRULES - 1;
  shape.nonterminals = YYNNTS - 1;
  shape.tokens = YYNTOKENS;
  shape.states = YYNSTATES;
  shape.tableLength = YYLAST + 1;
  shape.finalState = YYFINAL;
  for (int state = 0; state < YYNSTATES; ++state) {
    shape.statesWithoutActions += yypact_value_is_default(yypact[state]);
    shape.statesWithoutDefault += yydefact[state] == 0;
  }
  DescribeAcceptingPath(shape);
  return shape;
}

int32_t nGrammarSymbol(int32_t token) noexcept { return YYTRANSLATE(token); }
