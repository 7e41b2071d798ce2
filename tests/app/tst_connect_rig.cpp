#include "tst_connect_rig.h"

#include "constant.h"
#include "frame.h"
#include "modalboxes.h"
#include "words.h"

#include <QApplication>
#include <QTimer>
#include <QtTest>

namespace ConnectRig {

SimulatorOptions fastLine()
{
    SimulatorOptions options;
    options.turnaroundMs = 1;
    options.lineDelay = false;
    return options;
}

std::unique_ptr<Main> window()
{
    auto main = std::make_unique<Main>();
    main->setConnectionTimings(TestTimings::requests());
    return main;
}

ConnectInfo lineOf(const QString &port, int id, int baud, int frame)
{
    return ConnectInfo{id, port, int(Constant::baudRate.indexOf(baud)), frame};
}

DeviceConfig device(int type, int mode, bool relay, bool eeprom)
{
    DeviceConfig config;
    config.type = type;
    config.mode = mode;
    config.relay = relay;
    config.eeprom = eeprom;
    return config;
}

void withModal(const std::function<void()> &trigger, const std::function<void(QWidget *)> &act)
{
    const ModalBoxes modals(act);
    trigger();
    QVERIFY(!modals.seen().isEmpty());
}

RegisterPeer::RegisterPeer(int id, const RegisterMap &map, int silentAt)
    : id(id), map(map), silentAt(silentAt), peer([this](const QByteArray &request) { return answer(request); })
{
}

QList<ScriptedPeer::Piece> RegisterPeer::answer(const QByteArray &request)
{
    if (++count == silentAt || quint8(request.at(0)) != id)
        return {};
    QByteArray reply = request.left(2);
    if (quint8(request.at(1)) == Frame::readHolding) {
        const int words = Words::at(request, 4);
        reply.append(char(2 * words));
        for (quint16 word : map.block(Words::registerOf(request), words)) {
            reply.append(char(word >> 8));
            reply.append(char(word & 0xFF));
        }
    } else {
        reply = request.left(6);
    }
    return {{0, ScriptedPeer::withCrc(reply)}};
}

} // namespace ConnectRig
