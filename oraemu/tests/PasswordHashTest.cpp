/*
 * Checks the PBKDF2-SHA256 derivation against a file of known vectors, then the stored form that
 * create makes and verify reads back, with its salt.
 */
#include "TestData.h"

#include "oraemu/PasswordHash.h"
#include "oraemu/Sha256.h"

#include <gtest/gtest.h>

using namespace oraemu;

TEST(PasswordHash, derivesTheKnownPbkdf2Vectors)
{
    for (const std::string& line : test::dataLines("pbkdf2_sha256.txt")) {
        const auto sides = test::splitTrimmed(line, "=");
        const auto inputs = test::splitTrimmed(sides[0], "|");
        EXPECT_EQ(PasswordHash::pbkdf2(inputs[0], inputs[1], std::stoi(inputs[2])), sides[1]) << line;
    }
}

TEST(PasswordHash, storesASaltedHashThatVerifiesOnlyTheRightPassword)
{
    const std::string stored = PasswordHash::create("tiger", 16);
    EXPECT_EQ(stored.find("tiger"), std::string::npos);
    EXPECT_NE(stored, PasswordHash::create("tiger", 16)); // a fresh salt every time
    EXPECT_TRUE(PasswordHash::verify(stored, "tiger"));
    EXPECT_FALSE(PasswordHash::verify(stored, "TIGER"));
    EXPECT_FALSE(PasswordHash::verify(stored, ""));
    // Text that is not a stored hash is refused, not compared as a plain password: equal strings
    // still give false.
    EXPECT_FALSE(PasswordHash::verify("tiger", "tiger"));
    EXPECT_FALSE(PasswordHash::verify("pbkdf2-sha256$0$00$00", "tiger"));
}
