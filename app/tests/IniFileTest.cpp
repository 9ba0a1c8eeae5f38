// The settings file keeps what it does not know and writes back what it read.
#include "app/IniFile.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using orvo::IniFile;

// Checks the settings file class by parsing text in memory, reading or writing entries through it
// and comparing the text it gives back. Most tests start from a fresh parse of this one sample and
// compare the result with the literal or with an edited copy of it, so a changed character here
// shifts several expectations at once. The sample mixes both comment signs, blank lines, odd key
// spelling, blanks around a key and a value, and a line without an equals sign. No file on disk is
// involved.
const char* const kSample = "; written by hand\n"
                            "\n"
                            "[GeneralPrefs]\n"
                            "ShowHints=0\n"
                            "# a remark\n"
                            "logFILEname=my.log\n"
                            "\n"
                            "[Unknown Section]\n"
                            "Odd Key = spaced value \n"
                            "no equals sign here\n"
                            "\n"
                            "[startup]\n"
                            "SingleInstance=1\n";

// Parses anew on each call and returns by value, so a test may write to its copy without touching
// what another call gets.
IniFile sample()
{
    IniFile ini;
    ini.parse(kSample);
    return ini;
}

TEST(IniFile, unchangedSampleIsWrittenBackByteForByte)
{
    EXPECT_EQ(sample().text(), kSample);
    // A missing final line end has to stay missing, so the class may not simply end every line it
    // writes.
    IniFile withoutFinalLineEnd;
    withoutFinalLineEnd.parse("[A]\nx=1");
    EXPECT_EQ(withoutFinalLineEnd.text(), "[A]\nx=1");
}

TEST(IniFile, sectionsAndKeysCompareWithoutCaseAndKeepTheirSpelling)
{
    IniFile ini = sample();
    EXPECT_EQ(ini.readString(L"generalprefs", L"LogFileName", L"x"), L"my.log");
    EXPECT_TRUE(ini.readBool(L"Startup", L"singleinstance", false));
    // The blank before the equals sign is not part of the key, while the blanks around the value
    // belong to it and come back.
    EXPECT_EQ(ini.readString(L"Unknown Section", L"odd key", L""), L" spaced value ");
    ini.writeString(L"GENERALPREFS", L"LOGFILENAME", L"other.log");
    // The write finds the existing line whatever the case and replaces the value alone, leaving
    // the key spelled as in the file.
    EXPECT_NE(ini.text().find("logFILEname=other.log\n"), std::string::npos);
    EXPECT_EQ(ini.readSections(), (std::vector<std::wstring>{L"GeneralPrefs", L"Unknown Section", L"startup"}));
}

TEST(IniFile, changedValueChangesOnlyItsOwnLine)
{
    IniFile ini = sample();
    ini.writeBool(L"GeneralPrefs", L"ShowHints", true);
    std::string expected = kSample;
    // Eleven is the length of "ShowHints=0"; true is stored as 1.
    expected.replace(expected.find("ShowHints=0"), 11, "ShowHints=1");
    EXPECT_EQ(ini.text(), expected);
    // Writing the value a key already holds changes nothing.
    ini.writeBool(L"GeneralPrefs", L"ShowHints", true);
    EXPECT_EQ(ini.text(), expected);
}

TEST(IniFile, newKeysGoToTheEndOfTheirSectionAndNewSectionsToTheEndOfTheFile)
{
    IniFile ini = sample();
    ini.writeInteger(L"GeneralPrefs", L"XMLIndent", 4);
    ini.writeString(L"ApplicationState", L"Version", L"1.0");
    const std::string text = ini.text();
    // The new key goes after the last entry, ahead of the blank line that separates the sections,
    // so that gap survives.
    EXPECT_NE(text.find("logFILEname=my.log\nXMLIndent=4\n\n[Unknown Section]"), std::string::npos) << text;
    // A new section follows the last line directly, with no blank line put in between.
    EXPECT_TRUE(text.ends_with("SingleInstance=1\n[ApplicationState]\nVersion=1.0\n")) << text;
}

TEST(IniFile, integersThatDoNotParseGiveTheDefault)
{
    IniFile ini;
    // Here c is empty, e has a letter after its digit and f exceeds a 32-bit int; all three count
    // as unparsable, not as 0, 2 or a clipped number.
    ini.parse("[S]\na=12\nb=abc\nc=\nd=-7\ne=2x\nf=99999999999\ng=0\n");
    EXPECT_EQ(ini.readInteger(L"S", L"a", 5), 12);
    EXPECT_EQ(ini.readInteger(L"S", L"b", 5), 5);
    EXPECT_EQ(ini.readInteger(L"S", L"c", 5), 5);
    EXPECT_EQ(ini.readInteger(L"S", L"d", 5), -7);
    EXPECT_EQ(ini.readInteger(L"S", L"e", 5), 5);
    EXPECT_EQ(ini.readInteger(L"S", L"f", 5), 5);
    EXPECT_EQ(ini.readInteger(L"S", L"missing", 5), 5);
    // A bool is read through its number: -7 is not zero and gives true, 0 gives false against a
    // true default, and abc falls back to the default.
    EXPECT_TRUE(ini.readBool(L"S", L"d", false));
    EXPECT_FALSE(ini.readBool(L"S", L"g", true));
    EXPECT_TRUE(ini.readBool(L"S", L"b", true));
}

