#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <memory>

class QSocketNotifier;

// Standard output carries a command's results only (lines of text, or one JSON object a line),
// so that a script can read them; messages go to standard error. Every write is checked: a
// command whose output was lost (a full disk, a closed pipe) must not end as a success.
namespace Output {

// The core prints its diagnostic lines ("search error", ...) on file descriptor 1; this points
// that at standard error and keeps the real standard output for the results. Once, at start.
void separateDiagnostics();

void result(const QString &line);
void result(const QJsonObject &object);
// Bytes to standard output as they are, line ends included (CSV's CR LF).
void resultBytes(const QByteArray &bytes);
// How much a message matters, as syslog and the journal rank them.
enum class Priority { Error = 3, Warning = 4, Info = 6 };
// A line on standard error.
void message(const QString &line, Priority priority = Priority::Info);
// From now on each message starts with its priority ("<4>") when standard error goes to the
// journal, else with the local time: for a command that runs unattended for long.
void stampMessages();
// The progress of a long command, on standard error and only when that is a terminal; one line
// redrawn in place, cleared by an empty text.
void progress(const QString &text);

// The first failed write, as "standard output: No space left on device"; empty while none
// failed.
QString failure();
// The status a command ends with: 1 instead of success once a write failed, said on standard
// error where that still works (unless a LostResults already told the command).
int finish(const QString &command, int status);

} // namespace Output

// Tells a running command that its results can no longer be written: a write to standard output
// failed, or its reader (the other end of a pipe or socket) went away, which is seen at once,
// without waiting for the next result. Once; one at a time.
class LostResults : public QObject
{
    Q_OBJECT

public:
    explicit LostResults(QObject *parent = nullptr);
    ~LostResults() override;

signals:
    // why: "standard output: No space left on device", "standard output: closed by its reader"
    void lost(const QString &why);

private:
    std::unique_ptr<QSocketNotifier> notifier;
};
