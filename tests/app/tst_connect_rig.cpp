#include "tst_connect_rig.h"

#include "constant.h"
#include "frame.h"

#include <QApplication>
#include <QTimer>
#include <QtTest>

namespace ConnectRig {

RequestTimings shortTimings()
{
    return RequestTimings::allAlike({5, 10, 40});
}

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
    main->setConnectionTimings(shortTimings());
    // These tests connect again and again; what a reconnect asks of the record is tried elsewhere.
    main->setRecordQuestion([](QWidget *, const QString &) { return Main::RecordAnswer::Discard; });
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
    QTimer poll;
    bool acted = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (!acted) {
            acted = true;
            act(modal);
        }
        if (modal->isVisible())
            modal->close();
    });
    poll.start(10);
    trigger();
    QVERIFY(acted);
}

RegisterPeer::RegisterPeer(int id, const RegisterMap &map, int silentAt)
    : id(id), map(map), silentAt(silentAt), peer([this](const QByteArray &request) { return answer(request); })
{
}

QList<ScriptedPeer::Piece> RegisterPeer::answer(const QByteArray &request)
{
    if (++count == silentAt || quint8(request.at(0)) != id)
        return {};
    const auto wordAt = [&request](int i) { return int((quint8(request.at(i)) << 8) | quint8(request.at(i + 1))); };
    QByteArray reply = request.left(2);
    if (quint8(request.at(1)) == Frame::readHolding) {
        const int words = wordAt(4);
        reply.append(char(2 * words));
        for (quint16 word : map.block(wordAt(2), words)) {
            reply.append(char(word >> 8));
            reply.append(char(word & 0xFF));
        }
    } else {
        reply = request.left(6);
    }
    return {{0, ScriptedPeer::withCrc(reply)}};
}

} // namespace ConnectRig
