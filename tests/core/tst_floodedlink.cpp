// A server that floods a network line as fast as TCP carries it: what the link keeps in memory
// stays within its bound (the connection's own buffer and, over telnet, the data taken in while
// a negotiation is waited for), a wait on a full buffer returns at once instead of spinning to its
// end, and a transaction on the flooded line ends with a verdict, never a valid one.
#include "line/frame.h"
#include "line/linename.h"
#include "line/modbusline.h"
#include "line/rfc2217bytes.h"
#include "line/tcpbytes.h"

#include <QRandomGenerator>
#include <QtTest>
#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Accepts one connection on a free port of 127.0.0.1 and sends random bytes on it until it goes.
class FloodingPeer
{
public:
    ~FloodingPeer()
    {
        stopping = true;
        if (client >= 0)
            ::shutdown(client, SHUT_RDWR);
        ::shutdown(listener, SHUT_RDWR);
        if (worker.joinable())
            worker.join();
        if (client >= 0)
            ::close(client);
        ::close(listener);
    }

    bool start()
    {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
            ::listen(listener, 1) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return false;
        port = ntohs(address.sin_port);
        worker = std::thread([this] { serve(); });
        return true;
    }

    int port = 0;

private:
    void serve()
    {
        client = ::accept(listener, nullptr, nullptr);
        QByteArray chunk(65536, Qt::Uninitialized);
        for (char &c : chunk)
            c = char(QRandomGenerator::global()->bounded(256));
        while (!stopping && client >= 0 && ::send(client, chunk.constData(), size_t(chunk.size()), MSG_NOSIGNAL) > 0) {
        }
    }

    int listener = -1;
    std::atomic<int> client{-1};
    std::atomic<bool> stopping{false};
    std::thread worker;
};

} // namespace

class TestFloodedLink : public QObject
{
    Q_OBJECT

private slots:
    void staysBounded_data();
    void staysBounded();
};

void TestFloodedLink::staysBounded_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::newRow("RTU over TCP") << "tcp";
    QTest::newRow("telnet with the COM port option") << "rfc2217";
}

void TestFloodedLink::staysBounded()
{
    QFETCH(QString, scheme);
    FloodingPeer peer;
    QVERIFY(peer.start());
    QString error;
    const auto name = LineName::parse(QString("%1://127.0.0.1:%2").arg(scheme).arg(peer.port), &error);
    QVERIFY2(name, qPrintable(error));
    const ConnectInfo info{1, name->text(), 4, 0};
    TcpBytes tcp;
    Rfc2217Bytes rfc2217;
    ByteLink &link = scheme == "tcp" ? static_cast<ByteLink &>(tcp) : rfc2217;
    const bool opened = scheme == "tcp" ? tcp.open(*name, info, 2000, &error) : rfc2217.open(*name, info, 2000, &error);
    QVERIFY2(opened, qPrintable(error));

    // Waits that take the flood in without reading it.
    for (int i = 0; i < 20; ++i) {
        link.waitForReadyRead(10);
        QVERIFY2(link.bytesAvailable() <= ByteLink::readBufferBytes,
                 qPrintable(QString::number(link.bytesAvailable())));
    }
    QElapsedTimer clock;
    clock.start();
    QVERIFY(link.waitForReadyRead(3000));
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));

    ModbusLine line(link);
    clock.start();
    const Reply reply = line.transact(Frame::readRequest(1, 0, 2), Timing{20, 20, 50});
    QVERIFY(!reply.valid());
    // Three tries, each the waits and the drains before and after: about a second. Coarse.
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
}

QTEST_GUILESS_MAIN(TestFloodedLink)
#include "tst_floodedlink.moc"
