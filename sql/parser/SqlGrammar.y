/* The grammar of the SQL dialect: statements, data definition, queries,
   conditions and expressions, rights and data-changing statements, function
   calls, names and the keywords that may stand for names. The expressions,
   conditions and joins are ambiguous; the precedence declarations below make
   them unambiguous, and the remaining conflicts resolve by shifting. */
%require "3.8"
%define api.pure full
%define api.prefix {sqlyy}
%define api.value.type {union SqlValue}
%define api.location.type {SqlLocation}
%define parse.error verbose
%locations
%parse-param {CSqlStatement* statement}
%lex-param {CSqlStatement* statement}
/* 177 conflicting (state, token) pairs in all: the precedence below settles
   71 of them, and these 106 resolve by shifting. */
%expect 106

%code requires {
#include "sql/tree/pieces/SqlValue.h"
class CSqlStatement;
// Both records are plain data: the stacks grow by copying them.
#define SQLYYLTYPE_IS_TRIVIAL 1
}

%code {
#include "sql/parser/SqlStatement.h"
#include "sql/tree/nodes/SqlQueryNode.h"

namespace {

int sqlyylex(SqlValue* value, SqlLocation* location, CSqlStatement* statement) {
  return statement->nLex(value, location);
}

void sqlyyerror(SqlLocation*, CSqlStatement* statement, const char*) { statement->ReportError(1); }

constexpr uint64_t Rights(uint32_t low, uint32_t high) { return (static_cast<uint64_t>(high) << 32) | low; }

sql::CSqlQueryNode* Node(const SqlValue& value) { return static_cast<sql::CSqlQueryNode*>(value.pointer); }
sql::CSqlLiteralValue* Literal(const SqlValue& value) { return static_cast<sql::CSqlLiteralValue*>(value.pointer); }
sql::CSqlLiteralList* Literals(const SqlValue& value) { return static_cast<sql::CSqlLiteralList*>(value.pointer); }
sql::CSqlExprList* Exprs(const SqlValue& value) { return static_cast<sql::CSqlExprList*>(value.pointer); }
sql::CSqlColumnList* Columns(const SqlValue& value) { return static_cast<sql::CSqlColumnList*>(value.pointer); }
sql::CSqlNameToken* Name(const SqlValue& value) { return static_cast<sql::CSqlNameToken*>(value.pointer); }
sql::CSqlTypeDescriptor* TypeDesc(const SqlValue& value) { return static_cast<sql::CSqlTypeDescriptor*>(value.pointer); }
sql::CSqlIndexDefinition* Index(const SqlValue& value) { return static_cast<sql::CSqlIndexDefinition*>(value.pointer); }
sql::CSqlColumnName* Column(const SqlValue& value) { return static_cast<sql::CSqlColumnName*>(value.pointer); }
sql::CSqlColumnDefinition* ColumnDef(const SqlValue& value) {
  return static_cast<sql::CSqlColumnDefinition*>(value.pointer);
}
sql::CSqlAlterTypeDescriptor* AlterType(const SqlValue& value) {
  return static_cast<sql::CSqlAlterTypeDescriptor*>(value.pointer);
}
sql::CSqlJoin* Join(const SqlValue& value) { return static_cast<sql::CSqlJoin*>(value.pointer); }
// A FROM entry that is a sub-query: its index with bit 31 set (-1 stays).
int32_t SubQuerySource(int32_t index) { return index < 0 ? index : static_cast<int32_t>(index | 0x80000000u); }
sql::CSqlNameTokenList* Names(const SqlValue& value) { return static_cast<sql::CSqlNameTokenList*>(value.pointer); }

// A LIKE node told where its pattern, its escape and the whole predicate stand.
void* Like(sql::CSqlQueryNode* node, const SqlLocation* pattern, const SqlLocation* escape, const SqlLocation& whole) {
  if (!node) return nullptr;
  if (pattern) node->SetSubLocation(*pattern);
  if (escape) node->SetTailLocation(*escape);
  node->SetEndLocation(whole);
  return node;
}

// The integer of a number token's digits, at most INT32_MAX.
int32_t IntegerOf(const char16_t* digits) {
  int64_t value = 0;
  for (; *digits >= u'0' && *digits <= u'9' && value <= INT32_MAX; ++digits) value = value * 10 + (*digits - u'0');
  return value <= INT32_MAX ? static_cast<int32_t>(value) : INT32_MAX;
}

SqlLocation SpanOf(const SqlLocation& first, const SqlLocation& last) {
  SqlLocation span = first;
  span.last_line = last.last_line;
  span.last_column = last.last_column;
  return span;
}

}  // namespace

// The parser's stacks, once they outgrow their first size, are blocks the
// statement owns: a parse stopped by an exception leaves none behind.
#define YYMALLOC(size) statement->pParserBlock(size)
#define YYFREE(block) statement->FreeParserBlock(block)

// The location of a reduced rule: from its first symbol to its last; an
// empty rule starts at the last token read and ends at the entry below.
// Every reduction is also noted in the statement's reduction trace.
#define YYLLOC_DEFAULT(Current, Rhs, N)                                   \
  do {                                                                    \
    if (N) {                                                              \
      (Current).first_line = YYRHSLOC(Rhs, 1).first_line;                 \
      (Current).first_column = YYRHSLOC(Rhs, 1).first_column;             \
      (Current).last_line = YYRHSLOC(Rhs, N).last_line;                   \
      (Current).last_column = YYRHSLOC(Rhs, N).last_column;               \
    } else {                                                              \
      (Current).first_line = yylloc.first_line;                           \
      (Current).first_column = yylloc.first_column;                       \
      (Current).last_line = YYRHSLOC(Rhs, 0).last_line;                   \
      (Current).last_column = YYRHSLOC(Rhs, 0).last_column;               \
    }                                                                     \
    (Current).timestamp = 0;                                              \
    (Current).text = nullptr;                                             \
    statement->NoteReduction(yyn, yyr1[yyn], (Current));                  \
  } while (0)
}

%token SQL_PARAM 258
%token SQL_PARAM_ODBC 259
%token SQL_NAME 260
%token SQL_STRINGW 261
%token SQL_STRING 262
%token SQL_ODBC_DATE 263
%token SQL_ODBC_TIME 264
%token SQL_ODBC_DATETIME 265
%token SQL_ENTIER 266
%token SQL_REEL 267
%token SQL_REEL_EXP 268
%token COMP_EGAL 269
%token COMP_DIF 270
%token COMP_INF 271
%token COMP_SUP 272
%token COMP_INFEGAL 273
%token COMP_SUPEGAL 274
%token COMP_CONTIENT 275
%token COMP_COMMENCE 276
%token COMP_ENVEGAL 277
%token SQL_REGEXP 278
%token SQL_RLIKE 279
%token SQL_REGEXP2 280
%token SQL_NOT_REGEXP2 281
%token SQL_REGEXPLIKE 282
%token FUNC_AVG 283
%token FUNC_MIN 284
%token FUNC_MAX 285
%token FUNC_SUM 286
%token FUNC_COUNT 287
%token FUNC_STRING_AGG 288
%token FUNC_STDDEV 289
%token FUNC_STDDEV_POP 290
%token FUNC_STDDEV_SAMP 291
%token FUNC_VARIANCE 292
%token FUNC_VAR_POP 293
%token FUNC_VAR_SAMP 294
%token CALC_PLUS 295
%token CALC_PLUS_UNAIRE 296
%token CALC_MOINS 297
%token CALC_MOINS_UNAIRE 298
%token CALC_MUL 299
%token CALC_DIV 300
%token MATH_SIN 301
%token MATH_COS 302
%token MATH_TAN 303
%token MATH_ACOS 304
%token MATH_ASIN 305
%token MATH_ATAN 306
%token MATH_ATAN2 307
%token MATH_ROUND 308
%token MATH_SQRT 309
%token MATH_ABS 310
%token MATH_EXP 311
%token MATH_FLOOR 312
%token MATH_LN 313
%token MATH_LOG 314
%token MATH_LOG10 315
%token MATH_MOD 316
%token MATH_PI 317
%token MATH_POWER 318
%token MATH_SIGN 319
%token MATH_TRUNC 320
%token MATH_CEILING 321
%token MATH_CEIL 322
%token MATH_CBRT 323
%token MATH_DEGREES 324
%token MATH_DIV 325
%token MATH_RADIANS 326
%token MATH_RANDOM 327
%token MATH_UUID 328
%token STRING_LEFT 329
%token STRING_RIGHT 330
%token STRING_MID 331
%token STRING_SUBSTR 332
%token STRING_SUBSTRING 333
%token STRING_UPPER 334
%token STRING_LOWER 335
%token STRING_INITCAP 336
%token STRING_LTRIM 337
%token STRING_RTRIM 338
%token STRING_LENGTH 339
%token STRING_LEN 340
%token STRING_INSTR 341
%token STRING_PATINDEX 342
%token STRING_FIND_IN_SET 343
%token STRING_CHARACTER_LENGTH 344
%token STRING_CHAR_LENGTH 345
%token STRING_OCTET_LENGTH 346
%token STRING_REPLACE 347
%token STRING_OVERLAY 348
%token STRING_TRANSLATE 349
%token STRING_LPAD 350
%token STRING_RPAD 351
%token STRING_CONCAT 352
%token STRING_POSITION 353
%token STRING_ASCII 354
%token STRING_UNICODE 355
%token STRING_BIN 356
%token STRING_HEX 357
%token STRING_OCT 358
%token STRING_TRIM 359
%token STRING_BTRIM 360
%token STRING_CHR 361
%token STRING_SOUNDEX 362
%token STRING_SOUNDEX2 363
%token STRING_DECODE 364
%token STRING_UCASE 365
%token STRING_LCASE 366
%token STRING_UNHEX 367
%token STRING_SPACE 368
%token STRING_REVERSE 369
%token STRING_REPEAT 370
%token STRING_FIELD 371
%token STRING_ELT 372
%token STRING_SPLIT_PART 373
%token STRING_MD5 374
%token STRING_SHA 375
%token STRING_SHA1 376
%token STRING_XML_EXTRACT_VALUE 377
%token SQL_SOUND 378
%token SQL_SOUND2 379
%token SQL_COALESCE 380
%token SQL_NVL 381
%token SQL_ISNULL 382
%token SQL_IFNULL 383
%token SQL_LEAST 384
%token SQL_GREATEST 385
%token SQL_CAST 386
%token SQL_MATCH 387
%token SQL_AGAINST 388
%token DATE_ADDMONTH 389
%token DATE_LASTDAY 390
%token DATE_MONTHSBETWEEN 391
%token DATE_NEWTIME 392
%token DATE_NEXTDAY 393
%token DATE_SYSDATE 394
%token DATE_CURRENTDATE 395
%token DATE_TO_DATE 396
%token SQL_TO_CHAR 397
%token SQL_SMALLINT 398
%token SQL_CHARACTER 399
%token SQL_CHAR 400
%token SQL_DECIMAL 401
%token SQL_DOUBLE 402
%token SQL_FLOAT 403
%token SQL_INTEGER 404
%token SQL_NUMERIC 405
%token SQL_NUMBER 406
%token SQL_REAL 407
%token SQL_STRINGUTF8 408
%token SQL_VARCHAR 409
%token SQL_NVARCHAR 410
%token SQL_VARYING 411
%token SQL_BLOB 412
%token SQL_CLOB 413
%token SQL_TEXT 414
%token SQL_NCLOB 415
%token SQL_NTEXT 416
%token SQL_BINARY 417
%token SQL_VARBINARY 418
%token SQL_TINYINT 419
%token SQL_BIGINT 420
%token SQL_DATE 421
%token SQL_DATETIME 422
%token SQL_TIME 423
%token SQL_MONEY 424
%token SQL_AUTO_INCREMENT 425
%token SQL_COMMENT 426
%token SQL_UNSIGNED 427
%token SQL_INDEX 428
%token SQL_COLLATE 429
%token SQL_CI 430
%token SQL_AI 431
%token SQL_ADD 432
%token SQL_ALTER 433
%token SQL_COLUMN 434
%token SQL_DATA 435
%token SQL_TYPE 436
%token SQL_RENAME 437
%token L_BRA 438
%token SQL_BLANK 439
%token LEX_ERREUR_1 440
%token LEX_ERREUR_2 441
%token LEX_ERREUR_3 442
%token SQL_ACCESS 443
%token SQL_ALL 444
%token SQL_ANY 445
%token SQL_AS 446
%token SQL_ASC 447
%token SQL_AUTHORIZATION 448
%token SQL_BACKUP 449
%token SQL_BETWEEN 450
%token SQL_BY 451
%token SQL_BOTH 452
%token SQL_BOTTOM 453
%token SQL_CASCADE 454
%token SQL_CASE 455
%token SQL_CHANGE 456
%token SQL_CHECK 457
%token SQL_CLOSE 458
%token SQL_COMMIT 459
%token SQL_CONNECT 460
%token SQL_CONSTRAINT 461
%token SQL_CONTINUE 462
%token SQL_CREATE 463
%token SQL_DROP 464
%token SQL_CROSS 465
%token SQL_CURRENT 466
%token SQL_DB 467
%token SQL_DEBUG 468
%token SQL_DEFAULT 469
%token SQL_DELETE 470
%token SQL_DESC 471
%token SQL_DISCONNECT 472
%token SQL_DISTINCT 473
%token SQL_DUPLICATE 474
%token SQL_ELSE 475
%token SQL_ENCRYPTED 476
%token SQL_END 477
%token SQL_ESCAPE 478
%token SQL_EXISTS 479
%token SQL_EXPLAIN 480
%token SQL_FETCH 481
%token SQL_FILE 482
%token SQL_FOR 483
%token SQL_FORBID 484
%token SQL_FOREIGN 485
%token SQL_FOUND 486
%token SQL_FROM 487
%token SQL_FULL 488
%token SQL_GOTO 489
%token SQL_GRANT 490
%token SQL_GROUP 491
%token SQL_HAVING 492
%token SQL_IF 493
%token SQL_IN 494
%token SQL_INDICATOR 495
%token SQL_INNER 496
%token SQL_INSERT 497
%token SQL_INTO 498
%token SQL_IS 499
%token SQL_JOIN 500
%token SQL_JOINPLUS 501
%token SQL_KEY 502
%token SQL_LEADING 503
%token SQL_LIKE 504
%token SQL_LIMIT 505
%token SQL_LAST_INSERT_ID 506
%token SQL_LOCK 507
%token SQL_MAINTENANCE 508
%token SQL_MANAGE 509
%token SQL_MATERIALIZED 510
%token SQL_MESSAGE 511
%token SQL_MODIF 512
%token SQL_NATURAL 513
%token SQL_NO 514
%token SQL_NULL 515
%token SQL_OF 516
%token SQL_OFFSET 517
%token SQL_ON 518
%token SQL_OPEN 519
%token SQL_OPTION 520
%token SQL_ORDER 521
%token SQL_OUTER 522
%token SQL_OWNER 523
%token SQL_PASSWORD 524
%token SQL_PERCENT 525
%token SQL_PLACING 526
%token STRING_PLUS 527
%token SQL_POURCENT 528
%token SQL_PRECISION 529
%token SQL_PRIMARY 530
%token SQL_PRIORITY 531
%token SQL_PRIVILEGES 532
%token SQL_PROCEDURE 533
%token SQL_PUBLIC 534
%token SQL_READ 535
%token SQL_REFRESH 536
%token SQL_REFERENCES 537
%token SQL_REPLICATE 538
%token SQL_RESTRICT 539
%token SQL_REVOKE 540
%token SQL_RIGHTS 541
%token SQL_RUN 542
%token SQL_ROLLBACK 543
%token SQL_SCHEMA 544
%token SQL_SEE 545
%token SQL_SEND 546
%token SQL_SELECT 547
%token SQL_SERVER 548
%token SQL_SET 549
%token SQL_SOME 550
%token SQL_SQLERROR 551
%token SQL_STOP 552
%token SQL_TABLE 553
%token SQL_TASK 554
%token SQL_THEN 555
%token SQL_TO 556
%token SQL_TOP 557
%token SQL_TRAILING 558
%token SQL_TRIGGER 559
%token SQL_UNION 560
%token SQL_UNIQUE 561
%token SQL_UPDATE 562
%token SQL_USER 563
%token SQL_USING 564
%token SQL_VALUES 565
%token SQL_VIEW 566
%token SQL_WHEN 567
%token SQL_WHENEVER 568
%token SQL_WHERE 569
%token SQL_WITH 570
%token SQL_WORK 571
%token SQL_KS 572
%token Reserve 573
%token '+' '-' '*' '/'
%token R_BRA 574
%token COMP_ENVCONTIENT 575
%token COMP_EGALSOUPLE 576
%token SQL_OR 577
%token SQL_XOR 578
%token SQL_AND 579
%token SQL_NOT 580
%token SQL_UMINUS 581
%token SQL_PREC_TOKEN 582
%token ';' '(' ')' ',' '.' ':'

