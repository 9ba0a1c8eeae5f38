// The folder order by caption equals QCollator's stable order in every locale, large lists included.
#include "workspace/CaptionOrder.h"

#include "app/UiText.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "testsupport/ModelBuilder.h"

#include <QCollator>
#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace orvo {
namespace {

// The name becomes the suffix of the test's name, so it must be unique and hold only letters,
// digits or underscores, as GoogleTest demands.
struct LocaleCase {
    std::string name;
    QLocale locale;
};

class CaptionOrder : public ::testing::TestWithParam<LocaleCase> {};

// Names where locales differ: case, punctuation, digits, accents, contractions (Danish "AA", Spanish "CH"),
// the Turkish dotted I, a character outside the BMP; repeated with a suffix to pass the threaded size.
std::vector<std::wstring> names(int copies)
{
    const std::vector<std::wstring> base = {
        L"EMP",     L"EMP_DEPT", L"EMPLOYEE",    L"emp",     L"Emp",   L"A1",        L"A10",   L"A2",
        L"AA",      L"AB",       L"ZETA",        L"alpha",   L"ÅSE",   L"ÄRGER",     L"ÖL",    L"OL",
        L"STRASSE", L"STRAßE",   L"CHICO",       L"CINCO",   L"İZMİR", L"IZMIR",     L"ızmır", L"$X",
        L"#X",      L"_X",       L"X\U0001F600", L"X\u00E9", L"XE",    L"\u00C9TAT", L"ETAT",  L"Z9"};
    std::vector<std::wstring> all;
    // Copy 0 keeps the 32 names bare and later copies count their suffix down: with 200 copies,
    // copy 1 gives EMP_199 and copy 199 gives EMP_1, 6400 names in all. The falling suffixes keep
    // the input out of its final order.
    for (int copy = 0; copy < copies; ++copy)
        for (const std::wstring& name : base)
            all.push_back(copy == 0 ? name : name + L"_" + std::to_wstring(copies - copy));
    return all;
}

// Computes the reference without sortByCaption(): a plain stable sort of the captions with a
// single QCollator.
std::vector<QString> expectedOrder(const std::vector<schema::SchemaObject*>& objects, const QLocale& locale)
{
    // The C locale is held to US English collation, so the cases C and enUS expect the same order.
    QLocale used = locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : locale;
    const QCollator collator(used);
    std::vector<QString> captions;
    for (const schema::SchemaObject* object : objects)
        captions.push_back(util::toQString(object->getName()));
    // Captions that the collator calls equal keep their input order, so comparing the texts
    // afterwards also reveals a swap among them.
    std::stable_sort(captions.begin(), captions.end(), [&collator](const QString& left, const QString& right) {
        return collator.compare(left, right) < 0;
    });
    return captions;
}

TEST_P(CaptionOrder, equalsTheCollatorsStableOrder)
{
    // Sorts 32 names, then 6400, each time in a fresh builder because both rounds create the bare
    // names, such as APP.EMP.
    for (int copies : {1, 200}) {
        testsupport::ModelBuilder builder;
        std::vector<schema::SchemaObject*> objects;
        for (const std::wstring& name : names(copies))
            objects.push_back(&builder.table(sql::Identifier(L"APP"), sql::Identifier(name), {L"ID NUMBER"}));
        // Must come before sortByCaption(), which reorders the objects in place: the order of
        // equal captions depends on the input order.
        const std::vector<QString> expected = expectedOrder(objects, GetParam().locale);
        sortByCaption(objects, GetParam().locale);
        std::vector<QString> actual;
        for (const schema::SchemaObject* object : objects)
            actual.push_back(util::toQString(object->getName()));
        EXPECT_EQ(actual, expected) << copies << " copies";
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, CaptionOrder,
                         ::testing::Values(LocaleCase{"C", QLocale::c()},
                                           LocaleCase{"enUS", QLocale(QLocale::English, QLocale::UnitedStates)},
                                           LocaleCase{"deDE", QLocale(QLocale::German, QLocale::Germany)},
                                           LocaleCase{"daDK", QLocale(QLocale::Danish, QLocale::Denmark)},
                                           LocaleCase{"svSE", QLocale(QLocale::Swedish, QLocale::Sweden)},
                                           LocaleCase{"trTR", QLocale(QLocale::Turkish, QLocale::Turkey)},
                                           LocaleCase{"esES", QLocale(QLocale::Spanish, QLocale::Spain)},
                                           LocaleCase{"jaJP", QLocale(QLocale::Japanese, QLocale::Japan)}),
                         [](const ::testing::TestParamInfo<LocaleCase>& info) { return info.param.name; });

} // namespace
} // namespace orvo
