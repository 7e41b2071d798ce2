#include "master.h"

#include "model/constant.h"

#include <cerrno>
#include <cmath>

Master::Master(const QString &port, int baud, int id)
    : context(modbus_new_rtu(port.toLocal8Bit().constData(), baud, 'N', 8, 1))
{
    modbus_set_slave(context, id);
    modbus_set_response_timeout(context, 0, responseTimeoutMs * 1000);
    // Above the split fault's 20 ms gap, below its 1 s slow reply.
    modbus_set_byte_timeout(context, 0, 100000);
    connected = modbus_connect(context) == 0;
}

Master::~Master()
{
    modbus_close(context);
    modbus_free(context);
}

Master::Read Master::read(int address, int count)
{
    QVector<quint16> words(count);
    const int n = modbus_read_registers(context, address, count, words.data());
    if (n != count)
        return {{}, n < 0 ? errno : -1};
    return {words, 0};
}

int Master::readInputRegisters(int address, int count)
{
    QVector<quint16> words(count);
    return modbus_read_input_registers(context, address, count, words.data()) == count ? 0 : errno;
}

int Master::write(int address, quint16 value)
{
    return modbus_write_register(context, address, value) == 1 ? 0 : errno;
}

int Master::write(int address, const QVector<quint16> &values)
{
    return modbus_write_registers(context, address, values.size(), values.constData()) == values.size() ? 0 : errno;
}

int Master::unlock(quint16 code)
{
    return write(Constant::mainFunction, QVector<quint16>{0x0101, code});
}

float Master::floatAbcd(int address)
{
    const Read r = read(address, 2);
    return r.error ? NAN : modbus_get_float_abcd(r.words.constData());
}

float Master::floatCdab(int address)
{
    const Read r = read(address, 2);
    return r.error ? NAN : modbus_get_float_cdab(r.words.constData());
}
