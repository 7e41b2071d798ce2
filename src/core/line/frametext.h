#pragma once

#include "line/frame.h"
#include "line/framing.h"

#include <QByteArray>
#include <QString>

// Frames as text for people: hex with the access code masked, what a request asks and what its
// reply says. One place for the program's line monitor and the simulator's frame log.
namespace FrameText {

// Upper-case hex, bytes separated by single spaces. The access code of an unlock and the CRC
// after it, from which the code could be worked back, show as XX.
QString hex(const QByteArray &frame);
// What a request asks: "Read 1024 tempFloat, 18 words", "Write 360 displayMode = 2",
// "Write 768 mainFunction, 2 words: 0101 XXXX" (an unlock's access code masked here too).
QString request(const QByteArray &request);
// What a reply says, as judged: "18 words: 41BC 0000 ...", "Written", "Exception 2: Illegal
// data address"; empty for a reply that was refused, whose verdict says why.
QString reply(const QByteArray &request, const QByteArray &reply, Frame::Verdict verdict);
// "Valid", "Exception", "No reply", "Bad CRC", "Wrong address", ...
QString verdict(Frame::Verdict verdict);

// The same for frames as a line of that framing sends and receives them: an MBAP ADU with its
// header decoded first, "TID 5, protocol 0, length 6, unit 1: Read 1024 tempFloat, 18 words",
// its PDU as in an RTU frame; bytes that are no whole ADU as hex alone.
QString hex(const QByteArray &frame, Framing framing);
QString request(const QByteArray &request, Framing framing);
QString reply(const QByteArray &request, const QByteArray &reply, Frame::Verdict verdict, Framing framing);

} // namespace FrameText
