// Configuration profiles: a device's settings to a JSON file and back, whatever the locale; what
// a profile that is no profile is told; and when a profile fits a device.
#include "commalocale.h"
#include "devicefixture.h"
#include "model/constant.h"
#include "settings/profile.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QStringList keysOf(const QVector<Profile::Difference> &differences)
{
    QStringList keys;
    for (const Profile::Difference &d : differences)
        keys << d.setting->key;
    return keys;
}

QByteArray profileWith(const QByteArray &settings)
{
    return R"({"format": "ruvi-profile", "version": 1, "settings": )" + settings + "}";
}

} // namespace

class TestProfile : public QObject
{
    Q_OBJECT

private slots:
    void savedAndLoadedUnderCommaLocale();
    void unreadSettingIsNotSaved();
    void unwritableFile();
    void malformed_data();
    void malformed();
    void commentsAndAPartialProfile();
    void fitsAnotherProductType_data();
    void fitsAnotherProductType();
    void lineSettingsSplitOff();
};

void TestProfile::savedAndLoadedUnderCommaLocale()
{
    CommaLocale locale;
    QString error;
    if (!locale.apply(&error))
        QSKIP(qPrintable(error));
    const DeviceModel device = DeviceFixture::model(3);
    const auto profile = Profile::of(device, "from the test", &error);
    QVERIFY2(profile, qPrintable(error));
    QTemporaryDir dir;
    const QString path = dir.filePath("site.json");
    QVERIFY2(Profile::save(path, *profile, &error), qPrintable(error));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject written = QJsonDocument::fromJson(file.readAll()).object();
    QCOMPARE(written.value("version").toInt(), Profile::formatVersion);
    QCOMPARE(written.value("_comment").toString(), QString("from the test"));
    QCOMPARE(written.value("device").toObject().value("serial").toString(), QString("A-0005"));
    QCOMPARE(written.value("device").toObject().value("productType").toInt(), 3);
    const QJsonObject settings = written.value("settings").toObject();
    QCOMPARE(settings.size(), WritableSettings::all().size());
    QCOMPARE(settings.value("alarm_setpoint").toDouble(), 12.7);
    QCOMPARE(settings.value("rh_offset").toDouble(), 0.29);
    QCOMPARE(settings.value("alarm_quantity").toString(), QString("RelHum (RH)"));
    QCOMPARE(settings.value("frame").toString(), QString("E81"));
    QCOMPARE(settings.value("baud").toInt(), 19200);
    file.seek(0);
    QVERIFY(!file.readAll().contains("12,7"));

    const auto loaded = Profile::load(path, &error);
    QVERIFY2(loaded, qPrintable(error));
    QCOMPARE(Profile::productType(*loaded), std::optional<int>(3));
    const auto none = Profile::differences(*loaded, device, &error);
    QVERIFY2(none, qPrintable(error));
    QCOMPARE(keysOf(*none), QStringList());

    DeviceModel other = device;
    other.configuration.alarm->setpoint = 12.8f;
    other.display.filter = 0;
    const auto two = Profile::differences(*loaded, other, &error);
    QVERIFY2(two, qPrintable(error));
    QCOMPARE(keysOf(*two), (QStringList{"alarm_setpoint", "filter"}));
    QCOMPARE(Profile::text(two->first(), other), QString("alarm_setpoint: 12.8 -> 12.7"));
    QCOMPARE(Profile::text(two->last(), other), QString("filter: Off -> Heavy"));
}

void TestProfile::unreadSettingIsNotSaved()
{
    DeviceModel device = DeviceFixture::model(1);
    device.display.out1->highScale.reset();
    device.display.line3Quantity = 40;
    QString error;
    QVERIFY(!Profile::of(device, {}, &error));
    QCOMPARE(error, QString("out1_high_scale was not read from the device; line3_quantity reads the quantity code "
                            "40, which this product does not list"));
}

