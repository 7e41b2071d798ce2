#include "about.h"

#include <QDesktopServices>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QResource>
#include <QtTest>

// The About dialog and the icon collection it shares with the other windows.
class TestAbout : public QObject
{
    Q_OBJECT

public slots:
    // Stands in for the system's web browser.
    void openUrl(const QUrl &url) { opened << url; }

private slots:
    void texts();
    void closeButtonOnly();
    void linkOpensExternally();
    void okCloses();
    void icon_data();
    void icon();

private:
    QList<QUrl> opened;
};

namespace {

QString linkTarget(const QLabel *link)
{
    const auto match = QRegularExpression("href=\"([^\"]+)\"").match(link->text());
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

void TestAbout::texts()
{
    About about;
    QCOMPARE(about.windowTitle(), QString("About RUVI UI"));
    QCOMPARE(about.windowIcon().availableSizes(), QList<QSize>{QSize(64, 64)});

    const auto title = about.findChild<QLabel *>("label_2");
    QCOMPARE(title->text(), QString("RUVI UI"));
    QCOMPARE(title->font().pointSize(), 36);
    QVERIFY(title->font().bold());
    QCOMPARE(about.findChild<QLabel *>("label_3")->text(), QString("Config setting for RUVI products"));
    for (const char *maker : {"label_4", "label_5"})
        QVERIFY2(!about.findChild<QLabel *>(maker)->text().trimmed().isEmpty(), maker);
    QCOMPARE(about.findChild<QPushButton *>("btn_ok")->text(), QString("OK"));

    const auto logo = about.findChild<QLabel *>("label");
    QVERIFY(logo->hasScaledContents());
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QCOMPARE(logo->pixmap(Qt::ReturnByValue).size(), QSize(128, 128));
#else
    QCOMPARE(logo->pixmap().size(), QSize(128, 128));
#endif

    // The maker is fictitious: its address lies in the domain reserved for examples.
    const auto link = about.findChild<QLabel *>("label_link");
    const QUrl url(linkTarget(link));
    QCOMPARE(url.scheme(), QString("https"));
    QVERIFY2(url.host() == "example.com" || url.host().endsWith(".example.com"), qPrintable(url.toString()));
    QVERIFY(link->text().contains(">" + url.toString() + "<"));
    QVERIFY(link->openExternalLinks());
}

void TestAbout::closeButtonOnly()
{
    About about;
    const Qt::WindowFlags flags = about.windowFlags();
    QVERIFY(about.isWindow());
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    for (Qt::WindowType absent :
         {Qt::WindowContextHelpButtonHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint})
        QVERIFY(!(flags & absent));
}

void TestAbout::linkOpensExternally()
{
    About about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    const auto link = about.findChild<QLabel *>("label_link");
    const QUrl url(linkTarget(link));

    opened.clear();
    QDesktopServices::setUrlHandler(url.scheme(), this, "openUrl");
    // The link is the label's whole text, drawn from its left edge and centred vertically.
    const QRect contents = link->contentsRect();
    const int textWidth = QFontMetrics(link->font()).horizontalAdvance(url.toString());
    const QPoint onLink(contents.left() + textWidth / 2, contents.center().y());
    QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, onLink);
    QDesktopServices::unsetUrlHandler(url.scheme());

    QCOMPARE(opened, QList<QUrl>{url});
    QVERIFY(about.isVisible());
}

void TestAbout::okCloses()
{
    About about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    about.findChild<QPushButton *>("btn_ok")->click();
    QVERIFY(!about.isVisible());
}

void TestAbout::icon_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<bool>("compressed");
    QTest::newRow("logo 64") << ":/Icon/Icon/kestro_64x64.ico" << 64 << qint64(16958) << true;
    QTest::newRow("logo 128") << ":/Icon/Icon/kestro_128x128.ico" << 128 << qint64(67646) << true;
    QTest::newRow("hourglass") << ":/Icon/Icon/wait.ico" << 32 << qint64(4286) << false;
    QTest::newRow("tick") << ":/Icon/Icon/ok.ico" << 32 << qint64(4286) << false;
    QTest::newRow("cross") << ":/Icon/Icon/error.ico" << 32 << qint64(4286) << false;
}

void TestAbout::icon()
{
    QFETCH(QString, path);
    QFETCH(int, pixels);
    QFETCH(qint64, bytes);
    QFETCH(bool, compressed);

    const QResource resource(path);
    QVERIFY(resource.isValid());
    QCOMPARE(resource.uncompressedSize(), bytes);
    QCOMPARE(resource.compressionAlgorithm() != QResource::NoCompression, compressed);

    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("ico"));
    QCOMPARE(reader.imageCount(), 1);
    const QImage image = reader.read();
    QCOMPARE(image.size(), QSize(pixels, pixels));
    QVERIFY(image.hasAlphaChannel());
    // Drawn on a transparent ground: the corners show through.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QVERIFY(qAlpha(image.pixel(pixels / 2, pixels / 2)) > 0);
    QCOMPARE(QIcon(path).availableSizes(), QList<QSize>{QSize(pixels, pixels)});
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
