#pragma once

#include "line/lineoptions.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <functional>
#include <optional>

// The options every command takes for its line: --retries N (how often a request without a
// valid reply goes out again) and --timeout MS (the turnaround allowance after a request has
// left, for transmitters that answer late).
struct LineFlags
{
    QCommandLineOption retries{"retries", {}, "n"};
    QCommandLineOption timeout{"timeout", {}, "ms"};

    void addTo(QCommandLineParser &parser) const;
    // The line's options; nothing, with the usage error printed, for a value out of range. where,
    // when given, names the place a message's option came from ("FILE:LINE: ").
    std::optional<LineOptions> take(const QCommandLineParser &parser, const QString &command,
                                    const std::function<QString(const QString &)> &where = {}) const;
    // Their lines for a command's help.
    static QString help();
};
