#include "compiler/frontend/keywords/KeywordData.h"

#include "compiler/frontend/lexer/Tokens.h"

// The words that go with a source to tell the parser what kind of text it gets, found by token.
// The parser instances use six of them; KW_START_DYNAMIC and KW_START_EXTERNAL_LANGUAGE belong to
// no bSetSource mode. The spelling must be kept exactly: the first four words end in an underscore
// and the last four do not. The word of KW_START_LINE is also the beginning of the one of
// KW_START_LINES_I, so a comparison has to cover the whole word. The size is written out, so a
// ninth row needs a larger number here.
const StartWord kStartWords[8] = {
    {KW_START_DYNAMIC, u"_K_V_C_O_M_P_I_L_A_T_I_O_N_D_Y_N_A_M_I_Q_U_E_"},
    {KW_START_EDITOR, u"_K_V_C_O_M_P_I_L_A_T_I_O_N_E_D_I_T_E_U_R_"},
    {KW_START_WATCH, u"_K_V_C_O_M_P_I_L_A_T_I_O_N_W_A_T_C_H_"},
    {KW_START_VALUE, u"_K_V_C_O_M_P_I_L_A_T_I_O_N_V_A_L_U_E_"},
    {KW_START_EXTERNAL_LANGUAGE, u"_K_V_C_O_M_P_I_L_A_T_I_O_N_L_A_N_G_A_G_E_E_X_T_E_R_N_E"},
    {KW_START_LINES_I, u"_K_V_C_O_M_P_I_L_A_T_I_O_N_L_I_G_N_E_S_I"},
    {KW_START_DECLARATION, u"_K_V_C_O_M_P_I_L_A_T_I_O_N_D_E_C_L_A_R_A_T_I_O_N"},
    {KW_START_LINE, u"_K_V_C_O_M_P_I_L_A_T_I_O_N_L_I_G_N_E"},
};

