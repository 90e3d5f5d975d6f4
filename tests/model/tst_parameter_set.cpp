// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/parameter_set.h"
#include "model/whole_number.h"

#include <QTest>

#include <cstdint>
#include <cstdlib>
#include <string>

// Checks how the texts of spin edits become 32-bit whole numbers, and how nine such texts become
// one parameter record. Both tests are table-driven: Qt Test runs the function ending in _data
// first, then calls its partner once for each row, which fetches the columns by name. The number
// table covers signs, blanks, hex prefixes and the 32-bit limits; the record table covers
// defaults, fallbacks to the minimum and the scaling of percentages. Coefficients are compared
// exactly, so a change of rounding shows up as a failure.
class TestParameterSet : public QObject {
    Q_OBJECT

private slots:
    void readWholeNumber_data();
    void readWholeNumber();
    void readParameterSet_data();
    void readParameterSet();
};

// A row whose text is unreadable expects 10, the minimum that the test passes along. A new row
// must not use a text whose value is 10, or the has_value check in the test would fail.
void TestParameterSet::readWholeNumber_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::int32_t>("expected");

    // 10 stands for the spin edit's minimum throughout.
    QTest::newRow("plain") << QByteArray("25") << 25;
    QTest::newRow("empty") << QByteArray("") << 10;
    QTest::newRow("blanks only") << QByteArray("   ") << 10;
    QTest::newRow("plus sign") << QByteArray("+7") << 7;
    QTest::newRow("leading zeros") << QByteArray("007") << 7;
    // Twenty digits, yet the value is small: a limit on length has to ignore the leading zeros.
    QTest::newRow("many leading zeros") << QByteArray("00000000000000000042") << 42;
    QTest::newRow("minus zero") << QByteArray("-0") << 0;
    QTest::newRow("negative") << QByteArray("-5") << -5;
    QTest::newRow("lone minus") << QByteArray("-") << 10;
    QTest::newRow("lone plus") << QByteArray("+") << 10;
    QTest::newRow("two signs") << QByteArray("+-5") << 10;
    QTest::newRow("leading blanks") << QByteArray("  25") << 25;
    QTest::newRow("trailing blank") << QByteArray("25 ") << 10;
    QTest::newRow("blank after sign") << QByteArray("- 5") << 10;
    QTest::newRow("tab is no blank") << QByteArray("\t5") << 10;
    QTest::newRow("decimal comma") << QByteArray("1,5") << 10;
    QTest::newRow("decimal point") << QByteArray("1.5") << 10;
    QTest::newRow("letters after digits") << QByteArray("12a") << 10;
    QTest::newRow("letters") << QByteArray("abc") << 10;
    QTest::newRow("exponent") << QByteArray("1e3") << 10;
    // The bytes are one digit character in UTF-8, but none of them is an ASCII digit.
    QTest::newRow("fullwidth digit") << QByteArray("\xef\xbc\x95") << 10;
    QTest::newRow("largest 32-bit") << QByteArray("2147483647") << INT32_MAX;
    // With the next two rows this pins both ends of the range: 2147483648 is refused, yet the same
    // digits after a minus are accepted.
    QTest::newRow("one past largest") << QByteArray("2147483648") << 10;
    QTest::newRow("smallest 32-bit") << QByteArray("-2147483648") << INT32_MIN;
    QTest::newRow("one below smallest") << QByteArray("-2147483649") << 10;
    QTest::newRow("eleven nines") << QByteArray("99999999999") << 10;
    // This is ten times 2 to the 64th, which wraps to 0 in 64-bit arithmetic; a reading that
    // checked the range only after summing up would accept it.
    QTest::newRow("twenty-one digits") << QByteArray("184467440737095516160") << 10;
    QTest::newRow("hex with dollar") << QByteArray("$1F") << 31;
    QTest::newRow("hex with x") << QByteArray("x1f") << 31;
    QTest::newRow("hex with X") << QByteArray("X1f") << 31;
    QTest::newRow("hex with 0x") << QByteArray("0x10") << 16;
    QTest::newRow("hex with 0X") << QByteArray("0XfF") << 255;
    QTest::newRow("hex after blanks") << QByteArray("  $10") << 16;
    // Nine digits with one significant, so it reads. "$100000000" further down also has nine, all
    // significant, and does not fit in 32 bits.
    QTest::newRow("hex leading zeros") << QByteArray("$000000001") << 1;
    // Eight hex digits are a bit pattern and not a magnitude, so values from 80000000 up come out
    // negative, unlike decimal 4294967295, which is out of range.
    QTest::newRow("hex all ones is minus one") << QByteArray("$FFFFFFFF") << -1;
    QTest::newRow("hex sign bit") << QByteArray("0x80000000") << INT32_MIN;
    QTest::newRow("hex beyond 32 bits") << QByteArray("$100000000") << 10;
    QTest::newRow("hex with sign") << QByteArray("-$10") << 10;
    QTest::newRow("hex with plus") << QByteArray("+0x10") << 10;
    QTest::newRow("dollar alone") << QByteArray("$") << 10;
    QTest::newRow("0x alone") << QByteArray("0x") << 10;
    QTest::newRow("hex bad digit") << QByteArray("$1G") << 10;
    QTest::newRow("hex trailing blank") << QByteArray("$1 ") << 10;
    // The zero belongs to a prefix only when an x or X follows it.
    QTest::newRow("double prefix") << QByteArray("0$1") << 10;
}

