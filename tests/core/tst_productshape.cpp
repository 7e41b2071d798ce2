#include "device/livereading.h"
#include "model/constant.h"
#include "model/productshape.h"

#include <QtTest>

class TestProductShape : public QObject
{
    Q_OBJECT

private slots:
    void shape_data();
    void shape();
    void quantityCodes();
    void everyPolledQuantityHasItsLabel();
};

void TestProductShape::shape_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("modeRead");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("names");
    QTest::addColumn<QVector<int>>("labels");
    QTest::addColumn<QString>("title5");
    QTest::addColumn<bool>("modbus");
    QTest::addColumn<int>("analog");
    const QVector<int> nine{1, 2, 3, 4, 5, 6, 7, 8, 9};
    const QVector<int> six{1, 2, 3, 4, 5, 6};
    QTest::newRow("current, mode 0") << 0 << 0 << 0 << 2 << QVector<int>{1, 2} << "" << false << Constant::curr;
    QTest::newRow("voltage, mode 1") << 1 << 1 << 1 << 3 << QVector<int>{1, 2, 3} << "" << false << Constant::volt;
    QTest::newRow("RS-485, mode 2") << 2 << 2 << 2 << 9 << nine << "WBTemp" << true << Constant::rs485;
    QTest::newRow("M47 current, unknown mode 7") << 3 << 7 << 0 << 2 << QVector<int>{1, 2} << "" << true << 0;
    QTest::newRow("temperature only") << 5 << 2 << 4 << 1 << QVector<int>{1} << "" << true << Constant::curr;
    QTest::newRow("humidity only") << 8 << 0 << 5 << 1 << QVector<int>{2} << "" << true << Constant::volt;
    QTest::newRow("dew point current") << 9 << 2 << 3 << 6 << six << "PPM(v)" << false << Constant::curr;
    QTest::newRow("dew point voltage") << 10 << 0 << 3 << 6 << six << "PPM(v)" << false << Constant::volt;
    QTest::newRow("dew point RS-485") << 11 << 1 << 3 << 6 << six << "PPM(v)" << true << Constant::rs485;
    QTest::newRow("MV35") << 14 << 2 << 3 << 6 << six << "PPM(v)" << true << Constant::volt;
    QTest::newRow("unknown type 15 as type 2") << 15 << 1 << 1 << 3 << QVector<int>{1, 2, 3} << "" << true << 2;
    QTest::newRow("type 65535") << 65535 << 9 << 0 << 2 << QVector<int>{1, 2} << "" << true << 2;
}

void TestProductShape::shape()
{
    QFETCH(int, type);
    QFETCH(int, modeRead);
    QFETCH(int, mode);
    QFETCH(int, names);
    QFETCH(QVector<int>, labels);
    QFETCH(QString, title5);
    QFETCH(bool, modbus);
    QFETCH(int, analog);
    const ProductShape shape = ProductShape::of(type, modeRead);
    QCOMPARE(shape.prodMode, mode);
    QCOMPARE(shape.quantityNames.size(), names);
    QCOMPARE(shape.labelsShown, labels);
    QCOMPARE(shape.title5, title5);
    QCOMPARE(shape.modbus, modbus);
    QCOMPARE(shape.analogType, analog);
}

void TestProductShape::quantityCodes()
{
    const ProductShape humidity = ProductShape::of(7, 0);
    QCOMPARE(humidity.quantityNames, QStringList{"RelHum (RH)"});
    QCOMPARE(humidity.codeOfIndex(0), 1);
    QCOMPARE(humidity.indexOfCode(1), 0);
    QCOMPARE(humidity.indexOfCode(0), -1);
    QCOMPARE(humidity.codeOfIndex(-1), -1);
    QCOMPARE(Constant::measureName.value(humidity.measureNameOfCode(1)), QString("RelHum (RH)"));

    const ProductShape dewPoint = ProductShape::of(12, 0);
    QCOMPARE(dewPoint.quantityNames.at(4), QString("PPMv"));
    QCOMPARE(dewPoint.codeOfIndex(4), 4);
    QCOMPARE(Constant::measureName.value(dewPoint.measureNameOfCode(4)), QString("PPMv"));
    QCOMPARE(Constant::measureName.value(dewPoint.measureNameOfCode(5)), QString("PPMw"));
    QCOMPARE(dewPoint.measureNameOfCode(6), -1);

    const ProductShape advanced = ProductShape::of(0, 2);
    QCOMPARE(advanced.indexOfCode(8), 8);
    QCOMPARE(advanced.indexOfCode(9), -1);
    QCOMPARE(advanced.codeOfIndex(9), -1);
    QCOMPARE(advanced.measureNameOfCode(10), 10);
    QCOMPARE(advanced.measureNameOfCode(11), -1);
}

// The Measurement page shows each value of a poll on a label the product shows, and that label
// names the same quantity.
void TestProductShape::everyPolledQuantityHasItsLabel()
{
    for (int type = 0; type <= 14; ++type) {
        for (int modeRead = 0; modeRead <= 2; ++modeRead) {
            const ProductShape shape = ProductShape::of(type, modeRead);
            const QVector<int> polled = LivePoll::quantities(shape.prodMode);
            QVERIFY(!polled.isEmpty());
            for (const int entry : polled) {
                const int label = shape.labelOfMeasureName(entry);
                const QByteArray where =
                    QString("type %1, mode %2, entry %3").arg(type).arg(modeRead).arg(entry).toUtf8();
                QVERIFY2(shape.labelsShown.contains(label + 1), where.constData());
                QVERIFY2(shape.measureNameOfLabel(label) == entry, where.constData());
            }
        }
    }
    QCOMPARE(ProductShape::of(9, 0).labelOfMeasureName(4), -1);
    QCOMPARE(ProductShape::of(0, 2).measureNameOfLabel(9), -1);
}

QTEST_APPLESS_MAIN(TestProductShape)
#include "tst_productshape.moc"