%left SQL_JOIN SQL_NATURAL
%left SQL_CROSS
%left STRING_PLUS
%left '+' '-'
%left '*' '/'
%right SQL_UMINUS
%left SQL_OR
%left SQL_XOR
%left SQL_AND
%right SQL_NOT

%start Point_Entree

%%

Point_Entree
    : liste_commandes
    | expression_filtre
    ;

expression_filtre
    : condition  { statement->SetBareCondition(); statement->SetFilter(Node($1)); }
    ;

liste_commandes
    : une_commande_opt
    | liste_commandes ';' une_commande_opt
    ;

une_commande_opt
    : %empty
    | commande_attribution_droits  { statement->EndCommand(nullptr); }
    | commande_create_view  { statement->EndCommand(nullptr); }
    | commande_refresh_materialized_view  { statement->EndCommand(nullptr); }
    | commande_delete_sur_recherche  { statement->EndCommand(nullptr); }
    | commande_insert  { statement->EndCommand(nullptr); }
    | commande_select  { statement->EndCommand(nullptr); }
    | commande_update_sur_recherche  { statement->EndCommand(nullptr); }
    | commande_create_table  { statement->EndCommand(&@1); }
    | commande_drop  { statement->EndCommand(&@1); }
    | commande_alter_table  { statement->EndCommand(&@1); }
    | commande_create_index  { statement->EndCommand(&@1); }
    | commande_close
    | commande_commit
    | commande_fetch
    | commande_open
    | commande_rollback
    | commande_schema
    | commande_explain
    | SQL_WHENEVER SQL_NOT SQL_FOUND action  { statement->ReportErrorAt(0, @1); }
    | SQL_WHENEVER SQL_SQLERROR action  { statement->ReportErrorAt(0, @1); }
    ;

action
    : SQL_GOTO SQL_NAME
    | SQL_CONTINUE
    ;

commande_schema
    : SQL_CREATE SQL_SCHEMA SQL_AUTHORIZATION SQL_NAME liste_elements_schema_opt  { statement->ReportErrorAt(0, SpanOf(@1, @2)); }
    ;

liste_elements_schema_opt
    : %empty
    | liste_elements_schema
    ;

liste_elements_schema
    : element_schema
    | liste_elements_schema element_schema
    ;

element_schema
    : commande_create_table
    | commande_create_view
    | commande_attribution_droits
    ;

commande_create_table
    : commande_create_table_start '(' liste_elements_table ')'
    | commande_create_table_start commande_create_tableview_liste_colonnes_opt SQL_AS sous_requete_create_table with_no_data  { statement->SetCreateAsQuery($5.number); }
    ;

sous_requete_create_table
    : commande_select
    | '(' commande_select ')'
    ;

commande_create_table_start
    : SQL_CREATE SQL_TABLE nom_table  { statement->BeginCommand(6); statement->SetTableName($3.text, @3); }
    ;

with_no_data
    : %empty  { $$.number = 1; }
    | SQL_WITH SQL_DATA  { $$.number = 1; }
    | SQL_WITH SQL_NO SQL_DATA  { $$.number = 0; }
    ;

liste_elements_table
    : element_table
    | liste_elements_table ',' element_table
    ;

element_table
    : definition_colonne  { statement->AddColumnDef(ColumnDef($1)); }
    | definition_index  { statement->AddIndexToTable(Index($1), @1); }
    ;

definition_index_start_endqualifer
    : SQL_INDEX nom_def_index_col '(' nom_def_index_col option_composante_index  { $$.pointer = statement->pIndexDef($2.text, 2, $4.text, $5.number); }
    | definition_index_start_endqualifer ',' nom_def_index_col option_composante_index  { Index($1)->AddIndexComponent($3.text, $4.number); }
    ;

definition_index_start_endqualifer_noname
    : SQL_INDEX '(' nom_def_index_col option_composante_index  { $$.pointer = statement->pIndexDef(nullptr, 2, $3.text, $4.number); }
    | definition_index_start_endqualifer_noname ',' nom_def_index_col option_composante_index  { Index($1)->AddIndexComponent($3.text, $4.number); }
    ;

definition_index_start
    : SQL_PRIMARY SQL_KEY '(' nom_def_index_col option_composante_index  { $$.pointer = statement->pIndexDef(nullptr, 0, $4.text, $5.number); }
    | SQL_CONSTRAINT SQL_PRIMARY SQL_KEY '(' nom_def_index_col option_composante_index  { $$.pointer = statement->pIndexDef(nullptr, 0, $5.text, $6.number); }
    | SQL_CONSTRAINT nom_def_index_col SQL_PRIMARY SQL_KEY '(' nom_def_index_col option_composante_index  { $$.pointer = statement->pIndexDef($2.text, 0, $6.text, $7.number); }
    | SQL_UNIQUE nom_def_index_col '(' nom_def_index_col option_composante_index  { $$.pointer = statement->pIndexDef($2.text, 1, $4.text, $5.number); }
    | SQL_UNIQUE SQL_INDEX nom_def_index_col '(' nom_def_index_col option_composante_index  { $$.pointer = statement->pIndexDef($3.text, 1, $5.text, $6.number); }
    | definition_index_start ',' nom_def_index_col option_composante_index  { Index($1)->AddIndexComponent($3.text, $4.number); }
    ;

option_composante_index
    : %empty  { $$.number = 0; }
    | option_composante_index SQL_ASC  { $$.number = $1.number | 0x800; }
    | option_composante_index SQL_DESC  { $$.number = $1.number | 0x400; }
    | option_composante_index SQL_CI  { $$.number = $1.number | 0x80; }
    | option_composante_index SQL_AI  { $$.number = $1.number | 0x20; }
    | option_composante_index MATH_PI  { $$.number = $1.number | 0x40; }
    ;

definition_index
    : definition_index_start_endqualifer ')' SQL_UNIQUE  { Index($1)->nKind = 1; }
    | definition_index_start_endqualifer ')'
    | definition_index_start ')'
    ;

definition_colonne
    : nom_def_index_col type_option  { if (ColumnDef($2)) ColumnDef($2)->SetColumnName($1.text, @$); $$.pointer = $2.pointer; }
    ;

type_option
    : type_donnee  { $$.pointer = statement->pColumnDef(TypeDesc($1)); }
    | type_option SQL_DEFAULT litteral  { if (ColumnDef($1)) ColumnDef($1)->SetColumnDefault(Literal($3)); }
    | type_option SQL_DEFAULT SQL_NULL  { if (ColumnDef($1)) ColumnDef($1)->SetColumnDefault(nullptr); }
    | type_option SQL_UNIQUE  { if (ColumnDef($1)) ColumnDef($1)->SetColumnUnique(); }
    | type_option SQL_PRIMARY SQL_KEY  { if (ColumnDef($1)) ColumnDef($1)->SetColumnPrimaryKey(); }
    | type_option SQL_KEY  { if (ColumnDef($1)) ColumnDef($1)->SetColumnKey(); }
    | type_option SQL_AUTO_INCREMENT  { if (ColumnDef($1)) ColumnDef($1)->SetColumnAutoIncrement(); }
    | type_option SQL_COMMENT chaine  { if (ColumnDef($1)) ColumnDef($1)->SetColumnComment(Literal($3)); }
    | type_option SQL_COLLATE chaine  { if (ColumnDef($1)) ColumnDef($1)->SetColumnCollation(Literal($3)); }
    | type_option SQL_NOT SQL_NULL  { if (ColumnDef($1)) ColumnDef($1)->SetColumnNotNull(); }
    ;

type_donnee
    : SQL_CHARACTER  { $$.pointer = statement->pTypeDesc(26, 0, 0); }
    | SQL_CHAR  { $$.pointer = statement->pTypeDesc(26, 0, 0); }
    | SQL_CHARACTER '(' SQL_ENTIER ')'  { $$.pointer = statement->pTypeDesc(2, IntegerOf($3.digits), 0); }
    | SQL_CHAR '(' SQL_ENTIER ')'  { $$.pointer = statement->pTypeDesc(2, IntegerOf($3.digits), 0); }
    | SQL_VARCHAR '(' SQL_ENTIER ')'  { $$.pointer = statement->pTypeDesc(2, IntegerOf($3.digits), 0); }
    | SQL_CHARACTER SQL_VARYING '(' SQL_ENTIER ')'  { $$.pointer = statement->pTypeDesc(2, IntegerOf($4.digits), 0); }
    | SQL_CHAR SQL_VARYING '(' SQL_ENTIER ')'  { $$.pointer = statement->pTypeDesc(2, IntegerOf($4.digits), 0); }
    | SQL_NVARCHAR '(' SQL_ENTIER ')'  { $$.pointer = statement->pTypeDesc(29, IntegerOf($3.digits), 0); }
    | SQL_VARCHAR '(' SQL_ENTIER ')' SQL_BINARY  { $$.pointer = statement->pTypeDesc(23, IntegerOf($3.digits), 0); }
    | SQL_BINARY '(' SQL_ENTIER ')'  { $$.pointer = statement->pTypeDesc(23, IntegerOf($3.digits), 0); }
    | SQL_VARBINARY '(' SQL_ENTIER ')'  { $$.pointer = statement->pTypeDesc(23, IntegerOf($3.digits), 0); }
    | SQL_NUMERIC '(' SQL_ENTIER ')'  { $$.pointer = statement->pTypeDesc(31, IntegerOf($3.digits), 0); }
    | SQL_NUMBER '(' SQL_ENTIER ')'  { $$.pointer = statement->pTypeDesc(31, IntegerOf($3.digits), 0); }
    | SQL_DECIMAL '(' SQL_ENTIER ')'  { $$.pointer = statement->pTypeDesc(31, IntegerOf($3.digits), 0); }
    | SQL_NUMERIC '(' SQL_ENTIER ',' SQL_ENTIER ')'  { $$.pointer = statement->pTypeDesc(31, IntegerOf($3.digits), IntegerOf($5.digits)); }
    | SQL_NUMBER '(' SQL_ENTIER ',' SQL_ENTIER ')'  { $$.pointer = statement->pTypeDesc(31, IntegerOf($3.digits), IntegerOf($5.digits)); }
    | SQL_DECIMAL '(' SQL_ENTIER ',' SQL_ENTIER ')'  { $$.pointer = statement->pTypeDesc(31, IntegerOf($3.digits), IntegerOf($5.digits)); }
    | SQL_TINYINT SQL_UNSIGNED  { $$.pointer = statement->pTypeDesc(12, 0, 0); }
    | SQL_INTEGER SQL_UNSIGNED  { $$.pointer = statement->pTypeDesc(22, 0, 0); }
    | SQL_SMALLINT SQL_UNSIGNED  { $$.pointer = statement->pTypeDesc(9, 0, 0); }
    | SQL_BIGINT SQL_UNSIGNED  { $$.pointer = statement->pTypeDesc(20, 0, 0); }
    | SQL_TINYINT  { $$.pointer = statement->pTypeDesc(4, 0, 0); }
    | SQL_INTEGER  { $$.pointer = statement->pTypeDesc(5, 0, 0); }
    | SQL_SMALLINT  { $$.pointer = statement->pTypeDesc(3, 0, 0); }
    | SQL_BIGINT  { $$.pointer = statement->pTypeDesc(19, 0, 0); }
    | SQL_FLOAT  { $$.pointer = statement->pTypeDesc(6, 0, 0); }
    | SQL_REAL  { $$.pointer = statement->pTypeDesc(7, 0, 0); }
    | SQL_DOUBLE SQL_PRECISION  { $$.pointer = statement->pTypeDesc(7, 0, 0); }
    | SQL_MONEY  { $$.pointer = statement->pTypeDesc(17, 0, 0); }
    | SQL_BLOB  { $$.pointer = statement->pTypeDesc(18, 0, 0); }
    | SQL_CLOB  { $$.pointer = statement->pTypeDesc(15, 0, 0); }
    | SQL_TEXT  { $$.pointer = statement->pTypeDesc(15, 0, 0); }
    | SQL_NCLOB  { $$.pointer = statement->pTypeDesc(30, 0, 0); }
    | SQL_NTEXT  { $$.pointer = statement->pTypeDesc(30, 0, 0); }
    | SQL_DATE  { $$.pointer = statement->pTypeDesc(14, 0, 0); }
    | SQL_DATETIME  { $$.pointer = statement->pTypeDesc(24, 0, 0); }
    | SQL_TIME  { $$.pointer = statement->pTypeDesc(11, 0, 0); }
    ;

