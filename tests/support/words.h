#pragma once

#include <QByteArray>

// Words in frames as the tests read them back: big-endian, as on the line.
namespace Words {

// The word at byte index at of frame.
inline int at(const QByteArray &frame, int at)
{
    return (quint8(frame.at(at)) << 8) | quint8(frame.at(at + 1));
}

// The register a request (function 3, 6 or 16) addresses.
inline int registerOf(const QByteArray &request)
{
    return at(request, 2);
}

} // namespace Words
