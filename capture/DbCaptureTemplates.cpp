/*
 * Supplies the building blocks for catalog queries and turns what they return into model values:
 * SQL fragments, type number translation, charset widths, data types built from result rows, and
 * tests on source text. The session state must be set in order. setServerVersion comes first
 * because setSessionPrivileges reads the server type, and chooseCatalogMode then relies on the
 * access flag found there. Since chooseCatalogMode may empty schemas_, the owner name predicates
 * are built after it. sharedParams comes last, copying the finished mode, prefixes and predicates
 * into the parameters that are put into query templates.
 */
#include "capture/DbCapture.h"

#include "dbi/ResultSet.h"
#include "dbi/Statement.h"
#include "foundation/sql/Literal.h"
#include "foundation/util/Utf16.h"
#include "schema/CharacterDataType.h"
#include "schema/DataType.h"
#include "schema/DateTimeDataType.h"
#include "schema/IntervalDataType.h"
#include "schema/NumericDataType.h"
#include "schema/SimpleDataType.h"
#include "schema/VarLengthDataType.h"

#include <iterator>
#include <unordered_map>

namespace orvo::schema {

namespace {

// charsetWidth reports -1 for these names, as one character has no fixed byte count.
// isCharLengthCharset therefore answers false for them, just as it does for unknown names.
constexpr const wchar_t* kVariableWidthCharsets[] = {
    L"AL32UTF8",       L"UTF8",        L"AL24UTFFSS",    L"HZ-GB-2312",        L"ISO2022-CN",    L"ISO2022-JP",
    L"ISO2022-KR",     L"JA16DBCS",    L"JA16EBCDIC930", L"JA16EUC",           L"JA16EUCYEN",    L"JA16MACSJIS",
    L"JA16SJIS",       L"JA16SJISYEN", L"JA16TSTSET",    L"JA16TSTSET2",       L"JA16VMS",       L"KO16DBCS",
    L"KO16KSC5601",    L"KO16KSCCS",   L"KO16MSWIN949",  L"KO16TSTSET",        L"WE16DECTST",    L"WE16DECTST2",
    L"ZHS16CGB231280", L"ZHS16DBCS",   L"ZHS16GBK",      L"ZHS16MACCGB231280", L"ZHS32GB18030",  L"ZHT16BIG5",
    L"ZHT16CCDC",      L"ZHT16DBCS",   L"ZHT16DBT",      L"ZHT16HKSCS",        L"ZHT16MSWIN950", L"ZHT32EUC",
    L"ZHT32SOPS",      L"ZHT32TRIS",
};
constexpr const wchar_t* kDoubleWidthCharsets[] = {
    L"AL16UTF16",      L"JA16DBCSFIXED",    L"JA16EUCFIXED",   L"JA16SJISFIXED",
    L"KO16DBCSFIXED",  L"KO16KSC5601FIXED", L"US16TSTFIXED",   L"ZHS16CGB231280FIXED",
    L"ZHS16DBCSFIXED", L"ZHS16GBKFIXED",    L"ZHT16BIG5FIXED", L"ZHT16DBCSFIXED",
};
constexpr const wchar_t* kQuadWidthCharsets[] = {
    L"ZHT32EUCFIXED",
    L"ZHT32TRISFIXED",
};
// These names get width 1, the one width for which isCharLengthCharset leaves the answer to its
// caller.
constexpr const wchar_t* kSingleByteCharsets[] = {
    L"AR8ADOS710",      L"AR8ADOS710T",
    L"AR8ADOS720",      L"AR8ADOS720T",
    L"AR8APTEC715",     L"AR8APTEC715T",
    L"AR8ARABICMAC",    L"AR8ARABICMACS",
    L"AR8ARABICMACT",   L"AR8ASMO708PLUS",
    L"AR8ASMO8X",       L"AR8EBCDIC420S",
    L"AR8EBCDICX",      L"AR8HPARABIC8T",
    L"AR8ISO8859P6",    L"AR8MSAWIN",
    L"AR8MSWIN1256",    L"AR8MUSSAD768",
    L"AR8MUSSAD768T",   L"AR8NAFITHA711",
    L"AR8NAFITHA711T",  L"AR8NAFITHA721",
    L"AR8NAFITHA721T",  L"AR8SAKHR706",
    L"AR8SAKHR707",     L"AR8SAKHR707T",
    L"AR8XBASIC",       L"BG8MSWIN",
    L"BG8PC437S",       L"BLT8CP921",
    L"BLT8EBCDIC1112",  L"BLT8EBCDIC1112S",
    L"BLT8ISO8859P13",  L"BLT8MSWIN1257",
    L"BLT8PC775",       L"BN8BSCII",
    L"CDN8PC863",       L"CE8BS2000",
    L"CEL8ISO8859P14",  L"CH7DEC",
    L"CL8BS2000",       L"CL8EBCDIC1025",
    L"CL8EBCDIC1025C",  L"CL8EBCDIC1025R",
    L"CL8EBCDIC1025S",  L"CL8EBCDIC1025X",
    L"CL8ISO8859P5",    L"CL8ISOIR111",
    L"CL8KOI8R",        L"CL8KOI8U",
    L"CL8MACCYRILLIC",  L"CL8MACCYRILLICS",
    L"CL8MSWIN1251",    L"D7DEC",
    L"D7SIEMENS9780X",  L"D8BS2000",
    L"D8EBCDIC1141",    L"D8EBCDIC273",
    L"DK7SIEMENS9780X", L"DK8BS2000",
    L"DK8EBCDIC1142",   L"DK8EBCDIC277",
    L"E7DEC",           L"E7SIEMENS9780X",
    L"E8BS2000",        L"EE8BS2000",
    L"EE8EBCDIC870",    L"EE8EBCDIC870C",
    L"EE8EBCDIC870S",   L"EE8ISO8859P2",
    L"EE8MACCE",        L"EE8MACCES",
    L"EE8MACCROATIAN",  L"EE8MACCROATIANS",
    L"EE8MSWIN1250",    L"EE8PC852",
    L"EEC8EUROASCI",    L"EEC8EUROPA3",
    L"EL8DEC",          L"EL8EBCDIC875",
    L"EL8EBCDIC875R",   L"EL8EBCDIC875S",
    L"EL8GCOS7",        L"EL8ISO8859P7",
    L"EL8MACGREEK",     L"EL8MACGREEKS",
    L"EL8MSWIN1253",    L"EL8PC437S",
    L"EL8PC737",        L"EL8PC851",
    L"EL8PC869",        L"ET8MSWIN923",
    L"F7DEC",           L"F7SIEMENS9780X",
    L"F8BS2000",        L"F8EBCDIC1147",
    L"F8EBCDIC297",     L"HU8ABMOD",
    L"HU8CWI2",         L"I7DEC",
    L"I7SIEMENS9780X",  L"I8EBCDIC1144",
    L"I8EBCDIC280",     L"IN8ISCII",
    L"IS8MACICELANDIC", L"IS8MACICELANDICS",
    L"IS8PC861",        L"IW7IS960",
    L"IW8EBCDIC1086",   L"IW8EBCDIC424",
    L"IW8EBCDIC424S",   L"IW8ISO8859P8",
    L"IW8MACHEBREW",    L"IW8MACHEBREWS",
    L"IW8MSWIN1255",    L"IW8PC1507",
    L"LA8ISO6937",      L"LA8PASSPORT",
    L"LT8MSWIN921",     L"LT8PC772",
    L"LT8PC774",        L"LV8PC1117",
    L"LV8PC8LR",        L"LV8RST104090",
    L"N7SIEMENS9780X",  L"N8PC865",
    L"NDK7DEC",         L"NE8ISO8859P10",
    L"NEE8ISO8859P4",   L"NL7DEC",
    L"RU8BESTA",        L"RU8PC855",
    L"RU8PC866",        L"S7DEC",
    L"S7SIEMENS9780X",  L"S8BS2000",
    L"S8EBCDIC1143",    L"S8EBCDIC278",
    L"SE8ISO8859P3",    L"SF7ASCII",
    L"SF7DEC",          L"TH8MACTHAI",
    L"TH8MACTHAIS",     L"TH8TISASCII",
    L"TH8TISEBCDIC",    L"TH8TISEBCDICS",
    L"TR7DEC",          L"TR8DEC",
    L"TR8EBCDIC1026",   L"TR8EBCDIC1026S",
    L"TR8MACTURKISH",   L"TR8MACTURKISHS",
    L"TR8MSWIN1254",    L"TR8PC857",
    L"US7ASCII",        L"US8BS2000",
    L"US8ICL",          L"US8PC437",
    L"VN8MSWIN1258",    L"VN8VN3",
    L"WE8BS2000",       L"WE8BS2000E",
    L"WE8BS2000L5",     L"WE8DEC",
    L"WE8DECTST",       L"WE8DG",
    L"WE8EBCDIC1047",   L"WE8EBCDIC1047E",
    L"WE8EBCDIC1140",   L"WE8EBCDIC1140C",
    L"WE8EBCDIC1145",   L"WE8EBCDIC1146",
    L"WE8EBCDIC1148",   L"WE8EBCDIC1148C",
    L"WE8EBCDIC284",    L"WE8EBCDIC285",
    L"WE8EBCDIC37",     L"WE8EBCDIC37C",
    L"WE8EBCDIC500",    L"WE8EBCDIC500C",
    L"WE8EBCDIC871",    L"WE8EBCDIC924",
    L"WE8GCOS7",        L"WE8HP",
    L"WE8ICL",          L"WE8ISO8859P1",
    L"WE8ISO8859P15",   L"WE8ISO8859P9",
    L"WE8ISOICLUK",     L"WE8MACROMAN8",
    L"WE8MACROMAN8S",   L"WE8MSWIN1252",
    L"WE8NCR4970",      L"WE8NEXTSTEP",
    L"WE8PC850",        L"WE8PC858",
    L"WE8PC860",        L"WE8ROMAN8",
    L"YUG7ASCII",
};

bool isBlank(wchar_t ch)
{
    // The set is fixed and does not depend on the locale. A NUL character is not a blank here,
    // which is why normalizeSourceText tests for it separately.
    return ch == L' ' || ch == L'\t' || ch == L'\n' || ch == L'\r' || ch == L'\f' || ch == L'\v';
}

wchar_t upper(wchar_t ch)
{
    // Only a to z are raised; other letters pass through unchanged, so comparisons made through
    // this function ignore case for ASCII alone.
    return ch >= L'a' && ch <= L'z' ? static_cast<wchar_t>(ch - L'a' + L'A') : ch;
}

/// Compares the text at pos with word (in capitals), the text taken in upper case; advances on a match.
bool matchUpper(const wchar_t* text, std::size_t length, std::size_t& pos, const wchar_t* word)
{
    // The scan runs on a copy, so a failed match leaves pos where it was. No word boundary is
    // checked after the match: "wrappedx" matches WRAPPED and pos then stands on the x, so a
    // caller that needs a whole word must look at the next character itself.
    std::size_t at = pos;
    for (; *word != 0; ++word, ++at) {
        if (at >= length || upper(text[at]) != *word)
            return false;
    }
    pos = at;
    return true;
}

void skipBlanks(const wchar_t* text, std::size_t length, std::size_t& pos)
{
    while (pos < length && isBlank(text[pos]))
        ++pos;
}

bdt::NInteger nullableInt(dbi::ResultSet* rs, int column)
{
    // A column number of 0 or less means that the query has no such column. This test has to come
    // first, so that the result set is not asked about a column that does not exist; both cases
    // give a null integer.
    if (column <= 0 || rs->isNull(column))
        return bdt::NInteger();
    return bdt::NInteger(rs->getLong(column));
}

/// Whether the object-type mask captures a type number.
bool keepsTypeNo(std::uint32_t mask, int typeNo)
{
    // Numbers fall into three groups: those tied to mask bits, those listed at the end that are
    // rejected whatever the mask, and unlisted ones such as 0, 10 or 82, which are kept even with
    // a mask of 0. A new type number therefore passes until it is given a case here.
    switch (typeNo) {
    case 1:
    case 2:
    case 3:
    case 21:
    case 32:
    case 33:
    case 42:
    case 128:
        return (mask & capture_mask::kTables) != 0;
    case 4:
        return (mask & capture_mask::kViews) != 0;
    case 5:
        return (mask & capture_mask::kPrivateSynonyms) != 0;
    case 6:
        return (mask & capture_mask::kSequences) != 0;
    case 7:
    case 8:
    case 9:
    case 11:
        return (mask & capture_mask::kProgramUnits) != 0;
    case 12:
        // Either trigger bit is enough, because the type number alone does not tell a schema
        // trigger from an object trigger.
        return (mask & (capture_mask::kSchemaTriggers | capture_mask::kObjectTriggers)) != 0;
    case 13:
    case 14:
        return (mask & capture_mask::kTypes) != 0;
    case 19:
    case 20:
    case 34:
    case 35:
    case 40:
    case 41:
        // Partition pieces need both bits: capturing tables without partitioning drops them, and
        // so does partitioning without tables.
        return (mask & capture_mask::kTables) != 0 && (mask & capture_mask::kPartitioning) != 0;
    case 22:
        return (mask & capture_mask::kLibraries) != 0;
    case 23:
        return (mask & capture_mask::kDirectories) != 0;
    case 129:
        return (mask & capture_mask::kPrivateDbLinks) != 0;
    case 24:
    case 28:
    case 29:
    case 30:
    case 43:
    case 44:
    case 46:
    case 47:
    case 48:
    case 51:
    case 52:
    case 55:
    case 56:
    case 57:
    case 59:
    case 60:
    case 61:
    case 62:
    case 66:
    case 67:
    case 68:
    case 69:
    case 72:
    case 74:
    case 79:
    case 81:
    case 92:
    case 93:
    case 94:
    case 95:
        return false;
    default:
        return true;
    }
}

} // namespace

const DbCapture::TypeNameTable& DbCapture::typeNames()
{
    // Built once, on the first call, and shared from then on, so the returned reference stays
    // valid until the program ends.
    static const TypeNameTable table = [] {
        TypeNameTable names;
        // Each slot first gets a fallback such as #15, so a number without a known name still
        // yields a distinct, non-empty text. The table must have at least 130 slots, as the list
        // below writes to index 129 without a range check.
        for (std::size_t number = 0; number < names.size(); ++number)
            names[number] = L"#" + std::to_wstring(number);
        const std::pair<int, const wchar_t*> named[] = {
            {0, L"NEXT OBJECT"},
            {1, L"INDEX"},
            {2, L"TABLE"},
            {3, L"CLUSTER"},
            {4, L"VIEW"},
            {5, L"SYNONYM"},
            {6, L"SEQUENCE"},
            {7, L"PROCEDURE"},
            {8, L"FUNCTION"},
            {9, L"PACKAGE"},
            {10, L"NON-EXISTENT"},
            {11, L"PACKAGE BODY"},
            {12, L"TRIGGER"},
            {13, L"TYPE"},
            {14, L"TYPE BODY"},
            {19, L"TABLE PARTITION"},
            {20, L"INDEX PARTITION"},
            {21, L"LOB"},
            {22, L"LIBRARY"},
            {23, L"DIRECTORY"},
            {24, L"QUEUE"},
            {28, L"JAVA SOURCE"},
            {29, L"JAVA CLASS"},
            {30, L"JAVA RESOURCE"},
            {32, L"INDEXTYPE"},
            {33, L"OPERATOR"},
            {34, L"TABLE SUBPARTITION"},
            {35, L"INDEX SUBPARTITION"},
            {40, L"LOB PARTITION"},
            {41, L"LOB SUBPARTITION"},
            {42, L"MATERIALIZED VIEW"},
            {43, L"DIMENSION"},
            {44, L"CONTEXT"},
            {46, L"RULE SET"},
            {47, L"RESOURCE PLAN"},
            {48, L"CONSUMER GROUP"},
            {51, L"SUBSCRIPTION"},
            {52, L"LOCATION"},
            {55, L"XML SCHEMA"},
            {56, L"JAVA DATA"},
            {57, L"EDITION"},
            {59, L"RULE"},
            {60, L"CAPTURE"},
            {61, L"APPLY"},
            {62, L"EVALUATION CONTEXT"},
            {66, L"JOB"},
            {67, L"PROGRAM"},
            {68, L"JOB CLASS"},
            {69, L"WINDOW"},
            {72, L"WINDOW GROUP"},
            {74, L"SCHEDULE"},
            {79, L"CHAIN"},
            {81, L"FILE GROUP"},
            {82, L"MINING MODEL"},
            {87, L"ASSEMBLY"},
            {90, L"CREDENTIAL"},
            {92, L"CUBE DIMENSION"},
            {93, L"CUBE"},
            {94, L"MEASURE FOLDER"},
            {95, L"CUBE BUILD PROCESS"},
            {128, L"REWRITE EQUIVALENCE"},
            {129, L"DATABASE LINK"},
        };
        for (const auto& [number, name] : named)
            names[static_cast<std::size_t>(number)] = name;
        return names;
    }();
    return table;
}

int DbCapture::objectTypeOfTypeNo(int typeNo)
{
    // Several numbers may share one code, for example 42 and 128 both give 16, so the mapping
    // cannot be reversed. Numbers without an entry, such as 19 or 34, give 0, the same result as
    // for -1.
    static const std::unordered_map<int, int> map = [] {
        const std::pair<int, int> codes[] = {
            {1, 10},  {2, 8},   {3, 6},   {4, 14},  {5, 4},   {6, 5},    {7, 21},   {8, 22},  {9, 23},  {10, 1},
            {11, 25}, {12, 19}, {13, 26}, {14, 28}, {22, 35}, {23, 34},  {24, 40},  {28, 30}, {29, 29}, {30, 31},
            {32, 36}, {33, 37}, {42, 16}, {43, 33}, {44, 38}, {46, 41},  {47, 42},  {48, 43}, {51, 44}, {52, 45},
            {55, 46}, {56, 47}, {57, 49}, {59, 49}, {60, 50}, {61, 51},  {62, 52},  {66, 53}, {67, 54}, {68, 55},
            {69, 56}, {72, 57}, {74, 58}, {79, 59}, {81, 60}, {128, 16}, {129, 32}, {-1, 0},
        };
        return std::unordered_map<int, int>(std::begin(codes), std::end(codes));
    }();
    const auto found = map.find(typeNo);
    return found != map.end() ? found->second : 0;
}

// Order and duplicates of the input are preserved, and an empty result is possible; callers that
// put the result into an IN list have to allow for that.
std::vector<int> DbCapture::filterTypeNosByMask(std::uint32_t mask, const std::vector<int>& typeNos)
{
    std::vector<int> kept;
    for (const int typeNo : typeNos) {
        if (keepsTypeNo(mask, typeNo))
            kept.push_back(typeNo);
    }
    return kept;
}

std::vector<int> DbCapture::typeNosForMask(std::uint32_t mask, const int* list)
{
    return filterTypeNosByMask(mask, makeIntList(list));
}

std::vector<int> DbCapture::makeIntList(const int* list)
{
    std::vector<int> out;
    // The value -1 ends the list and so cannot be an element of it. An array without it would be
    // read past its end; a null pointer counts as an empty list.
    for (; list != nullptr && *list != -1; ++list)
        out.push_back(*list);
    return out;
}

std::vector<int> DbCapture::concatIntLists(const std::vector<int>& a, const std::vector<int>& b)
{
    std::vector<int> out(a);
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

// Joins the numbers with commas, so 2 and 4 become 2,4. An empty list gives an empty string, which
// is not valid between the parentheses of an IN condition.
std::wstring DbCapture::makeIdList(const std::vector<int>& list)
{
    std::wstring out;
    for (const int number : list)
        out += (out.empty() ? L"" : L",") + std::to_wstring(number);
    return out;
}

namespace {

const std::wstring& nameOf(int typeNo, const DbCapture::TypeNameTable& names)
{
    // The function returns a reference, so the empty fallback for numbers outside the table must
    // be static to outlive the call.
    static const std::wstring none;
    return typeNo >= 0 && static_cast<std::size_t>(typeNo) < names.size() ? names[static_cast<std::size_t>(typeNo)]
                                                                          : none;
}

} // namespace

std::wstring DbCapture::makeTypeNameList(const std::vector<int>& list, const TypeNameTable& names)
{
    std::wstring out;
    for (const int typeNo : list)
        out += (out.empty() ? L"" : L",") + sql::quoteLiteral(nameOf(typeNo, names));
    return out;
}

// Yields name and number pairs in the search, result order that the SQL DECODE function expects,
// so a query can turn a type name into its number. For type 2 the pair is the quoted TABLE
// followed by 2.
std::wstring DbCapture::makeTypeNameDecode(const std::vector<int>& list, const TypeNameTable& names)
{
    std::wstring out;
    for (const int typeNo : list)
        out += (out.empty() ? L"" : L",") + sql::quoteLiteral(nameOf(typeNo, names)) + L"," + std::to_wstring(typeNo);
    return out;
}

// The reverse of makeTypeNameDecode: the number comes first, so DECODE turns a type number into
// its name. For type 2 the pair is 2 followed by the quoted TABLE.
std::wstring DbCapture::makeTypeCodeDecode(const std::vector<int>& list, const TypeNameTable& names)
{
    std::wstring out;
    for (const int typeNo : list)
        out += (out.empty() ? L"" : L",") + std::to_wstring(typeNo) + L"," + sql::quoteLiteral(nameOf(typeNo, names));
    return out;
}

std::wstring DbCapture::makePairDecode(const NameCode* pairs)
{
    std::wstring out;
    // The array ends at the first entry whose name is null. A null array gives an empty string.
    for (; pairs != nullptr && pairs->name != nullptr; ++pairs)
        out += (out.empty() ? L"" : L",") + sql::quoteLiteral(pairs->name) + L"," + std::to_wstring(pairs->code);
    return out;
}

// The position in the array is the code, starting at 0, so inserting or reordering names changes
// the numbers that the query returns. A null pointer must close the array.
std::wstring DbCapture::makeIndexDecode(const wchar_t* const* names)
{
    std::wstring out;
    for (int position = 0; names != nullptr && names[position] != nullptr; ++position)
        out += (out.empty() ? L"" : L",") + sql::quoteLiteral(names[position]) + L"," + std::to_wstring(position);
    return out;
}

// The quotes make the server take the name exactly as written; without them Oracle would fold it
// to upper case.
std::wstring DbCapture::quoteIdentifier(const sql::Identifier& name)
{
    return L"\"" + name + L"\"";
}

std::wstring DbCapture::quoteQualifiedName(const sql::Identifier& schema, const sql::Identifier& name)
{
    return quoteIdentifier(schema) + L"." + quoteIdentifier(name);
}

std::wstring DbCapture::quoteIfNeeded(const std::wstring& text)
{
    // Only the first character decides: text that begins with a quote is taken to be quoted
    // already and is returned as it is.
    if (!text.empty() && text[0] == L'"')
        return text;
    return L"\"" + text + L"\"";
}

std::wstring DbCapture::replaceFirst(const std::wstring& text, const std::wstring& what, const std::wstring& with)
{
    const std::size_t pos = text.find(what);
    // Searching for an empty string succeeds at position 0, so without the second test the
    // replacement would be inserted in front of the text.
    if (pos == std::wstring::npos || what.empty())
        return text;
    std::wstring out(text);
    out.replace(pos, what.size(), with);
    return out;
}

// Returns 1, 2 or 4 for a fixed width, -1 for a variable width and 0 for an unknown name. The
// lookup is exact, so the name must be in capitals as in the tables.
int DbCapture::charsetWidth(const std::wstring& name)
{
    static const std::unordered_map<std::wstring, int> widths = [] {
        // emplace keeps an existing entry, so if a name were put into two tables, the table loaded
        // first would decide its width.
        std::unordered_map<std::wstring, int> map;
        for (const wchar_t* charset : kVariableWidthCharsets)
            map.emplace(charset, -1);
        for (const wchar_t* charset : kDoubleWidthCharsets)
            map.emplace(charset, 2);
        for (const wchar_t* charset : kQuadWidthCharsets)
            map.emplace(charset, 4);
        for (const wchar_t* charset : kSingleByteCharsets)
            map.emplace(charset, 1);
        return map;
    }();
    const auto found = widths.find(name);
    return found != widths.end() ? found->second : 0;
}

std::vector<std::wstring> DbCapture::charsetNames()
{
    std::vector<std::wstring> names;
    names.insert(names.end(), std::begin(kVariableWidthCharsets), std::end(kVariableWidthCharsets));
    names.insert(names.end(), std::begin(kDoubleWidthCharsets), std::end(kDoubleWidthCharsets));
    names.insert(names.end(), std::begin(kQuadWidthCharsets), std::end(kQuadWidthCharsets));
    names.insert(names.end(), std::begin(kSingleByteCharsets), std::end(kSingleByteCharsets));
    return names;
}

// True for fixed widths of 2 and 4, false for variable and unknown charsets. For single-byte
// charsets, bytes and characters are equal in number, so the caller supplies the answer.
bool DbCapture::isCharLengthCharset(const std::wstring& name, bool singleByteAnswer)
{
    const int width = charsetWidth(name);
    if (width == 1)
        return singleByteAnswer;
    return width == 2 || width == 4;
}

// Tells the types apart by prefix and length instead of parsing them fully. The precision digits
// hardly change the length, so the limits leave room for them. The result is 0 when the text is
// neither a time nor an interval type.
int DbCapture::dateTimeTypeCode(const std::wstring& text, std::size_t length)
{
    if (length < 7)
        return 0;
    if (text.compare(0, 4, L"TIME") == 0) {
        // TIME(3) has 7 characters and gives 24, while TIME(3) WITH TIME ZONE has 22 and gives 25.
        if (text.size() > 4 && text[4] == L'(')
            return length < 11 ? 24 : 25;
        // TIMESTAMP(6) has 12 characters and gives 26. With WITH TIME ZONE added it has 27 and
        // gives 27; with WITH LOCAL TIME ZONE it has 33 and gives 28.
        if (length < 15)
            return 26;
        return length < 30 ? 27 : 28;
    }
    // The letter after the prefix decides: INTERVAL YEAR(2) TO MONTH gives 29, and anything else,
    // such as INTERVAL DAY(2) TO SECOND(6), gives 30.
    if (length > 9 && text.compare(0, 9, L"INTERVAL ") == 0)
        return text.size() > 9 && text[9] == L'Y' ? 29 : 30;
    return 0;
}

// The type code selects a family, and the family decides which columns are read. Apart from the
// type name, a column may be passed as 0 when the query lacks it. The caller owns the result and
// must be ready for a null pointer, which is returned for a family without a case.
std::unique_ptr<DataType> DbCapture::makeDataType(dbi::ResultSet* rs, int typeNameColumn, int precisionColumn,
                                                  int scaleColumn, int lengthColumn, int charSemanticsColumn)
{
    const std::wstring typeName = rs->getString(typeNameColumn);
    // The general lookup runs first; a code of 0 sends the name to dateTimeTypeCode, which copes
    // with a precision written inside the name.
    int code = DataType::getTypeCode(typeName);
    if (code == 0)
        code = dateTimeTypeCode(typeName, util::utf16Length(typeName));
    switch (DataType::getTypeFamily(code)) {
    case 1:
        return std::make_unique<CharacterDataType>(code, nullableInt(rs, lengthColumn),
                                                   charSemanticsColumn > 0 && rs->getBoolean(charSemanticsColumn));
    case 2:
        return std::make_unique<NumericDataType>(code, nullableInt(rs, precisionColumn), nullableInt(rs, scaleColumn),
                                                 nullableInt(rs, lengthColumn));
    case 3:
        // Code 23 takes no precision. The other date-time types take theirs from the scale column,
        // not from the precision column.
        if (code == 23)
            return std::make_unique<DateTimeDataType>();
        return std::make_unique<DateTimeDataType>(code, nullableInt(rs, scaleColumn));
    case 4:
        // A year interval has just a leading precision, so its second value is null. A day
        // interval also takes the scale column as its second value.
        if (code == 29)
            return std::make_unique<IntervalDataType>(IntervalDataType::kYear, nullableInt(rs, precisionColumn),
                                                      bdt::NInteger());
        return std::make_unique<IntervalDataType>(IntervalDataType::kDay, nullableInt(rs, precisionColumn),
                                                  nullableInt(rs, scaleColumn));
    case 6:
        return std::make_unique<VarLengthDataType>(code, nullableInt(rs, lengthColumn));
    case 7:
        return std::make_unique<SimpleDataType>(code);
    default:
        return nullptr;
    }
}

void DbCapture::normalizeSourceText(std::wstring& text)
{
    std::size_t end = text.size();
    // Trailing blanks and NULs are cut back to the last newline, which is kept. "END;" followed by
    // a newline and two spaces loses the spaces, whereas blank lines at the end and spaces before
    // the last newline stay.
    while (end > 0 && text[end - 1] != L'\n' && (text[end - 1] == 0 || isBlank(text[end - 1])))
        --end;
    // Text made up of blanks without a newline ends up empty and gets no newline. Returning here
    // also keeps the test of text[end - 1] below from reading before the start.
    if (end == 0) {
        text.clear();
        return;
    }
    text.erase(end);
    if (text[end - 1] != L'\n')
        text += L'\n';
}

// Recognizes a check condition that consists of a single column name and IS NOT NULL. The quoting
// argument says which spelling is accepted: 0 unquoted, 2 quoted, 1 both. So "ID" IS NOT NULL,
// with its quotes, passes for 1 and 2 but fails for 0.
bool DbCapture::isPlainNotNullCheck(const std::wstring& condition, int quoting)
{
    static const std::wstring suffix = L" IS NOT NULL";
    // The condition must be longer than the suffix, which guarantees a first character for the
    // name[0] test below. The suffix is compared exactly, including case and single spaces.
    if (condition.size() <= suffix.size() ||
        condition.compare(condition.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    std::wstring name = condition.substr(0, condition.size() - suffix.size());
    if (name[0] == L'"') {
        if (name.size() < 2 || name.back() != L'"' || (quoting != 1 && quoting != 2))
            return false;
        name = name.substr(1, name.size() - 2);
    } else if (quoting != 0 && quoting != 1) {
        return false;
    }
    return util::utf16Length(name) <= 30 && name.find(L'"') == std::wstring::npos;
}

// Steps through the keyword, one name and the word WRAPPED, with blanks skipped in between. The
// keyword must be given in capitals, since only the text is raised to upper case. For PROCEDURE
// p(x NUMBER) the name step takes p(x, the next word is not WRAPPED, and the answer is false.
bool DbCapture::isWrappedSource(const wchar_t* text, std::size_t length, const wchar_t* keyword)
{
    std::size_t pos = 0;
    skipBlanks(text, length, pos);
    if (!matchUpper(text, length, pos, keyword))
        return false;
    skipBlanks(text, length, pos);
    if (pos >= length)
        return false;
    // A quoted name may contain blanks, so it is read up to its closing quote instead of the next
    // blank. If the closing quote is absent, the text does not count as wrapped.
    if (text[pos] == L'"') {
        for (++pos; pos < length && text[pos] != L'"'; ++pos) {
        }
        if (pos >= length)
            return false;
        ++pos;
    } else {
        while (pos < length && !isBlank(text[pos]))
            ++pos;
        if (pos >= length)
            return false;
    }
    skipBlanks(text, length, pos);
    if (!matchUpper(text, length, pos, L"WRAPPED"))
        return false;
    // The blank after the word rules out a longer word that merely starts with WRAPPED; text that
    // ends right after the word is rejected too.
    return pos < length && isBlank(text[pos]);
}

bool DbCapture::canSelectFrom(dbi::Statement* statement, const std::wstring& view)
{
    // Preparing the query is the whole test; no rows are fetched. Any exception, whatever its
    // cause, is taken as a no and does not reach the caller.
    try {
        statement->prepare(L"SELECT NULL FROM " + view, false);
        return true;
    } catch (...) {
        return false;
    }
}

int DbCapture::probeCatalogViews(dbi::Statement* statement, const std::vector<ViewFlag>& views,
                                 const std::wstring& prefix)
{
    int flags = 0;
    for (const ViewFlag& view : views) {
        // The flags are added, not combined with OR, so each view needs its own bit and may appear
        // just once in the list; a repeated view would turn the sum into a different flag.
        if (canSelectFrom(statement, prefix + view.suffix))
            flags += view.flag;
    }
    return flags;
}

const std::vector<DbCapture::ViewFlag>& DbCapture::catalogProbeViews()
{
    // The suffixes start with an underscore, so the prefix given to probeCatalogViews must come
    // without one.
    static const std::vector<ViewFlag> views = {{L"_cons_columns", kCatalogConsColumns},
                                                {L"_constraints", kCatalogConstraints},
                                                {L"_dependencies", kCatalogDependencies}};
    return views;
}

bool DbCapture::useBaseTables(CaptureQuery query) const
{
    // Each query has its own highest server type up to which it may read the base tables. Above
    // that limit the answer is false even in SysTables mode, so a new CaptureQuery value needs an
    // entry in the limit array.
    return catalogMode_ == CatalogMode::SysTables &&
           serverType_ <= baseTableMaxServerType_[static_cast<std::size_t>(query)];
}

const std::wstring& DbCapture::catType() const
{
    // SysTables mode also gets the DBA prefix, so a query for which useBaseTables answers false
    // still has views to read.
    return catalogMode_ == CatalogMode::UserViews ? catalogPrefixUser_ : catalogPrefixDba_;
}

std::wstring DbCapture::sysObjects() const
{
    // From server type 14 on, objects are read through the edition-aware view. Its name starts
    // with an underscore, so the SQL must carry it in double quotes.
    return serverType_ < 14 ? L"obj$" : L"\"_CURRENT_EDITION_OBJ\"";
}

util::paramMap DbCapture::sharedParams(const wchar_t* ownerColumn) const
{
    // The USER views cover the current user's own objects and have no owner column. In that mode
    // the owner expression becomes the SQL function user, and WhereClause and OwnershipPred are
    // left empty.
    const bool userViews = catalogMode_ == CatalogMode::UserViews;
    const std::wstring owner = ownerColumn != nullptr ? ownerColumn : L"owner";
    const wchar_t* typeColumn = serverType_ < 5 ? L"type" : L"type#";
    // The predicates are copied as they stand now, so both build functions must have run before
    // this call. The clauses carry their own leading space and can directly follow other text in a
    // template.
    return {
        {L"CatType", catType()},
        {L"OwnerExpr", userViews ? std::wstring(L"user") : owner},
        {L"OwnerIdPred", ownerIdPred_},
        {L"ContraOwnerIdPred", ownerIdNotPred_},
        {L"OwnerPred", ownerNamePred_},
        {L"ContraOwnerPred", ownerNameNotPred_},
        {L"WhereClause", userViews ? std::wstring() : L" WHERE " + owner + L" " + ownerNamePred_},
        {L"OwnershipPred", userViews ? std::wstring() : L" AND owner " + ownerNamePred_},
        {L"SYSObjects", sysObjects()},
        {L"NameOfTypeColumn", typeColumn},
        {L"NameOfObjTypeColumn", typeColumn},
        {L"NameOfCDefTypeColumn", typeColumn},
        {L"NameOfCycleColumn", serverType_ < 5 ? L"cycle" : L"cycle#"},
    };
}

std::wstring DbCapture::makeSchemaNameList() const
{
    std::wstring out;
    for (const sql::Identifier& name : schemas_)
        out += (out.empty() ? L"" : L",") + sql::quoteLiteral(name);
    return out;
}

void DbCapture::buildOwnerNamePredicates()
{
    if (schemas_.empty()) {
        ownerNamePred_ = L"= user";
        // Each predicate is only the operator and its operand, to be placed after a column name.
        // The negative form has to be the exact opposite of the positive one in all three
        // branches.
        ownerNameNotPred_ = L"!= user";
    } else if (schemas_.size() == 1) {
        const std::wstring literal = sql::quoteLiteral(*schemas_.begin());
        ownerNamePred_ = L"= " + literal;
        ownerNameNotPred_ = L"!= " + literal;
    } else {
        ownerNamePred_ = L"IN (" + makeSchemaNameList() + L")";
        ownerNameNotPred_ = L"NOT " + ownerNamePred_;
    }
    sysCaptured_ = schemas_.count(sql::SYS()) != 0;
}

void DbCapture::buildOwnerIdPredicates()
{
    std::wstring numbers;
    for (const auto& [number, name] : userNames_) {
        if (!number.isNull())
            numbers += (numbers.empty() ? L"" : L",") + number.toString(L'.');
    }
    // An IN list without elements is not valid SQL, so -99 stands in when no user number is known.
    // With the numbers 5 and 84 the predicates are IN (5,84) and NOT IN (5,84).
    ownerIdPred_ = L"IN (" + (numbers.empty() ? std::wstring(L"-99") : numbers) + L")";
    ownerIdNotPred_ = L"NOT " + ownerIdPred_;
}

// The server type is derived here and kept, so the version and the type have to be changed
// together through this method.
void DbCapture::setServerVersion(const OraVersion& version)
{
    serverVersion_ = version;
    serverType_ = version.getServerType();
}

void DbCapture::setSessionPrivileges(int privileges)
{
    hasSysdba_ = (privileges & 4) != 0;
    // The bit that grants dictionary access depends on the server type: 1 below type 10, 2 from
    // type 10 on. A value of 5 gives access on type 9, but on type 10 it sets just hasSysdba_.
    hasDictionaryAccess_ = (privileges & (serverType_ < 10 ? 1 : 2)) != 0;
}

void DbCapture::chooseCatalogMode(bool hasSelectCatalogRole)
{
    // Without dictionary access the base tables are ruled out, and baseTableUse_ has no effect.
    if (!hasDictionaryAccess_) {
        if (useSelectCatalogRole_ && hasSelectCatalogRole) {
            catalogMode_ = CatalogMode::DbaViews;
        } else {
            catalogMode_ = CatalogMode::UserViews;
            // Emptying the list makes buildOwnerNamePredicates compare with the current user,
            // which matches what the USER views can show.
            schemas_.clear();
        }
    } else if (baseTableUse_ == 2) {
        catalogMode_ = CatalogMode::SysTables;
    } else if (baseTableUse_ == 0) {
        catalogMode_ = CatalogMode::DbaViews;
    } else {
        // Any other setting lets the version decide: servers at or above baseTableVersion_ use the
        // DBA views, older ones the base tables. An empty baseTableVersion_ sets no limit, so the
        // base tables are used.
        const bool fromVersion = !baseTableVersion_.isEmpty() && !(serverVersion_ < baseTableVersion_);
        catalogMode_ = fromVersion ? CatalogMode::DbaViews : CatalogMode::SysTables;
    }
}

} // namespace orvo::schema