TEST(IniFile, deletedKeysAndSectionsLeaveTheRestAsItWas)
{
    IniFile ini = sample();
    ini.deleteKey(L"GeneralPrefs", L"logfilename");
    ini.eraseSection(L"unknown section");
    // The remark above the deleted key stays. Of the two blank lines around the erased section one
    // goes with it, so a single one is left before [startup].
    EXPECT_EQ(ini.text(),
              "; written by hand\n\n[GeneralPrefs]\nShowHints=0\n# a remark\n\n[startup]\nSingleInstance=1\n");
}

TEST(IniFile, textOutsideAsciiIsReadAndWrittenAsUtf8)
{
    IniFile ini;
    // The literal is split before the e because a hex escape takes in every hex digit that
    // follows, and \x9Fe would be one escape.
    ini.parse("[S]\nname=Gr\xC3\xBC\xC3\x9F"
              "e\n");
    EXPECT_EQ(ini.readString(L"S", L"name", L""), L"Gr\u00FC\u00DFe");
    ini.writeString(L"S", L"other", L"\u20AC");
    EXPECT_EQ(ini.text(), "[S]\nname=Gr\xC3\xBC\xC3\x9F"
                          "e\nother=\xE2\x82\xAC\n");
}

// A text that would read back as another line is refused and leaves the file as it was; the rest survives a
// save and a load unchanged, and no section appears that was not written.
struct WriteCase {
    const char* name;
    std::wstring section;
    std::wstring key;
    std::wstring value;
    // True when writeString must throw; false when the value must survive a save and a load.
    bool refused;
};

TEST(IniFile, writesOnlyWhatReadsBackAsItStands)
{
    // The refused keys show why: Data=base would read back as key Data, [Zip] as a section and
    // ;Database as a comment. In a value the same characters are harmless, since the line is split
    // at its first equals sign.
    const WriteCase cases[] = {
        {"lineFeedInValue", L"Login", L"Database", L"ORCL\n[Zip]\nUnzipToMemMaxSize=1", true},
        {"carriageReturnInValue", L"Login", L"Database", L"ORCL\rX", true},
        {"tabInValue", L"Login", L"Database", L"a\tb", true},
        {"lineFeedInKey", L"Login", L"Data\nbase", L"x", true},
        {"equalsInKey", L"Login", L"Data=base", L"x", true},
        {"bracketInKey", L"Login", L"[Zip]", L"x", true},
        {"commentKey", L"Login", L";Database", L"x", true},
        {"blankAroundKey", L"Login", L" Database", L"x", true},
        {"lineFeedInSection", L"Lo\ngin", L"Database", L"x", true},
        {"bracketInSection", L"Login]\n[Zip", L"Database", L"x", true},
        {"equalsInValue", L"Login", L"Database", L"a=b==c", false},
        {"bracketsInValue", L"Login", L"Database", L"[Zip]", false},
        {"blanksAroundValue", L"Login", L"Database", L" spaced ", false},
        {"semicolonValue", L"Login", L"Database", L";x", false},
    };
    for (const WriteCase& c : cases) {
        IniFile ini = sample();
        const std::string before = ini.text();
        if (c.refused) {
            EXPECT_THROW(ini.writeString(c.section, c.key, c.value), std::invalid_argument) << c.name;
            // The check comes after the throw, so a half-done write, such as an added [Login]
            // header, would show.
            EXPECT_EQ(ini.text(), before) << c.name;
            continue;
        }
        ini.writeString(c.section, c.key, c.value);
        IniFile loaded;
        loaded.parse(ini.text());
        // The default differs from each value in the table, so a key that was lost cannot pass for
        // one that was read.
        EXPECT_EQ(loaded.readString(c.section, c.key, L"<none>"), c.value) << c.name;
        // The sample has no [Login], so the expected list is its own three sections with the
        // written one at the end.
        std::vector<std::wstring> sections = sample().readSections();
        sections.push_back(c.section);
        EXPECT_EQ(loaded.readSections(), sections) << c.name;
        EXPECT_EQ(loaded.readSection(c.section), std::vector<std::wstring>{c.key}) << c.name;
    }
}

} // namespace
