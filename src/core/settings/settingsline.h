#pragma once

#include "device/connectionsequence.h"
#include "device/linescheduler.h"
#include "line/connectinfo.h"
#include "model/devicemodel.h"
#include "settings/settingwrites.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// A transmitter's writable settings over a line of the caller's own thread (a command line, or
// the window with its polling worker paused): read them, write changes, read back what the
// device then holds. Reads need no unlock, so reading and saving a device writes nothing to
// it; the writes unlock it first.
class SettingsLine
{
public:
    // As the main window's connection (LineClient::Priority::First), or a command's.
    SettingsLine(quint16 accessCode, const RequestTimings &timings = ConnectionSequence::defaultTimings());
    // On a line that another owner keeps open (a poller's, between its turns), to info's device
    // at its baud rate and data frame, beside the main window's requests
    // (LineClient::Priority::Shared); open() is not needed for it.
    SettingsLine(const ConnectInfo &info, quint16 accessCode,
                 const RequestTimings &timings = ConnectionSequence::defaultTimings());

    // False, with the reason, when the port cannot be opened.
    bool open(const ConnectInfo &info, QString *error);
    void close();
    // The line and device the requests go to: after a Modbus settings change, the new ones.
    const ConnectInfo &info() const { return current; }
    // Its hold on the line, for the options and tap the requests run with; they stay across a
    // reopen.
    LineClient &line() { return client; }

    // The device as the connection sequence reads it, without the unlock.
    std::optional<DeviceModel> readDevice(QString *error);
    // The Configuration and Display pages into device, as the page reads do; the other values
    // stay.
    bool readPages(DeviceModel &device, QString *error);

    struct Outcome
    {
        enum class Status {
            Done,        // written and read back as written
            NotUnlocked, // the device did not take the unlock
            Refused,     // the device refused a write; the groups before it stay written
            NotReadBack, // written, but the read back got no reply
            Different    // read back otherwise than written
        };
        Status status = Status::Done;
        QString message;       // what went wrong
        QStringList written;   // the setting words of the groups the device took
        QStringList differing; // for Different: "KEY reads back X, not Y"
    };
    // Unlocks the device and writes the groups in their order, stopping at a refused one; then
    // reads again the pages they are on into device, after a Modbus settings change at the
    // device's new address and line, and compares.
    Outcome write(const QVector<SettingWrites::Group> &groups, DeviceModel &device);

private:
    // body with the requests to the current device, as one group on the line; false, with why,
    // when the line does not serve.
    bool onLine(const std::function<void(Requests &)> &body, QString *why = nullptr);

    LineClient client;
    ConnectInfo current;
    const quint16 accessCode;
    const RequestTimings timings;
};