// Rows of the translation table: French, English, Chinese.
const TranslationRow kTranslationRows[kTranslationRowCount] = {
    {u"MoiM\u00EAme", u"MySelf", u"\u6211\u81EA\u5DF1"},  // 0
    {u"MoiM\u00EAme", u"MySelf", u"\u6211\u81EA\u5DF1"},  // 1
    {u"MonEl\u00E9mentIHM", u"MyGUIElement", u"MyGUIElement"},  // 2
    {u"MonEl\u00E9mentIHM", u"MyGUIElement", u"MyGUIElement"},  // 3
    {u"KVTouche", u"KVKey", u""},  // 4
    {u"KVTouche", u"KVKey", u""},  // 5
    {u"MaFen\u00EAtre", u"MyWindow", u"\u6211\u7684\u7A97\u53E3"},  // 6
    {u"MaFen\u00EAtre", u"MyWindow", u"\u6211\u7684\u7A97\u53E3"},  // 7
    {u"MaPage", u"MyPage", u"\u6211\u7684\u9875\u9762"},  // 8
    {u"MaPage", u"MyPage", u"\u6211\u7684\u9875\u9762"},  // 9
    {u"MaFrameParent", u"MyParentFrame", u"\u6211\u7684\u7236\u6846\u67B6"},  // 10
    {u"MaFrameParent", u"MyParentFrame", u"\u6211\u7684\u7236\u6846\u67B6"},  // 11
    {u"MonEtat", u"MyReport", u"\u6211\u7684\u62A5\u8868"},  // 12
    {u"MonEtat", u"MyReport", u"\u6211\u7684\u62A5\u8868"},  // 13
    {u"MonParent", u"MyParent", u"\u6211\u7684\u7236\u7C7B"},  // 14
    {u"MonParent", u"MyParent", u"\u6211\u7684\u7236\u7C7B"},  // 15
    {u"MonChampPopup", u"MyPopupControl", u"\u6211\u7684\u5F39\u51FA\u63A7\u4EF6"},  // 16
    {u"MonChampPopup", u"MyPopupControl", u"\u6211\u7684\u5F39\u51FA\u63A7\u4EF6"},  // 17
    {u"Anc\u00EAtre", u"Ancestor", u"\u6211\u7684\u7956\u5148"},  // 18
    {u"Anc\u00EAtre", u"Ancestor", u"\u6211\u7684\u7956\u5148"},  // 19
    {u"Ex\u00E9cuteAnc\u00EAtre", u"ExecuteAncestor", u"\u8FD0\u884C\u7956\u5148"},  // 20
    {u"Ex\u00E9cuteAnc\u00EAtre", u"ExecuteAncestor", u"\u8FD0\u884C\u7956\u5148"},  // 21
    {u"RenvoieKVTouche", u"ReturnKVKey", u""},  // 22
    {u"RenvoieKVTouche", u"ReturnKVKey", u""},  // 23
    {u"MaSource", u"MySource", u"\u6211\u7684\u6570\u636E\u6E90"},  // 24
    {u"MaSource", u"MySource", u"\u6211\u7684\u6570\u636E\u6E90"},  // 25
    {u"MesParam\u00E8tres", u"MyParameters", u"\u6211\u7684\u53C2\u6570"},  // 26
    {u"MesParam\u00E8tres", u"MyParameters", u"\u6211\u7684\u53C2\u6570"},  // 27
    {u"Null", u"Null", u"\u7A7A\u503C"},  // 28
    {u"KS", u"KS", u"KS"},  // 29
    {u"MonFichier", u"MyFile", u"\u6211\u7684\u8868"},  // 30
    {u"MonFichier", u"MyFile", u"\u6211\u7684\u8868"},  // 31
    {u"MaFen\u00EAtreFille", u"MyChildWindow", u"\u6211\u7684\u5B50\u7A97\u53E3"},  // 32
    {u"MaFen\u00EAtreFille", u"MyChildWindow", u"\u6211\u7684\u5B50\u7A97\u53E3"},  // 33
    {u"MaFen\u00EAtreCoulissanteGauche", u"MyLeftSlidingWindow", u"\u6211\u7684\u5DE6\u6ED1\u7A97\u53E3"},  // 34
    {u"MaFen\u00EAtreCoulissanteGauche", u"MyLeftSlidingWindow", u"\u6211\u7684\u5DE6\u6ED1\u7A97\u53E3"},  // 35
    {u"MaFen\u00EAtreCoulissanteDroite", u"MyRightSlidingWindow", u"\u6211\u7684\u53F3\u6ED1\u7A97\u53E3"},  // 36
    {u"MaFen\u00EAtreCoulissanteDroite", u"MyRightSlidingWindow", u"\u6211\u7684\u53F3\u6ED1\u7A97\u53E3"},  // 37
    {u"MaT\u00E2cheParall\u00E8le", u"MyParallelTask", u"MyParallelTask"},  // 38
    {u"MaT\u00E2cheParall\u00E8le", u"MyParallelTask", u"MyParallelTask"},  // 39
    {u"MaT\u00E2cheParall\u00E8lePr\u00E9c\u00E9dente", u"MyPreviousParallelTask", u"MyPreviousParallelTask"},  // 40
    {u"MaT\u00E2cheParall\u00E8lePr\u00E9c\u00E9dente", u"MyPreviousParallelTask", u"MyPreviousParallelTask"},  // 41
    {u"MesT\u00E2chesParall\u00E8lesPr\u00E9c\u00E9dentes", u"MyPreviousParallelTasks", u"MyPreviousParallelTasks"},  // 42
    {u"MesT\u00E2chesParall\u00E8lesPr\u00E9c\u00E9dentes", u"MyPreviousParallelTasks", u"MyPreviousParallelTasks"},  // 43
    {u"ValeurRenvoy\u00E9eT\u00E2chePr\u00E9c\u00E9dente", u"ReturnedValuePreviousTask", u"ReturnedValuePreviousTask"},  // 44
    {u"ValeurRenvoy\u00E9eT\u00E2chePr\u00E9c\u00E9dente", u"ReturnedValuePreviousTask", u"ReturnedValuePreviousTask"},  // 45
    {u"ValeursRenvoy\u00E9esT\u00E2chesPr\u00E9c\u00E9dentes", u"ReturnedValuesPreviousTasks", u"ReturnedValuesPreviousTasks"},  // 46
    {u"ValeursRenvoy\u00E9esT\u00E2chesPr\u00E9c\u00E9dentes", u"ReturnedValuesPreviousTasks", u"ReturnedValuesPreviousTasks"},  // 47
    {u"ObjetAssoci\u00E9", u"AssociatedObject", u"AssociatedObject"},  // 48
    {u"ObjetAssoci\u00E9", u"AssociatedObject", u"AssociatedObject"},  // 49
    {u"ObjetsAssoci\u00E9s", u"AssociatedObjects", u"AssociatedObjects"},  // 50
    {u"ObjetsAssoci\u00E9s", u"AssociatedObjects", u"AssociatedObjects"},  // 51
    {u"objet", u"object", u"\u6211\u7684\u5BF9\u8C61"},  // 52
    {u"objet", u"object", u"\u6211\u7684\u5BF9\u8C61"},  // 53
    {u"objets", u"objects", u"\u6211\u7684\u5BF9\u8C61"},  // 54
    {u"objets", u"objects", u"\u6211\u7684\u5BF9\u8C61"},  // 55
    {u"Structure", u"Structure", u"\u7ED3\u6784\u578B"},  // 56
    {u"Classe", u"Class", u"\u7C7B"},  // 57
    {u"Classe", u"Class", u"\u7C7B"},  // 58
    {u"Constructeur", u"Constructor", u"\u6784\u9020\u51FD\u6570"},  // 59
    {u"Constructeur", u"Constructor", u"\u6784\u9020\u51FD\u6570"},  // 60
    {u"Destructeur", u"Destructor", u"\u6790\u6784\u51FD\u6570"},  // 61
    {u"Destructeur", u"Destructor", u"\u6790\u6784\u51FD\u6570"},  // 62
    {u"dynamique", u"dynamic", u"\u5F15\u7528"},  // 63
    {u"dynamique", u"dynamic", u"\u5F15\u7528"},  // 64
    {u"dynamiques", u"dynamic", u"\u5F15\u7528"},  // 65
    {u"statique", u"static", u"\u56FA\u5B9A\u957F\u5EA6"},  // 66
    {u"statique", u"static", u"\u56FA\u5B9A\u957F\u5EA6"},  // 67
    {u"allouer", u"new", u"\u521B\u5EFA"},  // 68
    {u"allouer", u"new", u"\u521B\u5EFA"},  // 69
    {u"lib\u00E9rer", u"delete", u"\u91CA\u653E"},  // 70
    {u"lib\u00E9rer", u"delete", u"\u91CA\u653E"},  // 71
    {u"PROCEDURE", u"PROCEDURE", u"\u8FC7\u7A0B"},  // 72
    {u"FONCTION", u"FUNCTION", u"\u8FC7\u7A0B"},  // 73
    {u"FONCTION", u"FUNCTION", u"\u8FC7\u7A0B"},  // 74
    {u"FIN", u"END", u"\u7ED3\u675F"},  // 75
    {u"FIN", u"END", u"\u7ED3\u675F"},  // 76
    {u"sans", u"unsigned", u"\u65E0\u7B26\u53F7"},  // 77
    {u"signe", u"", u"\u65E0\u7B26\u53F7"},  // 78
    {u"sans signe", u"unsigned", u"\u65E0\u7B26\u53F7"},  // 79
    {u"SINON", u"ELSE", u"\u5426\u5219"},  // 80
    {u"SINON", u"ELSE", u"\u5426\u5219"},  // 81
    {u"SI", u"IF", u"\u5982\u679C"},  // 82
    {u"SI", u"IF", u"\u5982\u679C"},  // 83
    {u"ALORS", u"THEN", u"\uFF0C\u90A3\u4E48"},  // 84
    {u"ALORS", u"THEN", u"\uFF0C\u90A3\u4E48"},  // 85
    {u"BOUCLE", u"LOOP", u"\u5FAA\u73AF"},  // 86
    {u"BOUCLE", u"LOOP", u"\u5FAA\u73AF"},  // 87
    {u"TANTQUE", u"WHILE", u"\u53EA\u8981"},  // 88
    {u"TANTQUE", u"WHILE", u"\u53EA\u8981"},  // 89
    {u"POUR", u"FOR", u"\u5BF9\u4E8E"},  // 90
    {u"POUR", u"FOR", u"\u5BF9\u4E8E"},  // 91
    {u"SORTIR", u"BREAK", u"\u8DF3\u51FA"},  // 92
    {u"SORTIR", u"BREAK", u"\u8DF3\u51FA"},  // 93
    {u"CONTINUER", u"CONTINUE", u"\u7EE7\u7EED"},  // 94
    {u"CONTINUER", u"CONTINUE", u"\u7EE7\u7EED"},  // 95
    {u"GOTO", u"GOTO", u"\u8DF3\u5230"},  // 96
    {u"bool\u00E9en", u"boolean", u"\u5E03\u5C14\u578B"},  // 97
    {u"bool\u00E9en", u"boolean", u"\u5E03\u5C14\u578B"},  // 98
    {u"bool\u00E9ens", u"booleans", u"\u5E03\u5C14\u578B"},  // 99
    {u"bool\u00E9ens", u"booleans", u"\u5E03\u5C14\u578B"},  // 100
    {u"entier", u"int", u"\u6574\u6570\u578B"},  // 101
    {u"entier", u"int", u"\u6574\u6570\u578B"},  // 102
    {u"entiers", u"int", u"\u6574\u6570\u578B"},  // 103
    {u"r\u00E9el", u"real", u"\u6D6E\u70B9\u578B"},  // 104
    {u"r\u00E9el", u"real", u"\u6D6E\u70B9\u578B"},  // 105
    {u"r\u00E9els", u"reals", u"\u6D6E\u70B9\u578B"},  // 106
    {u"r\u00E9els", u"reals", u"\u6D6E\u70B9\u578B"},  // 107
    {u"mon\u00E9taire", u"currency", u"\u8D27\u5E01\u578B"},  // 108
    {u"mon\u00E9taire", u"currency", u"\u8D27\u5E01\u578B"},  // 109
    {u"mon\u00E9taires", u"currencies", u"\u8D27\u5E01\u578B"},  // 110
    {u"mon\u00E9taires", u"currencies", u"\u8D27\u5E01\u578B"},  // 111
    {u"num\u00E9rique", u"numeric", u"\u6570\u5B57\u578B"},  // 112
    {u"num\u00E9rique", u"numeric", u"\u6570\u5B57\u578B"},  // 113
    {u"num\u00E9riques", u"numeric", u"\u6570\u5B57\u578B"},  // 114
    {u"fixe", u"fixed", u"\u56FA\u5B9A\u957F\u5EA6"},  // 115
    {u"fixe", u"fixed", u"\u56FA\u5B9A\u957F\u5EA6"},  // 116
    {u"fixes", u"fixed", u"\u56FA\u5B9A\u957F\u5EA6"},  // 117
    {u"ASCIIZ", u"ASCIIZ", u"ASCIIZ"},  // 118
    {u"Pascal", u"Pascal", u"Pascal"},  // 119
    {u"UNICODE", u"UNICODE", u"UNICODE"},  // 120
    {u"ANSI", u"ANSI", u"ANSI"},  // 121
    {u"cha\u00EEne", u"string", u"\u5B57\u7B26\u4E32\u578B"},  // 122
    {u"cha\u00EEne", u"string", u"\u5B57\u7B26\u4E32\u578B"},  // 123
    {u"cha\u00EEnes", u"strings", u"\u5B57\u7B26\u4E32\u578B"},  // 124
    {u"cha\u00EEnes", u"strings", u"\u5B57\u7B26\u4E32\u578B"},  // 125
    {u"caract\u00E8re", u"character", u"\u5B57\u7B26\u578B"},  // 126
    {u"caract\u00E8re", u"character", u"\u5B57\u7B26\u578B"},  // 127
    {u"caract\u00E8res", u"characters", u"\u5B57\u7B26\u578B"},  // 128
    {u"caract\u00E8res", u"characters", u"\u5B57\u7B26\u578B"},  // 129
    {u"tableau", u"array", u"\u6570\u7EC4\u578B"},  // 130
    {u"tableau", u"array", u"\u6570\u7EC4\u578B"},  // 131
    {u"tableaux", u"arrays", u"\u6570\u7EC4\u578B"},  // 132
    {u"tableaux", u"arrays", u"\u6570\u7EC4\u578B"},  // 133
    {u"de", u"of", u"\u7684"},  // 134
    {u"de", u"of", u"\u7684"},  // 135
    {u"d'", u"of", u"\u7684"},  // 136
    {u"sur", u"on", u"\u5F53\u6709"},  // 137
    {u"sur", u"on", u"\u5F53\u6709"},  // 138
    {u"par", u"by", u"\u7684"},  // 139
    {u"par", u"by", u"\u7684"},  // 140
    {u"est", u"is", u"\u662F"},  // 141
    {u"est", u"is", u"\u662F"},  // 142
    {u"sont", u"are", u"\u662F"},  // 143
    {u"sont", u"are", u"\u662F"},  // 144
    {u"ET", u"AND", u"\u5E76\u4E14"},  // 145
    {u"ET", u"AND", u"\u5E76\u4E14"},  // 146
    {u"_ET_", u"_AND_", u"\u6700\u4F18\u5E76\u4E14"},  // 147
    {u"_ET_", u"_AND_", u"\u6700\u4F18\u5E76\u4E14"},  // 148
    {u"OU", u"OR", u"\u6216\u8005"},  // 149
    {u"OU", u"OR", u"\u6216\u8005"},  // 150
    {u"_OU_", u"_OR_", u"\u6700\u4F18\u6216\u8005"},  // 151
    {u"_OU_", u"_OR_", u"\u6700\u4F18\u6216\u8005"},  // 152
    {u"PAS", u"NOT", u"\u4E0D"},  // 153
    {u"PAS", u"NOT", u"\u4E0D"},  // 154
    {u"A", u"TO", u"\u76F4\u5230"},  // 155
    {u"A", u"TO", u"\u76F4\u5230"},  // 156
    {u"_A_", u"_TO_", u"\u6700\u4F18\u76F4\u5230"},  // 157
    {u"_A_", u"_TO_", u"\u6700\u4F18\u76F4\u5230"},  // 158
    {u"un", u"", u"\u4E00\u4E2A"},  // 159
    {u"une", u"", u"\u4E00\u4E2A"},  // 160
    {u"des", u"", u"\u4E00\u4E2A"},  // 161
    {u"octet", u"byte", u"\u5B57\u8282"},  // 162
    {u"octet", u"byte", u"\u5B57\u8282"},  // 163
    {u"octets", u"bytes", u"\u5B57\u8282"},  // 164
    {u"octets", u"bytes", u"\u5B57\u8282"},  // 165
    {u"compos\u00E9", u"composed", u"\u6784\u6210\u53D8\u91CF"},  // 166
    {u"compos\u00E9", u"composed", u"\u6784\u6210\u53D8\u91CF"},  // 167
    {u"compos\u00E9e", u"composed", u"\u6784\u6210\u53D8\u91CF"},  // 168
    {u"GLOBAL", u"GLOBAL", u"\u5168\u5C40"},  // 169
    {u"GLOBALE", u"GLOBAL", u"\u5168\u5C40"},  // 170
    {u"GLOBALES", u"GLOBAL", u"\u5168\u5C40"},  // 171
    {u"LOCAL", u"LOCAL", u"\u5C40\u90E8"},  // 172
    {u"LOCALE", u"LOCAL", u"\u5C40\u90E8"},  // 173
    {u"LOCALES", u"LOCAL", u"\u5C40\u90E8"},  // 174
    {u"PUBLIC", u"PUBLIC", u"\u516C\u6709"},  // 175
    {u"PUBLIQUE", u"PUBLIC", u"\u516C\u6709"},  // 176
    {u"PRIV\u00C9", u"PRIVATE", u"\u79C1\u6709"},  // 177
    {u"PRIV\u00C9", u"PRIVATE", u"\u79C1\u6709"},  // 178
    {u"PRIV\u00C9E", u"PRIVATE", u"\u79C1\u6709"},  // 179
    {u"PROT\u00C9G\u00C9", u"PROTECTED", u"\u4FDD\u62A4"},  // 180
    {u"PROT\u00C9G\u00C9", u"PROTECTED", u"\u4FDD\u62A4"},  // 181
    {u"PROT\u00C9G\u00C9E", u"PROTECTED", u"\u4FDD\u62A4"},  // 182
    {u"CONSTANT", u"CONSTANT", u"\u5B9A\u4E49\u5E38\u91CF"},  // 183
    {u"CONSTANTE", u"CONSTANT", u"\u5B9A\u4E49\u5E38\u91CF"},  // 184
    {u"RENVOYER", u"RESULT", u"\u53D1\u9001\u56DE"},  // 185
    {u"RENVOYER", u"RESULT", u"\u53D1\u9001\u56DE"},  // 186
    {u"RETOUR", u"RETURN", u"\u8FD4\u56DE"},  // 187
    {u"RETOUR", u"RETURN", u"\u8FD4\u56DE"},  // 188
    {u"SELON", u"SWITCH", u"\u6839\u636E"},  // 189
    {u"SELON", u"SWITCH", u"\u6839\u636E"},  // 190
    {u"CAS", u"CASE", u"\u60C5\u51B5"},  // 191
    {u"CAS", u"CASE", u"\u60C5\u51B5"},  // 192
    {u"AUTRE", u"OTHER", u"\u5176\u4ED6\u60C5\u51B5"},  // 193
    {u"AUTRE", u"OTHER", u"\u5176\u4ED6\u60C5\u51B5"},  // 194
    {u"AUTRES", u"OTHER", u"\u5176\u4ED6\u60C5\u51B5"},  // 195
    {u"STOP", u"STOP", u"\u505C\u6B62"},  // 196
    {u"Automation", u"Automation", u"Automation"},  // 197
    {u"OLE", u"OLE", u"OLE"},  // 198
    {u"QUAND", u"WHEN", u"\u5F53\u53D1\u751F"},  // 199
    {u"QUAND", u"WHEN", u"\u5F53\u53D1\u751F"},  // 200
    {u"EXCEPTION", u"EXCEPTION", u"\u5F02\u5E38"},  // 201
    {u"EXTERNE", u"EXTERN", u"\u5916\u90E8\u4EE3\u7801"},  // 202
    {u"EXTERNE", u"EXTERN", u"\u5916\u90E8\u4EE3\u7801"},  // 203
    {u"modulo", u"modulo", u"\u53D6\u6A21"},  // 204
    {u"bitD\u00E9caleGauche", u"bitLeftShift", u"\u5DE6\u4F4D\u79FB"},  // 205
    {u"bitD\u00E9caleGauche", u"bitLeftShift", u"\u5DE6\u4F4D\u79FB"},  // 206
    {u"bitD\u00E9caleDroite", u"bitRightShift", u"\u53F3\u4F4D\u79FB"},  // 207
    {u"bitD\u00E9caleDroite", u"bitRightShift", u"\u53F3\u4F4D\u79FB"},  // 208
    {u"VIRTUELLE", u"VIRTUAL", u"\u865A\u62DF"},  // 209
    {u"VIRTUELLE", u"VIRTUAL", u"\u865A\u62DF"},  // 210
    {u"h\u00E9rite", u"inherits", u"\u7EE7\u627F\u81EA"},  // 211
    {u"h\u00E9rite", u"inherits", u"\u7EE7\u627F\u81EA"},  // 212
    {u"DANS", u"IN", u"\u5B58\u5728\u4E8E"},  // 213
    {u"DANS", u"IN", u"\u5B58\u5728\u4E8E"},  // 214
    {u"_DANS_", u"_IN_", u"\u6700\u4F18\u5B58\u5728\u4E8E"},  // 215
    {u"_DANS_", u"_IN_", u"\u6700\u4F18\u5B58\u5728\u4E8E"},  // 216
    {u"FAIRE", u"DO", u"\u6267\u884C"},  // 217
    {u"FAIRE", u"DO", u"\u6267\u884C"},  // 218
    {u"PAS", u"STEP", u"\u95F4\u8DDD"},  // 219
    {u"_PAS_", u"_STEP_", u"\u6700\u4F18\u95F4\u8DDD"},  // 220
    {u"_PAS_", u"_STEP_", u"\u6700\u4F18\u95F4\u8DDD"},  // 221
    {u"TOUT", u"EACH", u"\u6BCF\u4E2A"},  // 222
    {u"TOUS", u"EACH", u"\u6BCF\u4E2A"},  // 223
    {u"TOUTE", u"EACH", u"\u6BCF\u4E2A"},  // 224
    {u"TOUT", u"ALL", u"\u6BCF\u4E2A"},  // 225
    {u"AVEC", u"WHERE", u"\u6EE1\u8DB3"},  // 226
    {u"AVEC", u"WHERE", u"\u6EE1\u8DB3"},  // 227
    {u"AVEC", u"WITH", u"\u6EE1\u8DB3"},  // 228
    {u"_DBG_CPL_", u"_DBG_CPL_", u"_DBG_CPL_"},  // 229
    {u"#SI", u"#IF", u"#IF"},  // 230
    {u"#SI", u"#IF", u"#SI"},  // 231
    {u"#SINONSI", u"#ELSEIF", u"#ELSEIF"},  // 232
    {u"#SINONSI", u"#ELSEIF", u"#SINONSI"},  // 233
    {u"#FIN", u"#END", u"#END"},  // 234
    {u"#FIN", u"#END", u"#FIN"},  // 235
    {u"#LINE", u"#LINE", u"#LINE"},  // 236
    {u"#ACTION", u"#ACTION", u"#ACTION"},  // 237
    {u"#ErreurCompilationAttendue", u"#ExpectedCompilationError", u"#ExpectedCompilationError"},  // 238
    {u"#ErreurCompilationAttendue", u"#ExpectedCompilationError", u"#ExpectedCompilationError"},  // 239
    {u"soit", u"let", u"\u5B9A\u4E49"},  // 240
    {u"soit", u"let", u"\u5B9A\u4E49"},  // 241
    {u"\u5916\u90E8\u4EE3\u7801", u"\u5916\u90E8\u4EE3\u7801", u"\u5916\u90E8\u4EE3\u7801"},  // 242
    {u"\u5916\u90E8\u5B9A\u4E49", u"\u5916\u90E8\u5B9A\u4E49", u"\u5916\u90E8\u5B9A\u4E49"},  // 243
    {u"\u5B9A\u4E49", u"\u5B9A\u4E49", u"\u5B9A\u4E49"},  // 244
    {u"\u662F", u"\u662F", u"\u662F"},  // 245
    {u"\u4E3A", u"\u4E3A", u"\u4E3A"},  // 246
    {u"\u4E00\u4E2A", u"\u4E00\u4E2A", u"\u4E00\u4E2A"},  // 247
    {u"\u53D8\u91CF", u"\u53D8\u91CF", u"\u53D8\u91CF"},  // 248
    {u"\u7ED3\u675F", u"\u7ED3\u675F", u"\u7ED3\u675F"},  // 249
    {u"\u5B9A\u4E49\u5E38\u91CF", u"\u5B9A\u4E49\u5E38\u91CF", u"\u5B9A\u4E49\u5E38\u91CF"},  // 250
    {u"\u5C40\u90E8", u"\u5C40\u90E8", u"\u5C40\u90E8"},  // 251
    {u"\u5168\u5C40", u"\u5168\u5C40", u"\u5168\u5C40"},  // 252
    {u"\u516C\u6709", u"\u516C\u6709", u"\u516C\u6709"},  // 253
    {u"\u516C\u6709\u53EA\u8BFB", u"\u516C\u6709\u53EA\u8BFB", u"\u516C\u6709\u53EA\u8BFB"},  // 254
    {u"\u4FDD\u62A4", u"\u4FDD\u62A4", u"\u4FDD\u62A4"},  // 255
    {u"\u4FDD\u62A4\u53EA\u8BFB", u"\u4FDD\u62A4\u53EA\u8BFB", u"\u4FDD\u62A4\u53EA\u8BFB"},  // 256
    {u"\u79C1\u6709", u"\u79C1\u6709", u"\u79C1\u6709"},  // 257
    {u"\u865A\u62DF", u"\u865A\u62DF", u"\u865A\u62DF"},  // 258
    {u"\u7CFB\u7EDF", u"\u7CFB\u7EDF", u"\u7CFB\u7EDF"},  // 259
    {u"\u65E0\u7B26\u53F7", u"\u65E0\u7B26\u53F7", u"\u65E0\u7B26\u53F7"},  // 260
    {u"\u957F\u5EA6\u662F", u"\u957F\u5EA6\u662F", u"\u957F\u5EA6\u662F"},  // 261
    {u"\u8865\u5168\u7A7A\u683C", u"\u8865\u5168\u7A7A\u683C", u"\u8865\u5168\u7A7A\u683C"},  // 262
    {u"\u5BF9\u8C61\u578B", u"\u5BF9\u8C61\u578B", u"\u5BF9\u8C61\u578B"},  // 263
    {u"\u5BF9\u8C61\u5F15\u7528\u578B", u"\u5BF9\u8C61\u5F15\u7528\u578B", u"\u5BF9\u8C61\u5F15\u7528\u578B"},  // 264
    {u"\u5F15\u7528\u578B", u"\u5F15\u7528\u578B", u"\u5F15\u7528\u578B"},  // 265
    {u"\u6784\u6210\u53D8\u91CF", u"\u6784\u6210\u53D8\u91CF", u"\u6784\u6210\u53D8\u91CF"},  // 266
    {u"\u7EE7\u627F\u81EA", u"\u7EE7\u627F\u81EA", u"\u7EE7\u627F\u81EA"},  // 267
    {u"\u7684", u"\u7684", u"\u7684"},  // 268
    {u"ASCIIZ", u"ASCIIZ", u"ASCIIZ"},  // 269
    {u"Pascal", u"Pascal", u"Pascal"},  // 270
    {u"UNICODE", u"UNICODE", u"UNICODE"},  // 271
    {u"ANSI", u"ANSI", u"ANSI"},  // 272
    {u"Automation", u"Automation", u"Automation"},  // 273
    {u"\u521B\u5EFA", u"\u521B\u5EFA", u"\u521B\u5EFA"},  // 274
    {u"\u91CA\u653E", u"\u91CA\u653E", u"\u91CA\u653E"},  // 275
    {u"\u8FC7\u7A0B", u"\u8FC7\u7A0B", u"\u8FC7\u7A0B"},  // 276
    {u"\u8FC7\u7A0B\u578B", u"\u8FC7\u7A0B\u578B", u"\u8FC7\u7A0B\u578B"},  // 277
    {u"\u6784\u9020\u51FD\u6570", u"\u6784\u9020\u51FD\u6570", u"\u6784\u9020\u51FD\u6570"},  // 278
    {u"\u6790\u6784\u51FD\u6570", u"\u6790\u6784\u51FD\u6570", u"\u6790\u6784\u51FD\u6570"},  // 279
    {u"\u8FD4\u56DE", u"\u8FD4\u56DE", u"\u8FD4\u56DE"},  // 280
    {u"\u53D1\u9001\u56DE", u"\u53D1\u9001\u56DE", u"\u53D1\u9001\u56DE"},  // 281
    {u"\u5982\u679C", u"\u5982\u679C", u"\u5982\u679C"},  // 282
    {u"\u90A3\u4E48", u"\u90A3\u4E48", u"\u90A3\u4E48"},  // 283
    {u"\u5426\u5219", u"\u5426\u5219", u"\u5426\u5219"},  // 284
    {u"\u6839\u636E", u"\u6839\u636E", u"\u6839\u636E"},  // 285
    {u"\u60C5\u51B5", u"\u60C5\u51B5", u"\u60C5\u51B5"},  // 286
    {u"\u5176\u4ED6\u60C5\u51B5", u"\u5176\u4ED6\u60C5\u51B5", u"\u5176\u4ED6\u60C5\u51B5"},  // 287
    {u"\u505C\u6B62", u"\u505C\u6B62", u"\u505C\u6B62"},  // 288
    {u"\u8DF3\u5230", u"\u8DF3\u5230", u"\u8DF3\u5230"},  // 289
    {u"\u5FAA\u73AF", u"\u5FAA\u73AF", u"\u5FAA\u73AF"},  // 290
    {u"\u76F4\u5230", u"\u76F4\u5230", u"\u76F4\u5230"},  // 291
    {u"\u53EA\u8981", u"\u53EA\u8981", u"\u53EA\u8981"},  // 292
    {u"\u6267\u884C", u"\u6267\u884C", u"\u6267\u884C"},  // 293
    {u"\u5BF9\u4E8E", u"\u5BF9\u4E8E", u"\u5BF9\u4E8E"},  // 294
    {u"\u6700\u4F18\u76F4\u5230", u"\u6700\u4F18\u76F4\u5230", u"\u6700\u4F18\u76F4\u5230"},  // 295
    {u"\u95F4\u8DDD", u"\u95F4\u8DDD", u"\u95F4\u8DDD"},  // 296
    {u"\u6700\u4F18\u95F4\u8DDD", u"\u6700\u4F18\u95F4\u8DDD", u"\u6700\u4F18\u95F4\u8DDD"},  // 297
    {u"\u6BCF\u4E2A", u"\u6BCF\u4E2A", u"\u6BCF\u4E2A"},  // 298
    {u"\u6BCF\u884C", u"\u6BCF\u884C", u"\u6BCF\u884C"},  // 299
    {u"\u4E2D\u6BCF\u4E00", u"\u4E2D\u6BCF\u4E00", u"\u4E2D\u6BCF\u4E00"},  // 300
    {u"\u4E2D\u7684\u6BCF\u4E00", u"\u4E2D\u7684\u6BCF\u4E00", u"\u4E2D\u7684\u6BCF\u4E00"},  // 301
    {u"\u4E2D\u6BCF\u4E2A", u"\u4E2D\u6BCF\u4E2A", u"\u4E2D\u6BCF\u4E2A"},  // 302
    {u"\u4E2D\u7684\u6BCF\u4E2A", u"\u4E2D\u7684\u6BCF\u4E2A", u"\u4E2D\u7684\u6BCF\u4E2A"},  // 303
    {u"\u884C", u"\u884C", u"\u884C"},  // 304
    {u"\u5DF2\u9009\u62E9", u"\u5DF2\u9009\u62E9", u"\u5DF2\u9009\u62E9"},  // 305
    {u"\u5B50\u4E32", u"\u5B50\u4E32", u"\u5B50\u4E32"},  // 306
    {u"\u4F4D\u7F6E", u"\u4F4D\u7F6E", u"\u4F4D\u7F6E"},  // 307
    {u"\u4E2D\u5B50\u4E32", u"\u4E2D\u5B50\u4E32", u"\u4E2D\u5B50\u4E32"},  // 308
    {u"\u7684\u6BCF\u4E2A", u"\u7684\u6BCF\u4E2A", u"\u7684\u6BCF\u4E2A"},  // 309
    {u"\u4E2D\u88AB", u"\u4E2D\u88AB", u"\u4E2D\u88AB"},  // 310
    {u"\u5206\u9694\u7684\u6BCF\u4E2A", u"\u5206\u9694\u7684\u6BCF\u4E2A", u"\u5206\u9694\u7684\u6BCF\u4E2A"},  // 311
    {u"\u5143\u7D20", u"\u5143\u7D20", u"\u5143\u7D20"},  // 312
    {u"\u5DF2\u8BFB", u"\u5DF2\u8BFB", u"\u5DF2\u8BFB"},  // 313
    {u"\u5DF2\u8BFB", u"\u5DF2\u8BFB", u"\u5DF2\u8BFB"},  // 314
    {u"\u6EE1\u8DB3", u"\u6EE1\u8DB3", u"\u6EE1\u8DB3"},  // 315
    {u"\u4ECE\u5C3E\u90E8", u"\u4ECE\u5C3E\u90E8", u"\u4ECE\u5C3E\u90E8"},  // 316
    {u"\u8DF3\u51FA", u"\u8DF3\u51FA", u"\u8DF3\u51FA"},  // 317
    {u"\u7EE7\u7EED", u"\u7EE7\u7EED", u"\u7EE7\u7EED"},  // 318
    {u"\u5F53\u53D1\u751F", u"\u5F53\u53D1\u751F", u"\u5F53\u53D1\u751F"},  // 319
    {u"\u5F02\u5E38", u"\u5F02\u5E38", u"\u5F02\u5E38"},  // 320
    {u"\u5F53\u5F02\u5E38", u"\u5F53\u5F02\u5E38", u"\u5F53\u5F02\u5E38"},  // 321
    {u"\u9519\u8BEF", u"\u9519\u8BEF", u"\u9519\u8BEF"},  // 322
    {u"\u5F53\u6709", u"\u5F53\u6709", u"\u5F53\u6709"},  // 323
    {u"\u4E0D", u"\u4E0D", u"\u4E0D"},  // 324
    {u"\u5E76\u4E14", u"\u5E76\u4E14", u"\u5E76\u4E14"},  // 325
    {u"\u6700\u4F18\u5E76\u4E14", u"\u6700\u4F18\u5E76\u4E14", u"\u6700\u4F18\u5E76\u4E14"},  // 326
    {u"\u6216\u8005", u"\u6216\u8005", u"\u6216\u8005"},  // 327
    {u"\u6700\u4F18\u6216\u8005", u"\u6700\u4F18\u6216\u8005", u"\u6700\u4F18\u6216\u8005"},  // 328
    {u"\u5B58\u5728\u4E8E", u"\u5B58\u5728\u4E8E", u"\u5B58\u5728\u4E8E"},  // 329
    {u"\u6700\u4F18\u5B58\u5728\u4E8E", u"\u6700\u4F18\u5B58\u5728\u4E8E", u"\u6700\u4F18\u5B58\u5728\u4E8E"},  // 330
    {u"\u7B49\u4E8E", u"\u7B49\u4E8E", u"\u7B49\u4E8E"},  // 331
    {u"\u7EA6\u7B49\u4E8E", u"\u7EA6\u7B49\u4E8E", u"\u7EA6\u7B49\u4E8E"},  // 332
    {u"\u7565\u7B49\u4E8E", u"\u7565\u7B49\u4E8E", u"\u7565\u7B49\u4E8E"},  // 333
    {u"\u4E0D\u7B49\u4E8E", u"\u4E0D\u7B49\u4E8E", u"\u4E0D\u7B49\u4E8E"},  // 334
    {u"\u5C0F\u4E8E", u"\u5C0F\u4E8E", u"\u5C0F\u4E8E"},  // 335
    {u"\u5C0F\u4E8E\u7B49\u4E8E", u"\u5C0F\u4E8E\u7B49\u4E8E", u"\u5C0F\u4E8E\u7B49\u4E8E"},  // 336
    {u"\u5927\u4E8E", u"\u5927\u4E8E", u"\u5927\u4E8E"},  // 337
    {u"\u5927\u4E8E\u7B49\u4E8E", u"\u5927\u4E8E\u7B49\u4E8E", u"\u5927\u4E8E\u7B49\u4E8E"},  // 338
    {u"\u5F00\u59CB\u4E8E", u"\u5F00\u59CB\u4E8E", u"\u5F00\u59CB\u4E8E"},  // 339
    {u"\u7EA6\u5F00\u59CB\u4E8E", u"\u7EA6\u5F00\u59CB\u4E8E", u"\u7EA6\u5F00\u59CB\u4E8E"},  // 340
    {u"\u7565\u5F00\u59CB\u4E8E", u"\u7565\u5F00\u59CB\u4E8E", u"\u7565\u5F00\u59CB\u4E8E"},  // 341
    {u"\u53D6\u6A21", u"\u53D6\u6A21", u"\u53D6\u6A21"},  // 342
    {u"\u5DE6\u4F4D\u79FB", u"\u5DE6\u4F4D\u79FB", u"\u5DE6\u4F4D\u79FB"},  // 343
    {u"\u53F3\u4F4D\u79FB", u"\u53F3\u4F4D\u79FB", u"\u53F3\u4F4D\u79FB"},  // 344
    {u"\u6211\u81EA\u5DF1", u"\u6211\u81EA\u5DF1", u"\u6211\u81EA\u5DF1"},  // 345
    {u"\u6211\u7684\u7A97\u53E3", u"\u6211\u7684\u7A97\u53E3", u"\u6211\u7684\u7A97\u53E3"},  // 346
    {u"\u6211\u7684\u9875\u9762", u"\u6211\u7684\u9875\u9762", u"\u6211\u7684\u9875\u9762"},  // 347
    {u"\u6211\u7684\u7236\u6846\u67B6", u"\u6211\u7684\u7236\u6846\u67B6", u"\u6211\u7684\u7236\u6846\u67B6"},  // 348
    {u"\u6211\u7684\u62A5\u8868", u"\u6211\u7684\u62A5\u8868", u"\u6211\u7684\u62A5\u8868"},  // 349
    {u"\u6211\u7684\u7236\u7C7B", u"\u6211\u7684\u7236\u7C7B", u"\u6211\u7684\u7236\u7C7B"},  // 350
    {u"\u6211\u7684\u5F39\u51FA\u63A7\u4EF6", u"\u6211\u7684\u5F39\u51FA\u63A7\u4EF6", u"\u6211\u7684\u5F39\u51FA\u63A7\u4EF6"},  // 351
    {u"\u6211\u7684\u7956\u5148", u"\u6211\u7684\u7956\u5148", u"\u6211\u7684\u7956\u5148"},  // 352
    {u"\u8FD0\u884C\u7956\u5148", u"\u8FD0\u884C\u7956\u5148", u"\u8FD0\u884C\u7956\u5148"},  // 353
    {u"\u6211\u7684\u6570\u636E\u6E90", u"\u6211\u7684\u6570\u636E\u6E90", u"\u6211\u7684\u6570\u636E\u6E90"},  // 354
    {u"\u6211\u7684\u53C2\u6570", u"\u6211\u7684\u53C2\u6570", u"\u6211\u7684\u53C2\u6570"},  // 355
    {u"\u7A7A\u503C", u"\u7A7A\u503C", u"\u7A7A\u503C"},  // 356
    {u"\u6211\u7684\u8868", u"\u6211\u7684\u8868", u"\u6211\u7684\u8868"},  // 357
    {u"\u6211\u7684\u5B50\u7A97\u53E3", u"\u6211\u7684\u5B50\u7A97\u53E3", u"\u6211\u7684\u5B50\u7A97\u53E3"},  // 358
    {u"\u6211\u7684\u5DE6\u6ED1\u7A97\u53E3", u"\u6211\u7684\u5DE6\u6ED1\u7A97\u53E3", u"\u6211\u7684\u5DE6\u6ED1\u7A97\u53E3"},  // 359
    {u"\u6211\u7684\u53F3\u6ED1\u7A97\u53E3", u"\u6211\u7684\u53F3\u6ED1\u7A97\u53E3", u"\u6211\u7684\u53F3\u6ED1\u7A97\u53E3"},  // 360
    {u"entier_55", u"int_55", u"int_55"},  // 361
    {u"entier_55", u"int_55", u"int_55"},  // 362
    {u"r\u00E9el_55", u"real_55", u"real_55"},  // 363
    {u"r\u00E9el_55", u"real_55", u"real_55"},  // 364
    {u"long", u"long", u"long"},  // 365
    {u"longs", u"long", u"long"},  // 366
    {u"court", u"short", u"short"},  // 367
    {u"court", u"short", u"short"},  // 368
    {u"courts", u"short", u"short"},  // 369
    {u"double", u"double", u"double"},  // 370
    {u"doubles", u"double", u"double"},  // 371
};

