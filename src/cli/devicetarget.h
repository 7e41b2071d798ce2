#pragma once

#include "deviceoptions.h"
#include "exitstatus.h"
#include "line/connectinfo.h"
#include "model/devicemodel.h"
#include "settings/settingsline.h"

#include <QCommandLineParser>
#include <QString>
#include <memory>
#include <optional>

// The one transmitter a command reads and writes the settings of: --port PATH --id N
// [--baud RATE] [--frame F] (9600 and N81 unless given), the access code from RUVI_ACCESS_CODE,
// and the line to it.
class DeviceTarget
{
public:
    explicit DeviceTarget(const QString &command);

    void addOptions(QCommandLineParser &parser) const;
    // Takes the options and the access code; nothing when they are good, otherwise the usage
    // error status, its message printed.
    std::optional<int> take(const QCommandLineParser &parser);

    // "device 1 on /dev/ttyUSB0 (9600 N81)", at the address and line the device answers at now.
    QString name() const;
    // Opens the line and reads the device; nothing when that failed, with the message printed.
    std::optional<DeviceModel> open();
    SettingsLine &line() { return *settingsLine; }
    // Prints "ruvi-cli COMMAND: DEVICE: message"; returns status.
    int failure(const QString &message, int status = ExitStatus::deviceFailure) const;
    // Writes the changes, each group whole, and reads them back; the exit status, with what
    // went wrong printed. Once the writes are known to be possible, prints the lines that show
    // the changes; a dry run ends there.
    int write(const QVector<SettingWrites::Change> &changes, const QStringList &shown, DeviceModel &device,
              bool dryRun = false);

private:
    QString command;
    DeviceOptions options;
    ConnectInfo info;
    std::unique_ptr<SettingsLine> settingsLine;
};
