// The program's languages: the desktop's language picks the German catalogue, any other keeps the
// texts as written; and the catalogue holds a finished translation of every text.
#include "framerows.h"
#include "linemonitor.h"
#include "mainwindow.h"
#include "search.h"
#include "translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    void desktopLanguageChoosesGerman();
    void otherLanguagesKeepEnglish_data();
    void otherLanguagesKeepEnglish();
    void germanMnemonicsDistinct();
    void quantityTitlesStayAsWritten();
    void savedFramesStayEnglish();
    void lineMonitorFits_data();
    void lineMonitorFits();
    void scanOptionsFit_data();
    void scanOptionsFit();
    void qtTextsFollow();
    void catalogueFinished();

private:
    // The menus, three menu items, the first four pages' tabs and three captions of the
    // Configuration page.
    static QStringList shownTexts(const Main &window);
    static void reinstall(const QLocale &locale);
    // The measurement page's quantity titles, which name the full record's columns.
    static QStringList quantityTitles();
};

namespace {

const QStringList german{"&Funktion",     "&Gerät",           "&Hilfe",        "Aufzeichnung &speichern",
                         "&Verbinden",    "&Trennen",         "   Messung   ", "   Konfiguration   ",
                         "   Anzeige   ", "   Geräteinfo   ", "Anzeigemodus",  "Modbus-Verbindung",
                         "Übernehmen"};
const QStringList english{"&Function",
                          "&Device",
                          "&Help",
                          "&Save record",
                          "&Connect",
                          "&Disconnect",
                          "   Measurement   ",
                          "   Configuration   ",
                          "   Display   ",
                          "   Device Info   ",
                          "Display Mode",
                          "Modbus Connect",
                          "Apply"};

// %1, %2, ... of a text, sorted: a translation must keep every one of its source's.
QStringList placeholders(const QString &text)
{
    QStringList found;
    static const QRegularExpression marker("%L?\\d+");
    for (auto it = marker.globalMatch(text); it.hasNext();)
        found << it.next().captured().remove('L');
    found.sort();
    found.removeDuplicates();
    return found;
}

const QStringList pageCaptions{"Anzeigemodus", "Modbus-Verbindung", "Übernehmen",
                               "Display Mode", "Modbus Connect",    "Apply"};

} // namespace

QStringList TestLanguage::shownTexts(const Main &window)
{
    QStringList texts;
    for (const char *name : {"menuFunction", "menuDevice", "menuAbout"})
        texts << window.findChild<QMenu *>(name)->title();
    for (const char *name : {"menuSave_record", "MenuConnect", "MenuDisconnect"})
        texts << window.findChild<QAction *>(name)->text();
    const auto *tabs = window.findChild<QTabWidget *>("tabWidget");
    for (int i = 0; i < 4; ++i)
        texts << tabs->tabText(i);
    const auto *page = window.findChild<QWidget *>("tab_2");
    QStringList captions;
    for (const QLabel *label : page->findChildren<QLabel *>())
        captions << label->text();
    for (const QGroupBox *box : page->findChildren<QGroupBox *>())
        captions << box->title();
    for (const QAbstractButton *button : page->findChildren<QAbstractButton *>())
        captions << button->text();
    // Three of the page's captions, in either language, when the page shows them.
    for (const QString &caption : pageCaptions)
        if (captions.contains(caption))
            texts << caption;
    return texts;
}

void TestLanguage::reinstall(const QLocale &locale)
{
    for (QTranslator *translator : qApp->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    QLocale::setDefault(locale);
    installTranslations(*qApp);
}

// main() below starts the application as a German desktop would.
void TestLanguage::desktopLanguageChoosesGerman()
{
    QCOMPARE(QLocale::system().language(), QLocale::German);
    const Main window;
    QCOMPARE(shownTexts(window), german);
}

void TestLanguage::otherLanguagesKeepEnglish_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("en_GB") << QLocale(QLocale::English, QLocale::UnitedKingdom);
    // No catalogue of its own: the texts as written, not the German ones of the desktop.
    QTest::newRow("fr_FR") << QLocale(QLocale::French, QLocale::France);
    QTest::newRow("C") << QLocale::c();
}

void TestLanguage::otherLanguagesKeepEnglish()
{
    QFETCH(QLocale, locale);
    reinstall(locale);
    const Main window;
    const QStringList texts = shownTexts(window);
    reinstall(QLocale::system());
    QCOMPARE(texts, english);
}