// Keyword entries in insertion order: token, translation row, word.
const KeywordEntry kKeywordEntries[201] = {
    {306, 52, u"objet"},
    {306, 53, u"object"},
    {306, 54, u"objets"},
    {306, 55, u"objects"},
    {307, 56, u"Structure"},
    {308, 57, u"Classe"},
    {308, 58, u"Class"},
    {309, 59, u"Constructeur"},
    {309, 60, u"Constructor"},
    {310, 61, u"Destructeur"},
    {310, 62, u"Destructor"},
    {311, 63, u"dynamique"},
    {311, 64, u"dynamic"},
    {311, 65, u"dynamiques"},
    {312, 66, u"statique"},
    {312, 67, u"static"},
    {313, 68, u"allouer"},
    {313, 69, u"new"},
    {314, 70, u"lib\u00E9rer"},
    {314, 71, u"delete"},
    {315, 72, u"PROCEDURE"},
    {316, 73, u"FONCTION"},
    {316, 74, u"FUNCTION"},
    {317, 75, u"FIN"},
    {317, 76, u"END"},
    {318, 77, u"sans"},
    {319, 78, u"signe"},
    {320, 79, u"unsigned"},
    {321, 80, u"SINON"},
    {321, 81, u"ELSE"},
    {322, 82, u"SI"},
    {322, 83, u"IF"},
    {323, 84, u"ALORS"},
    {323, 85, u"THEN"},
    {324, 86, u"BOUCLE"},
    {324, 87, u"LOOP"},
    {325, 88, u"TANTQUE"},
    {325, 89, u"WHILE"},
    {326, 90, u"POUR"},
    {326, 91, u"FOR"},
    {327, 92, u"SORTIR"},
    {327, 93, u"BREAK"},
    {328, 94, u"CONTINUER"},
    {328, 95, u"CONTINUE"},
    {329, 96, u"GOTO"},
    {330, 97, u"bool\u00E9en"},
    {330, 98, u"boolean"},
    {330, 99, u"bool\u00E9ens"},
    {330, 100, u"booleans"},
    {332, 101, u"entier"},
    {331, 102, u"int"},
    {332, 103, u"entiers"},
    {337, 104, u"r\u00E9el"},
    {337, 105, u"real"},
    {337, 106, u"r\u00E9els"},
    {337, 107, u"reals"},
    {339, 108, u"mon\u00E9taire"},
    {339, 109, u"currency"},
    {339, 110, u"mon\u00E9taires"},
    {339, 111, u"currencies"},
    {467, 112, u"num\u00E9rique"},
    {467, 113, u"numeric"},
    {467, 114, u"num\u00E9riques"},
    {340, 115, u"fixe"},
    {340, 116, u"fixed"},
    {340, 117, u"fixes"},
    {341, 118, u"ASCIIZ"},
    {342, 119, u"Pascal"},
    {463, 120, u"UNICODE"},
    {464, 121, u"ANSI"},
    {343, 122, u"cha\u00EEne"},
    {343, 123, u"string"},
    {343, 124, u"cha\u00EEnes"},
    {343, 125, u"strings"},
    {344, 126, u"caract\u00E8re"},
    {344, 127, u"character"},
    {344, 128, u"caract\u00E8res"},
    {344, 129, u"characters"},
    {345, 130, u"tableau"},
    {345, 131, u"array"},
    {345, 132, u"tableaux"},
    {345, 133, u"arrays"},
    {348, 134, u"de"},
    {348, 135, u"of"},
    {348, 136, u"d'"},
    {349, 137, u"sur"},
    {349, 138, u"on"},
    {350, 139, u"par"},
    {350, 140, u"by"},
    {351, 141, u"est"},
    {351, 142, u"is"},
    {351, 143, u"sont"},
    {351, 144, u"are"},
    {352, 145, u"ET"},
    {352, 146, u"AND"},
    {455, 147, u"_ET_"},
    {455, 148, u"_AND_"},
    {353, 149, u"OU"},
    {353, 150, u"OR"},
    {456, 151, u"_OU_"},
    {456, 152, u"_OR_"},
    {354, 153, u"PAS"},
    {354, 154, u"NOT"},
    {357, 155, u"A"},
    {357, 156, u"TO"},
    {497, 157, u"_A_"},
    {497, 158, u"_TO_"},
    {358, 159, u"un"},
    {358, 160, u"une"},
    {358, 161, u"des"},
    {359, 162, u"octet"},
    {359, 163, u"byte"},
    {359, 164, u"octets"},
    {359, 165, u"bytes"},
    {360, 166, u"compos\u00E9"},
    {360, 167, u"composed"},
    {360, 168, u"compos\u00E9e"},
    {361, 169, u"GLOBAL"},
    {361, 170, u"GLOBALE"},
    {361, 171, u"GLOBALES"},
    {362, 172, u"LOCAL"},
    {362, 173, u"LOCALE"},
    {362, 174, u"LOCALES"},
    {363, 175, u"PUBLIC"},
    {363, 176, u"PUBLIQUE"},
    {364, 177, u"PRIV\u00C9"},
    {364, 178, u"PRIVATE"},
    {364, 179, u"PRIV\u00C9E"},
    {365, 180, u"PROT\u00C9G\u00C9"},
    {365, 181, u"PROTECTED"},
    {365, 182, u"PROT\u00C9G\u00C9E"},
    {366, 183, u"CONSTANT"},
    {366, 184, u"CONSTANTE"},
    {367, 185, u"RENVOYER"},
    {367, 186, u"RESULT"},
    {368, 187, u"RETOUR"},
    {368, 188, u"RETURN"},
    {371, 189, u"SELON"},
    {371, 190, u"SWITCH"},
    {372, 191, u"CAS"},
    {372, 192, u"CASE"},
    {373, 193, u"AUTRE"},
    {373, 194, u"OTHER"},
    {373, 195, u"AUTRES"},
    {374, 196, u"STOP"},
    {376, 197, u"Automation"},
    {376, 198, u"OLE"},
    {377, 199, u"QUAND"},
    {377, 200, u"WHEN"},
    {378, 201, u"EXCEPTION"},
    {379, 202, u"EXTERNE"},
    {379, 203, u"EXTERN"},
    {380, 204, u"modulo"},
    {504, 205, u"bitD\u00E9caleGauche"},
    {504, 206, u"bitLeftShift"},
    {505, 207, u"bitD\u00E9caleDroite"},
    {505, 208, u"bitRightShift"},
    {381, 209, u"VIRTUAL"},
    {381, 210, u"VIRTUELLE"},
    {382, 211, u"h\u00E9rite"},
    {382, 212, u"inherits"},
    {406, 213, u"DANS"},
    {406, 214, u"IN"},
    {459, 215, u"_DANS_"},
    {459, 216, u"_IN_"},
    {407, 217, u"FAIRE"},
    {407, 218, u"DO"},
    {383, 219, u"STEP"},
    {498, 220, u"_PAS_"},
    {498, 221, u"_STEP_"},
    {409, 222, u"TOUT"},
    {409, 223, u"TOUS"},
    {409, 224, u"TOUTE"},
    {409, 225, u"ALL"},
    {410, 226, u"AVEC"},
    {412, 227, u"WHERE"},
    {411, 228, u"WITH"},
    {450, 229, u"_DBG_CPL_"},
    {471, 230, u"#SI"},
    {471, 231, u"#IF"},
    {478, 232, u"#SINONSI"},
    {478, 233, u"#ELSEIF"},
    {472, 234, u"#FIN"},
    {472, 235, u"#END"},
    {474, 236, u"#LINE"},
    {494, 237, u"#ACTION"},
    {520, 238, u"#ErreurCompilationAttendue"},
    {520, 239, u"#ExpectedCompilationError"},
    {523, 240, u"soit"},
    {523, 241, u"let"},
    {333, 361, u"entier_55"},
    {333, 362, u"int_55"},
    {338, 363, u"r\u00E9el_55"},
    {338, 364, u"real_55"},
    {388, 365, u"long"},
    {388, 366, u"longs"},
    {391, 367, u"court"},
    {390, 368, u"short"},
    {391, 369, u"courts"},
    {392, 370, u"double"},
    {392, 371, u"doubles"},
};

