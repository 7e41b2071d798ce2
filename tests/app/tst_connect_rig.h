#pragma once

#include "child.h"
#include "connectinfo.h"
#include "deviceconfig.h"
#include "main.h"
#include "registermap.h"
#include "scriptedpeer.h"
#include "simulator.h"
#include "testtimings.h"

#include <QList>
#include <QObject>
#include <atomic>
#include <functional>
#include <memory>

// Shared by the connection and page-loader tests: short waits everywhere, a window ready to
// connect, and a scripted device that serves any register contents.
namespace ConnectRig {

SimulatorOptions fastLine();

std::unique_ptr<Main> window();

ConnectInfo lineOf(const QString &port, int id, int baud = 9600, int frame = 0);

DeviceConfig device(int type, int mode, bool relay = true, bool eeprom = true);

// Runs trigger; the first modal window shown goes to act, and whatever is still open is closed
// (ModalBoxes).
void withModal(const std::function<void()> &trigger, const std::function<void(QWidget *)> &act);

// A transmitter played from a register map, for contents the simulator never holds (a product
// type beyond the tables, an unknown sensor ability or quantity code). Answers function 3 from
// the map and echoes function 16; the request numbered silentAt (from 1) gets no reply.
class RegisterPeer
{
public:
    RegisterPeer(int id, const RegisterMap &map, int silentAt = 0);

    QString port() const { return peer.port(); }
    QList<QByteArray> requests() const { return peer.requests(); }

private:
    QList<ScriptedPeer::Piece> answer(const QByteArray &request);

    const int id;
    const RegisterMap map;
    const int silentAt;
    std::atomic<int> count{0};
    ScriptedPeer peer;
};

} // namespace ConnectRig