if_exist
    : %empty  { $$.number = 0; }
    | SQL_IF SQL_EXISTS  { $$.number = 1; }
    ;

commande_drop_type
    : SQL_TABLE  { $$.number = 1; }
    | SQL_VIEW  { $$.number = 2; }
    | SQL_MATERIALIZED SQL_VIEW  { $$.number = 3; }
    ;

commande_drop_start
    : SQL_DROP commande_drop_type if_exist  { statement->BeginCommand(7); statement->SetDropType($2.number, $3.number); }
    ;

commande_drop_list
    : commande_drop_start nom_table  { statement->AddDropName($2.text, @2); }
    | commande_drop_list ',' nom_table  { statement->AddDropName($3.text, @3); }
    ;

commande_drop_option
    : %empty  { $$.number = 0; }
    | SQL_RESTRICT  { $$.number = 1; }
    | SQL_CASCADE  { $$.number = 2; }
    ;

commande_drop
    : commande_drop_list commande_drop_option  { statement->SetDropOption($2.number); }
    ;

commande_create_index_start
    : SQL_CREATE SQL_INDEX SQL_ON nom_table { statement->BeginCommand(9); statement->SetCommandTable($4.text, @4); } '(' nom_def_index_col option_composante_index  { $$.pointer = statement->pIndexDef(nullptr, 2, $7.text, $8.number); }
    | SQL_CREATE SQL_INDEX nom_def_index_col SQL_ON nom_table { statement->BeginCommand(9); statement->SetCommandTable($5.text, @5); } '(' nom_def_index_col option_composante_index  { $$.pointer = statement->pIndexDef($3.text, 2, $8.text, $9.number); }
    | SQL_CREATE SQL_UNIQUE SQL_INDEX SQL_ON nom_table { statement->BeginCommand(9); statement->SetCommandTable($5.text, @5); } '(' nom_def_index_col option_composante_index  { $$.pointer = statement->pIndexDef(nullptr, 1, $8.text, $9.number); }
    | SQL_CREATE SQL_UNIQUE SQL_INDEX nom_def_index_col SQL_ON nom_table { statement->BeginCommand(9); statement->SetCommandTable($6.text, @6); } '(' nom_def_index_col option_composante_index  { $$.pointer = statement->pIndexDef($4.text, 1, $9.text, $10.number); }
    ;

commande_create_index_mid
    : commande_create_index_start
    | commande_create_index_mid ',' nom_def_index_col option_composante_index  { Index($1)->AddIndexComponent($3.text, $4.number); }
    ;

commande_create_index
    : commande_create_index_mid ')'  { statement->AddIndex(Index($1), @1); }
    ;

commande_alter_table
    : SQL_ALTER SQL_TABLE nom_table { statement->BeginCommand(9); statement->SetCommandTable($3.text, @3); } alter_table_action_list
    ;

alter_table_action_list
    : alter_table_action
    | alter_table_action_list ',' alter_table_action
    ;

alter_table_action
    : SQL_ADD definition_colonne  { statement->AlterAddColumn(ColumnDef($2)); }
    | SQL_ADD SQL_COLUMN definition_colonne  { statement->AlterAddColumn(ColumnDef($3)); }
    | SQL_ADD '(' alter_table_add_column_list ')'
    | SQL_ADD SQL_COLUMN '(' alter_table_add_column_list ')'
    | SQL_DROP nom_def_index_col  { statement->DropColumn($2.text, 0, @2); }
    | SQL_DROP SQL_COLUMN nom_def_index_col  { statement->DropColumn($3.text, 0, @3); }
    | SQL_DROP SQL_IF SQL_EXISTS nom_def_index_col  { statement->DropColumn($4.text, 1, @4); }
    | SQL_DROP SQL_COLUMN SQL_IF SQL_EXISTS nom_def_index_col  { statement->DropColumn($5.text, 1, @5); }
    | SQL_DROP '(' alter_table_drop_column_index_list ')'  { statement->DropColumns(Names($3), 0); }
    | SQL_DROP SQL_COLUMN '(' alter_table_drop_column_index_list ')'  { statement->DropColumns(Names($4), 0); }
    | SQL_DROP SQL_IF SQL_EXISTS '(' alter_table_drop_column_index_list ')'  { statement->DropColumns(Names($5), 1); }
    | SQL_DROP SQL_COLUMN SQL_IF SQL_EXISTS '(' alter_table_drop_column_index_list ')'  { statement->DropColumns(Names($6), 1); }
    | SQL_ALTER nom_def_index_col SQL_TYPE alter_type_desc  { statement->AlterColumnType($2.text, AlterType($4), @$); }
    | SQL_ALTER nom_def_index_col SQL_SET SQL_DATA SQL_TYPE alter_type_desc  { statement->AlterColumnType($2.text, AlterType($6), @$); }
    | SQL_ALTER SQL_COLUMN nom_def_index_col SQL_TYPE alter_type_desc  { statement->AlterColumnType($3.text, AlterType($5), @$); }
    | SQL_ALTER SQL_COLUMN nom_def_index_col SQL_SET SQL_DATA SQL_TYPE alter_type_desc  { statement->AlterColumnType($3.text, AlterType($7), @$); }
    | SQL_ALTER nom_def_index_col SQL_SET SQL_DEFAULT litteral  { statement->AlterColumnDefault($2.text, Literal($5), @$); }
    | SQL_ALTER SQL_COLUMN nom_def_index_col SQL_SET SQL_DEFAULT litteral  { statement->AlterColumnDefault($3.text, Literal($6), @$); }
    | SQL_ALTER nom_def_index_col SQL_DROP SQL_DEFAULT  { statement->DropColumnDefault($2.text, @$); }
    | SQL_ALTER SQL_COLUMN nom_def_index_col SQL_DROP SQL_DEFAULT  { statement->DropColumnDefault($3.text, @$); }
    | SQL_ADD definition_index_start_endqualifer ')'  { statement->AddIndex(Index($2), @$); }
    | SQL_ADD definition_index_start_endqualifer_noname ')'  { statement->AddIndex(Index($2), @$); }
    | SQL_ADD SQL_UNIQUE definition_index_start_endqualifer ')'  { Index($3)->nKind = 1; statement->AddIndex(Index($3), @$); }
    | SQL_ADD SQL_UNIQUE definition_index_start_endqualifer_noname ')'  { Index($3)->nKind = 1; statement->AddIndex(Index($3), @$); }
    | SQL_DROP SQL_INDEX if_exist nom_def_index_col  { statement->DropIndex($4.text, $3.number, @$); }
    | SQL_DROP SQL_INDEX if_exist '(' alter_table_drop_column_index_list ')'  { statement->DropIndexes(Names($5), $3.number, @$); }
    | SQL_RENAME SQL_COLUMN nom_def_index_col SQL_TO nom_def_index_col  { statement->RenameColumn($3.text, $5.text, @$); }
    ;

alter_type_desc
    : type_donnee  { $$.pointer = statement->pAlterTypeDesc(TypeDesc($1)); }
    | alter_type_desc SQL_AUTO_INCREMENT  { if (AlterType($1)) AlterType($1)->SetTypeAutoIncrement(); }
    | alter_type_desc SQL_COLLATE chaine  { if (AlterType($1)) AlterType($1)->SetTypeCollation(Literal($3)); }
    ;

alter_table_add_column_list
    : definition_colonne  { statement->AlterAddColumn(ColumnDef($1)); }
    | alter_table_add_column_list ',' definition_colonne  { statement->AlterAddColumn(ColumnDef($3)); }
    ;

alter_table_drop_column_index_list
    : nom_def_index_col  { $$.pointer = statement->pNewDropNameList($1.text, @1); }
    | alter_table_drop_column_index_list ',' nom_def_index_col  { statement->AddDropListName(Names($1), $3.text, @3); }
    ;

commande_create_view
    : commande_create_view_start commande_create_tableview_liste_colonnes_opt create_view_option SQL_AS sous_commande_select with_check_option_opt  { statement->EndView(@5, $6.number, 1); }
    | commande_create_view_mat_start commande_create_tableview_liste_colonnes_opt create_view_option SQL_AS sous_requete_create_table with_no_data  { statement->EndView(@5, 0, $6.number); }
    ;

commande_create_view_start
    : SQL_CREATE SQL_VIEW nom_table  { statement->BeginCommand(11); statement->BeginView(0, 0, $3.text, @3); }
    | SQL_ALTER SQL_VIEW nom_table  { statement->BeginCommand(11); statement->BeginView(0, 1, $3.text, @3); }
    ;

commande_create_view_mat_start
    : SQL_CREATE SQL_MATERIALIZED SQL_VIEW nom_table  { statement->BeginCommand(11); statement->BeginView(1, 0, $4.text, @4); }
    | SQL_ALTER SQL_MATERIALIZED SQL_VIEW nom_table  { statement->BeginCommand(11); statement->BeginView(1, 1, $4.text, @4); }
    ;

with_check_option_opt
    : %empty  { $$.number = 0; }
    | SQL_WITH SQL_CHECK SQL_OPTION  { $$.number = 1; }
    ;

create_view_option
    : %empty
    | SQL_WITH MATH_UUID COMP_EGAL stringAW  { statement->SetUuid($4.text); }
    ;

commande_create_tableview_liste_colonnes_opt
    : %empty
    | '(' commande_create_tableview_liste_colonnes ')'
    ;

commande_create_tableview_liste_colonnes
    : nom_alias_col  { statement->AddViewColumn(statement->pIdentifier($1.text)); }
    | commande_create_tableview_liste_colonnes ',' nom_alias_col  { statement->AddViewColumn(statement->pIdentifier($3.text)); }
    ;

commande_refresh_materialized_view
    : SQL_REFRESH SQL_MATERIALIZED SQL_VIEW nom_table with_no_data  { statement->BeginCommand(11); statement->SetRefreshView($4.text, @4, $5.number); }
    ;

/* Queries. */

commande_select
    : commande_select_nolimit
    | commande_select_nolimit clause_limit
    ;

commande_select_nolimit
    : select_into_union clause_order_opt
    ;

select_into_union
    : select_into
    | select_into_union SQL_UNION select_simple  { statement->AddUnion(0, @1, @3); }
    | select_into_union SQL_UNION SQL_ALL select_simple  { statement->AddUnion(1, @1, @4); }
    ;

sous_commande_select
    : sous_commande_select_without_subquery
    | '(' sous_commande_select ')'
    ;

sous_commande_select_without_subquery
    : select_simple_without_subquery
    | sous_commande_select SQL_UNION select_simple  { statement->AddUnion(0, @1, @3); }
    | sous_commande_select SQL_UNION SQL_ALL select_simple  { statement->AddUnion(1, @1, @4); }
    ;

select_into
    : clause_select clause_into_opt clause_from clause_where_opt clause_group_opt
    | clause_select clause_into_opt
    ;

select_simple
    : '(' sous_commande_select ')'
    | select_simple_without_subquery
    ;

select_simple_without_subquery
    : clause_select clause_from clause_where_opt clause_group_opt
    ;

clause_select
    : SQL_SELECT { statement->BeginCommand(1); } suite_clause_select
    ;

suite_clause_select
    : all_distinct_opt selection  { statement->SetSelectOptions($1.number, 0, 0, 0); }
    | all_distinct_opt top_bottom SQL_ENTIER selection  { statement->SetSelectOptions($1.number, $2.number, IntegerOf($3.digits), 0); }
    | all_distinct_opt top_bottom SQL_ENTIER SQL_PERCENT selection  { statement->SetSelectOptions($1.number, $2.number, IntegerOf($3.digits), 1); }
    | all_distinct_opt top_bottom parametre selection  { statement->SetSelectOptionsParam($1.number, $2.number, Node($3), 0); }
    | all_distinct_opt top_bottom parametre SQL_PERCENT selection  { statement->SetSelectOptionsParam($1.number, $2.number, Node($3), 1); }
    ;

clause_limit
    : SQL_LIMIT SQL_ENTIER  { statement->SetLimit(3, IntegerOf($2.digits), 0); }
    | SQL_LIMIT parametre  { statement->SetLimitParamCount(3, Node($2), 0); }
    | SQL_LIMIT SQL_ENTIER ',' SQL_ENTIER  { statement->SetLimit(3, IntegerOf($4.digits), IntegerOf($2.digits)); }
    | SQL_LIMIT parametre ',' parametre  { statement->SetLimitParams(3, Node($4), Node($2)); }
    | SQL_LIMIT parametre ',' SQL_ENTIER  { statement->SetLimitParamOffset(3, IntegerOf($4.digits), Node($2)); }
    | SQL_LIMIT SQL_ENTIER ',' parametre  { statement->SetLimitParamCount(3, Node($4), IntegerOf($2.digits)); }
    | SQL_LIMIT SQL_ENTIER SQL_OFFSET SQL_ENTIER  { statement->SetLimit(4, IntegerOf($2.digits), IntegerOf($4.digits)); }
    | SQL_LIMIT parametre SQL_OFFSET parametre  { statement->SetLimitParams(4, Node($2), Node($4)); }
    | SQL_LIMIT parametre SQL_OFFSET SQL_ENTIER  { statement->SetLimitParamCount(4, Node($2), IntegerOf($4.digits)); }
    | SQL_LIMIT SQL_ENTIER SQL_OFFSET parametre  { statement->SetLimitParamOffset(4, IntegerOf($2.digits), Node($4)); }
    ;

all_distinct_opt
    : %empty  { $$.number = 1; }
    | SQL_ALL  { $$.number = 1; }
    | SQL_DISTINCT  { $$.number = 0; }
    ;

top_bottom
    : SQL_TOP  { $$.number = 1; }
    | SQL_BOTTOM  { $$.number = 2; }
    ;

selection
    : liste_references_colonnes_select
    ;

liste_references_colonnes_select
    : reference_colonne_select
    | liste_references_colonnes_select ',' reference_colonne_select
    ;