// Special names in insertion order: code, dictionary, row, spelling.
const SpecialNameEntry kSpecialNames[52] = {
    {57, kFirstSpecialNames, 0, u"MoiM\u00EAme"},
    {57, kFirstSpecialNames, 1, u"MySelf"},
    {203, kSecondSpecialNames, 2, u"MonEl\u00E9mentIHM"},
    {203, kSecondSpecialNames, 3, u"MyGUIElement"},
    {65, kFirstSpecialNames, 4, u"KVTouche"},
    {65, kFirstSpecialNames, 5, u"KVKey"},
    {58, kFirstSpecialNames, 6, u"MaFen\u00EAtre"},
    {58, kFirstSpecialNames, 7, u"MyWindow"},
    {59, kFirstSpecialNames, 8, u"MaPage"},
    {59, kFirstSpecialNames, 9, u"MyPage"},
    {142, kSecondSpecialNames, 10, u"MaFrameParent"},
    {142, kSecondSpecialNames, 11, u"MyParentFrame"},
    {60, kFirstSpecialNames, 12, u"MonEtat"},
    {60, kFirstSpecialNames, 13, u"MyReport"},
    {61, kFirstSpecialNames, 14, u"MonParent"},
    {61, kFirstSpecialNames, 15, u"MyParent"},
    {62, kFirstSpecialNames, 16, u"MonChampPopup"},
    {62, kFirstSpecialNames, 17, u"MyPopupControl"},
    {64, kFirstSpecialNames, 18, u"Anc\u00EAtre"},
    {64, kFirstSpecialNames, 19, u"Ancestor"},
    {120, kFirstSpecialNames, 20, u"Ex\u00E9cuteAnc\u00EAtre"},
    {120, kFirstSpecialNames, 21, u"ExecuteAncestor"},
    {66, kFirstSpecialNames, 22, u"RenvoieKVTouche"},
    {66, kFirstSpecialNames, 23, u"ReturnKVKey"},
    {63, kFirstSpecialNames, 24, u"MaSource"},
    {63, kFirstSpecialNames, 25, u"MySource"},
    {122, kFirstSpecialNames, 26, u"MesParam\u00E8tres"},
    {122, kFirstSpecialNames, 27, u"MyParameters"},
    {70, kFirstSpecialNames, 28, u"Null"},
    {98, kFirstSpecialNames, 29, u"KS"},
    {128, kSecondSpecialNames, 30, u"MonFichier"},
    {128, kSecondSpecialNames, 31, u"MyFile"},
    {178, kSecondSpecialNames, 32, u"MaFen\u00EAtreFille"},
    {178, kSecondSpecialNames, 33, u"MyChildWindow"},
    {195, kSecondSpecialNames, 34, u"MaFen\u00EAtreCoulissanteGauche"},
    {195, kSecondSpecialNames, 35, u"MyLeftSlidingWindow"},
    {196, kSecondSpecialNames, 36, u"MaFen\u00EAtreCoulissanteDroite"},
    {196, kSecondSpecialNames, 37, u"MyRightSlidingWindow"},
    {199, kSecondSpecialNames, 38, u"MaT\u00E2cheParall\u00E8le"},
    {199, kSecondSpecialNames, 39, u"MyParallelTask"},
    {200, kSecondSpecialNames, 40, u"MaT\u00E2cheParall\u00E8lePr\u00E9c\u00E9dente"},
    {200, kSecondSpecialNames, 41, u"MyPreviousParallelTask"},
    {201, kSecondSpecialNames, 42, u"MesT\u00E2chesParall\u00E8lesPr\u00E9c\u00E9dentes"},
    {201, kSecondSpecialNames, 43, u"MyPreviousParallelTasks"},
    {219, kSecondSpecialNames, 44, u"ValeurRenvoy\u00E9eT\u00E2chePr\u00E9c\u00E9dente"},
    {219, kSecondSpecialNames, 45, u"ReturnedValuePreviousTask"},
    {220, kSecondSpecialNames, 46, u"ValeursRenvoy\u00E9esT\u00E2chesPr\u00E9c\u00E9dentes"},
    {220, kSecondSpecialNames, 47, u"ReturnedValuesPreviousTasks"},
    {204, kSecondSpecialNames, 48, u"ObjetAssoci\u00E9"},
    {204, kSecondSpecialNames, 49, u"AssociatedObject"},
    {205, kSecondSpecialNames, 50, u"ObjetsAssoci\u00E9s"},
    {205, kSecondSpecialNames, 51, u"AssociatedObjects"},
};

