// The files the desktop finds the program by: the hicolor icons drawn from the same picture as
// the program's own icons, and the launcher entry and the AppStream metadata naming what the
// package installs.
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QSettings>
#include <QtTest>

namespace {

const QString appId = "com.example.ruvi";

QString source(const QString &path)
{
    return QDir(RUVI_SOURCE_DIR).filePath(path);
}

QString themeIcon(int size)
{
    return source(QString("dist/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(appId));
}

QString text(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestDesktopFiles : public QObject
{
    Q_OBJECT

private slots:
    void themeIcons_data();
    void themeIcons();
    void sameAsTheProgramsIcon_data();
    void sameAsTheProgramsIcon();
    void launcherEntry();
    void metadataNamesTheEntryAndTheScreenshots();
};

void TestDesktopFiles::themeIcons_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::newRow(qPrintable(QString("%1 px").arg(size))) << size;
}

void TestDesktopFiles::themeIcons()
{
    QFETCH(int, size);
    const QImage image(themeIcon(size), "PNG");
    QCOMPARE(image.size(), QSize(size, size));
    QVERIFY(image.hasAlphaChannel());
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
}

void TestDesktopFiles::sameAsTheProgramsIcon_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("64 px") << 64;
    QTest::newRow("128 px") << 128;
}

// Pixel by pixel against the .ico file's own bytes: the icon reader would premultiply them.
void TestDesktopFiles::sameAsTheProgramsIcon()
{
    QFETCH(int, size);
    const QImage theme = QImage(themeIcon(size), "PNG").convertToFormat(QImage::Format_ARGB32);
    QFile ico(source(QString("src/app/icons/kestro_%1x%1.ico").arg(size)));
    QVERIFY(ico.open(QIODevice::ReadOnly));
    // The directory and the bitmap header, then the rows of BGRA pixels from the bottom up.
    const QByteArray bytes = ico.readAll().mid(6 + 16 + 40);
    QVERIFY(bytes.size() >= 4 * size * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const char *bgra = bytes.constData() + 4 * ((size - 1 - y) * size + x);
            const QRgb pixel = qRgba(quint8(bgra[2]), quint8(bgra[1]), quint8(bgra[0]), quint8(bgra[3]));
            if (theme.pixel(x, y) != pixel)
                QFAIL(qPrintable(QString("pixel %1, %2").arg(x).arg(y)));
        }
}

void TestDesktopFiles::launcherEntry()
{
    QSettings entry(source("dist/" + appId + ".desktop"), QSettings::IniFormat);
    entry.beginGroup("Desktop Entry");
    QCOMPARE(entry.value("Type").toString(), QString("Application"));
    QCOMPARE(entry.value("Exec").toString(), QString("ruvi"));
    QCOMPARE(entry.value("Icon").toString(), appId);
    QCOMPARE(entry.value("Name").toString(), QString("RUVI"));
}

void TestDesktopFiles::metadataNamesTheEntryAndTheScreenshots()
{
    const QString metadata = text(source("dist/" + appId + ".metainfo.xml.in"));
    QVERIFY(metadata.contains("<id>" + appId + "</id>"));
    QVERIFY(metadata.contains("<launchable type=\"desktop-id\">" + appId + ".desktop</launchable>"));
    QVERIFY(metadata.contains("<icon type=\"stock\">" + appId + "</icon>"));
    // Every screenshot is one of docs/, which the README shows.
    const QString readme = text(source("README.md"));
    const auto images = QRegularExpression("@RUVI_SCREENSHOT_URL@/([^<]+)</image>").globalMatch(metadata);
    int count = 0;
    for (auto it = images; it.hasNext(); ++count) {
        const QString name = it.next().captured(1);
        QVERIFY2(QFile::exists(source("docs/" + name)), qPrintable(name));
        QVERIFY2(readme.contains("(docs/" + name + ")"), qPrintable(name));
    }
    QVERIFY(count >= 5);
}

QTEST_GUILESS_MAIN(TestDesktopFiles)
#include "tst_desktopfiles.moc"