reference_colonne_select
    : reference_fonction_agregat  { statement->AddAggregateItem(Node($1), nullptr, @1); }
    | reference_fonction_agregat nom_alias_col  { statement->AddAggregateItem(Node($1), statement->pIdentifier($2.text), @2); }
    | reference_fonction_agregat SQL_AS nom_alias_col  { statement->AddAggregateItem(Node($1), statement->pIdentifier($3.text), @3); }
    | expression_scalaire_noagg_noft  { statement->AddSelectItem(Node($1), nullptr, @1, @1); }
    | condition  { statement->AddSelectItem(Node($1), nullptr, @1, @1); }
    | reference_table_etoile  { statement->AddSelectItem(Node($1), nullptr, @1, @1); }
    | expression_scalaire_noagg_noft nom_alias_col  { statement->AddSelectItem(Node($1), statement->pIdentifier($2.text), @1, @2); }
    | expression_scalaire_noagg_noft SQL_AS nom_alias_col  { statement->AddSelectItem(Node($1), statement->pIdentifier($3.text), @1, @3); }
    | condition nom_alias_col  { statement->AddSelectItem(Node($1), statement->pIdentifier($2.text), @1, @2); }
    | condition SQL_AS nom_alias_col  { statement->AddSelectItem(Node($1), statement->pIdentifier($3.text), @1, @3); }
    | '*'  { statement->AddSelectStar(@1); }
    ;

reference_table_etoile
    : Nomage_table_etoile  { $$.pointer = CSqlStatement::pLocated(statement->pColumnNode(statement->pColumnRef(Name($1))), @1, @1); }
    ;

Nomage_table_etoile
    : nom_base_avec_sep nom_base_table_colonne_collection_point '*'  { statement->SetBracketIsToken(0); $$.pointer = statement->pQualifiedName($1.text, @1, $2.text, @2, u"*", @3, -1); }
    | nom_base_table_colonne_collection_point '*'  { statement->SetBracketIsToken(0); $$.pointer = statement->pQualifiedName(nullptr, {}, $1.text, @1, u"*", @2, -1); }
    ;

reference_fonction_agregat
    : fonction_count
    | fonction_moyenne
    | fonction_somme
    | fonction_minimum
    | fonction_maximum
    | FUNC_STRING_AGG '(' expression_scalaire ')'  { $$.pointer = statement->pAggregateFunction(136, Node($3), nullptr); }
    | FUNC_STRING_AGG '(' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pAggregateFunction(136, Node($3), Node($5)); }
    | FUNC_STDDEV '(' expression_scalaire ')'  { $$.pointer = statement->pAggregateFunction(137, Node($3), nullptr); }
    | FUNC_STDDEV_POP '(' expression_scalaire ')'  { $$.pointer = statement->pAggregateFunction(138, Node($3), nullptr); }
    | FUNC_STDDEV_SAMP '(' expression_scalaire ')'  { $$.pointer = statement->pAggregateFunction(139, Node($3), nullptr); }
    | FUNC_VARIANCE '(' expression_scalaire ')'  { $$.pointer = statement->pAggregateFunction(140, Node($3), nullptr); }
    | FUNC_VAR_POP '(' expression_scalaire ')'  { $$.pointer = statement->pAggregateFunction(141, Node($3), nullptr); }
    | FUNC_VAR_SAMP '(' expression_scalaire ')'  { $$.pointer = statement->pAggregateFunction(142, Node($3), nullptr); }
    ;

fonction_count
    : FUNC_COUNT '(' '*' ')'  { $$.pointer = statement->pCountNode(1, nullptr); }
    | FUNC_COUNT '(' expression_scalaire ')'  { $$.pointer = statement->pCountNode(1, Node($3)); }
    | FUNC_COUNT '(' SQL_ALL expression_scalaire ')'  { $$.pointer = statement->pCountNode(1, Node($4)); }
    | FUNC_COUNT '(' SQL_DISTINCT expression_scalaire ')'  { $$.pointer = statement->pCountNode(0, Node($4)); }
    ;

fonction_moyenne
    : FUNC_AVG '(' expression_scalaire ')'  { $$.pointer = statement->pAvgNode(1, Node($3)); }
    | FUNC_AVG '(' SQL_DISTINCT expression_scalaire ')'  { $$.pointer = statement->pAvgNode(0, Node($4)); }
    | FUNC_AVG '(' SQL_ALL expression_scalaire ')'  { $$.pointer = statement->pAvgNode(1, Node($4)); }
    ;

fonction_somme
    : FUNC_SUM '(' expression_scalaire ')'  { $$.pointer = statement->pSumNode(1, Node($3)); }
    | FUNC_SUM '(' SQL_DISTINCT expression_scalaire ')'  { $$.pointer = statement->pSumNode(0, Node($4)); }
    | FUNC_SUM '(' SQL_ALL expression_scalaire ')'  { $$.pointer = statement->pSumNode(1, Node($4)); }
    ;

fonction_minimum
    : FUNC_MIN '(' expression_scalaire ')'  { $$.pointer = statement->pMinNode(1, Node($3)); }
    | FUNC_MIN '(' SQL_DISTINCT expression_scalaire ')'  { $$.pointer = statement->pMinNode(0, Node($4)); }
    | FUNC_MIN '(' SQL_ALL expression_scalaire ')'  { $$.pointer = statement->pMinNode(1, Node($4)); }
    ;

fonction_maximum
    : FUNC_MAX '(' expression_scalaire ')'  { $$.pointer = statement->pMaxNode(1, Node($3)); }
    | FUNC_MAX '(' SQL_DISTINCT expression_scalaire ')'  { $$.pointer = statement->pMaxNode(0, Node($4)); }
    | FUNC_MAX '(' SQL_ALL expression_scalaire ')'  { $$.pointer = statement->pMaxNode(1, Node($4)); }
    ;

clause_into_opt
    : %empty
    | SQL_INTO nom_table
    | SQL_INTO nom_proprio '.' nom_table
    ;

clause_where_opt
    : %empty
    | SQL_WHERE condition  { statement->SetWhere(Node($2), @$); }
    ;

clause_from
    : SQL_FROM liste_references_tables
    ;

liste_references_tables
    : definition_table
    | liste_references_tables ',' definition_table
    ;

definition_table
    : reference_table
    | jointure
    ;

jointure
    : reference_table option_jointure SQL_ON reference_table  { $$.pointer = statement->nJoinTT($1.number, $4.number, $2.number, 0); }
    | jointure_base
    | jointure_sans_condition
    | '(' jointure ')'  { $$.pointer = $2.pointer; }
    ;

jointure_base
    : jointure_base1 SQL_ON condition  { statement->SetCondition(Join($1), Node($3)); }
    | jointure_base1 SQL_USING '(' liste_colonne_using ')'  { statement->SetJoinUsing(Join($1), Columns($4)); }
    | jointure_natural
    ;

jointure_base1
    : reference_table option_jointure reference_table  { $$.pointer = statement->nJoinTT($1.number, $3.number, $2.number, 0); }
    | jointure option_jointure reference_table  { $$.pointer = statement->nJoinJT(Join($1), $3.number, $2.number, 0); }
    | reference_table option_jointure jointure  { $$.pointer = statement->nJoinTJ($1.number, Join($3), $2.number, 0); }
    | jointure option_jointure jointure  { $$.pointer = statement->nJoinJJ(Join($1), Join($3), $2.number, 0); }
    ;

jointure_sans_condition
    : reference_table cross_join reference_table  %prec SQL_CROSS  { $$.pointer = statement->nJoinTT($1.number, $3.number, 4, 0); }
    | jointure cross_join reference_table  %prec SQL_CROSS  { $$.pointer = statement->nJoinJT(Join($1), $3.number, 4, 0); }
    | reference_table cross_join jointure  %prec SQL_CROSS  { $$.pointer = statement->nJoinTJ($1.number, Join($3), 4, 0); }
    | jointure cross_join jointure  %prec SQL_CROSS  { $$.pointer = statement->nJoinJJ(Join($1), Join($3), 4, 0); }
    ;

jointure_natural
    : reference_table SQL_NATURAL option_jointure reference_table  { $$.pointer = statement->nJoinTT($1.number, $4.number, $3.number, 1); }
    | jointure SQL_NATURAL option_jointure reference_table  { $$.pointer = statement->nJoinJT(Join($1), $4.number, $3.number, 1); }
    | reference_table SQL_NATURAL option_jointure jointure  { $$.pointer = statement->nJoinTJ($1.number, Join($4), $3.number, 1); }
    | jointure SQL_NATURAL option_jointure jointure  { $$.pointer = statement->nJoinJJ(Join($1), Join($4), $3.number, 1); }
    ;

option_jointure
    : option_jointure_externe SQL_JOIN  { $$.number = 0; }
    | SQL_JOIN  { $$.number = 0; }
    | STRING_RIGHT option_jointure_externe SQL_JOIN  { $$.number = 2; }
    | STRING_RIGHT SQL_JOIN  { $$.number = 2; }
    | STRING_LEFT option_jointure_externe SQL_JOIN  { $$.number = 3; }
    | STRING_LEFT SQL_JOIN  { $$.number = 3; }
    | SQL_FULL option_jointure_externe SQL_JOIN  { $$.number = 1; }
    | SQL_FULL SQL_JOIN  { $$.number = 1; }
    ;

Nomage_using
    : nom_base_table_colonne_collection indice_opt  { statement->SetBracketIsToken(0); $$.pointer = statement->pQualifiedName(nullptr, {}, nullptr, {}, $1.text, @1, $2.number); }
    ;

liste_colonne_using
    : Nomage_using  { $$.pointer = statement->pNewColumnList(statement->pColumnRef(Name($1))); }
    | liste_colonne_using ',' Nomage_using  { statement->AddColumn(Columns($1), statement->pColumnRef(Name($3))); }
    ;

reference_table
    : nom_table  { $$.number = statement->nAddTable($1.text, nullptr, @1, @1); }
    | nom_table nom_alias_table  { $$.number = statement->nAddTable($1.text, statement->pIdentifier($2.text), @1, @2); }
    | nom_table SQL_AS nom_alias_table  { $$.number = statement->nAddTable($1.text, statement->pIdentifier($3.text), @1, @3); }
    | nom_proprio '.' nom_table  { $$.number = statement->nAddTable($3.text, nullptr, @3, @3); }
    | nom_proprio '.' nom_table nom_alias_table  { $$.number = statement->nAddTable($3.text, statement->pIdentifier($4.text), @3, @4); }
    | nom_proprio '.' nom_table SQL_AS nom_alias_table  { $$.number = statement->nAddTable($3.text, statement->pIdentifier($5.text), @3, @5); }
    | '(' sous_commande_select ')'  { $$.number = SubQuerySource(statement->nEndSubQueryTable(nullptr, @$)); }
    | '(' sous_commande_select ')' nom_alias_table  { $$.number = SubQuerySource(statement->nEndSubQueryTable(statement->pIdentifier($4.text), SpanOf(@1, @3))); }
    | '(' sous_commande_select ')' SQL_AS nom_alias_table  { $$.number = SubQuerySource(statement->nEndSubQueryTable(statement->pIdentifier($5.text), SpanOf(@1, @3))); }
    ;

cross_join
    : SQL_CROSS SQL_JOIN
    ;

option_jointure_externe
    : SQL_OUTER
    | SQL_INNER
    ;

clause_group_opt
    : %empty
    | SQL_GROUP SQL_BY liste_references_colonnes_group  { const SqlLocation group = @$; statement->EndGroupBy(nullptr, group, &group); }
    | SQL_GROUP SQL_BY liste_references_colonnes_group SQL_HAVING { statement->SetInHaving(1); } condition  { statement->SetInHaving(0); const SqlLocation group = SpanOf(@1, @3); statement->EndGroupBy(Node($6), SpanOf(@4, @6), &group); }
    | SQL_HAVING { statement->SetInHaving(1); } condition  { statement->SetInHaving(0); statement->EndGroupBy(Node($3), SpanOf(@1, @3), nullptr); }
    ;

liste_references_colonnes_group
    : reference_colonne_group
    | liste_references_colonnes_group ',' reference_colonne_group
    ;

reference_colonne_group
    : expression_scalaire  { statement->AddGroupBy(Node($1), @1); }
    ;

clause_order_opt
    : %empty
    | SQL_ORDER SQL_BY liste_specifications_tri  { statement->EndOrderBy(&@$); }
    ;

liste_specifications_tri
    : specification_tri
    | liste_specifications_tri ',' specification_tri
    ;

specification_tri
    : SQL_ENTIER sens_tri_opt  { statement->AddOrderByColumn(IntegerOf($1.digits), $2.number, @$); }
    | reference_colonne_order sens_tri_opt  { statement->AddOrderByExpr(Node($1), $2.number, @$); }
    ;

reference_colonne_order
    : reference_fonction_agregat
    | reference_fulltext
    | expression_scalaire_nolit_noagg_noft
    | parametre
    | chaine  { $$.pointer = statement->pLiteralNode(Literal($1)); }
    | reels  { $$.pointer = statement->pLiteralNode(Literal($1)); }
    ;

sens_tri_opt
    : %empty  { $$.number = 0; }
    | SQL_ASC  { $$.number = 0; }
    | SQL_DESC  { $$.number = 1; }
    ;

/* Conditions and expressions. */

condition
    : condition SQL_AND condition  { $$.pointer = statement->pOperatorNode(24, Node($1), Node($3), @2, @$); }
    | condition SQL_OR condition  { $$.pointer = statement->pOperatorNode(25, Node($1), Node($3), @2, @$); }
    | condition SQL_XOR condition  { $$.pointer = statement->pOperatorNode(133, Node($1), Node($3), @2, @$); }
    | SQL_NOT condition  { $$.pointer = statement->pOperatorNode(26, Node($2), nullptr, @1, @$); }
    | '(' condition ')'  { $$ = $2; }
    | predicat
    ;

predicat
    : predicat_null
    | predicat_comparaison
    | predicat_between
    | predicat_like
    | predicat_in
    | predicat_all_any
    | predicat_existence
    | reference_fulltext
    ;

predicat_comparaison
    : expression_scalaire comparateur expression_scalaire  { $$.pointer = statement->pOperatorNode($2.number, Node($1), Node($3), @2, @$); }
    | expression_scalaire SQL_SOUND SQL_LIKE expression_scalaire  { $$.pointer = statement->pSoundLikeNode(95, Node($1), Node($4), @2, @$); }
    | expression_scalaire SQL_SOUND2 SQL_LIKE expression_scalaire  { $$.pointer = statement->pSoundLikeNode(96, Node($1), Node($4), @2, @$); }
    ;

predicat_between
    : expression_scalaire SQL_NOT SQL_BETWEEN valeur_between SQL_AND valeur_between  { $$.pointer = CSqlStatement::pLocated(statement->pNotBetweenNode(Node($1), Node($4), Node($6)), @2, @$); }
    | expression_scalaire SQL_BETWEEN valeur_between SQL_AND valeur_between  { $$.pointer = CSqlStatement::pLocated(statement->pBetweenNode(Node($1), Node($3), Node($5)), @2, @$); }
    ;

