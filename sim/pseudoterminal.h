#pragma once

#include <QByteArray>
#include <QString>

// A pseudo-terminal whose serial end (the slave) the program opens as its port, while the other
// end (the master) plays the devices: the simulator's line, and the tests' where a test plays the
// device itself. A descriptor of the serial end stays open here, so the line and its settings
// survive the program closing and reopening its port.
class PseudoTerminal
{
public:
    PseudoTerminal() = default;
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool open(QString *error);
    QString serialPath() const { return path; }
    int masterDescriptor() const { return masterFd; }

    // What the program wrote, without waiting.
    QByteArray readAvailable();
    // What the program wrote, waiting up to timeoutMs for it to begin (possibly nothing).
    QByteArray read(int timeoutMs);
    // Bytes that find no room (nobody reads the port) are dropped, as on an idle line.
    void write(const QByteArray &bytes);

    struct Settings
    {
        int baud; // 0 when not one of the usual rates
        bool twoStopBits;
        int dataBits;
    };
    // As the program last set them on its port. Parity cannot be read: the kernel clears it on a
    // pseudo-terminal.
    Settings settings() const;

private:
    int masterFd = -1;
    int serialFd = -1;
    QString path;
};
