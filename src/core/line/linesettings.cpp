#include "line/linesettings.h"

#include "model/constant.h"

namespace LineSettings {

QSerialPort::Parity parityOf(int dataFrameIndex)
{
    return QSerialPort::Parity(Constant::parity.value(dataFrameIndex, QSerialPort::NoParity));
}

QSerialPort::StopBits stopBitsOf(int dataFrameIndex)
{
    return dataFrameIndex % 2 == 1 ? QSerialPort::TwoStop : QSerialPort::OneStop;
}

QString frameName(int dataFrameIndex)
{
    if (dataFrameIndex < 0 || dataFrameIndex >= Constant::parity.size())
        return {};
    const QSerialPort::Parity parity = parityOf(dataFrameIndex);
    const char letter = parity == QSerialPort::EvenParity ? 'E' : parity == QSerialPort::OddParity ? 'O' : 'N';
    const char stopBits = stopBitsOf(dataFrameIndex) == QSerialPort::TwoStop ? '2' : '1';
    return QString("%1%2%3").arg(letter).arg(8).arg(stopBits);
}

std::optional<int> frameIndex(const QString &text)
{
    for (int i = 0; i < Constant::parity.size(); ++i)
        if (text.compare(frameName(i), Qt::CaseInsensitive) == 0 || text == QString::number(i))
            return i;
    return std::nullopt;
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