void TestProfile::unwritableFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("missing/site.json");
    QString error;
    QVERIFY(!Profile::save(path, *Profile::of(DeviceFixture::model(3), {}, &error), &error));
    QVERIFY2(error.startsWith("cannot write " + path + ": "), qPrintable(error));
    QVERIFY(!QFile::exists(path));
}

void TestProfile::malformed_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("told");
    QTest::newRow("not JSON") << QByteArray("{\"format\": ") << "not JSON: ";
    QTest::newRow("empty file") << QByteArray() << "not JSON: ";
    QTest::newRow("a list") << QByteArray("[1, 2]") << "no JSON object";
    QTest::newRow("no format") << QByteArray(R"({"version": 1, "settings": {"unit": 0}})")
                               << "no \"format\": \"ruvi-profile\"";
    QTest::newRow("another format") << QByteArray(R"({"format": "csv", "version": 1, "settings": {"unit": 0}})")
                                    << "no \"format\": \"ruvi-profile\"";
    QTest::newRow("later version") << QByteArray(R"({"format": "ruvi-profile", "version": 2, "settings": {}})")
                                   << "profile version 2, but this program reads version 1 at most";
    QTest::newRow("version as text") << QByteArray(R"({"format": "ruvi-profile", "version": "1", "settings": {}})")
                                     << "\"version\" is not a whole number";
    QTest::newRow("unknown key at the top")
        << QByteArray(R"({"format": "ruvi-profile", "version": 1, "setings": {}, "settings": {"unit": 0}})")
        << "unknown key \"setings\"";
    QTest::newRow("device not an object")
        << QByteArray(R"({"format": "ruvi-profile", "version": 1, "device": 3, "settings": {"unit": 0}})")
        << "\"device\" is not an object";
    QTest::newRow("no settings") << QByteArray(R"({"format": "ruvi-profile", "version": 1})")
                                 << "\"settings\" is missing or not an object";
    QTest::newRow("settings a list") << profileWith("[]") << "\"settings\" is missing or not an object";
    QTest::newRow("settings empty") << profileWith("{}") << "\"settings\" holds no setting";
    QTest::newRow("unknown settings, each named") << profileWith(R"({"unit": 0, "colour": 1, "Unit": 1})")
                                                  << "unknown setting \"Unit\", \"colour\"; the settings are "
                                                     "display_mode, unit,";
    QTest::newRow("value true") << profileWith(R"({"alarm_latch": true})") << "alarm_latch: a name or a number";
    QTest::newRow("value null") << profileWith(R"({"unit": null})") << "unit: a name or a number";
    QTest::newRow("value a list") << profileWith(R"({"filter": [1]})") << "filter: a name or a number";
    // JSON readers keep one of two equal keys; which the user meant is not known.
    QTest::newRow("a setting twice") << profileWith(R"({"unit": 0, "filter": 2, "unit": 1})")
                                     << "\"unit\" appears twice in \"settings\"";
    QTest::newRow("a top key twice") << QByteArray(R"({"format": "ruvi-profile", "version": 1, "settings": )"
                                                   R"({"unit": 0}, "version": 1})")
                                     << "\"version\" appears twice at the top";
    QTest::newRow("a device key twice, escaped")
        << QByteArray(R"({"format": "ruvi-profile", "version": 1, "device": {"mode": 1, "m\u006fde": 2}, )"
                      R"("settings": {"unit": 0}})")
        << "\"mode\" appears twice in \"device\"";
    QTest::newRow("a whole number as text")
        << profileWith(R"({"modbus_id": "5"})") << "modbus_id: a number is wanted, not the text \"5\"";
    QTest::newRow("an offset as text") << profileWith(R"({"temp_offset": "0.5"})")
                                       << "temp_offset: a number is wanted, not the text \"0.5\"";
    QTest::newRow("a baud rate as text") << profileWith(R"({"baud": "9600"})")
                                         << "baud: a number is wanted, not the text \"9600\"";
}

