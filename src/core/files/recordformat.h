#pragma once

#include "files/localclock.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>

// The record file's text, shared by Save record and the journal: a header line, then one line a
// row with the local time "MM/dd HH:mm:ss" and OUT1 and OUT2 with two decimals, CR LF ends,
// ASCII. Numbers are written in the C locale's digits and decimal point whatever the desktop's
// locale; a value that is not a finite number is an empty field.
namespace RecordFormat {

extern const QByteArray header;

// value as the single-precision number the device sent; not a number when it is not finite or
// lies beyond single precision, which no device value does.
float asSingle(double value);

// Appends "%.2f" of value (as the C locale writes it) to out, or nothing when value is not finite.
void appendFixed2(QByteArray &out, double value);
// Appends text as one CSV field: quoted, with its quotes doubled, when it holds a comma, a quote
// or a line break.
void appendField(QByteArray &out, const QByteArray &text);

// Writes rows, looking up local time once a minute; the values as the single-precision numbers
// the device sent (asSingle).
class RowWriter
{
public:
    void append(QByteArray &out, qint64 msecsSinceEpoch, double out1, double out2);

private:
    LocalClock clock;
};

// True when line (with its CR LF) is a row as RowWriter writes it.
bool isRow(const QByteArray &line);

// The full record's text (Export full record, and each device's file of ruvi-cli log): the lines
// "Device ID,<id>" and "Serial number,<serial>", a header line "Time,<column>,...", then one line
// a reading: ISO 8601 local time with its UTC offset, then each value as the shortest C-locale
// text that reads back as the same single-precision value, empty when it was not a finite
// number. UTF-8, CR LF ends.
QByteArray fullHeader(int deviceId, const QString &serial, const QStringList &columns);

// Writes the full record's reading lines, looking up local time once a minute.
class FullRowWriter
{
public:
    void append(QByteArray &out, qint64 msecsSinceEpoch, const float *values, std::size_t count);

private:
    LocalClock clock;
};

// text with every character a file name should not hold replaced by '_'; "unknown" when empty.
QString safeForFileName(const QString &text);

} // namespace RecordFormat
