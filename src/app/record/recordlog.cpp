#include "recordlog.h"

#include <QSaveFile>
#include <cstdio>
#include <ctime>
#include <limits>

namespace {

// Local time of day for many nearby instants: localtime is looked up once a minute, since
// zone offsets are whole minutes.
class LocalTimeFormatter
{
public:
    // Writes "MM/dd HH:mm:ss" (14 characters and a zero) at out, which has room for 80.
    void format(qint64 msecs, char *out)
    {
        const qint64 seconds = msecs >= 0 ? msecs / 1000 : (msecs - 999) / 1000;
        const qint64 minute = seconds >= 0 ? seconds / 60 : (seconds - 59) / 60;
        if (minute != cachedMinute) {
            const std::time_t t = std::time_t(minute * 60);
            std::tm local{};
            localtime_r(&t, &local);
            std::snprintf(prefix, sizeof prefix, "%02d/%02d %02d:%02d:", local.tm_mon + 1, local.tm_mday, local.tm_hour,
                          local.tm_min);
            cachedMinute = minute;
        }
        std::snprintf(out, 80, "%s%02d", prefix, int(seconds - minute * 60));
    }

private:
    qint64 cachedMinute = std::numeric_limits<qint64>::min();
    char prefix[64] = {};
};

} // namespace

void RecordLog::append(qint64 msecsSinceEpoch, double out1, double out2)
{
    rows.append({msecsSinceEpoch, out1, out2});
}

void RecordLog::clear()
{
    rows.clear();
}

QByteArray RecordLog::toCsv() const
{
    QByteArray csv("Time,OUT1,OUT2\r\n");
    csv.reserve(csv.size() + rows.size() * 32);
    LocalTimeFormatter time;
    // Room for two doubles in full: "%.2f" of the largest is 312 characters.
    char line[720];
    for (const Row &row : rows) {
        time.format(row.msecs, line);
        const int n = std::snprintf(line + 14, sizeof line - 14, ",%.2f,%.2f\r\n", row.out1, row.out2);
        csv.append(line, 14 + std::min(n, int(sizeof line) - 15));
    }
    return csv;
}

bool RecordLog::save(const QString &path, QString *error) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(toCsv()) < 0 || !file.commit()) {
        if (error)
            *error = QString("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