// Chinese spellings of special names (first dictionary, ideographic mode).
const SpecialNameEntry kChineseSpecialNames[16] = {
    {57, kFirstSpecialNames, 0, u"\u6211\u81EA\u5DF1"},
    {58, kFirstSpecialNames, 0, u"\u6211\u7684\u7A97\u53E3"},
    {59, kFirstSpecialNames, 0, u"\u6211\u7684\u9875\u9762"},
    {142, kFirstSpecialNames, 0, u"\u6211\u7684\u7236\u6846\u67B6"},
    {60, kFirstSpecialNames, 0, u"\u6211\u7684\u62A5\u8868"},
    {61, kFirstSpecialNames, 0, u"\u6211\u7684\u7236\u7C7B"},
    {62, kFirstSpecialNames, 0, u"\u6211\u7684\u5F39\u51FA\u63A7\u4EF6"},
    {64, kFirstSpecialNames, 0, u"\u6211\u7684\u7956\u5148"},
    {120, kFirstSpecialNames, 0, u"\u8FD0\u884C\u7956\u5148"},
    {63, kFirstSpecialNames, 0, u"\u6211\u7684\u6570\u636E\u6E90"},
    {122, kFirstSpecialNames, 0, u"\u6211\u7684\u53C2\u6570"},
    {70, kFirstSpecialNames, 0, u"\u7A7A\u503C"},
    {128, kFirstSpecialNames, 0, u"\u6211\u7684\u8868"},
    {178, kFirstSpecialNames, 0, u"\u6211\u7684\u5B50\u7A97\u53E3"},
    {195, kFirstSpecialNames, 0, u"\u6211\u7684\u5DE6\u6ED1\u7A97\u53E3"},
    {196, kFirstSpecialNames, 0, u"\u6211\u7684\u53F3\u6ED1\u7A97\u53E3"},
};

