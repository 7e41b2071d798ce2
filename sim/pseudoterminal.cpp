#include "pseudoterminal.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace {

struct Speed
{
    speed_t code;
    int baud;
};
const Speed speeds[] = {{B1200, 1200},     {B2400, 2400},     {B4800, 4800},    {B9600, 9600},
                        {B19200, 19200},   {B38400, 38400},   {B57600, 57600},  {B115200, 115200},
                        {B230400, 230400}, {B460800, 460800}, {B921600, 921600}};

QString systemError(const char *what)
{
    return QString("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

PseudoTerminal::~PseudoTerminal()
{
    if (serialFd >= 0)
        ::close(serialFd);
    if (masterFd >= 0)
        ::close(masterFd);
}

bool PseudoTerminal::open(QString *error)
{
    masterFd = posix_openpt(O_RDWR | O_NOCTTY);
    if (masterFd < 0 || grantpt(masterFd) != 0 || unlockpt(masterFd) != 0) {
        if (error)
            *error = systemError("cannot open a pseudo-terminal");
        return false;
    }
    path = QString::fromLocal8Bit(ptsname(masterFd));
    serialFd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    termios tio{};
    if (serialFd < 0 || tcgetattr(serialFd, &tio) != 0) {
        if (error)
            *error = systemError("cannot open the serial end of the pseudo-terminal");
        return false;
    }
    // A raw line at 9600 baud until the program sets its own: no echo, no line editing.
    cfmakeraw(&tio);
    cfsetspeed(&tio, B9600);
    tcsetattr(serialFd, TCSANOW, &tio);
    fcntl(masterFd, F_SETFL, fcntl(masterFd, F_GETFL) | O_NONBLOCK);
    return true;
}

QByteArray PseudoTerminal::readAvailable()
{
    QByteArray bytes;
    char buffer[1024];
    ssize_t n;
    while ((n = ::read(masterFd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, int(n));
    return bytes;
}

QByteArray PseudoTerminal::read(int timeoutMs)
{
    pollfd p{masterFd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0 || !(p.revents & POLLIN))
        return {};
    return readAvailable();
}

void PseudoTerminal::write(const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(masterFd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += n;
    }
}

PseudoTerminal::Settings PseudoTerminal::settings() const
{
    termios tio{};
    if (tcgetattr(serialFd, &tio) != 0)
        return {0, false, 0};
    const speed_t code = cfgetospeed(&tio);
    int baud = 0;
    for (const Speed &s : speeds)
        if (s.code == code)
            baud = s.baud;
    const tcflag_t size = tio.c_cflag & CSIZE;
    const int dataBits = size == CS5 ? 5 : size == CS6 ? 6 : size == CS7 ? 7 : 8;
    return {baud, (tio.c_cflag & CSTOPB) != 0, dataBits};
}
