// ruvi-cli config against simulated transmitters: a profile saved from one (under a comma-decimal
// locale) and applied to another leaves both with the same settings; --dry-run writes nothing;
// the line settings only with --with-modbus; a malformed profile, or one for a product that
// does not fit, writes nothing.
#include "cliline.h"
#include "commalocale.h"
#include "model/constant.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

using Settings = QMap<QString, QString>;

QStringList target(const QString &action, int id)
{
    return {"config", action, "--port", "PORT", "--id", QString::number(id)};
}

// The settings the two devices share when the profile has gone from one to the other: all but
// the Modbus ID and line settings, which stay each device's own without --with-modbus.
Settings withoutLine(Settings settings)
{
    for (const char *key : {"modbus_id", "baud", "frame"})
        settings.remove(key);
    return settings;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestCliConfig : public QObject
{
    Q_OBJECT

private slots:
    void saveThenApplyToAnother();
    void dryRunWritesNothing();
    void lineSettingsOnlyWithModbus();
    void malformedProfile_data();
    void malformedProfile();
    void anotherProductDoesNotFit();
    void unreadSettingIsNotSaved();
    void usageErrors_data();
    void usageErrors();

private:
    // A profile of a device whose settings are none of the factory's.
    bool saveChanged(CliLine &line, const QString &path, QString *error);
};

bool TestCliConfig::saveChanged(CliLine &line, const QString &path, QString *error)
{
    const CliLine::Run set =
        line.run(QStringList{"set", "--port", "PORT", "--id", "1"} +
                 QStringList{"display_mode=Large", "unit=Imperial", "temp_offset=-1.25", "rh_offset=0.5",
                             "alarm_quantity=Td", "alarm_setpoint=12.7", "alarm_latch=On", "out1_quantity=Tw",
                             "out2_low_scale=-17.5", "line3_quantity=S", "filter=Heavy"});
    const CliLine::Run save = line.run(target("save", 1) << path);
    *error = set.err + save.err;
    return set.status == 0 && save.status == 0;
}

void TestCliConfig::saveThenApplyToAnother()
{
    CliLine line({simulated(1), simulated(2)});
    QString error;
    QVERIFY2(line.start(&error), qPrintable(error));
    const QString path = line.filePath("site.json");

    // Saved where numbers are written with a comma; the file has them with a point.
    CommaLocale locale;
    QVERIFY2(locale.apply(&error), qPrintable(error));
    // apply() puts LOCPATH in this process's environment.
    QProcessEnvironment comma = QProcessEnvironment::systemEnvironment();
    comma.insert("LC_ALL", CommaLocale::name);
    const CliLine::Run set = line.run({"set", "--port", "PORT", "--id", "1", "alarm_setpoint=12.7", "rh_offset=0.5"});
    QCOMPARE(set.status, 0);
    const QList<QByteArray> written = line.writesTo(1);
    const CliLine::Run save = line.run(target("save", 1) << path, comma);
    QCOMPARE(save.status, 0);
    QVERIFY2(save.err.contains("Saved 23 settings of device 1 on " + line.port()), qPrintable(save.err));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray json = file.readAll();
    QVERIFY2(json.contains("\"alarm_setpoint\": 12.7,") && json.contains("\"rh_offset\": 0.5,"), json.constData());
    QCOMPARE(line.writesTo(1), written);

    QVERIFY2(saveChanged(line, path, &error), qPrintable(error));
    const Settings first = line.settingsOf(1);
    QVERIFY(withoutLine(first) != withoutLine(line.settingsOf(2)));
    const CliLine::Run apply = line.run(target("apply", 2) << path);
    QCOMPARE(apply.status, 0);
    QVERIFY2(apply.out.contains("alarm_setpoint: 80 -> 12.7\n") && apply.out.contains("unit: Metric -> Imperial\n"),
             qPrintable(apply.out));
    QVERIFY2(apply.err.contains("read back as written"), qPrintable(apply.err));
    QCOMPARE(withoutLine(line.settingsOf(2)), withoutLine(first));
    QCOMPARE(line.settingsOf(2).value("modbus_id"), QString("2"));

    // Again: the device holds them all already.
    const QList<QByteArray> writes = line.writesTo(2);
    const CliLine::Run again = line.run(target("apply", 2) << path);
    QCOMPARE(again.status, 0);
    QCOMPARE(again.out, QString());
    QVERIFY2(again.err.contains("holds the profile's settings already"), qPrintable(again.err));
    QCOMPARE(line.writesTo(2), writes);
}

void TestCliConfig::dryRunWritesNothing()
{
    CliLine line({simulated(1), simulated(2)});
    QString error;
    QVERIFY2(line.start(&error), qPrintable(error));
    const QString path = line.filePath("site.json");
    QVERIFY2(saveChanged(line, path, &error), qPrintable(error));
    const Settings before = line.settingsOf(2);

    const CliLine::Run dry = line.run(target("apply", 2) << path << "--dry-run");
    QCOMPARE(dry.status, 0);
    QCOMPARE(dry.out.split('\n', Qt::SkipEmptyParts).size(), 11);
    QVERIFY2(dry.out.contains("filter: Light -> Heavy\n"), qPrintable(dry.out));
    QVERIFY2(dry.err.contains("Dry run: nothing written"), qPrintable(dry.err));
    // Not even the unlock.
    QCOMPARE(line.writesTo(2), QList<QByteArray>());
    QCOMPARE(line.settingsOf(2), before);
}

void TestCliConfig::lineSettingsOnlyWithModbus()
{
    CliLine line({simulated(1), simulated(2)});
    QString error;
    QVERIFY2(line.start(&error), qPrintable(error));
    const QString path = line.filePath("site.json");
    QVERIFY2(line.run(target("save", 1) << path).status == 0, "saved");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QJsonObject profile = QJsonDocument::fromJson(file.readAll()).object();
    QJsonObject settings = profile.value("settings").toObject();
    settings.insert("modbus_id", 40);
    settings.insert("baud", 19200);
    settings.insert("filter", "Middle");
    profile.insert("settings", settings);
    file.close();
    QVERIFY(writeFile(path, QJsonDocument(profile).toJson()));

    const CliLine::Run without = line.run(target("apply", 2) << path);
    QCOMPARE(without.status, 0);
    QCOMPARE(without.out, QString("filter: Light -> Middle\n"));
    QVERIFY2(without.err.contains("modbus_id: 2 -> 40 (kept; --with-modbus applies it)") &&
                 without.err.contains("baud: 9600 -> 19200 (kept;"),
             qPrintable(without.err));
    QCOMPARE(line.settingsOf(2).value("modbus_id"), QString("2"));

    const CliLine::Run with = line.run(target("apply", 2) << path << "--with-modbus");
    QCOMPARE(with.status, 0);
    QCOMPARE(with.out, QString("modbus_id: 2 -> 40\nbaud: 9600 -> 19200\n"));
    QVERIFY2(with.err.contains("Written to device 40 on " + line.port() + " (19200 N81)"), qPrintable(with.err));
    QCOMPARE(line.settingsOf(40, 1).value("filter"), QString("Middle"));
}

void TestCliConfig::malformedProfile_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("told");
    QTest::newRow("not JSON") << QByteArray("{\"format\": \"ruvi-profile\",") << "not JSON";
    QTest::newRow("unknown setting")
        << QByteArray(R"({"format": "ruvi-profile", "version": 1, "settings": {"unit": 1, "units": 1}})")
        << "unknown setting \"units\"";
    QTest::newRow("later version") << QByteArray(R"({"format": "ruvi-profile", "version": 3, "settings": {"unit": 1}})")
                                   << "profile version 3";
    QTest::newRow("value neither name nor number")
        << QByteArray(R"({"format": "ruvi-profile", "version": 1, "settings": {"unit": false}})")
        << "unit: a name or a number is wanted";
}