// Ideographic keywords in order: row, word, token, position rule, context mask, next context.
const IdeographicKeyword kIdeographicKeywords[103] = {
    {242, u"\u5916\u90E8\u4EE3\u7801", 395, kAnywhere, 0, 0},
    {243, u"\u5916\u90E8\u5B9A\u4E49", 394, kAnywhere, 0, 0},
    {244, u"\u5B9A\u4E49", 523, kAnywhere, 1, 2},
    {245, u"\u662F", 542, kAnywhere, 1, 4},
    {246, u"\u4E3A", 527, kAnywhere, 2, 4},
    {247, u"\u4E00\u4E2A", 358, kAnywhere, 4, 0},
    {248, u"\u53D8\u91CF", 398, kAnywhere, 4, 0},
    {249, u"\u7ED3\u675F", 317, kWholeRun, 0, 0},
    {250, u"\u5B9A\u4E49\u5E38\u91CF", 366, kAnywhere, 0, 0},
    {251, u"\u5C40\u90E8", 362, kAnywhere, 0, 0},
    {252, u"\u5168\u5C40", 361, kAnywhere, 0, 0},
    {253, u"\u516C\u6709", 363, kAnywhere, 0, 0},
    {254, u"\u516C\u6709\u53EA\u8BFB", 543, kAnywhere, 0, 0},
    {255, u"\u4FDD\u62A4", 365, kAnywhere, 0, 0},
    {256, u"\u4FDD\u62A4\u53EA\u8BFB", 544, kAnywhere, 0, 0},
    {257, u"\u79C1\u6709", 364, kAnywhere, 0, 0},
    {258, u"\u865A\u62DF", 381, kAnywhere, 0, 0},
    {259, u"\u7CFB\u7EDF", 492, kAnywhere, 0, 0},
    {260, u"\u65E0\u7B26\u53F7", 320, kAnywhere, 0, 0},
    {261, u"\u957F\u5EA6\u662F", 525, kAnywhere, 0, 0},
    {262, u"\u8865\u5168\u7A7A\u683C", 526, kAnywhere, 0, 0},
    {263, u"\u5BF9\u8C61\u578B", 576, kAnywhere, 4, 0},
    {264, u"\u5BF9\u8C61\u5F15\u7528\u578B", 583, kAnywhere, 4, 0},
    {265, u"\u5F15\u7528\u578B", 582, kAnywhere, 4, 0},
    {266, u"\u6784\u6210\u53D8\u91CF", 360, kAnywhere, 0, 0},
    {267, u"\u7EE7\u627F\u81EA", 382, kAnywhere, 0, 0},
    {268, u"\u7684", 528, kAnywhere, 4, 0},
    {269, u"ASCIIZ", 341, kAnywhere, 4, 0},
    {270, u"Pascal", 342, kAnywhere, 4, 0},
    {271, u"UNICODE", 463, kAnywhere, 4, 0},
    {272, u"ANSI", 464, kAnywhere, 4, 0},
    {273, u"Automation", 376, kAnywhere, 4, 0},
    {274, u"\u521B\u5EFA", 313, kAnywhere, 0, 0},
    {275, u"\u91CA\u653E", 314, kAnywhere, 0, 0},
    {276, u"\u8FC7\u7A0B", 315, kRunStart, 0, 0},
    {277, u"\u8FC7\u7A0B\u578B", 577, kAnywhere, 4, 0},
    {278, u"\u6784\u9020\u51FD\u6570", 309, kAnywhere, 0, 0},
    {279, u"\u6790\u6784\u51FD\u6570", 310, kAnywhere, 0, 0},
    {280, u"\u8FD4\u56DE", 581, kAnywhere, 0, 0},
    {281, u"\u53D1\u9001\u56DE", 546, kAnywhere, 0, 0},
    {282, u"\u5982\u679C", 529, kAnywhere, 0, 0},
    {283, u"\u90A3\u4E48", 323, kAnywhere, 0, 0},
    {284, u"\u5426\u5219", 321, kAnywhere, 0, 0},
    {285, u"\u6839\u636E", 371, kAnywhere, 0, 0},
    {286, u"\u60C5\u51B5", 530, kAnywhere, 0, 0},
    {287, u"\u5176\u4ED6\u60C5\u51B5", 531, kAnywhere, 0, 0},
    {288, u"\u505C\u6B62", 374, kAnywhere, 0, 0},
    {289, u"\u8DF3\u5230", 329, kAnywhere, 0, 0},
    {290, u"\u5FAA\u73AF", 532, kAnywhere, 0, 0},
    {291, u"\u76F4\u5230", 537, kAnywhere, 0, 0},
    {292, u"\u53EA\u8981", 533, kAnywhere, 0, 0},
    {293, u"\u6267\u884C", 407, kAnywhere, 0, 0},
    {294, u"\u5BF9\u4E8E", 539, kAnywhere, 1, 16},
    {295, u"\u6700\u4F18\u76F4\u5230", 497, kAnywhere, 0, 0},
    {296, u"\u95F4\u8DDD", 383, kAnywhere, 0, 0},
    {297, u"\u6700\u4F18\u95F4\u8DDD", 498, kAnywhere, 0, 0},
    {298, u"\u6BCF\u4E2A", 548, kAnywhere, 16, 1},
    {299, u"\u6BCF\u884C", 547, kAnywhere, 16, 1},
    {300, u"\u4E2D\u6BCF\u4E00", 549, kAnywhere, 16, 32},
    {301, u"\u4E2D\u7684\u6BCF\u4E00", 549, kAnywhere, 16, 32},
    {302, u"\u4E2D\u6BCF\u4E2A", 550, kAnywhere, 16, 32},
    {303, u"\u4E2D\u7684\u6BCF\u4E2A", 550, kAnywhere, 16, 32},
    {304, u"\u884C", 552, kAnywhere, 32, 1},
    {305, u"\u5DF2\u9009\u62E9", 553, kAnywhere, 32, 32},
    {306, u"\u5B50\u4E32", 554, kAnywhere, 32, 1},
    {307, u"\u4F4D\u7F6E", 561, kAnywhere, 32, 1},
    {308, u"\u4E2D\u5B50\u4E32", 557, kAnywhere, 16, 16},
    {309, u"\u7684\u6BCF\u4E2A", 551, kAnywhere, 16, 32},
    {310, u"\u4E2D\u88AB", 555, kAnywhere, 16, 16},
    {311, u"\u5206\u9694\u7684\u6BCF\u4E2A", 556, kAnywhere, 16, 32},
    {312, u"\u5143\u7D20", 558, kAnywhere, 32, 1},
    {313, u"\u5DF2\u8BFB", 559, kAnywhere, 32, 32},
    {314, u"\u5DF2\u8BFB", 560, kAnywhere, 32, 32},
    {315, u"\u6EE1\u8DB3", 410, kAnywhere, 0, 1},
    // "From the end" also closes the walks of records, rows, substrings,
    // positions and named elements, whose last keyword brings the context
    // back to 1.
    {316, u"\u4ECE\u5C3E\u90E8", 562, kAnywhere, 32 | 1, 1},
    {317, u"\u8DF3\u51FA", 327, kAnywhere, 0, 0},
    {318, u"\u7EE7\u7EED", 328, kAnywhere, 0, 0},
    {319, u"\u5F53\u53D1\u751F", 535, kAnywhere, 1, 8},
    {320, u"\u5F02\u5E38", 534, kAnywhere, 8, 1},
    {321, u"\u5F53\u5F02\u5E38", 580, kAnywhere, 1, 1},
    {322, u"\u9519\u8BEF", 480, kAnywhere, 8, 1},
    {323, u"\u5F53\u6709", 540, kAnywhere, 0, 0},
    {324, u"\u4E0D", 354, kAnywhere, 0, 0},
    {325, u"\u5E76\u4E14", 352, kAnywhere, 0, 0},
    {326, u"\u6700\u4F18\u5E76\u4E14", 455, kAnywhere, 0, 0},
    {327, u"\u6216\u8005", 353, kAnywhere, 0, 0},
    {328, u"\u6700\u4F18\u6216\u8005", 456, kAnywhere, 0, 0},
    {329, u"\u5B58\u5728\u4E8E", 406, kAnywhere, 0, 0},
    {330, u"\u6700\u4F18\u5B58\u5728\u4E8E", 459, kAnywhere, 0, 0},
    {331, u"\u7B49\u4E8E", 565, kAnywhere, 0, 0},
    {332, u"\u7EA6\u7B49\u4E8E", 566, kAnywhere, 0, 0},
    {333, u"\u7565\u7B49\u4E8E", 567, kAnywhere, 0, 0},
    {334, u"\u4E0D\u7B49\u4E8E", 568, kAnywhere, 0, 0},
    {335, u"\u5C0F\u4E8E", 569, kAnywhere, 0, 0},
    {336, u"\u5C0F\u4E8E\u7B49\u4E8E", 570, kAnywhere, 0, 0},
    {337, u"\u5927\u4E8E", 571, kAnywhere, 0, 0},
    {338, u"\u5927\u4E8E\u7B49\u4E8E", 572, kAnywhere, 0, 0},
    {339, u"\u5F00\u59CB\u4E8E", 573, kAnywhere, 0, 0},
    {340, u"\u7EA6\u5F00\u59CB\u4E8E", 574, kAnywhere, 0, 0},
    {341, u"\u7565\u5F00\u59CB\u4E8E", 575, kAnywhere, 0, 0},
    {342, u"\u53D6\u6A21", 380, kAnywhere, 0, 0},
    {343, u"\u5DE6\u4F4D\u79FB", 504, kAnywhere, 0, 0},
    {344, u"\u53F3\u4F4D\u79FB", 505, kAnywhere, 0, 0},
};