// The translated menus keep a mnemonic on every item, none twice in one menu, and the shortcuts.
void TestLanguage::germanMnemonicsDistinct()
{
    const Main window;
    QList<const QWidget *> menus{window.findChild<QWidget *>("menubar")};
    for (const QMenu *menu : window.findChildren<QMenu *>())
        menus << menu;
    QStringList faults;
    for (const QWidget *menu : menus) {
        QMap<QString, QString> taken;
        for (const QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            const QString key = QKeySequence::mnemonic(action->text()).toString();
            if (key.isEmpty() || taken.contains(key))
                faults << action->text() + (key.isEmpty() ? " has no mnemonic" : " repeats " + taken.value(key));
            taken.insert(key, action->text());
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    QCOMPARE(window.findChild<QAction *>("MenuConnect")->shortcut(), QKeySequence(Qt::Key_F3));
    QCOMPARE(window.findChild<QAction *>("menuSave_record")->shortcut(), QKeySequence("Ctrl+S"));
}

QStringList TestLanguage::quantityTitles()
{
    const Main window;
    QStringList titles;
    for (int i = 1; i <= 9; ++i)
        titles << window.findChild<QLabel *>(QString("labelMeasureTitle_%1").arg(i))->text();
    return titles;
}

// The export's column headers stay as in any language: its columns take these titles.
void TestLanguage::quantityTitlesStayAsWritten()
{
    const QStringList german = quantityTitles();
    reinstall(QLocale::c());
    const QStringList english = quantityTitles();
    reinstall(QLocale::system());
    QCOMPARE(german, english);
    QVERIFY(english.contains("Temp"));
}

// The line monitor's table speaks German; the text it saves and copies stays as in English.
void TestLanguage::savedFramesStayEnglish()
{
    FrameRows rows;
    LineTap::Exchange silent;
    silent.request = QByteArray::fromHex("0103015E0001E424");
    silent.verdict = Frame::Verdict::NoReply;
    rows.append({silent});
    QCOMPARE(rows.headerData(FrameRows::timeColumn, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Zeit"));
    QCOMPARE(rows.index(0, FrameRows::verdictColumn).data().toString(), QString("Keine Antwort"));
    QCOMPARE(FrameRows::header(), QString("Time\tDir\tBytes\tSummary\tVerdict\tRound trip (ms)\n"));
    const QStringList line = rows.text({0}).split('\t');
    QCOMPARE(line.value(FrameRows::verdictColumn), QString("No reply"));
}

// Qt's own texts (the message boxes' standard buttons) follow, where the system has Qt's catalogue.
void TestLanguage::lineMonitorFits_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("badCrc");
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "CRC-Fehler";
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << "Bad CRC";
}

// Every header and every verdict whole in its column ("Wrong addr...", "ichtur", "Umlaufze"),
// the Show filter in the language of the column it filters.
void TestLanguage::lineMonitorFits()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, badCrc);
    reinstall(locale);
    QStringList verdicts;
    QStringList cut;
    {
        LineMonitor monitor;
        monitor.show();
        auto *choice = monitor.findChild<QComboBox *>("comBoxVerdict");
        for (int i = 0; i < choice->count(); ++i)
            verdicts << choice->itemText(i);
        auto *table = monitor.findChild<QTableView *>("tableFrames");
        QHeaderView *header = table->horizontalHeader();
        const int headerMargin = 2 * table->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int column = 0; column < FrameRows::columns; ++column) {
            const QString name = table->model()->headerData(column, Qt::Horizontal).toString();
            if (header->fontMetrics().horizontalAdvance(name) + headerMargin > header->sectionSize(column))
                cut << name;
        }
        const int cellMargin = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
        for (int i = 2; i < choice->count(); ++i)
            if (table->fontMetrics().horizontalAdvance(choice->itemText(i)) + cellMargin >
                header->sectionSize(FrameRows::verdictColumn))
                cut << choice->itemText(i);
    }
    reinstall(QLocale::system());
    QVERIFY2(verdicts.contains(badCrc), qPrintable(verdicts.join(", ")));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
}

void TestLanguage::scanOptionsFit_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("standard");
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "Standard (20 ms bei der Suche)";
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << "Standard (20 ms for a scan)";
}

// The quick scan's options whole in the Device Scan dialog as it opens, the reply timeout's
// standard text the longest of them.
void TestLanguage::scanOptionsFit()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, standard);
    reinstall(locale);
    QString shown;
    QStringList cut;
    {
        Search dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *replyTimeout = dialog.findChild<QSpinBox *>("spinBox_replyTimeout");
        shown = replyTimeout->text();
        const QWidget *options = replyTimeout->parentWidget();
        for (QWidget *widget : options->findChildren<QWidget *>())
            if ((qobject_cast<QLabel *>(widget) || qobject_cast<QAbstractButton *>(widget) ||
                 qobject_cast<QSpinBox *>(widget)) &&
                widget->width() < widget->sizeHint().width())
                cut << widget->objectName();
    }
    reinstall(QLocale::system());
    QCOMPARE(shown, standard);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
}

void TestLanguage::qtTextsFollow()
{
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    if (cancel == "Cancel")
        QSKIP("Qt's German catalogue (qttranslations) is not installed");
    QCOMPARE(cancel, QString("Abbrechen"));
}

// Every message of the German catalogue, as the build has just brought it up to date with the
// sources, has a finished translation with the same placeholders.
void TestLanguage::catalogueFinished()
{
    QFile file(RUVI_CATALOGUE);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    QXmlStreamReader xml(&file);
    QStringList faults;
    QString context;
    QString source;
    int messages = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            ++messages;
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const QString type = xml.attributes().value("type").toString();
            const QString where = context + ": \"" + source + "\"";
            // A plural text holds its forms as numerusform elements.
            QString text;
            while (!xml.atEnd() &&
                   (xml.readNext() != QXmlStreamReader::EndElement || xml.name() != QLatin1String("translation"))) {
                if (xml.isCharacters())
                    text += xml.text();
            }
            if (!type.isEmpty())
                faults << where + " is " + type;
            else if (text.trimmed().isEmpty())
                faults << where + " has no translation";
            else if (placeholders(text) != placeholders(source))
                faults << where + " loses or adds a placeholder";
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QVERIFY(messages > 100);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

int main(int argc, char *argv[])
{
    // The desktop's settings, as a German session starts the program.
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    qunsetenv("LANGUAGE");
    qputenv("LANG", "de_DE.UTF-8");
    QApplication app(argc, argv);
    installTranslations(app);
    TestLanguage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_language.moc"