void TestCliConfig::malformedProfile()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, told);
    CliLine line({simulated(1)});
    QString error;
    QVERIFY2(line.start(&error), qPrintable(error));
    const QString path = line.filePath("bad.json");
    QVERIFY(writeFile(path, json));
    const CliLine::Run run = line.run(target("apply", 1) << path);
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains("ruvi-cli config apply: " + path + ": ") && run.err.contains(told), qPrintable(run.err));
    // Judged before the line is used at all.
    QCOMPARE(line.requests(), 0);
}

void TestCliConfig::anotherProductDoesNotFit()
{
    // Saved from a current product with an alarm relay, applied to a voltage one without.
    CliLine line({simulated(1), simulated(2, Constant::prodM47Volt, false), simulated(3, Constant::prodCurr)});
    QString error;
    QVERIFY2(line.start(&error), qPrintable(error));
    const QString path = line.filePath("site.json");
    QVERIFY2(saveChanged(line, path, &error), qPrintable(error));

    const CliLine::Run unfit = line.run(target("apply", 2) << path);
    QCOMPARE(unfit.status, 2);
    QVERIFY2(unfit.err.contains("device 2 on " + line.port() +
                                " (9600 N81): the profile does not fit: "
                                "out1_range: \"4 ~ 20 mA\" is not one of") &&
                 unfit.err.contains("alarm_latch: the device has no alarm relay; nothing written"),
             qPrintable(unfit.err));
    QCOMPARE(line.writesTo(2), QList<QByteArray>());

    // Type 0 has no Modbus settings; the rest of the profile fits it.
    const CliLine::Run fits = line.run(target("apply", 3) << path);
    QCOMPARE(fits.status, 0);
    QVERIFY2(fits.err.contains("saved from a product type 3 transmitter, this is type 0; each of its settings fits"),
             qPrintable(fits.err));
    QCOMPARE(withoutLine(line.settingsOf(3)), withoutLine(line.settingsOf(1)));
}

void TestCliConfig::unreadSettingIsNotSaved()
{
    CliLine line({faulty(1, Fault::Exception, Constant::ch2_upperMeasRange)});
    QString error;
    QVERIFY2(line.start(&error), qPrintable(error));
    const QString path = line.filePath("site.json");
    const CliLine::Run run = line.run(target("save", 1) << path);
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains("out2_high_scale was not read from the device; out2_low_scale was not read from the "
                              "device; nothing saved"),
             qPrintable(run.err));
    QVERIFY(!QFile::exists(path));
}

void TestCliConfig::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("told");
    QTest::newRow("no action") << QStringList{"config"} << "save or apply is wanted";
    QTest::newRow("unknown action") << QStringList{"config", "load"} << "\"load\" is neither save nor apply";
    QTest::newRow("no file") << QStringList{"config", "save", "--port", "/dev/x", "--id", "1"} << "one FILE is wanted";
    QTest::newRow("two files") << QStringList{"config", "apply", "--port", "/dev/x", "--id", "1", "a", "b"}
                               << "one FILE is wanted";
    QTest::newRow("no ID") << QStringList{"config", "save", "--port", "/dev/x", "f"} << "--id N is required";
    QTest::newRow("missing profile") << QStringList{"config", "apply", "--port", "/dev/x", "--id", "1", "/nonexistent"}
                                     << "cannot read /nonexistent";
}

void TestCliConfig::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, told);
    CliLine line({simulated(1)});
    const CliLine::Run run = line.run(arguments);
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains(told) && run.err.contains("--help"), qPrintable(run.err));
}

QTEST_GUILESS_MAIN(TestCliConfig)
#include "tst_cliconfig.moc"