valeur_between
    : expression_scalaire
    ;

predicat_like
    : expression_scalaire SQL_NOT SQL_LIKE string_like SQL_ESCAPE stringAW  { $$.pointer = Like(statement->pLikeNode(Node($1), 0, $4.text, {0, $6.text, 0}), &@4, &@6, @$); }
    | expression_scalaire SQL_NOT SQL_LIKE string_likeW SQL_ESCAPE stringAW  { $$.pointer = Like(statement->pLikeNode(Node($1), 0, $4.text, {1, $6.text, 0}), &@4, &@6, @$); }
    | expression_scalaire SQL_NOT SQL_LIKE string_like  { $$.pointer = Like(statement->pLikeNode(Node($1), 0, $4.text, {0, nullptr, 0}), &@4, nullptr, @$); }
    | expression_scalaire SQL_NOT SQL_LIKE string_likeW  { $$.pointer = Like(statement->pLikeNode(Node($1), 0, $4.text, {1, nullptr, 0}), &@4, nullptr, @$); }
    | expression_scalaire SQL_LIKE string_like SQL_ESCAPE stringAW  { $$.pointer = Like(statement->pLikeNode(Node($1), 1, $3.text, {0, $5.text, 0}), &@3, &@5, @$); }
    | expression_scalaire SQL_LIKE string_likeW SQL_ESCAPE stringAW  { $$.pointer = Like(statement->pLikeNode(Node($1), 1, $3.text, {1, $5.text, 0}), &@3, &@5, @$); }
    | expression_scalaire SQL_LIKE string_like  { $$.pointer = Like(statement->pLikeNode(Node($1), 1, $3.text, {0, nullptr, 0}), &@3, nullptr, @$); }
    | expression_scalaire SQL_LIKE string_likeW  { $$.pointer = Like(statement->pLikeNode(Node($1), 1, $3.text, {1, nullptr, 0}), &@3, nullptr, @$); }
    | expression_scalaire SQL_NOT SQL_LIKE parametre_like SQL_ESCAPE stringAW  { $$.pointer = Like(statement->pLikeParamNode(Node($1), 0, Node($4), $6.text, 0), nullptr, &@6, @$); }
    | expression_scalaire SQL_NOT SQL_LIKE parametre_like  { $$.pointer = Like(statement->pLikeParamNode(Node($1), 0, Node($4), nullptr, 0), nullptr, nullptr, @$); }
    | expression_scalaire SQL_LIKE parametre_like SQL_ESCAPE stringAW  { $$.pointer = Like(statement->pLikeParamNode(Node($1), 1, Node($3), $5.text, 0), nullptr, &@5, @$); }
    | expression_scalaire SQL_LIKE parametre_like  { $$.pointer = Like(statement->pLikeParamNode(Node($1), 1, Node($3), nullptr, 0), nullptr, nullptr, @$); }
    | expression_scalaire SQL_REGEXP expression_scalaire  { $$.pointer = statement->pRegexpNode(152, Node($1), Node($3), @2, @$, 0); }
    | expression_scalaire SQL_RLIKE expression_scalaire  { $$.pointer = statement->pRegexpNode(153, Node($1), Node($3), @2, @$, 0); }
    | expression_scalaire SQL_REGEXP2 expression_scalaire  { $$.pointer = statement->pRegexpNode(154, Node($1), Node($3), @2, @$, 0); }
    | SQL_REGEXPLIKE '(' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pRegexpNode(155, Node($3), Node($5), @1, @$, 0); }
    | expression_scalaire SQL_NOT SQL_REGEXP expression_scalaire  { $$.pointer = statement->pRegexpNode(152, Node($1), Node($4), @2, @$, 1); }
    | expression_scalaire SQL_NOT SQL_RLIKE expression_scalaire  { $$.pointer = statement->pRegexpNode(153, Node($1), Node($4), @2, @$, 1); }
    | expression_scalaire SQL_NOT_REGEXP2 expression_scalaire  { $$.pointer = statement->pRegexpNode(154, Node($1), Node($3), @2, @$, 1); }
    ;

stringAW
    : SQL_STRINGW
    | SQL_STRING
    ;

string_like
    : SQL_STRING
    | STRING_UPPER '(' SQL_STRING ')'  { $$.text = statement->pCaseMapped($3.text, 1); }
    | STRING_LOWER '(' SQL_STRING ')'  { $$.text = statement->pCaseMapped($3.text, 0); }
    ;

string_likeW
    : SQL_STRINGW
    | STRING_UPPER '(' SQL_STRINGW ')'  { $$.text = statement->pCaseMapped($3.text, 1); }
    | STRING_LOWER '(' SQL_STRINGW ')'  { $$.text = statement->pCaseMapped($3.text, 0); }
    ;

predicat_null
    : expression_scalaire SQL_IS SQL_NOT SQL_NULL  { $$.pointer = CSqlStatement::pLocated(statement->pIsNullNode(Node($1), 1), @2, @$); }
    | expression_scalaire SQL_IS SQL_NULL  { $$.pointer = CSqlStatement::pLocated(statement->pIsNullNode(Node($1), 0), @2, @$); }
    ;

predicat_in
    : expression_scalaire SQL_NOT SQL_IN litteral_parametre_neg  { $$.pointer = statement->pInListNode(10, Node($1), Literals($4), 1, @$); }
    | expression_scalaire SQL_IN litteral_parametre_neg  { $$.pointer = statement->pInListNode(9, Node($1), Literals($3), 1, @$); }
    | expression_scalaire SQL_NOT SQL_IN '(' liste_elements_litteraux_neg ')'  { $$.pointer = statement->pInListNode(10, Node($1), Literals($5), 1, @$); }
    | expression_scalaire SQL_IN '(' liste_elements_litteraux_neg ')'  { $$.pointer = statement->pInListNode(9, Node($1), Literals($4), 1, @$); }
    | expression_scalaire SQL_NOT SQL_IN '(' sous_commande_select ')'  { $$.pointer = statement->pAllSubQueryNode(10, Node($1), 1, @$); }
    | expression_scalaire SQL_IN '(' sous_commande_select ')'  { $$.pointer = statement->pAnySubQueryNode(9, Node($1), 1, @$); }
    ;

predicat_all_any
    : expression_scalaire comparateur SQL_ANY '(' liste_elements_litteraux_neg ')'  { $$.pointer = statement->pQuantifiedListNode($2.number, false, Node($1), Literals($5), @$); }
    | expression_scalaire comparateur SQL_ALL '(' liste_elements_litteraux_neg ')'  { $$.pointer = statement->pQuantifiedListNode($2.number, true, Node($1), Literals($5), @$); }
    | expression_scalaire comparateur SQL_SOME '(' liste_elements_litteraux_neg ')'  { $$.pointer = statement->pQuantifiedListNode($2.number, false, Node($1), Literals($5), @$); }
    | expression_scalaire comparateur SQL_ANY '(' sous_commande_select ')'  { $$.pointer = statement->pAnySubQueryNode($2.number, Node($1), 0, @$); }
    | expression_scalaire comparateur SQL_SOME '(' sous_commande_select ')'  { $$.pointer = statement->pAnySubQueryNode($2.number, Node($1), 0, @$); }
    | expression_scalaire comparateur SQL_ALL '(' sous_commande_select ')'  { $$.pointer = statement->pAllSubQueryNode($2.number, Node($1), 0, @$); }
    ;

predicat_existence
    : SQL_EXISTS '(' sous_commande_select ')'  { $$.pointer = CSqlStatement::pLocated(statement->pExistsNode(), @1, @$); }
    ;

comparateur
    : COMP_DIF  { $$.number = 10; }
    | COMP_EGAL  { $$.number = 9; }
    | COMP_INF  { $$.number = 11; }
    | COMP_SUP  { $$.number = 13; }
    | COMP_INFEGAL  { $$.number = 12; }
    | COMP_SUPEGAL  { $$.number = 14; }
    | R_BRA COMP_EGAL  { $$.number = 15; }
    | R_BRA  { $$.number = 17; }
    | COMP_ENVEGAL  { $$.number = 19; }
    | COMP_ENVCONTIENT  { $$.number = 20; }
    | COMP_EGALSOUPLE  { $$.number = 21; }
    ;

expression_scalaire
    : expression_scalaire_nolit
    | expression_scalaire_lit
    ;

expression_scalaire_noft
    : expression_scalaire_nolit_noft
    | expression_scalaire_lit
    ;

expression_scalaire_nolit
    : expression_scalaire_nolit_noft
    | reference_fulltext
    | '(' reference_fulltext ')'  { $$ = $2; }
    ;

expression_scalaire_nolit_noft
    : expression_scalaire_nolit_noagg_noft
    | reference_fonction_agregat  { $$.pointer = statement->pAggregateInExpr(CSqlStatement::pLocated(Node($1), @$, @$), @$); }
    ;

expression_scalaire_noagg_noft
    : expression_scalaire_nolit_noagg_noft
    | expression_scalaire_lit
    ;

expression_scalaire_lit
    : litteral  { $$.pointer = CSqlStatement::pLocated(statement->pLiteralNode(Literal($1)), @$, @$); }
    | parametre
    | SQL_NULL  { $$.pointer = CSqlStatement::pLocated(statement->pNullNode(), @$, @$); }
    ;

expression_scalaire_nolit_noagg_noft
    : '(' expression_scalaire_noft ')'  { $$ = $2; }
    | expression_scalaire '+' expression_scalaire  { $$.pointer = statement->pOperatorNode(0, Node($1), Node($3), @2, @$); }
    | expression_scalaire STRING_PLUS expression_scalaire  { $$.pointer = statement->pStringFunction(149, @2, {Node($1), Node($3)}); }
    | expression_scalaire '-' expression_scalaire  { $$.pointer = statement->pOperatorNode(2, Node($1), Node($3), @2, @$); }
    | expression_scalaire '*' expression_scalaire  { $$.pointer = statement->pOperatorNode(4, Node($1), Node($3), @2, @$); }
    | expression_scalaire '/' expression_scalaire  { $$.pointer = statement->pOperatorNode(5, Node($1), Node($3), @2, @$); }
    | '+' expression_scalaire  %prec SQL_UMINUS  { $$.pointer = statement->pOperatorNode(1, Node($2), nullptr, @1, @$); }
    | '-' expression_scalaire  %prec SQL_UMINUS  { $$.pointer = statement->pOperatorNode(3, Node($2), nullptr, @1, @$); }
    | reference_colonne  { $$.pointer = CSqlStatement::pLocated(statement->pColumnNode(Column($1)), @$, @$); }
    | reference_fonction_math  { $$.pointer = CSqlStatement::pLocated(Node($1), @$, @$); }
    | reference_fonction_chaine  { $$.pointer = CSqlStatement::pLocated(Node($1), @$, @$); }
    | reference_fonction_generique  { $$.pointer = CSqlStatement::pLocated(Node($1), @1, @$); }
    | reference_fonction_12  { $$.pointer = CSqlStatement::pLocated(Node($1), @1, @$); }
    | SQL_NVL '(' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pOperatorNode(6, Node($3), Node($5), @1, @$); }
    | SQL_ISNULL '(' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pOperatorNode(7, Node($3), Node($5), @1, @$); }
    | SQL_IFNULL '(' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pOperatorNode(8, Node($3), Node($5), @1, @$); }
    | '(' commande_select ')'  { $$.pointer = statement->pScalarSubQueryNode(@$); }
    ;

reference_fulltext
    : SQL_MATCH '(' liste_colonne2 ')' SQL_AGAINST '(' chaine ')'  { $$.pointer = statement->pMatchNode(Columns($3), CSqlStatement::pLocated(statement->pLiteralNode(Literal($7)), @7, @7), 0, @$); }
    | SQL_MATCH '(' liste_colonne2 ')' SQL_AGAINST '(' parametre ')'  { $$.pointer = statement->pMatchNode(Columns($3), Node($7), 0, @$); }
    | SQL_MATCH '(' liste_colonne2 ')' SQL_AGAINST SQL_ALL '(' chaine ')'  { $$.pointer = statement->pMatchNode(Columns($3), CSqlStatement::pLocated(statement->pLiteralNode(Literal($8)), @8, @8), 1, @$); }
    | SQL_MATCH '(' liste_colonne2 ')' SQL_AGAINST SQL_ALL '(' parametre ')'  { $$.pointer = statement->pMatchNode(Columns($3), Node($8), 1, @$); }
    ;

liste_elements_litteraux_neg
    : litteral_neg  { $$.pointer = statement->pNewLiteralList(Literal($1), @1); }
    | parametre  { $$.pointer = statement->pNewParamList(Node($1)); }
    | liste_elements_litteraux_neg ',' litteral_neg  { statement->AddLiteral(Literals($1), Literal($3), @3); }
    | liste_elements_litteraux_neg ',' parametre  { statement->AddListParameter(Literals($1), Node($3)); }
    ;

litteral_parametre_neg
    : litteral_neg  { $$.pointer = statement->pNewLiteralList(Literal($1), @1); }
    | parametre  { $$.pointer = statement->pNewParamList(Node($1)); }
    ;

liste_colonne2
    : Nomage_Colonne  { $$.pointer = statement->pNewColumnList(statement->pColumnRef(Name($1))); }
    | liste_colonne2 ',' Nomage_Colonne  { statement->AddColumn(Columns($1), statement->pColumnRef(Name($3))); }
    ;

litteral
    : chaine
    | numerique
    | date_odbc
    ;

chaine
    : SQL_STRINGW  { $$.pointer = statement->pNewStringLiteral($1.text, 1); }
    | SQL_STRING  { $$.pointer = statement->pNewStringLiteral($1.text, 0); }
    ;

numerique
    : SQL_ENTIER  { $$.pointer = statement->pNewNumberLiteral($1.digits, 0); }
    | reels
    ;

reels
    : SQL_REEL  { $$.pointer = statement->pNewNumberLiteral($1.digits, 0); }
    | SQL_REEL_EXP  { $$.pointer = statement->pNewNumberLiteral($1.digits, 0); }
    ;

date_odbc
    : SQL_ODBC_DATE  { $$.pointer = statement->pNewOdbcDate($1.text); }
    | SQL_ODBC_TIME  { $$.pointer = statement->pNewOdbcTime($1.text); }
    | SQL_ODBC_DATETIME  { $$.pointer = statement->pNewOdbcDateTime($1.text); }
    ;

litteral_neg
    : litteral
    | '-' SQL_ENTIER  { $$.pointer = statement->pNewNumberLiteral($2.digits, 1); }
    | '-' SQL_REEL  { $$.pointer = statement->pNewNumberLiteral($2.digits, 1); }
    | '-' SQL_REEL_EXP  { $$.pointer = statement->pNewNumberLiteral($2.digits, 1); }
    ;

