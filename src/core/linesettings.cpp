#include "linesettings.h"

#include "constant.h"

namespace LineSettings {

QSerialPort::Parity parityOf(int dataFrameIndex)
{
    return QSerialPort::Parity(Constant::parity.value(dataFrameIndex, QSerialPort::NoParity));
}

QSerialPort::StopBits stopBitsOf(int dataFrameIndex)
{
    return dataFrameIndex % 2 == 1 ? QSerialPort::TwoStop : QSerialPort::OneStop;
}

bool isValid(const ConnectInfo &info)
{
    return info.baudRateIndex >= 0 && info.baudRateIndex < Constant::baudRate.size() && info.dataFrameIndex >= 0 &&
           info.dataFrameIndex < Constant::parity.size();
}

void apply(QSerialPort &port, const ConnectInfo &info)
{
    port.setPortName(info.portName);
    port.setBaudRate(Constant::baudRate.value(info.baudRateIndex, Constant::baudRate.first()));
    port.setParity(parityOf(info.dataFrameIndex));
    port.setDataBits(QSerialPort::Data8);
    port.setStopBits(stopBitsOf(info.dataFrameIndex));
    port.setFlowControl(QSerialPort::NoFlowControl);
}

} // namespace LineSettings
