#pragma once

#include "line/connectinfo.h"
#include "settings/profile.h"

#include <QDialog>
#include <QVector>

class LineBatch;
class LinePollThread;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The line overview's Apply configuration...: one profile for the selected transmitters. It
// opens with what each holds otherwise than the profile, read afresh; Apply writes each in turn
// (LineBatch, between the overview's rounds) and the box then lists each device's outcome.
class BatchApplyDialog : public QDialog
{
    Q_OBJECT

public:
    // indexes: the devices' rows in the overview, which are their places in the poller's list.
    BatchApplyDialog(LinePollThread &poller, const QVector<int> &indexes, const QVector<ConnectInfo> &devices,
                     const Profile::Contents &profile, const QString &profileName, QWidget *parent = nullptr);

    // What the box shows: the differences, then the summary.
    QString text() const;
    QPushButton *applyButton() const { return apply; }
    // Checking or applying.
    bool isBusy() const { return phase == Phase::Checking || phase == Phase::Applying; }

private:
    enum class Phase { Checking, Checked, Applying, Done };

    // The check or the Apply for every device; said so when the overview does not poll.
    void begin(Phase next);
    void finish();
    QString deviceName(int device) const;
    // The device's lines in the box, in the devices' order whatever order they came in.
    void showLines(int device, const QString &lines);

    const QVector<ConnectInfo> devices;
    LineBatch *batch;
    QLabel *heading;
    QPlainTextEdit *box;
    QPushButton *apply;
    const QString profileName;
    QVector<QString> shown; // each device's lines
    bool changes = false;   // some device holds a setting otherwise
    bool problems = false;  // some device can take nothing
    Phase phase = Phase::Checking;
};