void TestProfile::malformed()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, told);
    QString error;
    QVERIFY(!Profile::parse(json, &error));
    QVERIFY2(error.contains(told), qPrintable(error));

    QTemporaryDir dir;
    const QString path = dir.filePath("bad.json");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(json) == json.size());
    file.close();
    QVERIFY(!Profile::load(path, &error));
    QVERIFY2(error.startsWith(path + ": ") && error.contains(told), qPrintable(error));
}

void TestProfile::commentsAndAPartialProfile()
{
    QString error;
    const auto profile = Profile::parse(R"({"_note": "site A", "format": "ruvi-profile", "version": 1,
        "settings": {"unit": "Metric", "alarm_setpoint": 30, "out1_range": 0}})",
                                        &error);
    QVERIFY2(profile, qPrintable(error));
    QCOMPARE(Profile::productType(*profile), std::nullopt);
    const auto differences = Profile::differences(*profile, DeviceFixture::model(3), &error);
    QVERIFY2(differences, qPrintable(error));
    QCOMPARE(keysOf(*differences), (QStringList{"unit", "alarm_setpoint"}));
}

void TestProfile::fitsAnotherProductType_data()
{
    QTest::addColumn<int>("savedFrom");
    QTest::addColumn<int>("appliedTo");
    QTest::addColumn<bool>("relay");
    QTest::addColumn<QString>("unfit");
    QTest::newRow("current to current") << 0 << 3 << true << QString();
    QTest::newRow("current to voltage: the ranges do not fit")
        << 3 << 4 << true
        << "out1_range: \"4 ~ 20 mA\" is not one of 0 ~ 1 V, 0 ~ 5 V, 0 ~ 10 V or 0 to 2; out2_range: \"4 ~ "
           "20 mA\" is not one of 0 ~ 1 V, 0 ~ 5 V, 0 ~ 10 V or 0 to 2";
    QTest::newRow("to a device without alarm relay")
        << 3 << 3 << false
        << "alarm_quantity, alarm_activation, alarm_setpoint, alarm_hysteresis, alarm_delay, alarm_latch: the "
           "device has no alarm relay";
    QTest::newRow("to RS-485 only")
        << 1 << 2 << true
        << "out1_range, out1_high_scale, out1_low_scale, out2_range, out2_high_scale, out2_low_scale: the device "
           "has no analog outputs";
    QTest::newRow("dew point to humidity-only: the quantities it lacks")
        << 12 << 7 << true
        << "out1_quantity: \"Temp (T)\" is not RelHum (RH) or 0; line3_quantity: \"DPTemp (Td)\" is not "
           "RelHum (RH) or 0";
}

void TestProfile::fitsAnotherProductType()
{
    QFETCH(int, savedFrom);
    QFETCH(int, appliedTo);
    QFETCH(bool, relay);
    QFETCH(QString, unfit);
    QString error;
    const auto saved = Profile::of(DeviceFixture::model(savedFrom), {}, &error);
    QVERIFY2(saved, qPrintable(error));
    const auto profile = Profile::parse(QJsonDocument(*saved).toJson(), &error);
    QVERIFY2(profile, qPrintable(error));
    const auto differences = Profile::differences(*profile, DeviceFixture::model(appliedTo, 2, relay), &error);
    QCOMPARE(differences.has_value(), unfit.isEmpty());
    if (!differences)
        QCOMPARE(error, unfit);
}

void TestProfile::lineSettingsSplitOff()
{
    QString error;
    const auto profile =
        Profile::parse(profileWith(R"({"unit": 1, "modbus_id": 5, "frame": "E81", "filter": "Off"})"), &error);
    QVERIFY2(profile, qPrintable(error));
    const Profile::Split split = Profile::splitOffLineSettings(*profile);
    QCOMPARE(split.staying.settings.keys(), (QStringList{"filter", "unit"}));
    QCOMPARE(split.moving.settings.keys(), (QStringList{"frame", "modbus_id"}));
    // A device without Modbus settings takes the profile without them.
    QVERIFY(!Profile::differences(*profile, DeviceFixture::model(0), &error));
    QVERIFY2(Profile::differences(split.staying, DeviceFixture::model(0), &error), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestProfile)
#include "tst_profile.moc"
