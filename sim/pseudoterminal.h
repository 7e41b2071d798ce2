#pragma once

#include <QByteArray>
#include <QString>

// The simulator's line: a pseudo-terminal whose serial end (the slave) the program opens as its
// port, while the simulator plays the devices on the master end. The simulator keeps a descriptor
// of the serial end open itself, so the line and its settings survive the program closing and
// reopening its port.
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
    // Bytes that find no room (nobody reads the port) are dropped, as on an idle line.
    void write(const QByteArray &bytes);

    struct Settings
    {
        int baud; // 0 when not one of the usual rates
        bool twoStopBits;
    };
    // As the program last set them on its port. Parity cannot be read: the kernel clears it on a
    // pseudo-terminal.
    Settings settings() const;

private:
    int masterFd = -1;
    int serialFd = -1;
    QString path;
};
