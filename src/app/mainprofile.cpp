#include "mainwindow.h"
#include "model/accesscode.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStatusBar>
#include <QThread>

// Device > Save configuration... and Apply configuration...: the same JSON profiles as
// ruvi-cli config. The window's thread talks to the device itself while the polling worker is
// stopped, as Save record stops it: the pages are read afresh (the device may hold what an
// Apply wrote since they were shown), the box with the differences waits for the user, and the
// writes go out one group after another, each read back at once. The readings pause meanwhile.
// The Modbus ID and line settings stay as they are: the window keeps its connection's.

namespace {

QString profileFilter()
{
    return Main::tr("Configuration profiles (*.json);;All Files (*)");
}
// Save and Apply share their folder: a profile is applied from where it was saved.
constexpr auto profileDialog = RememberedSettings::FileDialog::Configuration;

QString deviceName(const ConnectInfo &info)
{
    return Main::tr("device %1").arg(info.id);
}

// The code in force: main() refuses to start with a malformed setting.
quint16 accessCode()
{
    return AccessCode::fromEnvironment().value_or(AccessCode::defaultCode);
}

} // namespace

std::optional<DeviceModel> Main::readSettingsNow(SettingsLine &line, QString *error)
{
    DeviceModel fresh = device;
    if (!line.open(connection, error) || !line.readPages(fresh, error))
        return std::nullopt;
    showSettings(fresh);
    return fresh;
}

void Main::showSettings(const DeviceModel &model)
{
    setConfig(model.configuration);
    setDisplay(model.display);
    setUnit(model.configuration.unit);
    setMeasurePhy(model.display.ch1Quantity, model.display.ch2Quantity);
}

void Main::on_MenuSaveConfiguration_triggered()
{
    if (!connectFlag)
        return;
    const QString path = withSuffix(
        saveFileQuery(this, tr("Save configuration"), remembered.folder(profileDialog), profileFilter()), ".json");
    if (path.isEmpty())
        return;
    remembered.setFolder(profileDialog, QFileInfo(path).absolutePath());
    threadStop();
    SettingsLine line(accessCode(), connectionTimings);
    windowLine.fit(line.line());
    QString error;
    const auto fresh = readSettingsNow(line, &error);
    line.close();
    thread->start();

    const QString name = deviceName(connection);
    const auto profile = fresh ? Profile::of(*fresh,
                                             // The profile's own note, in English as the file is.
                                             QString("Saved by %1 from device %2 on %3 on %4")
                                                 .arg(title, QString::number(connection.id), connection.portName,
                                                      QDateTime::currentDateTime().toString(Qt::ISODate)),
                                             &error)
                               : std::nullopt;
    if (!profile || !Profile::save(path, *profile, &error)) {
        QMessageBox::warning(this, tr("Error"), tr("The configuration of %1 was not saved: %2").arg(name, error));
        return;
    }
    statusBar()->showMessage(tr("Configuration of %1 saved to %2").arg(name, QFileInfo(path).fileName()));
}

void Main::on_MenuApplyConfiguration_triggered()
{
    if (!connectFlag)
        return;
    const QString folder = remembered.folder(profileDialog);
    const QString path = openFileQuery
                             ? openFileQuery(this, tr("Apply configuration"), folder, profileFilter())
                             : QFileDialog::getOpenFileName(this, tr("Apply configuration"), folder, profileFilter());
    if (path.isEmpty())
        return;
    remembered.setFolder(profileDialog, QFileInfo(path).absolutePath());
    QString error;
    const auto profile = Profile::load(path, &error);
    if (!profile) {
        QMessageBox::warning(this, tr("Error"), tr("The configuration was not applied: %1").arg(error));
        return;
    }
    threadStop();
    SettingsLine line(accessCode(), connectionTimings);
    windowLine.fit(line.line());
    applyProfile(line, *profile, path);
    line.close();
    thread->start();
}

void Main::applyProfile(SettingsLine &line, const Profile::Contents &profile, const QString &path)
{
    const QString name = deviceName(connection);
    const auto refuse = [&](const QString &why) {
        QMessageBox::warning(this, tr("Error"), tr("The configuration was not applied to %1: %2").arg(name, why));
    };
    QString error;
    auto fresh = readSettingsNow(line, &error);
    if (!fresh)
        return refuse(error);
    const Profile::Split split = Profile::splitOffLineSettings(profile);
    const auto differences = Profile::differences(split.staying, *fresh, &error);
    if (!differences)
        return refuse(tr("the profile does not fit: %1").arg(error));
    if (differences->isEmpty()) {
        statusBar()->showMessage(tr("%1 holds the configuration of %2 already").arg(name, QFileInfo(path).fileName()));
        return;
    }

    QStringList lines;
    QVector<SettingWrites::Change> changes;
    for (const Profile::Difference &difference : *differences) {
        lines << Profile::text(difference, *fresh);
        changes.append({difference.setting, difference.value});
    }
    QMessageBox box(QMessageBox::Question, tr("Apply configuration"),
                    tr("Write these settings of %1 to %2?").arg(path, name), QMessageBox::Apply | QMessageBox::Cancel,
                    this);
    box.setDefaultButton(QMessageBox::Cancel);
    QString details = lines.join("\n");
    if (!split.moving.settings.isEmpty())
        details += "\n\n" + tr("The Modbus ID and line settings stay as they are.");
    box.setInformativeText(details);
    if (box.exec() != QMessageBox::Apply) {
        statusBar()->showMessage(tr("Configuration not applied"));
        return;
    }

    const SettingWrites::Plan plan = SettingWrites::plan(changes, *fresh);
    if (!plan.ok())
        return refuse(plan.notHeld + plan.notCarried);
    const SettingsLine::Outcome outcome = line.write(plan.groups, *fresh);
    // The pages show what the device holds now, as far as it was read back.
    showSettings(*fresh);
    if (outcome.status != SettingsLine::Outcome::Status::Done) {
        const QString written = outcome.written.isEmpty() ? tr("nothing") : outcome.written.join(", ");
        QMessageBox::warning(this, tr("Error"),
                             tr("The configuration of %1 was not fully applied to %2: %3. Written: %4.")
                                 .arg(path, name, outcome.message, written));
        return;
    }
    statusBar()->showMessage(tr("%1 applied to %2: %3 written and read back")
                                 .arg(QFileInfo(path).fileName(), name, outcome.written.join(", ")));
}
