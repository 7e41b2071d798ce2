#pragma once

#include <QString>
#include <QVector>
#include <modbus/modbus.h>

// libmodbus as an independent Modbus RTU master on the simulator's port, with short time-outs.
// Results are 0 or libmodbus's errno (ETIMEDOUT, EMBXILFUN, EMBBADCRC, ...).
class Master
{
public:
    Master(const QString &port, int baud, int id);
    ~Master();
    Master(const Master &) = delete;
    Master &operator=(const Master &) = delete;

    bool isConnected() const { return connected; }

    struct Read
    {
        QVector<quint16> words;
        int error;
    };
    Read read(int address, int count);
    int readInputRegisters(int address, int count);
    int write(int address, quint16 value);
    int write(int address, const QVector<quint16> &values);
    int unlock(quint16 code);

    // A float of the measurement block (ABCD) or of output1 and the scales (CDAB), decoded by
    // libmodbus; NaN when the read failed.
    float floatAbcd(int address);
    float floatCdab(int address);

    static constexpr int responseTimeoutMs = 150;

private:
    modbus_t *context;
    bool connected;
};
