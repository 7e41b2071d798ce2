#pragma once

#include "line/connectinfo.h"

#include <QString>
#include <QStringList>
#include <optional>

// The program's command line: --help, --version, and a connection to make at start through the
// usual connection sequence (--port PATH --id N --baud RATE --frame F). Parsed before the window's
// application object exists, so that --help and --version need no display. The toolkit's own
// options (-platform, -style, ...) pass through to the application object.
namespace CommandLine {

struct Request
{
    enum Action { Run, Help, Version, Fail };
    Action action = Run;
    // Run: the connection to make at start, if any.
    std::optional<ConnectInfo> connect;
    // Help: the help text; Version: the version line; Fail: what was wrong, for the user.
    QString message;
};

// arguments as the program got them, its own path first.
Request parse(const QStringList &arguments);

} // namespace CommandLine
