// The shortest text of a float and the double that JSON writers print as that text: both read
// back as the very float, under a comma-decimal locale too.
#include "commalocale.h"
#include "files/floattext.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <limits>

class TestFloatText : public QObject
{
    Q_OBJECT

private slots:
    void shortest_data();
    void shortest();
    void everyFloatReadsBack();
};

void TestFloatText::shortest_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("12.7, not its double") << 12.7f << "12.7";
    QTest::newRow("0.1") << 0.1f << "0.1";
    QTest::newRow("negative") << -40.25f << "-40.25";
    QTest::newRow("whole") << 80.0f << "80";
    // As JSON writes it, so that CSV and JSON agree.
    QTest::newRow("negative zero") << -0.0f << "0";
    QTest::newRow("largest") << std::numeric_limits<float>::max() << "3.4028235e+38";
    QTest::newRow("smallest subnormal") << std::numeric_limits<float>::denorm_min() << "1e-45";
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << "nan";
    QTest::newRow("infinity") << -std::numeric_limits<float>::infinity() << "-inf";
}

void TestFloatText::shortest()
{
    QFETCH(float, value);
    QFETCH(QString, text);
    QCOMPARE(FloatText::shortest(value), text);
    QByteArray appended("x");
    FloatText::appendShortest(appended, value);
    QCOMPARE(appended, std::isfinite(value) ? "x" + text.toLatin1() : QByteArray("x"));
}

void TestFloatText::everyFloatReadsBack()
{
    CommaLocale locale;
    QString error;
    QVERIFY2(locale.apply(&error), qPrintable(error));
    QRandomGenerator random(20240420);
    for (int i = 0; i < 100000; ++i) {
        const quint32 bits = random.generate();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value))
            continue;
        const QString text = FloatText::shortest(value);
        QCOMPARE(QLocale::c().toFloat(text), value);
        // The double a JSON writer prints as its own shortest text: that of the float.
        QCOMPARE(FloatText::asDecimal(value), QLocale::c().toDouble(text));
        // Through a JSON document, as a reading or a setting travels.
        const QByteArray json = QJsonDocument(QJsonObject{{"v", FloatText::asDecimal(value)}}).toJson();
        const float back = float(QJsonDocument::fromJson(json).object().value("v").toDouble());
        QVERIFY2(back == value || (back == 0 && value == 0), json.constData());
    }
}

QTEST_GUILESS_MAIN(TestFloatText)
#include "tst_floattext.moc"
