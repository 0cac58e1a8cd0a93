// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "engine/number_text.h"

#include <gmpxx.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "math/math_error.h"
#include "math/number.h"

namespace calc {
namespace {

// Tests of `parse_number`, `format_number` and `round_result`, the path between number texts and
// `Number` values. Tables of named rows drive the parameterised suites, with one assertion body
// per suite. Parsing is also compared with an independent reference: random texts are turned into
// exact GMP rationals and rounded once through MPFR. The round-trip tests format a double, parse
// the text back, and compare its digits with those of `std::to_chars`. Random engines are local to
// their tests and use fixed seeds, so no generator state passes from one test to another.
constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NAN_VALUE = std::numeric_limits<double>::quiet_NaN();
constexpr double MAX = std::numeric_limits<double>::max();
// This is 2^-1074, the smallest positive subnormal. `numeric_limits::min()` would be the smallest
// normal double, about 2.2e-308, which has its own row in the format table.
constexpr double TRUE_MIN = std::numeric_limits<double>::denorm_min();

// A count of zero or less gives an empty string. The rows use it for runs of hundreds of digits
// that would be unreadable as literals.
std::string repeat(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out.append(piece);
    return out;
}

// Writes 2^high - 2^low + adjust as exact decimal digits. The largest double is 2^1024 - 2^971, so
// (1024, 970, 0) is the midpoint between it and 2^1024, and an adjust of -1 gives the integer just
// below that midpoint.
std::string power_of_two_text(unsigned long high, unsigned long low, long adjust) {
    mpz_class a;
    mpz_class b;
    mpz_ui_pow_ui(a.get_mpz_t(), 2, high);
    mpz_ui_pow_ui(b.get_mpz_t(), 2, low);
    // The sum is a GMP expression template, so it is converted to an `mpz_class` before `get_str`
    // can be called.
    return mpz_class(a - b + adjust).get_str();
}

// The double nearest to a non-negative rational, ties to even, subnormals included:
// MPFR with the double's exponent range, one rounding, then subnormalisation.
double nearest_double(mpq_class q) {
    // The caller builds the fraction from an unreduced numerator and denominator, such as 50/100,
    // while GMP's rational functions expect lowest terms.
    q.canonicalize();
    const mpfr_exp_t emin = mpfr_get_emin();
    const mpfr_exp_t emax = mpfr_get_emax();
    // MPFR significands lie in [0.5, 1), so its exponents are one higher than in the usual 1.x
    // form. The minimum -1073 makes 0.5 * 2^-1073 = 2^-1074 the smallest positive value, and the
    // maximum 1024 keeps finite values below 2^1024.
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
    mpfr_t r;
    mpfr_init2(r, 53);
    // The ternary value records whether the 53-bit result is exact, above or below the rational.
    // `mpfr_subnormalize` needs it to round a subnormal to its fewer bits as if straight from the
    // rational. Without it, a first rounding that lands on a tie could send the second one the
    // wrong way.
    int ternary = mpfr_set_q(r, q.get_mpq_t(), MPFR_RNDN);
    ternary = mpfr_check_range(r, ternary, MPFR_RNDN);
    mpfr_subnormalize(r, ternary, MPFR_RNDN);
    const double out = mpfr_get_d(r, MPFR_RNDN);
    mpfr_clear(r);
    // The exponent range belongs to MPFR's own state, not to `r`, so leaving it narrowed would
    // affect later MPFR work. It is restored only after the subnormal step, which depends on the
    // narrowed minimum.
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    return out;
}

mpz_class factorial(unsigned long n) {
    mpz_class out;
    mpz_fac_ui(out.get_mpz_t(), n);
    return out;
}

// GoogleTest appends this name to the test's name, so the row names within one table must be
// unique and made of ASCII letters, digits or underscores.
template <typename Row>
std::string row_name(const testing::TestParamInfo<Row>& info) {
    return info.param.name;
}

// Doubles compare bit for bit (the sign of zero counts), every NaN equals every NaN.
::testing::AssertionResult same_double(double expected, double actual) {
    if (identical(Number(expected), Number(actual))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << format_number(Number(expected))
                                         << ", got " << format_number(Number(actual));
}

struct ParseRow {
    std::string name;
    std::string text;
    double expected;
};

class ParseNumberValid : public ::testing::TestWithParam<ParseRow> {};

TEST_P(ParseNumberValid, ReadsNearestDouble) {
    const ParseRow& row = GetParam();
    EXPECT_TRUE(same_double(row.expected, parse_number(row.text)));
}

// The two compensated rows have parts outside the double range but a value of exactly 1: 10^-401 *
// 10^401 and 10^400 * 10^-400. A parser that converts mantissa and exponent separately would get
// zero or infinity on the way. Rows that underflow from a negative text expect -0.0, since the
// sign outlives the digits.
INSTANTIATE_TEST_SUITE_P(
    NumberText, ParseNumberValid,
    ::testing::Values(
        ParseRow{"Integer", "12", 12.0}, ParseRow{"PlusSign", "+5", 5.0},
        ParseRow{"TrailingPoint", "5.", 5.0}, ParseRow{"LeadingPoint", ".5", 0.5},
        ParseRow{"NegativeLeadingPoint", "-.5", -0.5}, ParseRow{"LeadingZeros", "007", 7.0},
        ParseRow{"Fraction", "0.05", 0.05}, ParseRow{"NegativeZero", "-0", -0.0},
        ParseRow{"NegativeZeroFraction", "-0.000", -0.0},
        ParseRow{"ZeroWithHugeExponent", "0e999999", 0.0},
        // An exponent text shortened by delete.
        ParseRow{"ExponentZero", "1e-0", 1.0},
        // A digit typed after an exponent text: leading zeros in the exponent.
        ParseRow{"ExponentLeadingZeros", "9.999950000398841e-065", 9.999950000398841e-65},
        ParseRow{"ExponentPlus", "1.5e+16", 1.5e16}, ParseRow{"ExponentNoSign", "2e3", 2000.0},
        ParseRow{"SumText", "0.30000000000000004", 0.1 + 0.2},
        // 2^53 + 1 lies halfway between two doubles: ties to even.
        ParseRow{"TieToEven", "9007199254740993", 9007199254740992.0},
        // A non-zero digit far past the tie still decides it.
        ParseRow{"TieBrokenFarAway", "9007199254740993." + repeat("0", 800) + "1",
                 9007199254740994.0},
        ParseRow{"LeadingZerosCompensated", "0." + repeat("0", 400) + "1e401", 1.0},
        ParseRow{"TrailingZerosCompensated", "1" + repeat("0", 400) + "e-400", 1.0},
        ParseRow{"Subnormal", "1e-320", 1e-320}, ParseRow{"TrueMin", "5e-324", TRUE_MIN},
        // Just below and just above half of the smallest positive double.
        ParseRow{"BelowHalfTrueMin", "2.4703282292062327e-324", 0.0},
        ParseRow{"AboveHalfTrueMin", "2.4703282292062328e-324", TRUE_MIN},
        ParseRow{"NegativeUnderflow", "-1e-400", -0.0},
        ParseRow{"Max", "1.7976931348623157e+308", MAX},
        // Halfway between the largest double and 2^1024, and one below it.
        ParseRow{"OverflowHalfway", power_of_two_text(1024, 970, 0), INF},
        ParseRow{"BelowOverflowHalfway", power_of_two_text(1024, 970, -1), MAX},
        ParseRow{"NegativeOverflow", "-1e309", -INF},
        ParseRow{"FourHundredNines", repeat("9", 400), INF},
        ParseRow{"HugeExponent", "1e99999999999999999999", INF},
        ParseRow{"HugeNegativeExponent", "-1e-99999999999999999999", -0.0},
        ParseRow{"Inf", "inf", INF}, ParseRow{"PlusInf", "+inf", INF},
        ParseRow{"MinusInf", "-inf", -INF}, ParseRow{"Nan", "nan", NAN_VALUE},
        ParseRow{"MinusNan", "-nan", NAN_VALUE}, ParseRow{"ArabicIndic", "\u0663\u0663", 33.0},
        ParseRow{"Fullwidth", "\uFF11\uFF12", 12.0}, ParseRow{"Devanagari", "\u0969.\u096B", 3.5},
        ParseRow{"Persian", "-\u06F4\u06F2", -42.0},
        ParseRow{"MixedScripts", "1\u0663.\uFF15", 13.5},
        ParseRow{"ScriptDigitsInExponent", "2e\u0663", 2000.0}),
    row_name<ParseRow>);

struct InvalidRow {
    std::string name;
    std::string text;
};

class ParseNumberInvalid : public ::testing::TestWithParam<InvalidRow> {};

// Only `InvalidOperand` passes; a returned value or an exception of an unrelated type fails the
// row.
TEST_P(ParseNumberInvalid, ThrowsInvalidOperand) {
    EXPECT_THROW(parse_number(GetParam().text), InvalidOperand);
}

// The embedded NUL row passes an explicit length of 2, because construction from a plain literal
// would stop at the NUL and leave the valid text "1". The truncated UTF-8 row ends in the lead
// byte of a two-byte sequence with no continuation byte.
INSTANTIATE_TEST_SUITE_P(
    NumberText, ParseNumberInvalid,
    ::testing::Values(
        InvalidRow{"Empty", ""}, InvalidRow{"Minus", "-"}, InvalidRow{"Plus", "+"},
        InvalidRow{"Point", "."}, InvalidRow{"MinusPoint", "-."}, InvalidRow{"TwoPoints", ".."},
        InvalidRow{"SecondPoint", "1.2.3"}, InvalidRow{"TrailingMinus", "5-"},
        InvalidRow{"DoubleMinus", "--5"}, InvalidRow{"PlusMinus", "+-5"},
        InvalidRow{"BareExponent", "1e"}, InvalidRow{"ExponentSignOnly", "1e-"},
        InvalidRow{"ExponentWithoutMantissa", "e5"}, InvalidRow{"PointAfterExponent", "1e-05."},
        InvalidRow{"FractionalExponent", "1e5.5"}, InvalidRow{"CapitalExponent", "1E5"},
        InvalidRow{"ShortInf", "in"}, InvalidRow{"ShortNan", "na"}, InvalidRow{"InfDigit", "inf5"},
        InvalidRow{"NanPoint", "nan."}, InvalidRow{"CapitalInf", "INF"},
        InvalidRow{"Infinity", "infinity"}, InvalidRow{"NanPayload", "nan(1)"},
        InvalidRow{"Hex", "0x10"}, InvalidRow{"Separator", "1_000"},
        InvalidRow{"LeadingSpace", " 5"}, InvalidRow{"TrailingSpace", "5 "},
        InvalidRow{"EmbeddedNul", std::string("1\0", 2)}, InvalidRow{"Times", "x"},
        InvalidRow{"Divide", "\u00F7"}, InvalidRow{"Power", "^"}, InvalidRow{"Root", "sqrt"},
        InvalidRow{"Factorial", "!"},
        // Superscripts, circled digits and fractions are numeric but not decimal digits.
        InvalidRow{"Superscript", "\u00B2"}, InvalidRow{"DigitSuperscript", "1\u00B2"},
        InvalidRow{"Circled", "\u2463"}, InvalidRow{"VulgarFraction", "\u00BD"},
        InvalidRow{"InvalidUtf8", "1\xFF"}, InvalidRow{"TruncatedUtf8", "1\xD9"}),
    row_name<InvalidRow>);

struct FactorialRow {
    std::string name;
    unsigned long n;
    double expected;
};

class ParseFactorialText : public ::testing::TestWithParam<FactorialRow> {};

// The factorial goes through `from_decimal` and `format_number` before it is parsed, so the parser
// meets the full digit string without point or exponent. 171! is about 1.24e309, beyond the
// largest double, and therefore reads as infinity.
TEST_P(ParseFactorialText, ReadsExactIntegerText) {
    const mpz_class z = factorial(GetParam().n);
    EXPECT_TRUE(same_double(GetParam().expected,
                            parse_number(format_number(Number::from_decimal(z.get_str())))));
}

INSTANTIATE_TEST_SUITE_P(NumberText, ParseFactorialText,
                         ::testing::Values(
                             // 170! is the largest factorial below the largest double (307 digits).
                             FactorialRow{"Of170", 170, 7.257415615307999e+306},
                             FactorialRow{"Of171", 171, INF}, FactorialRow{"Of999", 999, INF}),
                         row_name<FactorialRow>);

// Random decimal texts, digits of mixed scripts included, against the exact rational
// rounded once by MPFR.
TEST(NumberTextParse, MatchesExactRounding) {
    // The zeros of three scripts, of one, three and two UTF-8 bytes. Another script can be added
    // only if adding 9 to the last byte of its zero still gives its nine.
    static constexpr auto ZERO = std::to_array<std::string_view>({"0", "\uFF10", "\u0660"});
    std::mt19937_64 random(20260101);
    for (int i = 0; i < 20000; ++i) {
        const bool negative = random() % 2 == 0;
        const auto digits = static_cast<int>(1 + random() % 40);
        // The range is 0 to `digits` inclusive: 0 puts the point before the first digit, and
        // `digits` means no digit follows it.
        const auto point = static_cast<int>(random() % static_cast<unsigned>(digits + 1));
        // Exponents run from -370 to 329, so with up to 40 digits the values reach past both ends
        // of the double range as well as into the subnormals.
        const auto exponent = static_cast<long>(random() % 700) - 370;
        std::string text = negative ? "-" : "";
        std::string ascii;
        for (int k = 0; k < digits; ++k) {
            if (k == point) text.push_back('.');
            const auto d = static_cast<int>(random() % 10);
            ascii.push_back(static_cast<char>('0' + d));
            // Fullwidth and Arabic-Indic digits are consecutive code points, so the
            // last UTF-8 byte carries the digit.
            std::string digit(ZERO[random() % ZERO.size()]);
            digit.back() = static_cast<char>(digit.back() + d);
            text += digit;
        }
        // The loop never reaches k == digits, so a text with no fractional digits gets its
        // optional trailing point here.
        if (point == digits && random() % 2 == 0) text.push_back('.');
        text += "e" + std::to_string(exponent);

        // `ascii` holds the digits without the point, so each digit after the point lowers the
        // power of ten by one. For "1.23e5", digits is 3 and point is 1, which gives 5 - 2 = 3 and
        // 123 * 10^3 = 123000.
        const long scale = exponent - (digits - point);
        // The base is given explicitly because GMP's automatic base detection would read a leading
        // zero as octal.
        mpz_class num(ascii, 10);
        mpz_class den(1);
        mpz_class ten_power;
        mpz_ui_pow_ui(ten_power.get_mpz_t(), 10, static_cast<unsigned long>(std::labs(scale)));
        if (scale >= 0)
            num *= ten_power;
        else
            den = ten_power;
        // `nearest_double` takes only non-negative input, and a rational has no negative zero. The
        // sign is put back afterwards, so a negative text that is zero or underflows expects -0.0.
        double expected = std::copysign(nearest_double(mpq_class(num, den)), negative ? -1.0 : 1.0);
        ASSERT_TRUE(same_double(expected, parse_number(text))) << text;
    }
}

struct FormatRow {
    std::string name;
    double value;
    std::string text;
};

class FormatDouble : public ::testing::TestWithParam<FormatRow> {};

TEST_P(FormatDouble, WritesShortestText) {
    EXPECT_EQ(GetParam().text, format_number(Number(GetParam().value)));
}

// A double keeps a ".0" even when it is whole, unlike the exact integers in the `FormatExact`
// table. A NaN is written without its sign bit, so both NaN rows expect the same text.
INSTANTIATE_TEST_SUITE_P(
    NumberText, FormatDouble,
    ::testing::Values(
        FormatRow{"Zero", 0.0, "0.0"}, FormatRow{"NegativeZero", -0.0, "-0.0"},
        FormatRow{"Three", 3.0, "3.0"}, FormatRow{"Hundred", 100.0, "100.0"},
        FormatRow{"Half", 0.5, "0.5"}, FormatRow{"Sum", 0.1 + 0.2, "0.30000000000000004"},
        FormatRow{"Mixed", -1234.5, "-1234.5"},
        // Decimal exponent -4 is the last one in fixed notation, -5 the first in exponent.
        FormatRow{"TenThousandth", 0.0001, "0.0001"},
        FormatRow{"SmallFraction", 0.00012345, "0.00012345"},
        FormatRow{"HundredThousandth", 0.00001, "1e-05"},
        // Decimal exponent 15 is the last one in fixed notation, 16 the first in exponent.
        FormatRow{"TenToFifteen", 1e15, "1000000000000000.0"},
        FormatRow{"BelowTenToSixteen", 9999999999999998.0, "9999999999999998.0"},
        FormatRow{"TenToSixteen", 1e16, "1e+16"}, FormatRow{"OneAndHalfE16", 1.5e16, "1.5e+16"},
        FormatRow{"NegativeE20", -1e20, "-1e+20"},
        FormatRow{"ThreeDigitExponent", 1e-100, "1e-100"}, FormatRow{"TrueMin", TRUE_MIN, "5e-324"},
        FormatRow{"Max", MAX, "1.7976931348623157e+308"},
        FormatRow{"MinNormal", std::numeric_limits<double>::min(), "2.2250738585072014e-308"},
        FormatRow{"LnTwo", std::log(2.0), "0.6931471805599453"},
        FormatRow{"LnNearOne", std::log(1.00001), "9.999950000398841e-06"},
        FormatRow{"LnTrueMin", std::log(TRUE_MIN), "-744.4400719213812"},
        FormatRow{"Inf", INF, "inf"}, FormatRow{"MinusInf", -INF, "-inf"},
        FormatRow{"Nan", NAN_VALUE, "nan"},
        FormatRow{"NegativeNan", std::copysign(NAN_VALUE, -1.0), "nan"}),
    row_name<FormatRow>);

struct ExactRow {
    std::string name;
    std::string digits;
};

class FormatExact : public ::testing::TestWithParam<ExactRow> {};

// The row's digits are both input and expected text. 10^20 must come out in full here, whereas a
// double of that size is written with an exponent.
TEST_P(FormatExact, WritesEveryDigit) {
    EXPECT_EQ(GetParam().digits, format_number(Number::from_decimal(GetParam().digits)));
}

INSTANTIATE_TEST_SUITE_P(NumberText, FormatExact,
                         ::testing::Values(ExactRow{"Zero", "0"}, ExactRow{"Negative", "-7"},
                                           ExactRow{"Factorial5", "120"},
                                           ExactRow{"BeyondDoubleDigits", "100000000000000000000"}),
                         row_name<ExactRow>);

// The count of trailing zeros is the number of factors of five in 999!: 199 + 39 + 7 + 1 = 246.
// The last check takes 247 characters to include the non-zero digit before them.
TEST(NumberTextFormat, LargestFactorialHasAllDigits) {
    const std::string text = format_number(Number::from_decimal(factorial(999).get_str()));
    EXPECT_EQ(2565u, text.size());
    EXPECT_EQ("402387260077", text.substr(0, 12));
    // 999! ends in 246 zeros, preceded by a non-zero digit.
    EXPECT_EQ("2" + std::string(246, '0'), text.substr(text.size() - 247));
}

struct RoundRow {
    std::string name;
    Number computed;
    Number after;
    std::string text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// `RoundRow`. Without it, failure messages would show the parameter as raw bytes.
void PrintTo(const RoundRow& row, std::ostream* os) { *os << row.name; }

class RoundResult : public ::testing::TestWithParam<RoundRow> {};

// Both the value and its text are checked. The text tells an exact 3, written "3", from a double
// 3.0, written "3.0".
TEST_P(RoundResult, RoundsAndWrites) {
    const RoundRow& row = GetParam();
    const Number after = round_result(row.computed);
    EXPECT_TRUE(identical(row.after, after)) << format_number(after);
    EXPECT_EQ(row.text, format_number(after));
}

// Takes digits as text because values such as 10^20 do not fit in a 64-bit integer.
Number exact(const char* digits) { return Number::from_decimal(digits); }

INSTANTIATE_TEST_SUITE_P(
    NumberText, RoundResult,
    ::testing::Values(
        RoundRow{"WholeDouble", 5.0, Number::exact(5), "5"},
        RoundRow{"NegativeZero", -0.0, Number::exact(0), "0"},
        RoundRow{"ExactUnchanged", Number::exact(120), Number::exact(120), "120"},
        RoundRow{"ShortFraction", 2.5, 2.5, "2.5"}, RoundRow{"Sum", 0.1 + 0.2, 0.3, "0.3"},
        RoundRow{"OneThird", 1.0 / 3, 0.3333, "0.3333"},
        RoundRow{"TwoThirds", 2.0 / 3, 0.6667, "0.6667"},
        RoundRow{"MinusOneThird", -1.0 / 3, -0.3333, "-0.3333"},
        // Whole only after rounding: stays a double.
        RoundRow{"RoundsUpToThree", 2.99999, 3.0, "3.0"},
        RoundRow{"RoundsUpToOne", 0.99996, 1.0, "1.0"},
        RoundRow{"RoundsToZero", 0.00001, 0.0, "0.0"},
        RoundRow{"RoundsToNegativeZero", -0.00001, -0.0, "-0.0"},
        // Exact ties (odd multiples of 1/32) go to the even fourth decimal.
        RoundRow{"TieDown", 0.03125, 0.0312, "0.0312"},
        RoundRow{"TieUp", 0.09375, 0.0938, "0.0938"},
        RoundRow{"NegativeTie", -0.03125, -0.0312, "-0.0312"},
        // The doubles lie just below and just above the decimal ties.
        RoundRow{"HeldBelowTie", 0.00035, 0.0003, "0.0003"},
        RoundRow{"HeldAboveTie", 0.00025, 0.0003, "0.0003"},
        RoundRow{"NinesBelow", 99.99995, 99.9999, "99.9999"},
        RoundRow{"LargerFraction", 123456.78905, 123456.7891, "123456.7891"},
        RoundRow{"FewerPlacesThanFour", 12345678901234.5678, 12345678901234.5678,
                 "12345678901234.568"},
        RoundRow{"QuarterAboveTenToFifteen", 1e15 + 0.3, 1e15 + 0.25, "1000000000000000.2"},
        // The largest double with a fraction: 2^52 - 0.5.
        RoundRow{"LargestWithFraction", 4503599627370495.5, 4503599627370495.5,
                 "4503599627370495.5"},
        RoundRow{"TwoToFiftyTwo", 4503599627370496.0, exact("4503599627370496"),
                 "4503599627370496"},
        RoundRow{"TenToTwenty", 1e20, exact("100000000000000000000"), "100000000000000000000"},
        RoundRow{"TenToTwentyThree", 1e23, exact("99999999999999991611392"),
                 "99999999999999991611392"},
        RoundRow{"NegativeLarge", -1e23, exact("-99999999999999991611392"),
                 "-99999999999999991611392"},
        RoundRow{"Inf", INF, INF, "inf"}, RoundRow{"MinusInf", -INF, -INF, "-inf"},
        RoundRow{"Nan", NAN_VALUE, NAN_VALUE, "nan"}),
    row_name<RoundRow>);

// The significant digits of a finite, non-zero number text, without point or exponent.
std::string significant_digits(std::string_view text) {
    std::string out;
    // Cutting at 'e' keeps exponent digits out. Without an 'e', `find` returns npos and the whole
    // text is kept.
    for (const char c : text.substr(0, text.find('e'))) {
        if (c >= '0' && c <= '9') out.push_back(c);
    }
    // Zeros at both ends only place the point, so they are dropped to make notations comparable:
    // "0.00012345" and "1.2345e-04" both give "12345", while "100.0" and "1e+02" both give "1".
    out.erase(0, out.find_first_not_of('0'));
    out.erase(out.find_last_not_of('0') + 1);
    return out;
}

// Reading back the same double does not show that the text is the shortest, so the digits are also
// compared with those of `std::to_chars`. A failed ASSERT leaves only this function, and the
// calling loops go on to their next value.
void expect_round_trip(double x) {
    const std::string text = format_number(Number(x));
    ASSERT_TRUE(same_double(x, parse_number(text))) << text;
    // Infinities and NaN have no digits, and zero would be stripped to an empty string.
    if (!std::isfinite(x) || x == 0.0) return;
    std::array<char, 32> buffer{};
    // The longest shortest-form text has 24 characters, as in "-1.7976931348623157e+308".
    // `to_chars` writes no terminating NUL, so the view below ends at `written.ptr`.
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x,
                                       std::chars_format::scientific);
    ASSERT_EQ(significant_digits(std::string_view(buffer.data(), written.ptr)),
              significant_digits(text))
        << text;
}

// Random bits spread the values evenly over the binary exponents, and about one pattern in 2048 is
// a NaN or an infinity.
TEST(NumberTextRoundTrip, RandomBitPatterns) {
    std::mt19937_64 random(42);
    for (int i = 0; i < 200000; ++i) expect_round_trip(std::bit_cast<double>(random()));
}

TEST(NumberTextRoundTrip, RandomMagnitudes) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    // The bounds go past the double range on purpose: 10^-330 underflows to zero and 10^310
    // overflows to infinity. The random sign then also yields -0.0 and -inf.
    std::uniform_int_distribution<int> exponent(-330, 310);
    for (int i = 0; i < 200000; ++i) {
        const double x = mantissa(random) * std::pow(10.0, exponent(random));
        expect_round_trip(random() % 2 == 0 ? x : -x);
    }
}

// The `nextafter` values sit beside the switches between fixed and exponent notation, at 1e16,
// 1e-5 and 0.0001.
TEST(NumberTextRoundTrip, Extremes) {
    for (const double x :
         {0.0, -0.0, TRUE_MIN, -TRUE_MIN, MAX, -MAX, INF, -INF, NAN_VALUE,
          std::nextafter(1e16, 0.0), std::nextafter(1e-5, 0.0), std::nextafter(0.0001, 1.0)})
        expect_round_trip(x);
}

}  // namespace
}  // namespace calc