void TestParameterSet::readWholeNumber()
{
    QFETCH(QByteArray, text);
    QFETCH(std::int32_t, expected);
    const WholeNumberText input{text.toStdString(), 10};
    QCOMPARE(ReadWholeNumber(input), expected);
    // No row reads as 10 itself, so 10 marks exactly the unreadable texts.
    QCOMPARE(TryReadWholeNumber(input.text).has_value(), expected != 10);
}

// Lets QVariant carry the two records, which the table columns need; it has to come before the
// first addColumn or QFETCH that uses them.
Q_DECLARE_METATYPE(ParameterTexts)
Q_DECLARE_METATYPE(ParameterSet)

namespace {

// The panel's texts at start-up, each with its box's minimum.
ParameterTexts startUpTexts()
{
    // These numbers must agree with the default member values of ParameterSet, since rows below
    // change a few texts and leave the other expected fields at their defaults.
    return {.N1Start = {"100", 10}, .N2Start = {"100", 10}, .y1 = {"2", 1}, .y2 = {"2", 1}, .e1 = {"60", 1},
            .e2 = {"80", 1}, .m1 = {"1", 0}, .m2 = {"1", 0}, .Duration = {"100", 0}};
}

// Outside the spin edits' ranges too: the record takes what it is given.
// One row per percentage: the double nearest k / 100, as the C library reads
// the decimal text, which k * 0.01 misses for some k.
void addPercentageRows()
{
    for (int k = 0; k <= 200; ++k) {
        const std::string percent = std::to_string(k);
        // For k = 7 the text "7e-2" is rounded to a double once, straight from the decimal value,
        // with no multiplication that could round again.
        const double fraction = std::strtod((percent + "e-2").c_str(), nullptr);
        ParameterTexts texts = startUpTexts();
        // One text goes to all six coefficients, whose minimums differ. That does not matter here,
        // because the text is readable; even "0" is taken as 0 where the minimum is 1.
        texts.y1.text = texts.y2.text = texts.e1.text = texts.e2.text = texts.m1.text = texts.m2.text = percent;
        QTest::addRow("coefficients of %d percent", k)
            << texts
            << ParameterSet{.y1 = fraction, .y2 = fraction, .e1 = fraction, .e2 = fraction, .m1 = fraction,
                            .m2 = fraction};
    }
}

} // namespace

