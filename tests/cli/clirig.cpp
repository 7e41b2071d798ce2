#include "clirig.h"

#include "model/accesscode.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QtTest>
#include <csignal>

namespace CliRig {

Run run(const QStringList &arguments, int timeoutMs, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(RUVI_CLI_PATH, arguments);
    Run result;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QList<QJsonObject> jsonLines(const QString &text, bool *ok)
{
    *ok = true;
    QList<QJsonObject> objects;
    for (const QString &line : text.split('\n', Qt::SkipEmptyParts)) {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject()) {
            qWarning("not a JSON object: %s", qPrintable(line));
            *ok = false;
            continue;
        }
        objects << document.object();
    }
    return objects;
}

Running::~Running()
{
    if (isRunning()) {
        process.kill();
        process.waitForFinished();
    }
}

bool Running::start(const QStringList &arguments, const QProcessEnvironment &environment)
{
    process.setProcessEnvironment(environment);
    process.start(RUVI_CLI_PATH, arguments);
    return process.waitForStarted(10000);
}

bool Running::stop(int signal, int timeoutMs)
{
    ::kill(pid_t(process.processId()), signal);
    return process.waitForFinished(timeoutMs);
}

int Running::status() const
{
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QString Running::out()
{
    outText += QString::fromUtf8(process.readAllStandardOutput());
    return outText;
}

QString Running::err()
{
    errText += QString::fromUtf8(process.readAllStandardError());
    return errText;
}

namespace {

SimulatorOptions lineOptions(int turnaroundMs, bool lineDelay, bool gateway)
{
    SimulatorOptions options;
    if (gateway)
        options.listenMbap = SimulatorOptions::Listen();
    options.turnaroundMs = turnaroundMs;
    options.lineDelay = lineDelay;
    return options;
}

} // namespace

Line::Line(const QVector<DeviceConfig> &devices, int turnaroundMs, bool lineDelay, bool gateway)
    : Line(devices, lineOptions(turnaroundMs, lineDelay, gateway))
{
}

Line::Line(const QVector<DeviceConfig> &devices, SimulatorOptions options)
{
    options.accessCode = AccessCode::defaultCode;
    options.logPath = dir.filePath("frames.log");
    sim = std::make_unique<Simulator>(devices, options);
}

bool Line::start(QString *error)
{
    QString why = "no temporary directory";
    if (dir.isValid() && sim->start(&why))
        return true;
    qWarning("simulator: %s", qPrintable(why));
    if (error)
        *error = why;
    return false;
}

QMultiMap<int, QString> recordFiles(const QString &folder)
{
    static const QRegularExpression name(R"(^ruvi-.+-id(\d+)-\d{8}-\d{6}\.csv$)");
    QMultiMap<int, QString> files;
    for (const QFileInfo &file : QDir(folder).entryInfoList({"*.csv"}, QDir::Files)) {
        const QRegularExpressionMatch match = name.match(file.fileName());
        if (match.hasMatch())
            files.insert(match.captured(1).toInt(), file.filePath());
    }
    return files;
}

QStringList fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n");
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace CliRig
