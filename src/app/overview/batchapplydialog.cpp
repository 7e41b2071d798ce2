#include "batchapplydialog.h"

#include "line/linetext.h"
#include "model/accesscode.h"
#include "model/constant.h"
#include "workers/linebatch.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

BatchApplyDialog::BatchApplyDialog(LinePollThread &poller, const QVector<int> &indexes,
                                   const QVector<ConnectInfo> &devices, const Profile::Contents &profile,
                                   const QString &profileName, QWidget *parent)
    : QDialog(parent), devices(devices),
      batch(new LineBatch(poller, indexes, devices, profile,
                          AccessCode::fromEnvironment().value_or(AccessCode::defaultCode), this)),
      profileName(profileName), shown(devices.size())
{
    setObjectName("batchApply");
    setWindowTitle(tr("Apply configuration to %n transmitters", nullptr, int(devices.size())));
    resize(560, 420);
    heading = new QLabel;
    heading->setWordWrap(true);
    box = new QPlainTextEdit;
    box->setObjectName("batchText");
    box->setReadOnly(true);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    apply = buttons->addButton(tr("&Apply"), QDialogButtonBox::ApplyRole);
    apply->setObjectName("batchApplyButton");
    apply->setEnabled(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(box, 1);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(apply, &QPushButton::clicked, this, [this] { begin(Phase::Applying); });

    connect(batch, &LineBatch::checked, this, [this](int device, const BatchApply::Check &check) {
        QString lines;
        if (!check.problem.isEmpty())
            lines = tr("  nothing can be written: %1").arg(check.problem);
        else if (check.differences.isEmpty())
            lines = tr("  holds the profile's settings already");
        else
            lines = "  " + check.differences.join("\n  ");
        changes = changes || !check.differences.isEmpty();
        problems = problems || !check.problem.isEmpty();
        showLines(device, lines);
    });
    connect(batch, &LineBatch::applied, this, [this](int device, const BatchApply::Outcome &outcome) {
        const QString written = outcome.written.isEmpty() ? tr("nothing") : outcome.written.join(", ");
        switch (outcome.kind) {
        case BatchApply::Outcome::Kind::Applied:
            return showLines(device, tr("  applied: %1 written and read back").arg(written));
        case BatchApply::Outcome::Kind::Unchanged:
            return showLines(device, tr("  nothing to change"));
        case BatchApply::Outcome::Kind::Failed:
            return showLines(device, tr("  failed: %1. Written: %2").arg(outcome.problem, written));
        }
    });
    connect(batch, &LineBatch::finished, this, &BatchApplyDialog::finish);
    begin(Phase::Checking);
}

void BatchApplyDialog::begin(Phase next)
{
    phase = next;
    apply->setEnabled(false);
    const bool applying = next == Phase::Applying;
    heading->setText(applying ? tr("Writing %1 to each transmitter in turn...").arg(profileName)
                              : tr("Reading each transmitter's settings to compare them with %1...").arg(profileName));
    if (!(applying ? batch->apply() : batch->check())) {
        phase = Phase::Done;
        heading->setText(tr("The line overview does not poll; start it and try again."));
    }
}

void BatchApplyDialog::finish()
{
    if (phase == Phase::Applying) {
        phase = Phase::Done;
        heading->setText(tr("Summary of writing %1 to each transmitter in turn:").arg(profileName));
        return;
    }
    phase = Phase::Checked;
    if (changes)
        heading->setText(tr("Write these settings of %1 to each transmitter? The Modbus ID and line settings stay as "
                            "the transmitters have them.")
                             .arg(profileName));
    else if (problems)
        heading->setText(tr("No transmitter can be given the settings of %1; each says why.").arg(profileName));
    else
        heading->setText(tr("Every transmitter holds the settings of %1 already.").arg(profileName));
    apply->setEnabled(changes);
}

QString BatchApplyDialog::deviceName(int device) const
{
    const ConnectInfo &info = devices.at(device);
    return tr("Device %1 at %2 %3")
        .arg(info.id)
        .arg(Constant::baudRate.value(info.baudRateIndex))
        .arg(LineText::frameName(info.dataFrameIndex));
}

void BatchApplyDialog::showLines(int device, const QString &lines)
{
    shown[device] = deviceName(device) + ":\n" + lines;
    QStringList all;
    for (const QString &entry : shown)
        if (!entry.isEmpty())
            all << entry;
    box->setPlainText(all.join("\n"));
}

QString BatchApplyDialog::text() const
{
    return box->toPlainText();
}