parametre_like
    : SQL_POURCENT SQL_PARAM SQL_POURCENT  { $$.pointer = statement->pNewParameter($2.text, 2, @$); }
    | SQL_PARAM SQL_POURCENT  { $$.pointer = statement->pNewParameter($1.text, 1, @$); }
    | SQL_POURCENT SQL_PARAM  { $$.pointer = statement->pNewParameter($2.text, 3, @$); }
    | SQL_PARAM  { $$.pointer = statement->pNewParameter($1.text, 0, @$); }
    | SQL_PARAM_ODBC  { $$.pointer = statement->pNewParameter(nullptr, 4, @$); }
    ;

parametre
    : SQL_PARAM  { $$.pointer = statement->pNewParameter($1.text, 0, @$); }
    | SQL_PARAM_ODBC  { $$.pointer = statement->pNewParameter(nullptr, 4, @$); }
    ;

param_list
    : expression_scalaire  { $$.pointer = statement->pNewExprList(Node($1)); }
    | param_list ',' expression_scalaire  { $$.pointer = statement->AddExpr(Exprs($1), Node($3)); }
    ;

case_1_param
    : expression_scalaire  { $$.pointer = statement->pNewExprList(Node($1)); }
    | case_1_param SQL_WHEN expression_scalaire SQL_THEN expression_scalaire  { statement->AddExpr(statement->AddExpr(Exprs($1), Node($3)), Node($5)); }
    ;

case_1
    : case_1_param SQL_ELSE expression_scalaire SQL_END  { statement->AddExpr(Exprs($1), Node($3)); }
    | case_1_param SQL_END
    ;

case_2_param
    : SQL_WHEN condition SQL_THEN expression_scalaire  { $$.pointer = statement->AddExpr(statement->pNewExprList(Node($2)), Node($4)); }
    | case_2_param SQL_WHEN condition SQL_THEN expression_scalaire  { statement->AddExpr(statement->AddExpr(Exprs($1), Node($3)), Node($5)); }
    ;

case_2
    : case_2_param SQL_ELSE expression_scalaire SQL_END  { statement->AddExpr(Exprs($1), Node($3)); }
    | case_2_param SQL_END
    ;

reference_colonne
    : Nomage_Colonne joinplus_opt  { $$.pointer = statement->pColumnRef(Name($1), $2.number != 0); }
    ;

joinplus_opt
    : %empty  { $$.number = 0; }
    | SQL_JOINPLUS  { $$.number = 1; }
    ;

/* Rights and data-changing statements. */

commande_attribution_droits
    : SQL_GRANT { statement->BeginCommand(10); statement->SetRevoke(0); } droits_with_on SQL_TO liste_beneficiaires with_grant_option_opt
    | SQL_REVOKE { statement->BeginCommand(10); statement->SetRevoke(1); } droits_with_on SQL_FROM liste_beneficiaires
    ;

with_grant_option_opt
    : %empty
    | SQL_WITH SQL_GRANT SQL_OPTION  { statement->ReportError(68); }
    ;

droits_with_on
    : droits SQL_ON list_objet  { statement->SetGrantObjectKind(12, 0); }
    | droits SQL_ON SQL_TABLE list_objet  { statement->SetGrantObjectKind(12, 1); }
    | droits SQL_ON SQL_DB list_objet  { statement->SetGrantObjectKind(2, 0); }
    | droits  { statement->SetGrantObjectKind(1, 0); }
    ;

list_objet
    : nom_objet_grant  { statement->AddObjectName($1.text, @1); }
    | nom_objet_grant ',' list_objet  { statement->AddObjectName($1.text, @1); }
    ;

droits
    : SQL_ALL SQL_PRIVILEGES  { statement->AddRights(Rights(0, 0x20000000), @$); }
    | SQL_ALL  { statement->AddRights(Rights(0, 0x10000000), @$); }
    | liste_droits  { statement->AddRights($1.rights, @$); }
    ;

liste_droits
    : droit
    | droit ',' liste_droits  { $$.rights = $1.rights | $3.rights; }
    ;

droit
    : SQL_INSERT  { $$.rights = Rights(0x1, 0); }
    | SQL_LOCK  { $$.rights = Rights(0x2, 0); }
    | SQL_MANAGE SQL_RIGHTS  { $$.rights = Rights(0x4, 0); }
    | SQL_REFERENCES  { $$.rights = Rights(0x8, 0); }
    | SQL_OWNER  { $$.rights = Rights(0x10, 0); }
    | SQL_MANAGE SQL_DUPLICATE  { $$.rights = Rights(0x20, 0); }
    | SQL_SELECT  { $$.rights = Rights(0x40, 0); }
    | SQL_MAINTENANCE  { $$.rights = Rights(0x80, 0); }
    | SQL_ALTER  { $$.rights = Rights(0x100, 0); }
    | SQL_UPDATE  { $$.rights = Rights(0x200, 0); }
    | SQL_DELETE  { $$.rights = Rights(0x400, 0); }
    | SQL_DROP SQL_TABLE  { $$.rights = Rights(0x800, 0); }
    | SQL_DROP SQL_VIEW  { $$.rights = Rights(0x1000, 0); }
    | SQL_CONNECT  { $$.rights = Rights(0x100000, 0); }
    | SQL_ENCRYPTED SQL_CONNECT  { $$.rights = Rights(0x200000, 0); }
    | SQL_CREATE SQL_TABLE  { $$.rights = Rights(0x400000, 0); }
    | SQL_CREATE SQL_VIEW  { $$.rights = Rights(0x800000, 0); }
    | SQL_DEBUG  { $$.rights = Rights(0x1000000, 0); }
    | SQL_RUN SQL_PROCEDURE  { $$.rights = Rights(0x2000000, 0); }
    | SQL_MANAGE SQL_REFERENCES  { $$.rights = Rights(0x4000000, 0); }
    | SQL_MANAGE SQL_PROCEDURE  { $$.rights = Rights(0x8000000, 0); }
    | SQL_MANAGE SQL_TRIGGER  { $$.rights = Rights(0x10000000, 0); }
    | SQL_FORBID SQL_ACCESS  { $$.rights = Rights(0x20000000, 0); }
    | SQL_BACKUP  { $$.rights = Rights(0x40000000, 0); }
    | SQL_DELETE SQL_DB  { $$.rights = Rights(0x80000000, 0); }
    | SQL_STOP  { $$.rights = Rights(0, 0x100); }
    | SQL_CHANGE SQL_PASSWORD  { $$.rights = Rights(0, 0x200); }
    | SQL_CREATE SQL_DB  { $$.rights = Rights(0, 0x400); }
    | SQL_DISCONNECT  { $$.rights = Rights(0, 0x800); }
    | SQL_SEND SQL_MESSAGE  { $$.rights = Rights(0, 0x1000); }
    | SQL_MANAGE SQL_TASK  { $$.rights = Rights(0, 0x2000); }
    | SQL_MANAGE SQL_SERVER  { $$.rights = Rights(0, 0x4000); }
    | SQL_MANAGE SQL_USER  { $$.rights = Rights(0, 0x8000); }
    | SQL_READ MATH_LOG  { $$.rights = Rights(0, 0x10000); }
    | SQL_PRIORITY  { $$.rights = Rights(0, 0x20000); }
    | SQL_REPLICATE  { $$.rights = Rights(0, 0x40000); }
    | SQL_SEE SQL_USER  { $$.rights = Rights(0, 0x80000); }
    ;

liste_beneficiaires
    : nom_user  { statement->AddGrantee($1.text); }
    | nom_user ',' liste_beneficiaires  { statement->AddGrantee($1.text); }
    ;

commande_close
    : SQL_CLOSE nom_curseur  { statement->ReportErrorAt(0, @1); }
    ;

commande_commit
    : SQL_COMMIT SQL_WORK  { statement->ReportErrorAt(0, @1); }
    ;

commande_fetch
    : SQL_FETCH nom_curseur clause_into_opt  { statement->ReportErrorAt(0, @1); }
    ;

commande_open
    : SQL_OPEN nom_curseur  { statement->ReportErrorAt(0, @1); }
    ;

commande_rollback
    : SQL_ROLLBACK SQL_WORK  { statement->ReportErrorAt(0, @1); }
    ;

commande_delete_sur_recherche
    : SQL_DELETE { statement->BeginCommand(5); } SQL_FROM liste_references_tables clause_where_opt
    ;

commande_insert
    : SQL_INSERT { statement->BeginCommand(4); } SQL_INTO reference_table_unique insert_rest
    ;

insert_rest
    : SQL_VALUES insert_value
    | commande_select  { statement->nEndSubQueryTable(nullptr, @1); }
    | '(' liste_colonnes ')' SQL_VALUES insert_value
    | '(' liste_colonnes ')' commande_select  { statement->nEndSubQueryTable(nullptr, @4); }
    ;

insert_value
    : '(' liste_atomes_a_inserer ')'  { statement->EndValuesRow(); }
    | insert_value ',' '(' liste_atomes_a_inserer ')'  { statement->EndValuesRow(); }
    ;

liste_atomes_a_inserer
    : atome_a_inserer
    | liste_atomes_a_inserer ',' atome_a_inserer
    ;

atome_a_inserer
    : SQL_DEFAULT  { statement->AddValue(nullptr, @1); }
    | expression_scalaire  { statement->AddValue(Node($1), @1); }
    ;

reference_table_unique
    : nom_table  { $$.number = statement->nAddTable($1.text, nullptr, @1, @1); }
    | nom_proprio '.' nom_table  { $$.number = statement->nAddTable($3.text, nullptr, @3, @3); }
    ;

liste_colonnes
    : reference_colonne  { statement->AddInsertColumn(Column($1), @1); }
    | liste_colonnes ',' reference_colonne  { statement->AddInsertColumn(Column($3), @3); }
    ;

commande_update_sur_recherche
    : SQL_UPDATE { statement->BeginCommand(3); } liste_references_tables SQL_SET liste_affectations clause_where_opt
    ;

liste_affectations
    : affectation
    | affectation ',' liste_affectations
    ;

affectation
    : reference_colonne COMP_EGAL expression_scalaire  { statement->AddAssignment(Column($1), CSqlStatement::pLocated(Node($3), @3, @3), @1); }
    ;

commande_explain
    : SQL_EXPLAIN commande_select  { statement->EndExplain(@$); }
    ;

/* Function calls. */