void TestParameterSet::readParameterSet_data()
{
    QTest::addColumn<ParameterTexts>("texts");
    QTest::addColumn<ParameterSet>("expected");

    QTest::newRow("start-up texts give the defaults") << startUpTexts() << ParameterSet{};

    ParameterTexts empty = startUpTexts();
    // Only the texts are cleared. The minimums stay, and they too are percentages: a minimum of 1
    // is expected as 0.01.
    for (WholeNumberText* input : {&empty.N1Start, &empty.N2Start, &empty.y1, &empty.y2, &empty.e1, &empty.e2,
                                   &empty.m1, &empty.m2, &empty.Duration})
        input->text.clear();
    QTest::newRow("empty texts give the minimums")
        << empty
        << ParameterSet{.N1Start = 10, .N2Start = 10, .y1 = 0.01, .y2 = 0.01, .e1 = 0.01, .e2 = 0.01,
                        .m1 = 0.0, .m2 = 0.0, .Duration = 0};

    ParameterTexts comma = startUpTexts();
    comma.e1.text = "1,5";
    // Had the reading stopped at the comma, e1 would be 0.01 as well; the "decimal comma" row
    // above, with its minimum of 10, tells the two apart.
    QTest::newRow("decimal separator in e1 gives its minimum") << comma << ParameterSet{.e1 = 0.01};

    ParameterTexts nines = startUpTexts();
    nines.N1Start.text = "99999999999";
    QTest::newRow("eleven nines in N1 give its minimum") << nines << ParameterSet{.N1Start = 10};

    QTest::newRow("range limits are exact")
        << ParameterTexts{.N1Start = {"1000", 10}, .N2Start = {"10", 10}, .y1 = {"100", 1}, .y2 = {"1", 1},
                          .e1 = {"200", 1}, .e2 = {"1", 1}, .m1 = {"0", 0}, .m2 = {"100", 0},
                          .Duration = {"10000", 0}}
        << ParameterSet{.N1Start = 1000, .N2Start = 10, .y1 = 1.0, .y2 = 0.01, .e1 = 2.0, .e2 = 0.01,
                        .m1 = 0.0, .m2 = 1.0, .Duration = 10000};

    addPercentageRows();

    // The minimum replaces unreadable texts and does not bound readable ones: -5 stays -5 although
    // the minimum is 10, "$10" gives 16, and "-1" as a coefficient gives -0.01.
    QTest::newRow("no clamping")
        << ParameterTexts{.N1Start = {"-5", 10}, .N2Start = {"$10", 10}, .y1 = {"300", 1}, .y2 = {"-1", 1},
                          .e1 = {"7", 1}, .e2 = {"3", 1}, .m1 = {"55", 0}, .m2 = {"99", 0}, .Duration = {"-1", 0}}
        << ParameterSet{.N1Start = -5, .N2Start = 16, .y1 = 3.0, .y2 = -0.01, .e1 = 0.07, .e2 = 0.03,
                        .m1 = 0.55, .m2 = 0.99, .Duration = -1};
}

void TestParameterSet::readParameterSet()
{
    QFETCH(ParameterTexts, texts);
    QFETCH(ParameterSet, expected);

    const ParameterSet actual = ReadParameterSet(texts);
    // The counts and the duration are whole numbers, so QCOMPARE is exact for them; on doubles it
    // would allow a small relative difference.
    QCOMPARE(actual.N1Start, expected.N1Start);
    QCOMPARE(actual.N2Start, expected.N2Start);
    // Exact: each coefficient is the double nearest k / 100, as a decimal literal is.
    QVERIFY(actual.y1 == expected.y1);
    QVERIFY(actual.y2 == expected.y2);
    QVERIFY(actual.e1 == expected.e1);
    QVERIFY(actual.e2 == expected.e2);
    QVERIFY(actual.m1 == expected.m1);
    QVERIFY(actual.m2 == expected.m2);
    QCOMPARE(actual.Duration, expected.Duration);
}

// Runs under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestParameterSet)
#include "tst_parameter_set.moc"
