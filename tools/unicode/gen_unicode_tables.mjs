// Writes foundation/util/UnicodeTables.cpp, the Unicode 3.0 character tables, from the
// npm package @unicode/unicode-3.0.0.
//
// Run from anywhere (Node.js 18 or later):
//   npm install --prefix /tmp/uni @unicode/unicode-3.0.0
//   node tools/unicode/gen_unicode_tables.mjs /tmp/uni/node_modules/@unicode/unicode-3.0.0
// An optional second argument names the output file; the default is the committed source.
// Never commit node_modules.

import { writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const scriptDir = dirname(fileURLToPath(import.meta.url));
const packageDir = process.argv[2];
if (!packageDir) {
    console.error('usage: node gen_unicode_tables.mjs <path to @unicode/unicode-3.0.0> [output.cpp]');
    process.exit(2);
}
const outputPath = process.argv[3] ?? resolve(scriptDir, '../../foundation/util/UnicodeTables.cpp');

const load = async (relative) =>
    (await import(pathToFileURL(join(resolve(packageDir), relative)).href)).default;

const generalCategory = await load('General_Category/index.mjs');
const names = await load('Names/index.mjs');
const upperMap = await load('Simple_Case_Mapping/Uppercase/code-points.mjs');
const lowerMap = await load('Simple_Case_Mapping/Lowercase/code-points.mjs');

const fail = (message) => {
    console.error(`gen_unicode_tables: ${message}`);
    process.exit(1);
};
const hex = (cp) => '0x' + cp.toString(16).toUpperCase().padStart(4, '0');

const kLastUnit = 0xFFFF;

// Category bytes, as CharCategory in foundation/util/CharClass.h codes them.
const categoryCodes = new Map([
    ['Nonspacing_Mark', 'Mn'], ['Spacing_Mark', 'Mc'], ['Enclosing_Mark', 'Me'],
    ['Decimal_Number', 'Nd'], ['Letter_Number', 'Nl'], ['Other_Number', 'No'],
    ['Space_Separator', 'Zs'], ['Line_Separator', 'Zl'], ['Paragraph_Separator', 'Zp'],
    ['Control', 'Cc'], ['Format', 'Cf'], ['Surrogate', 'Cs'], ['Private_Use', 'Co'],
    ['Connector_Punctuation', 'Pc'], ['Dash_Punctuation', 'Pd'], ['Open_Punctuation', 'Ps'],
    ['Close_Punctuation', 'Pe'], ['Initial_Punctuation', 'Pi'], ['Final_Punctuation', 'Pf'],
    ['Other_Punctuation', 'Po'],
    ['Math_Symbol', 'Sm'], ['Currency_Symbol', 'Sc'], ['Modifier_Symbol', 'Sk'], ['Other_Symbol', 'So'],
    ['Uppercase_Letter', 'Lu'], ['Lowercase_Letter', 'Ll'], ['Titlecase_Letter', 'Lt'],
    ['Modifier_Letter', 'Lm'], ['Other_Letter', 'Lo'],
]);

// The First/Last line pairs of UnicodeData 3.0. The package expands them; the tables keep
// only the two end points, and the code points strictly inside stay unassigned.
const collapsedRanges = [
    [0x3400, 0x4DB5], [0x4E00, 0x9FA5], [0xAC00, 0xD7A3],
    [0xD800, 0xDB7F], [0xDB80, 0xDBFF], [0xDC00, 0xDFFF], [0xE000, 0xF8FF],
];

// A range shows in the package as a run of code points sharing one name; check that the
// list above matches the data exactly (the C0 and C1 controls share "<control>" but are
// separate lines).
{
    const runs = [];
    let start = 0;
    for (let cp = 1; cp <= kLastUnit + 1; ++cp) {
        const previous = names.get(cp - 1);
        if (cp <= kLastUnit && names.get(cp) === previous)
            continue;
        if (cp - 1 > start && previous !== undefined && previous !== '<control>')
            runs.push([start, cp - 1]);
        start = cp;
    }
    if (JSON.stringify(runs) !== JSON.stringify(collapsedRanges))
        fail(`First/Last ranges differ from the expected list: ${JSON.stringify(runs)}`);
}

const insideCollapsedRange = (cp) => collapsedRanges.some(([first, last]) => cp > first && cp < last);

// Category code per assigned code unit (undefined when unassigned).
const category = new Array(kLastUnit + 1);
for (let cp = 0; cp <= kLastUnit; ++cp) {
    const name = generalCategory.get(cp);
    if (name === 'Unassigned' || insideCollapsedRange(cp))
        continue;
    const code = categoryCodes.get(name);
    if (!code)
        fail(`unknown category ${name} at ${hex(cp)}`);
    category[cp] = code;
}

// Decimal digit values (field 6 of UnicodeData). The package does not carry them: each run
// of consecutive Nd code points counts 0 to 9, except Tamil and Ethiopic, which have no
// digit zero in Unicode 3.0. Field 6 also gives the superscript and subscript digits
// (category No) their value; their names spell it.
const digitValue = new Array(kLastUnit + 1).fill(-1);
const runsStartingAtOne = new Set([0x0BE7, 0x1369]);
for (let cp = 0; cp <= kLastUnit; ++cp) {
    if (category[cp] !== 'Nd')
        continue;
    if (category[cp - 1] === 'Nd')
        digitValue[cp] = digitValue[cp - 1] + 1;
    else
        digitValue[cp] = runsStartingAtOne.has(cp) ? 1 : 0;
    if (digitValue[cp] > 9)
        fail(`Nd run too long at ${hex(cp)}`);
}
const digitWords = ['ZERO', 'ONE', 'TWO', 'THREE', 'FOUR', 'FIVE', 'SIX', 'SEVEN', 'EIGHT', 'NINE'];
const scriptDigit = /^(?:SUPER|SUB)SCRIPT ([A-Z]+)$/;
let scriptDigitCount = 0;
for (let cp = 0; cp <= kLastUnit; ++cp) {
    const match = scriptDigit.exec(names.get(cp) ?? '');
    if (!match || !digitWords.includes(match[1]))
        continue;
    if (category[cp] !== 'No')
        fail(`unexpected category of ${hex(cp)}`);
    digitValue[cp] = digitWords.indexOf(match[1]);
    ++scriptDigitCount;
}
if (scriptDigitCount !== 20)
    fail(`expected 20 superscript and subscript digits, found ${scriptDigitCount}`);

// Simple case mappings, BMP only.
const caseMap = (map, label) => {
    const result = new Array(kLastUnit + 1).fill(0);
    for (const [from, to] of map) {
        if (from > kLastUnit)
            continue;
        if (to > kLastUnit || category[from] === undefined)
            fail(`${label} mapping of ${hex(from)} cannot be tabled`);
        result[from] = to;
    }
    return result;
};
const upper = caseMap(upperMap, 'upper-case');
const lower = caseMap(lowerMap, 'lower-case');

// Compact encodings; the C++ side expands them at compile time and checks them.
const categoryRuns = [];
for (let cp = 0; cp <= kLastUnit; ++cp) {
    if (category[cp] === undefined)
        continue;
    const last = categoryRuns[categoryRuns.length - 1];
    if (last && last.first + last.count === cp && last.code === category[cp])
        ++last.count;
    else
        categoryRuns.push({ first: cp, count: 1, code: category[cp] });
}
const rowCount = 1 + categoryRuns.reduce((sum, run) => sum + run.count, 0);

const digitRuns = [];
for (let cp = 0; cp <= kLastUnit; ++cp) {
    if (digitValue[cp] < 0)
        continue;
    const last = digitRuns[digitRuns.length - 1];
    if (last && last.first + last.count === cp && last.value + last.count === digitValue[cp])
        ++last.count;
    else
        digitRuns.push({ first: cp, count: 1, value: digitValue[cp] });
}

// Mapped code units first, first + stride, ... each map to itself plus delta. Greedy, in
// code unit order: a case pair alternates (stride 2), a whole alphabet steps by 1.
const caseRuns = (map) => {
    const runs = [];
    const done = new Array(kLastUnit + 1).fill(false);
    for (let cp = 0; cp <= kLastUnit; ++cp) {
        if (map[cp] === 0 || done[cp])
            continue;
        const delta = map[cp] - cp;
        let best = { stride: 1, count: 1 };
        for (const stride of [1, 2]) {
            let count = 1;
            while (cp + count * stride <= kLastUnit && !done[cp + count * stride] &&
                   map[cp + count * stride] !== 0 && map[cp + count * stride] - (cp + count * stride) === delta)
                ++count;
            if (count > best.count)
                best = { stride, count };
        }
        for (let step = 0; step < best.count; ++step)
            done[cp + step * best.stride] = true;
        runs.push({ first: cp, count: best.count, stride: best.stride, delta });
    }
    return runs;
};
const upperRuns = caseRuns(upper);
const lowerRuns = caseRuns(lower);

const formatList = (items, perLine) => {
    const lines = [];
    for (let index = 0; index < items.length; index += perLine)
        lines.push('    ' + items.slice(index, index + perLine).join(', ') + ',');
    return lines.join('\n');
};
const caseRunText = (run) => `{${hex(run.first)}, ${run.count}, ${run.stride}, ${run.delta}}`;

const source = `// Unicode 3.0 character tables. Generated by tools/unicode/gen_unicode_tables.mjs; do not edit.
#include "foundation/util/CharClass.h"

#include <cstddef>

namespace orvo::util::detail {

namespace {

using enum CharCategory;

// Consecutive assigned code units of one category. Rows are numbered in code unit order
// from 1; every code unit not listed is in row 0.
struct CategoryRun {
    std::uint16_t first;
    std::uint16_t count;
    CharCategory category;
};

// Code units first .. first + count - 1 with the digit values firstValue, firstValue + 1, ...
struct DigitRun {
    std::uint16_t first;
    std::uint8_t count;
    std::int8_t firstValue;
};

// Code units first, first + stride, ... (count of them), each mapping to itself + delta.
struct CaseRun {
    std::uint16_t first;
    std::uint16_t count;
    std::uint8_t stride;
    std::int32_t delta;
};

// clang-format off
constexpr CategoryRun kCategoryRuns[] = {
${formatList(categoryRuns.map((run) => `{${hex(run.first)}, ${run.count}, ${run.code}}`), 5)}
};

constexpr DigitRun kDigitRuns[] = {
${formatList(digitRuns.map((run) => `{${hex(run.first)}, ${run.count}, ${run.value}}`), 5)}
};

constexpr CaseRun kUpperRuns[] = {
${formatList(upperRuns.map(caseRunText), 4)}
};

constexpr CaseRun kLowerRuns[] = {
${formatList(lowerRuns.map(caseRunText), 4)}
};
// clang-format on

static_assert(${rowCount} == kUnicodeRowCount, "kUnicodeRowCount in CharClass.h differs from the data");

// A mapping onto a code unit outside every row is a data error; the throw stops the
// constant evaluation and so the build.
template <std::size_t N>
constexpr void applyCaseRuns(const UnicodeTables& tables, const CaseRun (&runs)[N],
                             std::uint16_t (&target)[kUnicodeRowCount])
{
    for (const CaseRun& run : runs) {
        for (std::uint32_t step = 0; step < run.count; ++step) {
            const std::uint32_t unit = run.first + step * run.stride;
            const std::uint16_t row = tables.rowIndex[unit];
            if (row == 0)
                throw "case mapping of an unassigned code unit";
            target[row] = static_cast<std::uint16_t>(static_cast<std::int32_t>(unit) + run.delta);
        }
    }
}

constexpr UnicodeTables buildTables()
{
    UnicodeTables tables{};
    tables.digitValue[0] = -1;
    std::uint16_t row = 1;
    for (const CategoryRun& run : kCategoryRuns) {
        for (std::uint32_t unit = run.first; unit < run.first + run.count; ++unit) {
            tables.rowIndex[unit] = row;
            tables.category[row] = run.category;
            tables.digitValue[row] = -1;
            ++row;
        }
    }
    if (row != kUnicodeRowCount)
        throw "row count differs";
    for (const DigitRun& run : kDigitRuns) {
        for (std::uint32_t step = 0; step < run.count; ++step) {
            const std::uint16_t digitRow = tables.rowIndex[run.first + step];
            if (digitRow == 0)
                throw "digit value of an unassigned code unit";
            tables.digitValue[digitRow] = static_cast<std::int8_t>(run.firstValue + step);
        }
    }
    applyCaseRuns(tables, kUpperRuns, tables.upper);
    applyCaseRuns(tables, kLowerRuns, tables.lower);
    return tables;
}

} // namespace

constinit const UnicodeTables unicodeTables = buildTables();

} // namespace orvo::util::detail
`;

writeFileSync(outputPath, source);
console.error(`gen_unicode_tables: ${rowCount - 1} rows besides row 0, ${categoryRuns.length} category runs, ` +
              `${digitRuns.length} digit runs, ${upperRuns.length} upper and ${lowerRuns.length} lower case runs`);
