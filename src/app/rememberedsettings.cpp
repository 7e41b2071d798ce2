#include "rememberedsettings.h"

#include "line/linename.h"
#include "line/lineoptions.h"
#include "line/linetext.h"
#include "model/constant.h"
#include "model/deviceid.h"
#include "model/numbertext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace {

const QString connectionPort = QStringLiteral("connection/port");
const QString connectionId = QStringLiteral("connection/id");
const QString connectionBaudRate = QStringLiteral("connection/baudRate");
const QString connectionDataFrame = QStringLiteral("connection/dataFrame");
const QString recordLogInterval = QStringLiteral("record/logInterval");
const QString mainWindowGeometryKey = QStringLiteral("windows/mainWindowGeometry");
const QString lineMonitorGeometryKey = QStringLiteral("windows/lineMonitorGeometry");
const QString lineOverviewGeometryKey = QStringLiteral("windows/lineOverviewGeometry");
const QString lineOverviewColumnsKey = QStringLiteral("overview/columns");
const QString overviewLineKey = QStringLiteral("overview/line");
const QString scanFirstId = QStringLiteral("scan/firstId");
const QString scanLastId = QStringLiteral("scan/lastId");
const QString scanBaudRates = QStringLiteral("scan/baudRates");
const QString scanParityNames = QStringLiteral("scan/parities");
const QString scanStopAtFirst = QStringLiteral("scan/stopAtFirst");
// Where the scan kept its turnaround allowance, 5 to 200 ms, before the line's reply timeout
// became it.
const QString scanTurnaroundMs = QStringLiteral("scan/turnaroundMs");
constexpr int scanTurnaroundMaxMs = 200;
const QString linePause = QStringLiteral("line/pauseBetweenRequestsMs");
const QString lineRetryCount = QStringLiteral("line/retries");
const QString lineReplyTimeout = QStringLiteral("line/replyTimeoutMs");

QString folderKey(RememberedSettings::FileDialog dialog)
{
    switch (dialog) {
    case RememberedSettings::FileDialog::SaveRecord:
        return QStringLiteral("folders/saveRecord");
    case RememberedSettings::FileDialog::ExportFullRecord:
        return QStringLiteral("folders/exportFullRecord");
    case RememberedSettings::FileDialog::LineMonitorSave:
        return QStringLiteral("folders/lineMonitorSave");
    case RememberedSettings::FileDialog::ChartImage:
        return QStringLiteral("folders/chartImage");
    case RememberedSettings::FileDialog::Configuration:
        return QStringLiteral("folders/configuration");
    }
    return {};
}

// In scanParities' order.
const QStringList parityNames{QStringLiteral("none"), QStringLiteral("even"), QStringLiteral("odd")};

std::optional<int> numberIn(const QVariant &value, int min, int max)
{
    const auto number = NumberText::digits(value.toString(), 10, quint32(max));
    if (!number || int(*number) < min)
        return std::nullopt;
    return int(*number);
}

// The words of a text, each a position in names; nothing when there is no text, or a word is not
// in names or is there twice. An empty text is an empty list.
std::optional<QVector<int>> positionsIn(const QVariant &value, const QStringList &names)
{
    if (!value.isValid())
        return std::nullopt;
    QVector<int> positions;
    for (const QString &word : value.toString().split(' ', Qt::SkipEmptyParts)) {
        const int position = names.indexOf(word);
        if (position < 0 || positions.contains(position))
            return std::nullopt;
        positions.append(position);
    }
    return positions;
}

QStringList baudRateNames()
{
    QStringList names;
    for (const int rate : Constant::baudRate)
        names << QString::number(rate);
    return names;
}

} // namespace

RememberedSettings::RememberedSettings()
{
    if (!QCoreApplication::organizationName().isEmpty())
        settings = std::make_unique<QSettings>();
    takeOverScanAllowance();
}

void RememberedSettings::takeOverScanAllowance()
{
    // An unnamed program starts with nothing stored.
    if (!settings || !settings->contains(scanTurnaroundMs))
        return;
    // Every scan stored its allowance, its standard 20 ms too: only another value was chosen.
    const auto ms = numberIn(settings->value(scanTurnaroundMs), LineOptions::minReplyTimeoutMs, scanTurnaroundMaxMs);
    if (ms && *ms != QuickScanOptions::defaultTurnaroundMs && !settings->contains(lineReplyTimeout))
        settings->setValue(lineReplyTimeout, *ms);
    settings->remove(scanTurnaroundMs);
}

RememberedSettings::~RememberedSettings() = default;

QVariant RememberedSettings::stored(const QString &key) const
{
    return settings ? settings->value(key) : unnamed.value(key);
}

void RememberedSettings::store(const QString &key, const QVariant &value)
{
    if (settings)
        settings->setValue(key, value);
    else
        unnamed.insert(key, value);
}

std::optional<ConnectInfo> RememberedSettings::lastConnection() const
{
    QString error;
    const auto port = LineName::parse(stored(connectionPort).toString(), &error);
    const auto id = LineText::parseId(stored(connectionId).toString(), &error);
    const auto baudRate = LineText::parseBaudRate(stored(connectionBaudRate).toString(), &error);
    const auto frame = LineText::parseFrame(stored(connectionDataFrame).toString(), &error);
    if (!port || !id || !baudRate || !frame)
        return std::nullopt;
    return ConnectInfo{*id, port->text(), *baudRate, *frame};
}

