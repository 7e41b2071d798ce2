#include "files/recordformat.h"

#include "files/floattext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace RecordFormat {

const QByteArray header("Time,OUT1,OUT2\r\n");

float asSingle(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        return std::numeric_limits<float>::quiet_NaN();
    return float(value);
}

void appendFixed2(QByteArray &out, double value)
{
    if (!std::isfinite(value))
        return;
    // to_chars writes as printf does in the C locale; the largest double takes 312 characters.
    char text[330];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    out.append(text, int(result.ptr - text));
}

void appendField(QByteArray &out, const QByteArray &text)
{
    const bool quoted = text.contains(',') || text.contains('"') || text.contains('\r') || text.contains('\n');
    if (!quoted) {
        out.append(text);
        return;
    }
    out.append('"');
    out.append(QByteArray(text).replace('"', "\"\""));
    out.append('"');
}

void RowWriter::append(QByteArray &out, qint64 msecs, double out1, double out2)
{
    char time[LocalClock::recordTimeLength];
    clock.recordTime(msecs, time);
    out.append(time, sizeof time);
    out.append(',');
    appendFixed2(out, asSingle(out1));
    out.append(',');
    appendFixed2(out, asSingle(out2));
    out.append("\r\n", 2);
}

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// "MM/dd HH:mm:ss" as a pattern: 9 for a digit, anything else for itself.
bool matchesTime(const char *text)
{
    static const char pattern[] = "99/99 99:99:99";
    for (int i = 0; i < LocalClock::recordTimeLength; ++i)
        if (pattern[i] == '9' ? !isDigit(text[i]) : text[i] != pattern[i])
            return false;
    return true;
}

// Empty, or an optional minus, digits, a point and two digits.
bool isFixed2(const char *begin, const char *end)
{
    if (begin == end)
        return true;
    if (*begin == '-')
        ++begin;
    const char *point = begin;
    while (point < end && isDigit(*point))
        ++point;
    return point > begin && end - point == 3 && point[0] == '.' && isDigit(point[1]) && isDigit(point[2]);
}

} // namespace

bool isRow(const QByteArray &line)
{
    const char *begin = line.constData();
    const char *end = begin + line.size();
    if (line.size() < LocalClock::recordTimeLength + 4 || !line.endsWith("\r\n") || !matchesTime(begin) ||
        begin[LocalClock::recordTimeLength] != ',')
        return false;
    const char *first = begin + LocalClock::recordTimeLength + 1;
    const char *last = end - 2;
    const char *comma = std::find(first, last, ',');
    return comma != last && isFixed2(first, comma) && isFixed2(comma + 1, last);
}

QByteArray fullHeader(int deviceId, const QString &serial, const QStringList &columns)
{
    QByteArray text("Device ID,");
    text.append(QByteArray::number(deviceId));
    text.append("\r\nSerial number,");
    appendField(text, serial.toUtf8());
    text.append("\r\nTime");
    for (const QString &name : columns) {
        text.append(',');
        appendField(text, name.toUtf8());
    }
    text.append("\r\n");
    return text;
}

void FullRowWriter::append(QByteArray &out, qint64 msecs, const float *values, std::size_t count)
{
    char time[LocalClock::isoTimeLength];
    clock.isoTime(msecs, time);
    out.append(time, sizeof time);
    for (std::size_t i = 0; i < count; ++i) {
        out.append(',');
        FloatText::appendShortest(out, values[i]);
    }
    out.append("\r\n", 2);
}

QString safeForFileName(const QString &text)
{
    QString safe;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        const bool kept = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' ||
                          u == '_' || (u == '.' && !safe.isEmpty());
        safe.append(kept ? c : QChar('_'));
    }
    return safe.isEmpty() ? QString("unknown") : safe.left(32);
}

} // namespace RecordFormat
