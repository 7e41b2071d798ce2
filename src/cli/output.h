#pragma once

#include <QJsonObject>
#include <QString>

// Standard output carries a command's results only (lines of text, or one JSON object a line),
// so that a script can read them; messages go to standard error.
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

} // namespace Output
