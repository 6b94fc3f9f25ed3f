// The evaluation on the check screen: the four result fields on rows 5 and 9,
// their texts and rating attributes, and the two ratings themselves.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "check/check.h"
#include "check/rating.h"
#include "machine_harness.h"
#include "platform/console.h"
#include "platform/graphics.h"

namespace {

constexpr std::uint16_t red = 0x204;
constexpr std::uint16_t yellow = 0x20E;
constexpr std::uint16_t green = 0x20A;
constexpr std::uint16_t white = 0x0F;

// An open graphics plane and the result labels of rows 5 and 9, as the check
// screen has them when the first evaluation is printed.
class CheckScreen : public test::MachineTest {
protected:
    void SetUp() override {
        int driver = pc98::DETECT;
        int mode = 0;
        pc98::initgraph(&driver, &mode, "");
        label(27, 5, "あなたの肥満度指数       %");
        label(54, 5, "標準体重は       Kg です。");
        label(27, 9, "あなたの肥満度指数      ");
        label(54, 9, "標準体重は       Kg です。");
        pc98::gotoxy(4, 4);
    }

    static void label(int col, int row, const char* utf8) {
        pc98::gotoxy(col, row);
        pc98::printf("%s", test::sjis(utf8).c_str());
    }

    // A value written from col in attr; the rest of a field `width` cells wide
    // holds ordinary blanks.
    void expect_field(int row, int col, int width, const std::string& text, std::uint16_t value_attr) {
        const int len = static_cast<int>(text.size());
        EXPECT_EQ(cells(row, col, col + len - 1), text) << "row " << row << " col " << col;
        for (int c = col; c < col + len; ++c) EXPECT_EQ(attr(c, row), value_attr) << "row " << row << " col " << c;
        for (int c = col + len; c < col + width; ++c) {
            EXPECT_EQ(m.text.at(c, row).byte, ' ') << "row " << row << " col " << c;
            EXPECT_EQ(attr(c, row), white) << "row " << row << " col " << c;
        }
    }
};

struct Evaluation {
    float height, weight;
    const char* index;
    std::uint16_t index_attr;
    const char* broca_standard;
    const char* bmi;
    std::uint16_t bmi_attr;
    const char* bmi_standard;
};

void PrintTo(const Evaluation& e, std::ostream* os) { *os << e.height << " cm, " << e.weight << " kg"; }

class CalcTable : public CheckScreen, public ::testing::WithParamInterface<Evaluation> {};

TEST_P(CalcTable, PrintsBothMethodsInTheirRatingAttributes) {
    const Evaluation& e = GetParam();
    himando::calc(e.height, e.weight);

    expect_field(5, 46, 6, e.index, e.index_attr);
    expect_field(5, 65, 6, e.broca_standard, green);
    expect_field(9, 46, 5, e.bmi, e.bmi_attr);
    expect_field(9, 65, 5, e.bmi_standard, green);

    // The labels around the fields are untouched by values that fit.
    EXPECT_EQ(m.text.at(45, 5).byte, ' ');
    if (std::strlen(e.index) <= 6) {
        EXPECT_EQ(cells(5, 52, 52), "%");
    }
    EXPECT_EQ(cells(5, 71, 72), "Kg");
    EXPECT_EQ(cells(9, 71, 72), "Kg");
    EXPECT_EQ(cells(5, 27, 44), "あなたの肥満度指数");
    EXPECT_EQ(cells(9, 54, 63), "標準体重は");
}

INSTANTIATE_TEST_SUITE_P(Bands, CalcTable,
                         ::testing::Values(
                             // Worked examples.
                             Evaluation{170, 65, "3.17", green, "63.00", "22.49", green, "63.58"},
                             Evaluation{160, 70, "29.63", red, "54.00", "27.34", red, "56.32"},
                             Evaluation{155, 40, "-19.19", yellow, "49.50", "16.65", red, "52.85"},
                             // Broca bounds at 200 cm, s = 90.
                             Evaluation{200, 72, "-20.00", yellow, "90.00", "18.00", red, "88.00"},
                             Evaluation{200, 71, "-21.11", red, "90.00", "17.75", red, "88.00"},
                             Evaluation{200, 81, "-10.00", green, "90.00", "20.25", green, "88.00"},
                             Evaluation{200, 80, "-11.11", yellow, "90.00", "20.00", green, "88.00"},
                             Evaluation{200, 99, "10.00", green, "90.00", "24.75", yellow, "88.00"},
                             Evaluation{200, 108, "20.00", yellow, "90.00", "27.00", red,
                                        "88.00"},  // the methods disagree
                             Evaluation{200, 109, "21.11", red, "90.00", "27.25", red, "88.00"},
                             Evaluation{150, 54, "20.00", yellow, "45.00", "24.00", green, "49.50"},
                             Evaluation{150, 45, "0.00", green, "45.00", "20.00", green, "49.50"},
                             // BMI bounds at 200 cm, t = 88.
                             Evaluation{200, 75, "-16.67", yellow, "90.00", "18.75", red, "88.00"},
                             Evaluation{200, 76, "-15.56", yellow, "90.00", "19.00", yellow, "88.00"},
                             Evaluation{200, 96, "6.67", green, "90.00", "24.00", green, "88.00"},
                             Evaluation{200, 106, "17.78", yellow, "90.00", "26.50", yellow, "88.00"},
                             Evaluation{200, 107, "18.89", yellow, "90.00", "26.75", red, "88.00"},
                             // t rounded to a float just below 24.255 (24.26 unrounded).
                             Evaluation{105, 5, "11.11", yellow, "4.50", "4.54", red, "24.25"},
                             // The double factor 0.9 and the rounded s show in the index, the
                             // rounded b in the BMI (each other way gives a text one hundredth off).
                             Evaluation{107, 131, "1979.36", red, "6.30", "114.42", red, "25.19"},
                             Evaluation{103, 103, "3714.81", red, "2.70", "97.09", red, "23.34"},
                             Evaluation{142, 75, "98.41", red, "37.80", "37.19", red, "44.36"},
                             // Exact halfway values go to the even hundredth.
                             Evaluation{125, 50, "122.22", red, "22.50", "32.00", red, "34.38"},
                             Evaluation{160, 56, "3.70", green, "54.00", "21.88", green, "56.32"},
                             Evaluation{160, 72, "33.33", red, "54.00", "28.12", red, "56.32"},
                             Evaluation{164, 27, "-53.12", red, "57.60", "10.04", red, "59.17"},
                             // The smallest standard weight: long values run past their fields.
                             Evaluation{101, 200, "22122.22", red, "0.90", "196.06", red, "22.44"},
                             Evaluation{101, 1, "11.11", yellow, "0.90", "0.98", red, "22.44"}));

TEST_F(CheckScreen, LongValuesRunOverTheLabelAndStayBeyondTheField) {
    himando::calc(101, 200);
    EXPECT_EQ(cells(5, 46, 53), "22122.22");  // over the "%" in column 52
    EXPECT_EQ(cells(9, 46, 51), "196.06");

    himando::calc(170, 65);
    expect_field(5, 46, 6, "3.17", green);
    expect_field(9, 46, 5, "22.49", green);
    // Only the fields' own cells were cleared: the tails of the earlier values stay.
    EXPECT_EQ(cells(5, 52, 53), "22");
    EXPECT_EQ(attr(52, 5), red);
    EXPECT_EQ(attr(53, 5), red);
    EXPECT_EQ(cells(9, 51, 51), "6");
    EXPECT_EQ(attr(51, 9), red);
    EXPECT_EQ(cells(5, 54, 63), "標準体重は");
}

TEST_F(CheckScreen, ShorterValueClearsTheRestOfItsField) {
    himando::calc(155, 40);  // -19.19 fills the Broca field
    himando::calc(150, 45);  // 0.00
    expect_field(5, 46, 6, "0.00", green);
    expect_field(9, 46, 5, "20.00", green);
    expect_field(5, 65, 6, "45.00", green);
    EXPECT_EQ(cells(5, 52, 52), "%");
}

TEST_F(CheckScreen, CursorAndAttributeComeBack) {
    pc98::gotoxy(13, 6);
    pc98::textattr(0x20E);
    himando::calc(170, 65);
    EXPECT_EQ(m.text.cursor_col(), 13);
    EXPECT_EQ(m.text.cursor_row(), 6);
    EXPECT_EQ(m.text.attr(), white);
    // The graphics colour is the last marker's: BMI 22.49, green.
    EXPECT_EQ(pc98::getcolor(), 2);

    pc98::gotoxy(4, 8);
    himando::calc(200, 108);
    EXPECT_EQ(m.text.cursor_col(), 4);
    EXPECT_EQ(m.text.cursor_row(), 8);
    EXPECT_EQ(pc98::getcolor(), 4);
}

struct Rated {
    float value;
    himando::rating broca, bmi;
};

TEST(Rating, BandsAndTheirBounds) {
    using himando::rating;
    const float inf = std::numeric_limits<float>::infinity();
    const float up = inf;
    const float down = -inf;
    const Rated cases[] = {
        {-inf, rating::red, rating::red},
        {inf, rating::red, rating::red},
        {std::numeric_limits<float>::quiet_NaN(), rating::red, rating::red},
        {-std::numeric_limits<float>::quiet_NaN(), rating::red, rating::red},
        {std::nextafter(-20.0f, down), rating::red, rating::red},
        {-20.0f, rating::yellow, rating::red},
        {std::nextafter(-10.0f, down), rating::yellow, rating::red},
        {-10.0f, rating::green, rating::red},
        {0.0f, rating::green, rating::red},
        {10.0f, rating::green, rating::red},
        {std::nextafter(10.0f, up), rating::yellow, rating::red},
        {std::nextafter(19.0f, down), rating::yellow, rating::red},
        {19.0f, rating::yellow, rating::yellow},
        {std::nextafter(20.0f, down), rating::yellow, rating::yellow},
        {20.0f, rating::yellow, rating::green},
        {std::nextafter(20.0f, up), rating::red, rating::green},
        {24.0f, rating::red, rating::green},
        {std::nextafter(24.0f, up), rating::red, rating::yellow},
        {26.5f, rating::red, rating::yellow},
        {std::nextafter(26.5f, up), rating::red, rating::red},
    };
    for (const Rated& c : cases) {
        EXPECT_EQ(himando::broca_rating(c.value), c.broca) << c.value;
        EXPECT_EQ(himando::bmi_rating(c.value), c.bmi) << c.value;
    }
}

}  // namespace