void RememberedSettings::setLastConnection(const ConnectInfo &info)
{
    store(connectionPort, info.portName);
    store(connectionId, info.id);
    store(connectionBaudRate, Constant::baudRate.value(info.baudRateIndex));
    store(connectionDataFrame, LineText::frameName(info.dataFrameIndex));
}

int RememberedSettings::logInterval() const
{
    const auto readings = numberIn(stored(recordLogInterval), 1, Constant::logInterval.last());
    return readings && Constant::logInterval.contains(*readings) ? *readings : Constant::logInterval.first();
}

void RememberedSettings::setLogInterval(int readings)
{
    store(recordLogInterval, readings);
}

QByteArray RememberedSettings::mainWindowGeometry() const
{
    return stored(mainWindowGeometryKey).toByteArray();
}

void RememberedSettings::setMainWindowGeometry(const QByteArray &geometry)
{
    store(mainWindowGeometryKey, geometry);
}

QByteArray RememberedSettings::lineMonitorGeometry() const
{
    return stored(lineMonitorGeometryKey).toByteArray();
}

void RememberedSettings::setLineMonitorGeometry(const QByteArray &geometry)
{
    store(lineMonitorGeometryKey, geometry);
}

QByteArray RememberedSettings::lineOverviewGeometry() const
{
    return stored(lineOverviewGeometryKey).toByteArray();
}

void RememberedSettings::setLineOverviewGeometry(const QByteArray &geometry)
{
    store(lineOverviewGeometryKey, geometry);
}

QByteArray RememberedSettings::lineOverviewColumns() const
{
    return stored(lineOverviewColumnsKey).toByteArray();
}

void RememberedSettings::setLineOverviewColumns(const QByteArray &state)
{
    store(lineOverviewColumnsKey, state);
}

std::optional<LineFile::Line> RememberedSettings::overviewLine() const
{
    QString error;
    return LineFile::parse(stored(overviewLineKey).toString(), &error);
}

void RememberedSettings::setOverviewLine(const LineFile::Line &line)
{
    store(overviewLineKey, LineFile::text(line));
}

QString RememberedSettings::folder(FileDialog dialog) const
{
    const QFileInfo last(stored(folderKey(dialog)).toString());
    if (last.isAbsolute() && last.isDir())
        return last.absoluteFilePath();
    // Named whether or not it exists: a dialog given a folder that is not there opens in the
    // working directory and takes the folder's name for the file's.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void RememberedSettings::setFolder(FileDialog dialog, const QString &folder)
{
    store(folderKey(dialog), folder);
}

QuickScanOptions RememberedSettings::quickScanOptions() const
{
    QuickScanOptions options;
    options.firstId = numberIn(stored(scanFirstId), DeviceId::first, DeviceId::last).value_or(options.firstId);
    options.lastId = numberIn(stored(scanLastId), DeviceId::first, DeviceId::last).value_or(options.lastId);
    if (const auto rates = positionsIn(stored(scanBaudRates), baudRateNames())) {
        options.baudRates.clear();
        for (const int position : *rates)
            options.baudRates.append(Constant::baudRate.at(position));
    }
    if (const auto parities = positionsIn(stored(scanParityNames), parityNames)) {
        options.parities.clear();
        for (const int position : *parities)
            options.parities.append(scanParities.at(position));
    }
    const QString stopAtFirst = stored(scanStopAtFirst).toString();
    if (stopAtFirst == "true" || stopAtFirst == "false")
        options.stopAtFirst = stopAtFirst == "true";
    return options;
}

void RememberedSettings::setQuickScanOptions(const QuickScanOptions &options)
{
    store(scanFirstId, options.firstId);
    store(scanLastId, options.lastId);
    QStringList rates;
    for (const int rate : options.baudRates)
        rates << QString::number(rate);
    store(scanBaudRates, rates.join(' '));
    QStringList parities;
    for (const QSerialPort::Parity parity : options.parities)
        parities << parityNames.value(scanParities.indexOf(parity));
    store(scanParityNames, parities.join(' '));
    store(scanStopAtFirst, options.stopAtFirst);
}

std::optional<int> RememberedSettings::linePauseMs() const
{
    return numberIn(stored(linePause), 0, LineOptions::maxPauseMs);
}

void RememberedSettings::setLinePauseMs(int ms)
{
    store(linePause, ms);
}

std::optional<int> RememberedSettings::lineRetries() const
{
    return numberIn(stored(lineRetryCount), 0, LineOptions::maxRetries);
}

void RememberedSettings::setLineRetries(int retries)
{
    store(lineRetryCount, retries);
}

std::optional<int> RememberedSettings::lineReplyTimeoutMs() const
{
    const auto ms = numberIn(stored(lineReplyTimeout), 0, LineOptions::maxReplyTimeoutMs);
    return ms && (*ms == 0 || *ms >= LineOptions::minReplyTimeoutMs) ? ms : std::nullopt;
}

void RememberedSettings::setLineReplyTimeoutMs(int ms)
{
    store(lineReplyTimeout, ms);
}
