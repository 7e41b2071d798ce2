// The derived quantities against published psychrometric reference points at 1013.25 hPa.
#include "psychrometrics.h"

#include <QtTest>

using Psychrometrics::Units;
Q_DECLARE_METATYPE(Psychrometrics::Units)

namespace {

enum Entry { T, RH, Td, TfTd, Tw, E, R, A, S, PPMv, PPMw };

} // namespace

class TestPsychrometrics : public QObject
{
    Q_OBJECT

private slots:
    void referencePoints_data();
    void referencePoints();
    void dryAirStaysFinite();
};

void TestPsychrometrics::referencePoints_data()
{
    QTest::addColumn<double>("celsius");
    QTest::addColumn<double>("rh");
    QTest::addColumn<Units>("units");
    QTest::addColumn<int>("entry");
    QTest::addColumn<double>("expected");
    QTest::addColumn<double>("tolerance");
    const auto row = [](const char *name, double t, double rh, Units u, int entry, double expected, double tol) {
        QTest::newRow(name) << t << rh << u << entry << expected << tol;
    };
    const Units m = Units::Metric, i = Units::Imperial;
    row("25 C 50 %: dew point 13.9 C", 25, 50, m, Td, 13.9, 0.1);
    row("25 C 50 %: frost/dew point is the dew point", 25, 50, m, TfTd, 13.9, 0.1);
    row("25 C 50 %: wet bulb 18.0 C", 25, 50, m, Tw, 18.0, 0.2);
    row("25 C 50 %: vapour pressure 15.8 mbar", 25, 50, m, E, 15.84, 0.1);
    row("25 C 50 %: mixing ratio 9.9 g/kg", 25, 50, m, R, 9.9, 0.1);
    row("25 C 50 %: absolute humidity 11.5 g/m3", 25, 50, m, A, 11.5, 0.1);
    row("25 C 50 %: enthalpy 50.3 kJ/kg", 25, 50, m, S, 50.3, 0.3);
    row("25 C 50 %: 15 900 ppmv", 25, 50, m, PPMv, 15880, 100);
    row("25 C 50 %: 9 900 ppmw", 25, 50, m, PPMw, 9870, 60);
    row("20 C 100 %: dew point 20 C", 20, 100, m, Td, 20.0, 0.01);
    row("20 C 100 %: vapour pressure 23.4 mbar", 20, 100, m, E, 23.39, 0.1);
    row("20 C 100 %: mixing ratio 14.7 g/kg", 20, 100, m, R, 14.7, 0.1);
    row("20 C 100 %: absolute humidity 17.3 g/m3", 20, 100, m, A, 17.3, 0.1);
    row("-10 C 80 %: dew point -12.8 C", -10, 80, m, Td, -12.8, 0.2);
    row("-10 C 80 %: frost point -11.4 C", -10, 80, m, TfTd, -11.4, 0.2);
    row("77 F 50 %: temperature", 25, 50, i, T, 77.0, 1e-9);
    row("77 F 50 %: dew point 56.9 F", 25, 50, i, Td, 56.9, 0.2);
    row("77 F 50 %: wet bulb 64.4 F", 25, 50, i, Tw, 64.4, 0.3);
    row("77 F 50 %: vapour pressure 0.229 psi", 25, 50, i, E, 0.2297, 0.002);
    row("77 F 50 %: mixing ratio 69 gr/lb", 25, 50, i, R, 69.0, 0.5);
    row("77 F 50 %: absolute humidity 5.02 gr/ft3", 25, 50, i, A, 5.02, 0.05);
    row("77 F 50 %: enthalpy 29.3 BTU/lb", 25, 50, i, S, 29.3, 0.3);
    row("14 F 80 %: frost point 11.5 F", -10, 80, i, TfTd, 11.5, 0.4);
}

void TestPsychrometrics::referencePoints()
{
    QFETCH(double, celsius);
    QFETCH(double, rh);
    QFETCH(Units, units);
    QFETCH(int, entry);
    QFETCH(double, expected);
    QFETCH(double, tolerance);
    const double value = Psychrometrics::measurementBlock(celsius, rh, units)[size_t(entry)];
    QVERIFY2(qAbs(value - expected) <= tolerance, qPrintable(QString("got %1").arg(value, 0, 'g', 6)));
}

void TestPsychrometrics::dryAirStaysFinite()
{
    for (const Units units : {Units::Metric, Units::Imperial})
        for (const double value : Psychrometrics::measurementBlock(-40, 0, units))
            QVERIFY(std::isfinite(value));
}

QTEST_GUILESS_MAIN(TestPsychrometrics)
#include "tst_psychrometrics.moc"
