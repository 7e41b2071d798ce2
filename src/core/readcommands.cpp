// The polling worker's page reads and write commands, carried out between its polls.

#include "readthread.h"

#include "constant.h"
#include "writecommand.h"

// A page whose words did not all come emits nothing, so the page keeps what it shows; the
// reads stop at the first missing block. A float that did not come stays 0.
void ReadThread::readCommand(int page)
{
    switch (page) {
    case Constant::measurementPage:
        measurementPage();
        break;
    case Constant::configurationPage:
        configurationPage();
        break;
    case Constant::displayPage:
        displayPage();
        break;
    case Constant::analogCalibPage:
        analogCalibPage();
        break;
    default:
        // The Device Info page shows what the connection read; the factory pages read nothing.
        break;
    }
}

void ReadThread::measurementPage()
{
    QList<int> codes;
    if (appendWords(codes, Constant::ch1_phyQuantity, 1) && appendWords(codes, Constant::ch2_phyQuantity, 1))
        emit measSignal(codes.at(0), codes.at(1));
}

void ReadThread::configurationPage()
{
    QList<int> integers;
    QList<double> reals{0.0, 0.0};
    bool ok = appendWords(integers, Constant::displayMode, 1) && appendWords(integers, Constant::phyUnit, 1) &&
              appendWords(integers, Constant::tempOffsetReal, 4);
    if (ok && setup.modbusFlag)
        ok = appendWords(integers, Constant::address485, 3);
    if (ok && setup.alarmFlag) {
        if (!setup.modbusFlag)
            integers << 0 << 0 << 0;
        ok = appendWords(integers, Constant::quantity, 2) && appendWords(integers, Constant::delay, 2);
        if (ok)
            readFloat(deviceId, Constant::setpoint, 2, reals, true);
    }
    if (ok)
        emit configSignal(integers, reals);
}

void ReadThread::displayPage()
{
    QList<int> codes;
    QList<int> integers;
    QList<double> reals1{0.0, 0.0};
    QList<double> reals2{0.0, 0.0};
    bool ok = appendWords(codes, Constant::ch1_phyQuantity, 1) && appendWords(codes, Constant::ch2_phyQuantity, 1);
    if (setup.analogFlag) {
        ok = ok && appendWords(integers, Constant::ch1_upperOutRange, 2) &&
             appendWords(integers, Constant::ch2_upperOutRange, 2);
        if (ok) {
            readFloat(deviceId, Constant::ch1_upperMeasRange, 2, reals1, true);
            readFloat(deviceId, Constant::ch2_upperMeasRange, 2, reals2, true);
        }
    } else {
        integers << 0 << 0 << 0 << 0;
    }
    ok = ok && appendWords(integers, Constant::out3Type, 1) && appendWords(integers, Constant::ch1_responseLevel, 1);
    if (ok)
        emit displaySignal(codes.at(0), codes.at(1), integers, reals1, reals2);
}

void ReadThread::analogCalibPage()
{
    QList<int> output1;
    QList<int> output2;
    QList<int> pwm;
    if (appendWords(output1, Constant::out1Value, 1) && appendWords(output1, Constant::out1RefValue_2nd, 4) &&
        appendWords(output2, Constant::out2Value, 1) && appendWords(output2, Constant::out2RefValue_2nd, 4) &&
        appendWords(pwm, Constant::out1PWM, 1) && appendWords(pwm, Constant::outRefPWM_2nd, 4))
        emit analogSignal(output1, output2, pwm);
}

void ReadThread::writeCommand(const WriteRequest &request)
{
    const int command = request.writeCommandIndex;
    if (!WriteCommand::isKnown(command))
        return;
    const auto writes = WriteCommand::writesOf(command, request.dataList, product, setup.analogFlag);
    bool ok = writes.has_value();
    // A chain stops at its first refused write; the writes before it stay made.
    for (const WriteCommand::Write &w : writes.value_or(QVector<WriteCommand::Write>())) {
        const bool accepted = w.block ? writeMultiple(deviceId, w.reg, w.words) : write(deviceId, w.reg, w.words.at(0));
        if (!accepted) {
            ok = ok && !w.decides;
            break;
        }
    }
    emit writeSignal(Constant::message.at(command - 1), ok);
}
