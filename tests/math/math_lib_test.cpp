// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "math/math_lib.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "math/platform_math.h"

namespace calc {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

Number exact(long value) { return Number::exact(value); }
Number exact_dec(const char* decimal) { return Number::from_decimal(decimal); }
Number from_gmp(const mpz_class& z) { return Number::from_decimal(z.get_str()); }
Number negated(const Number& x) { return from_gmp(-mpz_class(x.exact_text())); }

// Reference values built by plain multiplication, independent of the library.
Number fact(unsigned long n) {
    mpz_class product = 1;
    for (unsigned long i = 2; i <= n; ++i) product *= i;
    return from_gmp(product);
}
Number exact_pow(long base, unsigned long exponent) {
    mpz_class product = 1;
    for (unsigned long i = 0; i < exponent; ++i) product *= base;
    return from_gmp(product);
}
Number plus_one(const Number& x) { return from_gmp(mpz_class(x.exact_text()) + 1); }

enum class Op { Add, Sub, Mul, Div, Power, Root, Factorial, Ln };

Number apply(Op op, const Number& a, const Number& b) {
    switch (op) {
        case Op::Add:
            return MathLib::add(a, b);
        case Op::Sub:
            return MathLib::sub(a, b);
        case Op::Mul:
            return MathLib::mul(a, b);
        case Op::Div:
            return MathLib::div(a, b);
        case Op::Power:
            return MathLib::power(a, b);
        case Op::Root:
            return MathLib::root(a, b);
        case Op::Factorial:
            return MathLib::factorial(a);
        case Op::Ln:
            return MathLib::ln(a);
    }
    return NaN;
}

const char* op_name(Op op) {
    constexpr const char* NAMES[] = {"add",   "sub",  "mul",       "div",
                                     "power", "root", "factorial", "ln"};
    return NAMES[static_cast<int>(op)];
}

std::string describe(const Number& x) {
    if (x.is_exact()) {
        std::string digits = x.exact_text();
        if (digits.size() > 40) {
            digits = digits.substr(0, 20) + "... (" + std::to_string(digits.size()) + " digits)";
        }
        return "exact " + digits;
    }
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", x.as_stored_double());
    return text;
}

struct Case {
    const char* name;
    Op op;
    Number a;
    Number b;
    Number expected;
};

struct FailureCase {
    const char* name;
    Op op;
    Number a;
    Number b;
};

template <typename Row>
void print_call(const Row& row, std::ostream* os) {
    *os << op_name(row.op) << "(" << describe(row.a);
    if (row.op != Op::Factorial && row.op != Op::Ln) *os << ", " << describe(row.b);
    *os << ")";
}
void PrintTo(const Case& row, std::ostream* os) { print_call(row, os); }
void PrintTo(const FailureCase& row, std::ostream* os) { print_call(row, os); }

template <typename Row>
std::string row_name(const testing::TestParamInfo<Row>& info) {
    return info.param.name;
}

class MathLibResult : public testing::TestWithParam<Case> {};

// The expected doubles hold on every system: glibc's functions (Linux) and MPFR's correctly
// rounded ones (Windows) give them alike. Where the two differ, the call is a known
// deviation with a row for each system in DEVIATION_CASES below, never a tolerance here.
TEST_P(MathLibResult, IsIdentical) {
    const Case& row = GetParam();
    const Number got = apply(row.op, row.a, row.b);
    EXPECT_TRUE(identical(got, row.expected))
        << "got " << describe(got) << ", expected " << describe(row.expected);
}

const std::vector<Case> ADD_CASES = {
    {"Doubles", Op::Add, 2.0, 3.0, 5.0},
    {"RoundsOnce", Op::Add, 0.1, 0.2, 0.30000000000000004},
    {"OverflowsToInfinity", Op::Add, 1e308, 1e308, INF},
    {"InfinityPlusMinusInfinity", Op::Add, INF, -INF, NaN},
    {"ExactStaysExact", Op::Add, exact(6), exact(24), exact(30)},
    // Exact sums do not pass through doubles, whatever their size.
    {"ExactBeyondDoubleRange", Op::Add, fact(171), exact(1), plus_one(fact(171))},
    // 170! is the largest factorial with a nearest double.
    {"Exact170FactorialAndDouble", Op::Add, fact(170), 1.0, 7.257415615307999e+306},
    // The exact zero is +0.0, and +0.0 + -0.0 is +0.0.
    {"ExactZeroAndNegativeZero", Op::Add, exact(0), -0.0, 0.0},
};
INSTANTIATE_TEST_SUITE_P(Add, MathLibResult, testing::ValuesIn(ADD_CASES), row_name<Case>);

const std::vector<Case> SUB_CASES = {
    {"Doubles", Op::Sub, 5.0, 7.5, -2.5},
    {"RoundsOnce", Op::Sub, 0.3, 0.1, 0.19999999999999998},
    {"ExactStaysExact", Op::Sub, exact(720), exact(6), exact(714)},
    {"ExactBelowZero", Op::Sub, exact(6), exact(720), exact(-714)},
    {"ExactBeyondDoubleRange", Op::Sub, fact(171), fact(171), exact(0)},
};
INSTANTIATE_TEST_SUITE_P(Sub, MathLibResult, testing::ValuesIn(SUB_CASES), row_name<Case>);

const std::vector<Case> MUL_CASES = {
    {"Doubles", Op::Mul, 4.0, 2.5, 10.0},
    {"OverflowsToInfinity", Op::Mul, 1e200, 1e200, INF},
    {"ZeroTimesInfinity", Op::Mul, 0.0, INF, NaN},
    {"ExactAndDouble", Op::Mul, exact(6), 2.5, 15.0},
    {"ExactStaysExact", Op::Mul, exact(6), exact(24), exact(144)},
    {"ExactZeroTakesSignOfDouble", Op::Mul, exact(0), -1.0, -0.0},
};
INSTANTIATE_TEST_SUITE_P(Mul, MathLibResult, testing::ValuesIn(MUL_CASES), row_name<Case>);

const std::vector<Case> DIV_CASES = {
    {"Doubles", Op::Div, 7.0, 2.0, 3.5},
    {"OneThird", Op::Div, 1.0, 3.0, 0.3333333333333333},
    {"OverflowsToInfinity", Op::Div, 1e308, 0.1, INF},
    {"InfinityByInfinity", Op::Div, INF, INF, NaN},
    {"ExactByDouble", Op::Div, exact(720), 2.0, 360.0},
    {"ExactOneThird", Op::Div, exact(1), exact(3), 0.3333333333333333},
    {"ExactNegativeQuotient", Op::Div, exact(-1), exact(3), -0.3333333333333333},
    // Neither operand has a nearest double, the quotient does.
    {"FactorialsBeyondDoubleRange", Op::Div, fact(999), fact(998), 999.0},
    {"LargeExactByExact", Op::Div, fact(171), exact(1000), 1.2410180702176678e+306},
    // Exact quotient 2^53 + 1 ties to even; rounding the dividend first gives 2^53 + 2.
    {"ExactQuotientRoundsOnce", Op::Div, exact_dec("27021597764222979"), exact(3),
     9007199254740992.0},
    // 2^53 + 3 ties up to even; a truncating conversion gives 2^53 + 2.
    {"ExactQuotientTiesToEven", Op::Div, exact_dec("9007199254740995"), exact(1),
     9007199254740996.0},
    {"ExactQuotientSubnormal", Op::Div, exact(1), fact(171), 8.05790039644312e-310},
    {"ExactZeroQuotient", Op::Div, exact(0), exact(-5), 0.0},
};
INSTANTIATE_TEST_SUITE_P(Div, MathLibResult, testing::ValuesIn(DIV_CASES), row_name<Case>);

const std::vector<Case> POWER_CASES = {
    {"Doubles", Op::Power, 2.0, 10.0, 1024.0},
    {"SquareRootOfTwo", Op::Power, 2.0, 0.5, 1.4142135623730951},
    {"NegativeFraction", Op::Power, 4.0, -0.5, 0.5},
    {"NegativeBaseOddInteger", Op::Power, -2.0, 3.0, -8.0},
    {"NegativeBaseEvenInteger", Op::Power, -2.0, 2.0, 4.0},
    // 1 / 0.3333333333333333 rounds to exactly 3.0, an odd integer.
    {"NegativeBaseCubeRoot", Op::Power, -8.0, 0.3333333333333333, -2.0},
    {"NegativeBaseFifthRoot", Op::Power, -32.0, 0.2, -2.0},
    {"NegativeBaseFifthRootInexact", Op::Power, -2.0, 0.2, -1.148698354997035},
    {"NegativeBaseNegativeCubeRoot", Op::Power, -8.0, -0.3333333333333333, -0.5},
    {"HugeNegativeBaseCubeRoot", Op::Power, -1e300, 0.3333333333333333, -9.999999999999872e+99},
    {"MinusInfinityCubeRoot", Op::Power, -INF, 0.3333333333333333, -INF},
    {"MinusInfinityNegativeCubeRoot", Op::Power, -INF, -0.3333333333333333, -0.0},
    // -0.0 is not below zero: no odd-root path, pow gives +0.0.
    {"NegativeZeroSquareRoot", Op::Power, -0.0, 0.5, 0.0},
    {"NegativeZeroOddInteger", Op::Power, -0.0, 3.0, -0.0},
    {"ZeroToZero", Op::Power, 0.0, 0.0, 1.0},
    {"NaNToZero", Op::Power, NaN, 0.0, 1.0},
    {"OneToInfinity", Op::Power, 1.0, INF, 1.0},
    {"OneToNaN", Op::Power, 1.0, NaN, 1.0},
    {"NaNPasses", Op::Power, NaN, 2.0, NaN},
    {"InfinityToMinusOne", Op::Power, INF, -1.0, 0.0},
    {"InfinityToZero", Op::Power, INF, 0.0, 1.0},
    // Underflow to the smallest subnormal is no failure.
    {"SmallestSubnormal", Op::Power, 2.0, -1074.0, 5e-324},
    // MinGW-w64's own pow gives 1393851332117516998276349728476551147759337472 here, 7
    // units in the last place above the nearest double.
    {"WholeNumberPowerInLastPlace", Op::Power, 663.0, 16.0, 1.3938513321175168e+45},
    {"ExactBaseDoubleExponent", Op::Power, exact(6), 2.0, 36.0},
    {"ExactNegativeExponentGivesDouble", Op::Power, exact(2), exact(-1), 0.5},
    {"ExactStaysExact", Op::Power, exact(2), exact(10), exact(1024)},
    {"ExactNegativeBase", Op::Power, exact(-3), exact(3), exact(-27)},
    {"ExactZeroToZero", Op::Power, exact(0), exact(0), exact(1)},
    // Largest power of two with a nearest double.
    {"ExactTwoTo1023", Op::Power, exact(2), exact(1023), exact_pow(2, 1023)},
    // 3^646 is about 2^1023.9: still in range.
    {"ExactThreeTo646", Op::Power, exact(3), exact(646), exact_pow(3, 646)},
    // Exponents far too large to compute: the base alone decides.
    {"ExactOneToHugeExponent", Op::Power, exact(1), fact(999), exact(1)},
    {"ExactZeroToHugeExponent", Op::Power, exact(0), fact(999), exact(0)},
    {"ExactMinusOneToHugeEven", Op::Power, exact(-1), fact(999), exact(1)},
    {"ExactMinusOneToHugeOdd", Op::Power, exact(-1), plus_one(fact(999)), exact(-1)},
};
INSTANTIATE_TEST_SUITE_P(Power, MathLibResult, testing::ValuesIn(POWER_CASES), row_name<Case>);

const std::vector<Case> ROOT_CASES = {
    {"CubeRoot", Op::Root, 27.0, 3.0, 3.0},
    // The modulus of the complex power differs from the real root in the last place.
    {"NegativeCubeRoot", Op::Root, -27.0, 3.0, -3.0000000000000004},
    {"NegativeCubeRootExact", Op::Root, -8.0, 3.0, -2.0},
    {"NegativeCubeRootOfTwo", Op::Root, -2.0, 3.0, -1.2599210498948732},
    {"NegativeFifthRoot", Op::Root, -32.0, 5.0, -2.0},
    // MinGW-w64's own pow gives 2187^(1/7) one unit below 3, shown as -3.0.
    {"NegativeSeventhRoot", Op::Root, -2187.0, 7.0, -3.0},
    {"NegativeOne", Op::Root, -1.0, 3.0, -1.0},
    {"SquareRoot", Op::Root, 9.0, 2.0, 3.0},
    {"FourthRoot", Op::Root, 16.0, 4.0, 2.0},
    {"NegativeDegree", Op::Root, 8.0, -3.0, 0.5},
    {"NegativeRadicandNegativeDegree", Op::Root, -8.0, -3.0, -0.5},
    {"DegreeOne", Op::Root, -8.0, 1.0, -8.0},
    {"DegreeMinusOne", Op::Root, -8.0, -1.0, -0.125},
    // r = 0.5 and e = 2: the integer power of the magnitude, negated.
    {"DegreeOneHalf", Op::Root, -3.0, 0.5, -9.0},
    {"DegreeOneAndAHalf", Op::Root, -27.0, 1.5, -8.999999999999998},
    {"DegreeTwoAndAHalf", Op::Root, -27.0, 2.5, -3.7371928188465517},
    // -0.5 mod 2 is 1.5, and e = -2.
    {"NegativeFractionalDegree", Op::Root, 1e-05, -0.5, 9999999999.999998},
    // -1e-20 mod 2 rounds to 2.0, not zero; e = -1e20 is an even integer.
    {"TinyNegativeDegree", Op::Root, -8.0, -1e-20, -0.0},
    {"ZeroRadicand", Op::Root, 0.0, 3.0, 0.0},
    {"NegativeZeroRadicand", Op::Root, -0.0, 3.0, 0.0},
    {"InfiniteRadicand", Op::Root, INF, 2.0, INF},
    {"MinusInfiniteRadicand", Op::Root, -INF, 3.0, -INF},
    // e = 0 for an infinite degree; r is NaN, which counts as not zero.
    {"InfiniteDegree", Op::Root, -8.0, INF, -1.0},
    {"NaNDegree", Op::Root, -8.0, NaN, NaN},
    {"NaNRadicand", Op::Root, NaN, 2.0, NaN},
    // The reciprocal of a subnormal degree is infinite; only finite operands overflow.
    {"SubnormalDegree", Op::Root, 2.0, 5e-324, INF},
    {"ExactDegree", Op::Root, 8.0, exact(6), 1.414213562373095},
    {"ExactNegativeDegree", Op::Root, -8.0, exact(-3), -0.5},
    // The reciprocal of 171! is subnormal: the degree needs no nearest double.
    {"ExactDegreeBeyondDoubleRange", Op::Root, 2.0, fact(171), 1.0},
    {"ExactRadicand", Op::Root, exact(-27), exact(3), -3.0000000000000004},
};
INSTANTIATE_TEST_SUITE_P(Root, MathLibResult, testing::ValuesIn(ROOT_CASES), row_name<Case>);

const std::vector<Case> FACTORIAL_CASES = {
    {"Zero", Op::Factorial, exact(0), {}, exact(1)},
    {"One", Op::Factorial, exact(1), {}, exact(1)},
    {"Five", Op::Factorial, exact(5), {}, exact(120)},
    {"Twenty", Op::Factorial, exact(20), {}, exact_dec("2432902008176640000")},
    // The largest argument; 2565 digits.
    {"Largest", Op::Factorial, exact(999), {}, fact(999)},
    {"WholeDouble", Op::Factorial, 5.0, {}, exact(120)},
    {"NegativeZeroDouble", Op::Factorial, -0.0, {}, exact(1)},
};
INSTANTIATE_TEST_SUITE_P(Factorial, MathLibResult, testing::ValuesIn(FACTORIAL_CASES),
                         row_name<Case>);

const std::vector<Case> LN_CASES = {
    {"One", Op::Ln, 1.0, {}, 0.0},
    {"E", Op::Ln, 2.718281828459045, {}, 1.0},
    {"Ten", Op::Ln, 10.0, {}, 2.302585092994046},
    {"Half", Op::Ln, 0.5, {}, -0.6931471805599453},
    {"Small", Op::Ln, 1e-05, {}, -11.512925464970229},
    {"SmallestSubnormal", Op::Ln, 5e-324, {}, -744.4400719213812},
    {"Infinity", Op::Ln, INF, {}, INF},
    {"NaN", Op::Ln, NaN, {}, NaN},
    {"ExactOne", Op::Ln, exact(1), {}, 0.0},
    {"Exact170Factorial", Op::Ln, fact(170), {}, 706.5730622457874},
    {"Exact171Factorial", Op::Ln, fact(171), {}, 711.7147258022899},
    {"Exact999Factorial", Op::Ln, fact(999), {}, 5905.220423209181},
    // The 53-bit mantissa rounds up; truncating it gives 764.6341529130043.
    {"ExactMantissaRoundsUp", Op::Ln, exact_pow(3, 696), {}, 764.6341529130044},
};
INSTANTIATE_TEST_SUITE_P(Ln, MathLibResult, testing::ValuesIn(LN_CASES), row_name<Case>);

// Known deviations: calls whose last place differs between glibc's functions (Linux) and
// MPFR's correctly rounded ones (Windows), with a row for each system that holds there.
struct DeviationCase {
    const char* name;
    platform_math::Functions functions;
    const char* reason;
    Op op;
    Number a;
    Number b;
    Number expected;
};

void PrintTo(const DeviationCase& row, std::ostream* os) { print_call(row, os); }

constexpr auto LINUX = platform_math::Functions::CLibrary;
constexpr auto WINDOWS = platform_math::Functions::Mpfr;
constexpr const char* GLIBC_TIE =
    "Linux: glibc's pow rounds this exact tie between two doubles away from the even one";
constexpr const char* GLIBC_POW =
    "Linux: glibc's pow is just over half a unit in the last place off here";
constexpr const char* CORRECTLY_ROUNDED =
    "Windows: MPFR rounds correctly, ties to even, where glibc does not";

const std::vector<DeviationCase> DEVIATION_CASES = {
    // Exact ties among whole-number powers: a^b needs 54 bits and ends in a one.
    {"TenTo23_Linux", LINUX, GLIBC_TIE, Op::Power, 10.0, 23.0, 1.0000000000000001e+23},
    {"TenTo23_Windows", WINDOWS, CORRECTLY_ROUNDED, Op::Power, 10.0, 23.0, 9.9999999999999992e+22},
    {"NineTo17_Linux", LINUX, GLIBC_TIE, Op::Power, 9.0, 17.0, 16677181699666570.0},
    {"SeventeenTo13_Linux", LINUX, GLIBC_TIE, Op::Power, 17.0, 13.0, 9904578032905938.0},
    {"EighteenTo17_Linux", LINUX, GLIBC_TIE, Op::Power, 18.0, 17.0, 2.1859115597386967e+21},
    {"TwentyTo23_Linux", LINUX, GLIBC_TIE, Op::Power, 20.0, 23.0, 8.3886080000000007e+29},
    {"ThirtyFourTo13_Linux", LINUX, GLIBC_TIE, Op::Power, 34.0, 13.0, 8.1138303245565444e+19},
    {"ThirtySixTo17_Linux", LINUX, GLIBC_TIE, Op::Power, 36.0, 17.0, 2.8651179995807045e+26},
    {"FortyTo23_Linux", LINUX, GLIBC_TIE, Op::Power, 40.0, 23.0, 7.0368744177664006e+36},
    {"FortyOneTo10_Linux", LINUX, GLIBC_TIE, Op::Power, 41.0, 10.0, 13422659310152402.0},
    {"FiftyEightTo11_Linux", LINUX, GLIBC_TIE, Op::Power, 58.0, 11.0, 2.498664400016554e+19},
    {"SixtyThreeTo9_Linux", LINUX, GLIBC_TIE, Op::Power, 63.0, 9.0, 15633814156853822.0},
    {"SixtyEightTo13_Linux", LINUX, GLIBC_TIE, Op::Power, 68.0, 13.0, 6.6468498018767212e+23},
    {"SeventyTwoTo17_Linux", LINUX, GLIBC_TIE, Op::Power, 72.0, 17.0, 3.755367464410421e+31},
    {"EightyTwoTo10_Linux", LINUX, GLIBC_TIE, Op::Power, 82.0, 10.0, 1.374480313359606e+19},
    // Not a tie: glibc's error bound lets this one round to the farther neighbour.
    {"FourthRootOf717_Linux", LINUX, GLIBC_POW, Op::Power, 717.0, 0.25, 5.174635801483208},
    {"FourthRootOf717_Windows", WINDOWS, CORRECTLY_ROUNDED, Op::Power, 717.0, 0.25,
     5.174635801483209},
};

std::vector<DeviationCase> deviations_here() {
    std::vector<DeviationCase> rows;
    std::ranges::copy_if(DEVIATION_CASES, std::back_inserter(rows), [](const DeviationCase& row) {
        return row.functions == platform_math::functions();
    });
    return rows;
}

class MathLibDeviation : public testing::TestWithParam<DeviationCase> {};

TEST_P(MathLibDeviation, IsIdentical) {
    const DeviationCase& row = GetParam();
    const Number got = apply(row.op, row.a, row.b);
    EXPECT_TRUE(identical(got, row.expected))
        << row.reason << ": got " << describe(got) << ", expected " << describe(row.expected);
}

INSTANTIATE_TEST_SUITE_P(ThisSystem, MathLibDeviation, testing::ValuesIn(deviations_here()),
                         row_name<DeviationCase>);

// Every whole-number power a^b of a from 2 to 100 and b from 2 to 30 that has a nearest
// double is that double, ties to even: MinGW-w64's own pow rounded only half of them so.
// The known deviations of this system have their rows above and are left out here.
TEST(MathLibWholeNumberPowers, AreTheNearestDouble) {
    const std::vector<DeviationCase> known = deviations_here();
    for (long a = 2; a <= 100; ++a) {
        for (unsigned long b = 2; b <= 30; ++b) {
            const Number exact_value = exact_pow(a, b);
            double nearest = 0.0;
            try {
                nearest = exact_value.to_double();
            } catch (const Overflow&) {
                continue;
            }
            const Number base = static_cast<double>(a);
            const Number exponent = static_cast<double>(b);
            const bool deviates = std::ranges::any_of(known, [&](const DeviationCase& row) {
                return row.op == Op::Power && identical(row.a, base) && identical(row.b, exponent);
            });
            if (deviates) continue;
            const Number got = MathLib::power(base, exponent);
            EXPECT_TRUE(identical(got, nearest))
                << a << "^" << b << ": got " << describe(got) << ", nearest " << describe(nearest);
        }
    }
}

// Every mix of kinds with the same values: only two exact integers stay exact, and only
// in add, sub, mul and power.
const std::vector<Case> OPERAND_KIND_CASES = {
    {"AddDoubleDouble", Op::Add, 8.0, 3.0, 11.0},
    {"AddExactDouble", Op::Add, exact(8), 3.0, 11.0},
    {"AddDoubleExact", Op::Add, 8.0, exact(3), 11.0},
    {"AddExactExact", Op::Add, exact(8), exact(3), exact(11)},
    {"SubDoubleDouble", Op::Sub, 8.0, 3.0, 5.0},
    {"SubExactDouble", Op::Sub, exact(8), 3.0, 5.0},
    {"SubDoubleExact", Op::Sub, 8.0, exact(3), 5.0},
    {"SubExactExact", Op::Sub, exact(8), exact(3), exact(5)},
    {"MulDoubleDouble", Op::Mul, 8.0, 3.0, 24.0},
    {"MulExactDouble", Op::Mul, exact(8), 3.0, 24.0},
    {"MulDoubleExact", Op::Mul, 8.0, exact(3), 24.0},
    {"MulExactExact", Op::Mul, exact(8), exact(3), exact(24)},
    {"DivDoubleDouble", Op::Div, 8.0, 3.0, 2.6666666666666665},
    {"DivExactDouble", Op::Div, exact(8), 3.0, 2.6666666666666665},
    {"DivDoubleExact", Op::Div, 8.0, exact(3), 2.6666666666666665},
    {"DivExactExact", Op::Div, exact(8), exact(3), 2.6666666666666665},
    {"PowerDoubleDouble", Op::Power, 8.0, 3.0, 512.0},
    {"PowerExactDouble", Op::Power, exact(8), 3.0, 512.0},
    {"PowerDoubleExact", Op::Power, 8.0, exact(3), 512.0},
    {"PowerExactExact", Op::Power, exact(8), exact(3), exact(512)},
    {"RootDoubleDouble", Op::Root, 8.0, 3.0, 2.0},
    {"RootExactDouble", Op::Root, exact(8), 3.0, 2.0},
    {"RootDoubleExact", Op::Root, 8.0, exact(3), 2.0},
    {"RootExactExact", Op::Root, exact(8), exact(3), 2.0},
    // An exact operand becomes its nearest double, ties to even: 2^53 + 1 goes down,
    // 2^53 + 3 goes up (truncation would give 2^53 + 2).
    {"ExactTiesToEvenDown", Op::Add, exact_dec("9007199254740993"), 0.0, 9007199254740992.0},
    {"ExactTiesToEvenUp", Op::Add, exact_dec("9007199254740995"), 0.0, 9007199254740996.0},
};
INSTANTIATE_TEST_SUITE_P(OperandKinds, MathLibResult, testing::ValuesIn(OPERAND_KIND_CASES),
                         row_name<Case>);

class MathLibDivideByZero : public testing::TestWithParam<FailureCase> {};

TEST_P(MathLibDivideByZero, Throws) {
    const FailureCase& row = GetParam();
    EXPECT_THROW(apply(row.op, row.a, row.b), DivideByZero);
}

const std::vector<FailureCase> DIVIDE_BY_ZERO_CASES = {
    {"DivByZero", Op::Div, 5.0, 0.0},
    {"DivZeroByZero", Op::Div, 0.0, 0.0},
    {"DivByNegativeZero", Op::Div, 1.0, -0.0},
    {"DivByExactZero", Op::Div, 1.0, exact(0)},
    {"DivExactByExactZero", Op::Div, exact(1), exact(0)},
    {"DivNaNByZero", Op::Div, NaN, 0.0},
    // The divisor is tested before the dividend is converted.
    {"DivUnconvertibleByZero", Op::Div, fact(171), 0.0},
    {"PowerZeroToMinusOne", Op::Power, 0.0, -1.0},
    {"PowerNegativeZeroToMinusOne", Op::Power, -0.0, -1.0},
    {"PowerZeroToNegativeFraction", Op::Power, 0.0, -0.5},
    {"PowerExactZeroToExactNegative", Op::Power, exact(0), exact(-2)},
    {"RootZeroNegativeDegree", Op::Root, 0.0, -2.0},
    // -0.0 is not negative, so it takes the real power path with e = -1/3.
    {"RootNegativeZeroNegativeOddDegree", Op::Root, -0.0, -3.0},
    {"RootZeroExactNegativeDegree", Op::Root, 0.0, exact(-2)},
};
INSTANTIATE_TEST_SUITE_P(Table, MathLibDivideByZero, testing::ValuesIn(DIVIDE_BY_ZERO_CASES),
                         row_name<FailureCase>);

class MathLibOverflow : public testing::TestWithParam<FailureCase> {};

TEST_P(MathLibOverflow, Throws) {
    const FailureCase& row = GetParam();
    EXPECT_THROW(apply(row.op, row.a, row.b), Overflow);
}

const std::vector<FailureCase> OVERFLOW_CASES = {
    // 171! is the smallest factorial without a nearest double.
    {"AddUnconvertible", Op::Add, fact(171), 1.0},
    {"AddUnconvertibleToNaN", Op::Add, NaN, fact(171)},
    {"SubUnconvertible", Op::Sub, 1.0, fact(171)},
    {"MulUnconvertibleByZero", Op::Mul, fact(171), 0.0},
    {"DivUnconvertibleByDouble", Op::Div, fact(171), 1e300},
    {"DivExactQuotientBeyondRange", Op::Div, fact(171), exact(1)},
    {"DivExactQuotientHalfOf171Factorial", Op::Div, fact(171), exact(2)},
    {"PowerFinite", Op::Power, 10.0, 400.0},
    {"PowerInfiniteBase", Op::Power, INF, 2.0},
    {"PowerInfiniteExponent", Op::Power, 2.0, INF},
    {"PowerHalfToMinusInfinity", Op::Power, 0.5, -INF},
    {"PowerZeroToMinusInfinity", Op::Power, 0.0, -INF},
    {"PowerUnconvertibleBase", Op::Power, fact(171), 1.0},
    {"PowerUnconvertibleExponent", Op::Power, 2.0, fact(171)},
    {"PowerNegativeUnconvertibleOddRoot", Op::Power, negated(fact(171)), 0.3333333333333333},
    // 2^1024 is the first power of two beyond the double range.
    {"PowerExactTwoTo1024", Op::Power, exact(2), exact(1024)},
    {"PowerExactThreeTo647", Op::Power, exact(3), exact(647)},
    {"PowerExactHugeExponent", Op::Power, exact(2), fact(999)},
    {"PowerExactNegativeHugeExponent", Op::Power, exact(-2), plus_one(fact(999))},
    {"PowerExactUnconvertibleBase", Op::Power, fact(171), exact(1)},
    {"RootSquareOfHuge", Op::Root, 1e300, 0.5},
    {"RootNegativeFourthPower", Op::Root, -1e308, 0.25},
    // e = 2.5 is not an integer: the complex modulus path, with pow overflowing.
    {"RootComplexPowerOverflows", Op::Root, -1e300, 0.4},
    {"RootUnconvertibleRadicand", Op::Root, fact(171), 2.0},
    {"RootNegativeUnconvertibleRadicand", Op::Root, negated(fact(171)), 3.0},
    {"Factorial1000", Op::Factorial, exact(1000), {}},
    {"FactorialHuge", Op::Factorial, fact(999), {}},
    {"FactorialDoubleAboveLargest", Op::Factorial, 1000.0, {}},
    {"FactorialInfinity", Op::Factorial, INF, {}},
};
INSTANTIATE_TEST_SUITE_P(Table, MathLibOverflow, testing::ValuesIn(OVERFLOW_CASES),
                         row_name<FailureCase>);

class MathLibInvalidOperand : public testing::TestWithParam<FailureCase> {};

TEST_P(MathLibInvalidOperand, Throws) {
    const FailureCase& row = GetParam();
    try {
        apply(row.op, row.a, row.b);
        ADD_FAILURE() << "no failure";
    } catch (const InvalidOperand& e) {
        if (row.op == Op::Power) {
            EXPECT_STREQ(e.what(), "Negative base with non-odd-root exponent");
        }
    } catch (const MathError& e) {
        ADD_FAILURE() << "wrong failure kind: " << e.what();
    }
}

const std::vector<FailureCase> INVALID_OPERAND_CASES = {
    // Reciprocal 2.0 is even.
    {"PowerNegativeSquareRoot", Op::Power, -8.0, 0.5},
    // Reciprocal 1.5 is not an integer.
    {"PowerNegativeTwoThirds", Op::Power, -8.0, 0.6666666666666666},
    // Reciprocal zero is even.
    {"PowerNegativeToInfinity", Op::Power, -8.0, INF},
    {"PowerNegativeToMinusInfinity", Op::Power, -8.0, -INF},
    {"PowerNegativeToNaN", Op::Power, -8.0, NaN},
    {"PowerExactNegativeBase", Op::Power, exact(-8), 0.5},
    // The domain is decided before the base is converted.
    {"PowerNegativeUnconvertibleBase", Op::Power, negated(fact(171)), 0.5},
    {"RootDegreeZero", Op::Root, 8.0, 0.0},
    {"RootDegreeNegativeZero", Op::Root, 8.0, -0.0},
    {"RootDegreeExactZero", Op::Root, 8.0, exact(0)},
    {"RootNegativeEvenDegree", Op::Root, -16.0, 4.0},
    {"RootNegativeNegativeEvenDegree", Op::Root, -16.0, -2.0},
    {"RootNegativeExactEvenDegree", Op::Root, -16.0, exact(-2)},
    {"RootNegativeUnconvertibleRadicand", Op::Root, negated(fact(171)), 2.0},
    {"FactorialMinusOne", Op::Factorial, exact(-1), {}},
    {"FactorialHugeNegative", Op::Factorial, negated(fact(999)), {}},
    {"FactorialFractionalDouble", Op::Factorial, 2.5, {}},
    {"FactorialNaN", Op::Factorial, NaN, {}},
    {"FactorialMinusInfinity", Op::Factorial, -INF, {}},
    {"LnZero", Op::Ln, 0.0, {}},
    {"LnNegativeZero", Op::Ln, -0.0, {}},
    {"LnNegative", Op::Ln, -1.0, {}},
    {"LnMinusInfinity", Op::Ln, -INF, {}},
    {"LnExactZero", Op::Ln, exact(0), {}},
    {"LnExactNegative", Op::Ln, negated(fact(171)), {}},
};
INSTANTIATE_TEST_SUITE_P(Table, MathLibInvalidOperand, testing::ValuesIn(INVALID_OPERAND_CASES),
                         row_name<FailureCase>);

// Operands chosen so that each operation gives a different result.
TEST(MathLibFreeFunctions, MatchStaticMembers) {
    const Number a = -27.0;
    const Number b = 3.0;
    EXPECT_TRUE(identical(calc::add(a, b), MathLib::add(a, b)));
    EXPECT_TRUE(identical(calc::sub(a, b), MathLib::sub(a, b)));
    EXPECT_TRUE(identical(calc::mul(a, b), MathLib::mul(a, b)));
    EXPECT_TRUE(identical(calc::div(a, b), MathLib::div(a, b)));
    EXPECT_TRUE(identical(calc::power(a, b), MathLib::power(a, b)));
    EXPECT_TRUE(identical(calc::root(a, b), MathLib::root(a, b)));
    EXPECT_TRUE(identical(calc::factorial(exact(5)), MathLib::factorial(exact(5))));
    EXPECT_TRUE(identical(calc::ln(b), MathLib::ln(b)));
}

}  // namespace
}  // namespace calc
