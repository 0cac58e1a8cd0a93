// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// The key names of platforms without xkbcommon (Windows, macOS), built and checked here.
#include <gtest/gtest.h>

#include <string>

#include "ui/window/keysyms.h"

namespace calc {
namespace {

struct KeysymRow {
    std::string name;
    char32_t character;
    std::uint32_t keysym;
    std::string keysym_name;
};

void PrintTo(const KeysymRow& row, std::ostream* os) { *os << row.name; }

class KeysymsBasic : public ::testing::TestWithParam<KeysymRow> {};

TEST_P(KeysymsBasic, NamesTheKeysymOfACharacter) {
    const KeysymRow& row = GetParam();
    EXPECT_EQ(keysym_of_character(row.character), row.keysym);
    EXPECT_EQ(keysym_name_of(row.keysym), row.keysym_name);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, KeysymsBasic,
    ::testing::Values(KeysymRow{"Digit", U'7', 0x37, "7"},
                      KeysymRow{"LowerCaseLetter", U'x', 0x78, "x"},
                      KeysymRow{"UpperCaseLetter", U'X', 0x58, "X"},
                      // Latin-1 keeps its code point as keysym.
                      KeysymRow{"Asterisk", U'*', 0x2A, "U002A"},
                      KeysymRow{"SuperscriptTwo", U'\u00B2', 0xB2, "U00B2"},
                      // Beyond Latin-1 the keysym is 0x01000000 plus the code point.
                      KeysymRow{"ArabicIndicThree", U'\u0663', 0x01000663, "U0663"},
                      KeysymRow{"Astral", U'\U0001D7D8', 0x0101D7D8, "U1D7D8"}),
    [](const ::testing::TestParamInfo<KeysymRow>& info) { return info.param.name; });

TEST(KeysymsBasicNames, ValueWithoutCharacterHasNoName) {
    EXPECT_EQ(keysym_name_of(0), "");
    EXPECT_EQ(keysym_name_of(0x01110000), "");
}

}  // namespace
}  // namespace calc
