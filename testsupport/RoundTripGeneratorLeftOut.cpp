// The generated case's object of unsafe inner names: one side holds it so, and its capture leaves it out.
#include "testsupport/RoundTripGenerator.h"

#include <random>

namespace orvo::testsupport {

namespace {

/// A name whose second line is a SQL*Plus command.
const std::wstring kBad = L"\"X\n#host touch pwned\"";

// The enumerator values index kNames in appendLeftOutObject(), so both must keep the same order.
// kPlaces must equal the number of enumerators, because a place is drawn modulo it.
enum class Place { Column, CommentedColumn, LobSegment, Partition, ClusterKey, ViewColumn };
constexpr int kPlaces = 6;

/// The statements of the object, with its unsafe name or with a plain one.
std::vector<std::wstring> objectStatements(Place place, bool unsafe)
{
    // Left without its closing parenthesis, so that a case can add a column, close the list or
    // attach a clause.
    const std::wstring table = L"CREATE TABLE g_lo (id NUMBER(6) CONSTRAINT g_lo_pk PRIMARY KEY, v NUMBER";
    std::vector<std::wstring> statements;
    switch (place) {
    case Place::Column:
        // The plain form has no third column at all, while the next case keeps one named w, which
        // its COMMENT needs as a target.
        statements.push_back(table + (unsafe ? L", " + kBad + L" NUMBER)" : L")"));
        break;
    case Place::CommentedColumn:
        statements.push_back(table + L", " + (unsafe ? kBad : L"w") + L" NUMBER)");
        statements.push_back(L"COMMENT ON COLUMN g_lo." + (unsafe ? kBad : L"w") + L" IS 'noted'");
        break;
    case Place::LobSegment:
        statements.push_back(table + L", c CLOB)" + (unsafe ? L" LOB (c) STORE AS " + kBad : L""));
        break;
    case Place::Partition:
        statements.push_back(table + L") PARTITION BY RANGE (id) (PARTITION " + (unsafe ? kBad : L"p1") +
                             L" VALUES LESS THAN (MAXVALUE))");
        break;
    case Place::ClusterKey:
        statements.push_back(L"CREATE CLUSTER g_lo_c (" + (unsafe ? kBad : L"k") + L" NUMBER(6))");
        // Oracle refuses rows in a table of an indexed cluster until the cluster has its index, so
        // this must run before the INSERT statements.
        statements.push_back(L"CREATE INDEX g_lo_c_ix ON CLUSTER g_lo_c");
        statements.push_back(
            L"CREATE TABLE g_lo (id NUMBER(6) CONSTRAINT g_lo_pk PRIMARY KEY, v NUMBER) CLUSTER g_lo_c (id)");
        break;
    case Place::ViewColumn:
        statements.push_back(table + L")");
        statements.push_back(L"CREATE VIEW g_lo_v (id, " + (unsafe ? kBad : L"v") + L") AS SELECT id, v FROM g_lo");
        break;
    }
    // Common to all places and placed after the switch, since the index and the child's foreign
    // key need g_lo to exist.
    statements.push_back(L"CREATE INDEX g_lo_ix ON g_lo (v)");
    statements.push_back(
        L"CREATE TABLE g_lo_child (id NUMBER(6) CONSTRAINT g_lo_child_pk PRIMARY KEY, lo_id NUMBER(6) CONSTRAINT "
        L"g_lo_child_fk REFERENCES g_lo (id))");
    return statements;
}

} // namespace

void appendLeftOutObject(GeneratedRoundTripCase& result, std::uint32_t seed)
{
    // A stream of its own, so that the draws of the other parts stay those of their seed.
    std::mt19937 engine(seed * 2246822519u + 0x85EBCA6Bu);
    // An odd first draw leaves the result untouched. Plain modulo on the engine's output gives the
    // same case with every standard library, which a standard distribution would not. The draws
    // are sequential, so another one put between them changes the case of existing seeds.
    if (engine() % 2 != 0)
        return;
    // A draw of 8, for example, gives 8 % 6 = 2, the LOB segment.
    const auto place = static_cast<Place>(engine() % kPlaces);
    const bool unsafeReference = engine() % 2 == 0;
    // Exactly one side gets the unsafe name, as the flag is negated for the other.
    result.unsafeWorking = objectStatements(place, !unsafeReference);
    result.unsafeReference = objectStatements(place, unsafeReference);
    // Parents come first: the child row refers to g_lo row 2.
    for (const wchar_t* row : {L"INSERT INTO g_lo (id, v) VALUES (1, 10)", L"INSERT INTO g_lo (id, v) VALUES (2, 20)",
                               L"INSERT INTO g_lo_child (id, lo_id) VALUES (1, 2)", L"COMMIT"})
        result.unsafeWorking.emplace_back(row);
    // The expected counts follow from the rows above. Names are in upper case because the
    // dictionary stores unquoted names so.
    result.keptAnswers = {
        {L"SELECT COUNT(*) FROM g_lo", L"2"},
        {L"SELECT COUNT(*) FROM g_lo_child", L"1"},
        {L"SELECT COUNT(*) FROM user_constraints WHERE constraint_name = 'G_LO_CHILD_FK'", L"1"},
        {L"SELECT COUNT(*) FROM user_indexes WHERE index_name = 'G_LO_IX'", L"1"},
    };
    if (place == Place::ViewColumn)
        result.keptAnswers.emplace_back(L"SELECT COUNT(*) FROM g_lo_v", L"2");
    static const char* const kNames[] = {"column",    "commented column",   "LOB segment",
                                         "partition", "cluster key column", "view column"};
    result.description += std::string("unsafe ") + kNames[static_cast<int>(place)] + " name on the " +
                          (unsafeReference ? "reference" : "working") + " side\n";
}

} // namespace orvo::testsupport