reference_fonction_chaine
    : STRING_LEFT '(' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pStringFunction(42, @1, {Node($3), Node($5)}); }
    | STRING_RIGHT '(' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pStringFunction(43, @1, {Node($3), Node($5)}); }
    | STRING_MID '(' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pStringFunction(44, @1, {Node($3), Node($5)}); }
    | STRING_MID '(' expression_scalaire ',' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pStringFunction(44, @1, {Node($3), Node($5), Node($7)}); }
    | STRING_MID '(' expression_scalaire SQL_FROM expression_scalaire ')'  { $$.pointer = statement->pStringFunction(75, @1, {Node($3), Node($5)}); }
    | STRING_MID '(' expression_scalaire SQL_FROM expression_scalaire SQL_FOR expression_scalaire ')'  { $$.pointer = statement->pStringFunction(75, @1, {Node($3), Node($5), Node($7)}); }
    | STRING_SUBSTR '(' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pStringFunction(50, @1, {Node($3), Node($5)}); }
    | STRING_SUBSTR '(' expression_scalaire ',' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pStringFunction(50, @1, {Node($3), Node($5), Node($7)}); }
    | STRING_SUBSTRING '(' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pStringFunction(51, @1, {Node($3), Node($5)}); }
    | STRING_SUBSTRING '(' expression_scalaire ',' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pStringFunction(51, @1, {Node($3), Node($5), Node($7)}); }
    | STRING_SUBSTRING '(' expression_scalaire SQL_FROM expression_scalaire ')'  { $$.pointer = statement->pStringFunction(76, @1, {Node($3), Node($5)}); }
    | STRING_SUBSTRING '(' expression_scalaire SQL_FROM expression_scalaire SQL_FOR expression_scalaire ')'  { $$.pointer = statement->pStringFunction(76, @1, {Node($3), Node($5), Node($7)}); }
    | STRING_UPPER '(' expression_scalaire ')'  { $$.pointer = statement->pStringFunction(45, @1, {Node($3)}); }
    | STRING_UCASE '(' expression_scalaire ')'  { $$.pointer = statement->pStringFunction(118, @1, {Node($3)}); }
    | STRING_LOWER '(' expression_scalaire ')'  { $$.pointer = statement->pStringFunction(46, @1, {Node($3)}); }
    | STRING_LCASE '(' expression_scalaire ')'  { $$.pointer = statement->pStringFunction(119, @1, {Node($3)}); }
    | STRING_INITCAP '(' expression_scalaire ')'  { $$.pointer = statement->pStringFunction(145, @1, {Node($3)}); }
    | STRING_LTRIM '(' expression_scalaire ')'  { $$.pointer = statement->pTrimFunction(52, @1, {Node($3)}); }
    | STRING_LTRIM '(' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pTrimFunction(52, @1, {Node($3), Node($5)}); }
    | STRING_RTRIM '(' expression_scalaire ')'  { $$.pointer = statement->pTrimFunction(53, @1, {Node($3)}); }
    | STRING_RTRIM '(' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pTrimFunction(53, @1, {Node($3), Node($5)}); }
    | STRING_TRIM '(' expression_scalaire ')'  { $$.pointer = statement->pTrimFunction(80, @1, {Node($3)}); }
    | STRING_TRIM '(' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pTrimFunction(80, @1, {Node($3), Node($5)}); }
    | STRING_BTRIM '(' expression_scalaire ')'  { $$.pointer = statement->pTrimFunction(146, @1, {Node($3)}); }
    | STRING_BTRIM '(' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pTrimFunction(146, @1, {Node($3), Node($5)}); }
    | STRING_TRIM '(' SQL_BOTH expression_scalaire SQL_FROM expression_scalaire ')'  { $$.pointer = statement->pTrimFunction(81, @1, {Node($6), Node($4)}); }
    | STRING_TRIM '(' SQL_LEADING expression_scalaire SQL_FROM expression_scalaire ')'  { $$.pointer = statement->pTrimFunction(82, @1, {Node($6), Node($4)}); }
    | STRING_TRIM '(' SQL_TRAILING expression_scalaire SQL_FROM expression_scalaire ')'  { $$.pointer = statement->pTrimFunction(83, @1, {Node($6), Node($4)}); }
    | STRING_LENGTH '(' expression_scalaire ')'  { $$.pointer = statement->pLengthFunction(54, @1, {Node($3)}); }
    | STRING_CHARACTER_LENGTH '(' expression_scalaire ')'  { $$.pointer = statement->pLengthFunction(77, @1, {Node($3)}); }
    | STRING_CHAR_LENGTH '(' expression_scalaire ')'  { $$.pointer = statement->pLengthFunction(78, @1, {Node($3)}); }
    | STRING_OCTET_LENGTH '(' expression_scalaire ')'  { $$.pointer = statement->pLengthFunction(79, @1, {Node($3)}); }
    | STRING_LEN '(' expression_scalaire ')'  { $$.pointer = statement->pLengthFunction(55, @1, {Node($3)}); }
    | STRING_INSTR '(' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pLengthFunction(56, @1, {Node($3), Node($5)}); }
    | STRING_INSTR '(' expression_scalaire ',' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pLengthFunction(56, @1, {Node($3), Node($5), Node($7)}); }
    | STRING_INSTR '(' expression_scalaire ',' expression_scalaire ',' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pLengthFunction(56, @1, {Node($3), Node($5), Node($7), Node($9)}); }
    | STRING_POSITION '(' expression_scalaire SQL_IN expression_scalaire ')'  { $$.pointer = statement->pLengthFunction(89, @1, {Node($5), Node($3)}); }
    | STRING_POSITION '(' expression_scalaire SQL_IN expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pLengthFunction(89, @1, {Node($5), Node($3), Node($7)}); }
    | STRING_FIND_IN_SET '(' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pLengthFunction(148, @1, {Node($5), Node($3)}); }
    | STRING_PATINDEX '(' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pLengthFunction(57, @1, {Node($5), Node($3)}); }
    | STRING_REPLACE '(' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pStringFunction(84, @1, {Node($3), Node($5)}); }
    | STRING_REPLACE '(' expression_scalaire ',' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pStringFunction(84, @1, {Node($3), Node($5), Node($7)}); }
    | STRING_OVERLAY '(' expression_scalaire SQL_PLACING expression_scalaire SQL_FROM expression_scalaire ')'  { $$.pointer = statement->pStringFunction(147, @1, {Node($3), Node($5), Node($7)}); }
    | STRING_OVERLAY '(' expression_scalaire SQL_PLACING expression_scalaire SQL_FROM expression_scalaire SQL_FOR expression_scalaire ')'  { $$.pointer = statement->pStringFunction(147, @1, {Node($3), Node($5), Node($7), Node($9)}); }
    | STRING_TRANSLATE '(' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pStringFunction(85, @1, {Node($3), Node($5)}); }
    | STRING_TRANSLATE '(' expression_scalaire ',' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pStringFunction(85, @1, {Node($3), Node($5), Node($7)}); }
    | STRING_LPAD '(' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pStringFunction(86, @1, {Node($3), Node($5)}); }
    | STRING_LPAD '(' expression_scalaire ',' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pStringFunction(86, @1, {Node($3), Node($5), Node($7)}); }
    | STRING_RPAD '(' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pStringFunction(87, @1, {Node($3), Node($5)}); }
    | STRING_RPAD '(' expression_scalaire ',' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pStringFunction(87, @1, {Node($3), Node($5), Node($7)}); }
    | STRING_CONCAT '(' expression_scalaire ',' param_list ')'  { $$.pointer = statement->pConcatFunction(88, @1, Node($3), Exprs($5)); }
    | STRING_ASCII '(' expression_scalaire ')'  { $$.pointer = statement->pStringFunction(90, @1, {Node($3)}); }
    | STRING_UNICODE '(' expression_scalaire ')'  { $$.pointer = statement->pStringFunction(108, @1, {Node($3)}); }
    | STRING_BIN '(' expression_scalaire ')'  { $$.pointer = statement->pStringFunction(91, @1, {Node($3)}); }
    | STRING_OCT '(' expression_scalaire ')'  { $$.pointer = statement->pStringFunction(93, @1, {Node($3)}); }
    | STRING_HEX '(' expression_scalaire ')'  { $$.pointer = statement->pStringFunction(92, @1, {Node($3)}); }
    | STRING_SPACE '(' expression_scalaire ')'  { $$.pointer = statement->pStringFunction(121, @1, {Node($3)}); }
    | STRING_REVERSE '(' expression_scalaire ')'  { $$.pointer = statement->pStringFunction(122, @1, {Node($3)}); }
    | SQL_CHAR '(' expression_scalaire ')'  { $$.pointer = statement->pStringFunction(150, @1, {Node($3)}); }
    | STRING_CHR '(' expression_scalaire ')'  { $$.pointer = statement->pStringFunction(151, @1, {Node($3)}); }
    ;

reference_fonction_12
    : DATE_SYSDATE  { $$.pointer = statement->pFunction(97, @1, {}); }
    | DATE_CURRENTDATE  { $$.pointer = statement->pFunction(109, @1, {}); }
    | DATE_ADDMONTH '(' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pFunction(98, @1, {Node($3), Node($5)}); }
    | DATE_LASTDAY '(' expression_scalaire ')'  { $$.pointer = statement->pFunction(99, @1, {Node($3)}); }
    | DATE_MONTHSBETWEEN '(' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pFunction(100, @1, {Node($3), Node($5)}); }
    | DATE_NEXTDAY '(' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pFunction(101, @1, {Node($3), Node($5)}); }
    | DATE_TO_DATE '(' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pFunction(104, @1, {Node($3), Node($5)}); }
    | DATE_NEWTIME '(' expression_scalaire ',' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pFunction(102, @1, {Node($3), Node($5), Node($7)}); }
    | STRING_SOUNDEX '(' expression_scalaire ')'  { $$.pointer = statement->pSoundexFunction(95, @1, Node($3)); }
    | STRING_SOUNDEX2 '(' expression_scalaire ')'  { $$.pointer = statement->pSoundexFunction(96, @1, Node($3)); }
    | STRING_UNHEX '(' expression_scalaire ')'  { $$.pointer = statement->pFunction(120, @1, {Node($3)}); }
    | STRING_MD5 '(' expression_scalaire ')'  { $$.pointer = statement->pFunction(127, @1, {Node($3)}); }
    | STRING_SHA '(' expression_scalaire ')'  { $$.pointer = statement->pFunction(128, @1, {Node($3)}); }
    | STRING_SHA1 '(' expression_scalaire ')'  { $$.pointer = statement->pFunction(129, @1, {Node($3)}); }
    | STRING_XML_EXTRACT_VALUE '(' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pFunction(130, @1, {Node($3), Node($5)}); }
    | STRING_REPEAT '(' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pFunction(123, @1, {Node($3), Node($5)}); }
    | STRING_SPLIT_PART '(' expression_scalaire ',' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pFunction(126, @1, {Node($3), Node($5), Node($7)}); }
    | SQL_CAST '(' expression_scalaire SQL_AS type_donnee ')'  { $$.pointer = statement->pCastFunction(135, @1, Node($3), TypeDesc($5)); }
    | SQL_TO_CHAR '(' expression_scalaire ')'  { $$.pointer = statement->pFunction(143, @1, {Node($3)}); }
    | SQL_TO_CHAR '(' expression_scalaire ',' expression_scalaire_lit ')'  { $$.pointer = statement->pFunction(143, @1, {Node($3), Node($5)}); }
    | SQL_TO_CHAR '(' expression_scalaire ',' expression_scalaire_lit ',' expression_scalaire_lit ')'  { $$.pointer = statement->pFunction(143, @1, {Node($3), Node($5), Node($7)}); }
    | SQL_COALESCE '(' param_list ')'  { $$.pointer = statement->pListFunction(103, @1, Exprs($3)); }
    | STRING_DECODE '(' param_list ')'  { $$.pointer = statement->pListFunction(94, @1, Exprs($3)); }
    | STRING_ELT '(' param_list ')'  { $$.pointer = statement->pListFunction(125, @1, Exprs($3)); }
    | STRING_FIELD '(' param_list ')'  { $$.pointer = statement->pListFunction(124, @1, Exprs($3)); }
    | SQL_LEAST '(' param_list ')'  { $$.pointer = statement->pListFunction(131, @1, Exprs($3)); }
    | SQL_GREATEST '(' param_list ')'  { $$.pointer = statement->pListFunction(132, @1, Exprs($3)); }
    | SQL_CASE case_1  { $$.pointer = statement->pListFunction(106, @1, Exprs($2)); }
    | SQL_CASE case_2  { $$.pointer = statement->pListFunction(107, @1, Exprs($2)); }
    ;

fonction_mathematique
    : MATH_PI '(' ')'  { $$.pointer = statement->pFunction(67, @1, {}); }
    | MATH_SIN '(' expression_scalaire ')'  { $$.pointer = statement->pFunction(34, @1, {Node($3)}); }
    | MATH_COS '(' expression_scalaire ')'  { $$.pointer = statement->pFunction(35, @1, {Node($3)}); }
    | MATH_TAN '(' expression_scalaire ')'  { $$.pointer = statement->pFunction(36, @1, {Node($3)}); }
    | MATH_ACOS '(' expression_scalaire ')'  { $$.pointer = statement->pFunction(37, @1, {Node($3)}); }
    | MATH_ASIN '(' expression_scalaire ')'  { $$.pointer = statement->pFunction(38, @1, {Node($3)}); }
    | MATH_ATAN '(' expression_scalaire ')'  { $$.pointer = statement->pFunction(39, @1, {Node($3)}); }
    | MATH_ATAN2 '(' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pFunction(134, @1, {Node($3), Node($5)}); }
    | MATH_ABS '(' expression_scalaire ')'  { $$.pointer = statement->pFunction(61, @1, {Node($3)}); }
    | MATH_EXP '(' expression_scalaire ')'  { $$.pointer = statement->pFunction(62, @1, {Node($3)}); }
    | MATH_LN '(' expression_scalaire ')'  { $$.pointer = statement->pFunction(64, @1, {Node($3)}); }
    | MATH_LOG '(' expression_scalaire ')'  { $$.pointer = statement->pFunction(65, @1, {Node($3)}); }
    | MATH_LOG '(' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pFunction(65, @1, {Node($3), Node($5)}); }
    | MATH_LOG10 '(' expression_scalaire ')'  { $$.pointer = statement->pFunction(71, @1, {Node($3)}); }
    | MATH_SIGN '(' expression_scalaire ')'  { $$.pointer = statement->pFunction(69, @1, {Node($3)}); }
    | MATH_SQRT '(' expression_scalaire ')'  { $$.pointer = statement->pFunction(60, @1, {Node($3)}); }
    | MATH_TRUNC '(' expression_scalaire ')'  { $$.pointer = statement->pFunction(70, @1, {Node($3)}); }
    | MATH_TRUNC '(' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pFunction(70, @1, {Node($3), Node($5)}); }
    | MATH_POWER '(' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pFunction(68, @1, {Node($3), Node($5)}); }
    | MATH_ROUND '(' expression_scalaire ')'  { $$.pointer = statement->pFunction(59, @1, {Node($3)}); }
    | MATH_ROUND '(' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pFunction(59, @1, {Node($3), Node($5)}); }
    | MATH_FLOOR '(' expression_scalaire ')'  { $$.pointer = statement->pFunction(63, @1, {Node($3)}); }
    | MATH_FLOOR '(' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pFunction(63, @1, {Node($3), Node($5)}); }
    | MATH_MOD '(' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pFunction(66, @1, {Node($3), Node($5)}); }
    | MATH_CEILING '(' expression_scalaire ')'  { $$.pointer = statement->pFunction(72, @1, {Node($3)}); }
    | MATH_CEIL '(' expression_scalaire ')'  { $$.pointer = statement->pFunction(72, @1, {Node($3)}); }
    | MATH_CBRT '(' expression_scalaire ')'  { $$.pointer = statement->pFunction(111, @1, {Node($3)}); }
    | MATH_DEGREES '(' expression_scalaire ')'  { $$.pointer = statement->pFunction(112, @1, {Node($3)}); }
    | MATH_RADIANS '(' expression_scalaire ')'  { $$.pointer = statement->pFunction(114, @1, {Node($3)}); }
    | MATH_RANDOM '(' ')'  { $$.pointer = statement->pFunction(115, @1, {}); }
    | MATH_UUID '(' ')'  { $$.pointer = statement->pFunction(116, @1, {}); }
    | MATH_DIV '(' expression_scalaire ',' expression_scalaire ')'  { $$.pointer = statement->pFunction(113, @1, {Node($3), Node($5)}); }
    | SQL_LAST_INSERT_ID '(' ')'  { $$.pointer = statement->pFunction(117, @1, {}); }
    ;


reference_fonction_math
    : fonction_mathematique
    ;

reference_fonction_generique
    : fonction_generique
    ;

fonction_generique
    : SQL_KS '.' SQL_NAME '(' ')'  { $$.pointer = statement->pLanguageCall($3.text, nullptr); }
    | SQL_KS '.' SQL_NAME '(' param_list ')'  { $$.pointer = statement->pLanguageCall($3.text, Exprs($5)); }
    | SQL_KS '.' unreserved_keyword '(' ')'  { $$.pointer = statement->pLanguageCall($3.text, nullptr); }
    | SQL_KS '.' unreserved_keyword '(' param_list ')'  { $$.pointer = statement->pLanguageCall($3.text, Exprs($5)); }
    | SQL_KS '.' table_column_alias_keyword '(' ')'  { $$.pointer = statement->pLanguageCall($3.text, nullptr); }
    | SQL_KS '.' table_column_alias_keyword '(' param_list ')'  { $$.pointer = statement->pLanguageCall($3.text, Exprs($5)); }
    | SQL_KS '.' table_column_function_keyword '(' ')'  { $$.pointer = statement->pLanguageCall($3.text, nullptr); }
    | SQL_KS '.' table_column_function_keyword '(' param_list ')'  { $$.pointer = statement->pLanguageCall($3.text, Exprs($5)); }
    | SQL_KS '.' ksfonction_keyword '(' ')'  { $$.pointer = statement->pLanguageCall($3.text, nullptr); }
    | SQL_KS '.' ksfonction_keyword '(' param_list ')'  { $$.pointer = statement->pLanguageCall($3.text, Exprs($5)); }
    | Nomage_Procedure '(' ')'  { $$.pointer = statement->pProcedureCall(Name($1), nullptr); }
    | Nomage_Procedure '(' param_list ')'  { $$.pointer = statement->pProcedureCall(Name($1), Exprs($3)); }
    ;

/* Names. */

