#include "lineflags.h"

#include "command.h"

#include <QLocale>

namespace {

std::optional<int> number(const QString &text, int low, int high)
{
    bool ok = false;
    const int value = QLocale::c().toInt(text, &ok);
    return ok && value >= low && value <= high ? std::optional<int>(value) : std::nullopt;
}

} // namespace

void LineFlags::addTo(QCommandLineParser &parser) const
{
    parser.addOptions({retries, timeout});
}

std::optional<LineOptions> LineFlags::take(const QCommandLineParser &parser, const QString &command,
                                           const std::function<QString(const QString &)> &where) const
{
    const auto refuse = [&](const QString &message) {
        usageError(command, (where ? where(message) : QString()) + message);
        return std::nullopt;
    };
    LineOptions options = LineOptions::fieldDefaults();
    if (parser.isSet(retries)) {
        const auto value = number(parser.value(retries), 0, LineOptions::maxRetries);
        if (!value)
            return refuse(
                QString("--retries takes 0 to %1, not \"%2\"").arg(LineOptions::maxRetries).arg(parser.value(retries)));
        options.retries = *value;
    }
    if (parser.isSet(timeout)) {
        const auto value =
            number(parser.value(timeout), LineOptions::minReplyTimeoutMs, LineOptions::maxReplyTimeoutMs);
        if (!value)
            return refuse(QString("--timeout takes %1 to %2 ms, not \"%3\"")
                              .arg(LineOptions::minReplyTimeoutMs)
                              .arg(LineOptions::maxReplyTimeoutMs)
                              .arg(parser.value(timeout)));
        options.replyTimeoutMs = *value;
    }
    return options;
}

QString LineFlags::help()
{
    return QString("  --retries N    how often a request without a valid reply goes out again, 0 to %1\n"
                   "                 (default %4)\n"
                   "  --timeout MS   the reply timeout after a request has left, %2 to %3 ms, for\n"
                   "                 transmitters that answer late (default: 65 ms, 100 for floats)\n")
        .arg(LineOptions::maxRetries)
        .arg(LineOptions::minReplyTimeoutMs)
        .arg(LineOptions::maxReplyTimeoutMs)
        .arg(LineOptions::defaultRetries);
}
