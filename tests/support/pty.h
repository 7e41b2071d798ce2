#pragma once

#include <QByteArray>
#include <QString>

// A pseudo-terminal pair for tests: the program under test opens slavePath() as its serial port;
// the test plays the device on the master side.
class Pty
{
public:
    Pty();
    ~Pty();
    Pty(const Pty &) = delete;
    Pty &operator=(const Pty &) = delete;

    QString slavePath() const { return path; }
    int master() const { return masterFd; }

    // Waits up to timeoutMs for bytes from the program; returns what came (possibly nothing).
    QByteArray read(int timeoutMs);
    void write(const QByteArray &bytes);
    // The baud rate, data bits and stop bits the program set on its end. Parity cannot be read
    // here: the kernel clears it on a pseudo-terminal.
    int baudRate() const;
    int dataBits() const;
    bool twoStopBits() const;

private:
    int masterFd = -1;
    int slaveFd = -1; // kept open so the line survives the program closing its port
    QString path;
};