Nomage_Colonne
    : nom_base_table_colonne_collection_point nom_base_table_colonne_collection indice_opt  { statement->SetBracketIsToken(0); $$.pointer = statement->pQualifiedName(nullptr, {}, $1.text, @1, $2.text, @2, $3.number); }
    | nom_base_table_colonne_collection indice_opt  { statement->SetBracketIsToken(0); $$.pointer = statement->pQualifiedName(nullptr, {}, nullptr, {}, $1.text, @1, $2.number); }
    ;

Nomage_Procedure
    : nom_base_avec_sep nom_base_table_colonne_collection_point nom_procedure  { $$.pointer = statement->pQualifiedName($1.text, @1, $2.text, @2, $3.text, @3, -1); }
    | nom_base_avec_sep nom_procedure  { $$.pointer = statement->pQualifiedName($1.text, @1, nullptr, {}, $2.text, @2, -1); }
    | nom_base_table_colonne_collection_point nom_procedure  { $$.pointer = statement->pQualifiedName(nullptr, {}, $1.text, @1, $2.text, @2, -1); }
    | nom_procedure  { $$.pointer = statement->pQualifiedName(nullptr, {}, nullptr, {}, $1.text, @1, -1); }
    ;

indice_opt
    : %empty  { $$.number = -1; }
    | L_BRA SQL_ENTIER R_BRA  { $$.number = IntegerOf($2.digits); }
    ;

nom_table
    : nom_base_table_colonne_collection  { statement->SetBracketIsToken(0); }
    ;

nom_def_index_col
    : nom_base_table_colonne_collection  { statement->SetBracketIsToken(0); }
    ;

nom_base_table_colonne_collection_point
    : nom_base_table_colonne_collection '.'  { statement->SetBracketIsToken(0); }
    ;

nom_base_avec_sep
    : nom_base_table_colonne_collection ':'  { statement->SetBracketIsToken(0); }
    ;

nom_base_table_colonne_collection
    : nom_procedure  { statement->SetBracketIsToken(1); }
    | table_column_alias_keyword  { statement->SetBracketIsToken(1); }
    ;

nom_procedure
    : unreserved_keyword  { statement->SetBracketIsToken(1); }
    | table_column_function_keyword  { statement->SetBracketIsToken(1); }
    | SQL_NAME  { statement->SetBracketIsToken(1); $$.text = statement->pIdentifier($1.text); }
    ;

nom_alias_table
    : unreserved_keyword
    | table_column_alias_keyword
    | table_column_function_keyword
    | SQL_NAME
    ;

nom_alias_col
    : unreserved_keyword
    | table_column_alias_keyword
    | SQL_NAME
    ;

nom_objet_grant
    : unreserved_keyword
    | table_column_alias_keyword
    | table_column_function_keyword
    | SQL_NAME  { $$.text = statement->pIdentifier($1.text); }
    ;

nom_user
    : unreserved_keyword
    | table_column_alias_keyword
    | table_column_function_keyword
    | SQL_NAME  { $$.text = statement->pIdentifier($1.text); }
    ;

nom_curseur
    : SQL_NAME  { $$.text = statement->pIdentifier($1.text); }
    ;

nom_proprio
    : SQL_NAME  { $$.text = statement->pIdentifier($1.text); }
    ;

unreserved_keyword
    : SQL_ACCESS  { $$.text = u"ACCESS"; }
    | SQL_AI  { $$.text = u"AI"; }
    | SQL_ALTER  { $$.text = u"ALTER"; }
    | SQL_ASC  { $$.text = u"ASC"; }
    | SQL_BACKUP  { $$.text = u"BACKUP"; }
    | SQL_CHANGE  { $$.text = u"CHANGE"; }
    | SQL_CI  { $$.text = u"CI"; }
    | SQL_COMMENT  { $$.text = u"COMMENT"; }
    | SQL_CONNECT  { $$.text = u"CONNECT"; }
    | SQL_CONSTRAINT  { $$.text = u"CONSTRAINT"; }
    | SQL_DATA  { $$.text = u"DATA"; }
    | SQL_DB  { $$.text = u"DATABASE"; }
    | SQL_DATE  { $$.text = u"DATE"; }
    | SQL_DATETIME  { $$.text = u"DATETIME"; }
    | SQL_DEBUG  { $$.text = u"DEBUG"; }
    | SQL_DISCONNECT  { $$.text = u"DISCONNECT"; }
    | SQL_DOUBLE  { $$.text = u"DOUBLE"; }
    | SQL_DUPLICATE  { $$.text = u"DUPLICATE"; }
    | SQL_ENCRYPTED  { $$.text = u"ENCRYPTED"; }
    | SQL_EXPLAIN  { $$.text = u"EXPLAIN"; }
    | SQL_FILE  { $$.text = u"FILE"; }
    | SQL_FLOAT  { $$.text = u"FLOAT"; }
    | SQL_FORBID  { $$.text = u"FORBID"; }
    | SQL_INTEGER  { $$.text = u"INTEGER"; }
    | SQL_LOCK  { $$.text = u"LOCK"; }
    | SQL_MAINTENANCE  { $$.text = u"MAINTENANCE"; }
    | SQL_MANAGE  { $$.text = u"MANAGE"; }
    | SQL_MATERIALIZED  { $$.text = u"MATERIALIZED"; }
    | SQL_MESSAGE  { $$.text = u"MESSAGE"; }
    | SQL_MONEY  { $$.text = u"MONEY"; }
    | SQL_OWNER  { $$.text = u"OWNER"; }
    | SQL_PASSWORD  { $$.text = u"PASSWORD"; }
    | SQL_PLACING  { $$.text = u"PLACING"; }
    | SQL_PRECISION  { $$.text = u"PRECISION"; }
    | SQL_PRIORITY  { $$.text = u"PRIORITY"; }
    | SQL_PROCEDURE  { $$.text = u"PROCEDURE"; }
    | SQL_READ  { $$.text = u"READ"; }
    | SQL_REFRESH  { $$.text = u"REFRESH"; }
    | SQL_REAL  { $$.text = u"REAL"; }
    | SQL_RENAME  { $$.text = u"RENAME"; }
    | SQL_REPLICATE  { $$.text = u"REPLICATE"; }
    | SQL_REVOKE  { $$.text = u"REVOKE"; }
    | SQL_RUN  { $$.text = u"RUN"; }
    | SQL_SEE  { $$.text = u"SEE"; }
    | SQL_SEND  { $$.text = u"SEND"; }
    | SQL_SERVER  { $$.text = u"SERVER"; }
    | SQL_STOP  { $$.text = u"STOP"; }
    | SQL_TASK  { $$.text = u"TASK"; }
    | SQL_TEXT  { $$.text = u"TEXT"; }
    | SQL_TIME  { $$.text = u"TIME"; }
    | SQL_TYPE  { $$.text = u"TYPE"; }
    ;

table_column_function_keyword
    : SQL_REGEXP  { $$.text = u"REGEXP"; }
    | SQL_RLIKE  { $$.text = u"RLIKE"; }
    ;

table_column_alias_keyword
    : MATH_ABS  { $$.text = u"ABS"; }
    | MATH_ACOS  { $$.text = u"ACOS"; }
    | SQL_ADD  { $$.text = u"ADD"; }
    | STRING_ASCII  { $$.text = u"ASCII"; }
    | MATH_ASIN  { $$.text = u"ASIN"; }
    | MATH_ATAN  { $$.text = u"ATAN"; }
    | MATH_ATAN2  { $$.text = u"ATAN2"; }
    | FUNC_AVG  { $$.text = u"AVG"; }
    | STRING_BIN  { $$.text = u"BIN"; }
    | SQL_BINARY  { $$.text = u"BINARY"; }
    | STRING_BTRIM  { $$.text = u"BTRIM"; }
    | MATH_CBRT  { $$.text = u"CBRT"; }
    | MATH_CEIL  { $$.text = u"CEIL"; }
    | MATH_CEILING  { $$.text = u"CEILING"; }
    | SQL_CHAR  { $$.text = u"CHAR"; }
    | STRING_CHARACTER_LENGTH  { $$.text = u"CHARACTER_LENGTH"; }
    | STRING_CHAR_LENGTH  { $$.text = u"CHAR_LENGTH"; }
    | STRING_CHR  { $$.text = u"CHR"; }
    | SQL_COLUMN  { $$.text = u"COLUMN"; }
    | STRING_CONCAT  { $$.text = u"CONCAT"; }
    | MATH_COS  { $$.text = u"COS"; }
    | FUNC_COUNT  { $$.text = u"COUNT"; }
    | MATH_DEGREES  { $$.text = u"DEGREES"; }
    | MATH_DIV  { $$.text = u"DIV"; }
    | STRING_ELT  { $$.text = u"ELT"; }
    | MATH_EXP  { $$.text = u"EXP"; }
    | STRING_XML_EXTRACT_VALUE  { $$.text = u"EXTRACTVALUE"; }
    | STRING_FIELD  { $$.text = u"FIELD"; }
    | MATH_FLOOR  { $$.text = u"FLOOR"; }
    | SQL_GREATEST  { $$.text = u"GREATEST"; }
    | STRING_HEX  { $$.text = u"HEX"; }
    | SQL_INDEX  { $$.text = u"INDEX"; }
    | STRING_INITCAP  { $$.text = u"INITCAP"; }
    | STRING_INSTR  { $$.text = u"INSTR"; }
    | SQL_LAST_INSERT_ID  { $$.text = u"LAST_INSERT_ID"; }
    | STRING_LCASE  { $$.text = u"LCASE"; }
    | SQL_LEAST  { $$.text = u"LEAST"; }
    | STRING_LEN  { $$.text = u"LEN"; }
    | STRING_LENGTH  { $$.text = u"LENGTH"; }
    | MATH_LN  { $$.text = u"LN"; }
    | MATH_LOG  { $$.text = u"LOG"; }
    | MATH_LOG10  { $$.text = u"LOG10"; }
    | STRING_LOWER  { $$.text = u"LOWER"; }
    | STRING_LPAD  { $$.text = u"LPAD"; }
    | STRING_LTRIM  { $$.text = u"LTRIM"; }
    | SQL_MATCH  { $$.text = u"MATCH"; }
    | FUNC_MAX  { $$.text = u"MAX"; }
    | STRING_MD5  { $$.text = u"MD5"; }
    | STRING_MID  { $$.text = u"MID"; }
    | FUNC_MIN  { $$.text = u"MIN"; }
    | MATH_MOD  { $$.text = u"MOD"; }
    | SQL_NUMBER  { $$.text = u"NUMBER"; }
    | SQL_NUMERIC  { $$.text = u"NUMERIC"; }
    | STRING_OCT  { $$.text = u"OCT"; }
    | STRING_OCTET_LENGTH  { $$.text = u"OCTET_LENGTH"; }
    | STRING_OVERLAY  { $$.text = u"OVERLAY"; }
    | STRING_PATINDEX  { $$.text = u"PATINDEX"; }
    | MATH_PI  { $$.text = u"PI"; }
    | STRING_POSITION  { $$.text = u"POSITION"; }
    | MATH_POWER  { $$.text = u"POWER"; }
    | MATH_RADIANS  { $$.text = u"RADIANS"; }
    | MATH_RANDOM  { $$.text = u"RANDOM"; }
    | SQL_REGEXPLIKE  { $$.text = u"REGEXP_LIKE"; }
    | STRING_REPEAT  { $$.text = u"REPEAT"; }
    | STRING_REPLACE  { $$.text = u"REPLACE"; }
    | STRING_REVERSE  { $$.text = u"REVERSE"; }
    | SQL_RIGHTS  { $$.text = u"RIGHTS"; }
    | MATH_ROUND  { $$.text = u"ROUND"; }
    | STRING_RPAD  { $$.text = u"RPAD"; }
    | STRING_RTRIM  { $$.text = u"RTRIM"; }
    | STRING_SHA  { $$.text = u"SHA"; }
    | STRING_SHA1  { $$.text = u"SHA1"; }
    | MATH_SIGN  { $$.text = u"SIGN"; }
    | MATH_SIN  { $$.text = u"SIN"; }
    | STRING_SPACE  { $$.text = u"SPACE"; }
    | STRING_SPLIT_PART  { $$.text = u"SPLIT_PART"; }
    | SQL_CAST  { $$.text = u"CAST"; }
    | MATH_SQRT  { $$.text = u"SQRT"; }
    | FUNC_STDDEV  { $$.text = u"STDDEV"; }
    | FUNC_STDDEV_POP  { $$.text = u"STDDEV_POP"; }
    | FUNC_STDDEV_SAMP  { $$.text = u"STDDEV_SAMP"; }
    | FUNC_STRING_AGG  { $$.text = u"STRING_AGG"; }
    | STRING_FIND_IN_SET  { $$.text = u"FIND_IN_SET"; }
    | STRING_SUBSTR  { $$.text = u"SUBSTR"; }
    | STRING_SUBSTRING  { $$.text = u"SUBSTRING"; }
    | FUNC_SUM  { $$.text = u"SUM"; }
    | MATH_TAN  { $$.text = u"TAN"; }
    | STRING_TRANSLATE  { $$.text = u"TRANSLATE"; }
    | SQL_TRIGGER  { $$.text = u"TRIGGER"; }
    | STRING_TRIM  { $$.text = u"TRIM"; }
    | MATH_TRUNC  { $$.text = u"TRUNC"; }
    | STRING_UCASE  { $$.text = u"UCASE"; }
    | STRING_UNHEX  { $$.text = u"UNHEX"; }
    | STRING_UNICODE  { $$.text = u"UNICODE"; }
    | STRING_UPPER  { $$.text = u"UPPER"; }
    | MATH_UUID  { $$.text = u"UUID"; }
    | FUNC_VARIANCE  { $$.text = u"VARIANCE"; }
    | FUNC_VAR_POP  { $$.text = u"VAR_POP"; }
    | FUNC_VAR_SAMP  { $$.text = u"VAR_SAMP"; }
    ;

ksfonction_keyword
    : STRING_LEFT  { $$.text = u"LEFT"; }
    | STRING_RIGHT  { $$.text = u"RIGHT"; }
    ;


%%

namespace sql {

SqlGrammarShape GrammarShape() noexcept {
  int defaultOnly = 0;
  for (int state = 0; state < YYNSTATES; ++state)
    if (yypact_value_is_default(yypact[state])) ++defaultOnly;
  return {YYNTOKENS, YYNNTS, YYNRULES, YYNSTATES, defaultOnly};
}

const char* GrammarSymbolName(int symbol) noexcept {
  if (symbol < 0 || symbol >= YYNTOKENS + YYNNTS) return "";
  return yytname[symbol];
}

int SqlParse(CSqlStatement* statement) { return sqlyyparse(statement); }

}  // namespace sql
