// The polling worker's page reads and write commands, carried out between its polls.

#include "workers/readthread.h"

#include "device/failuretext.h"
#include "device/pagereads.h"
#include "line/diagnostics.h"
#include "model/constant.h"
#include "settings/writecommand.h"

// A page whose words did not all come emits nothing, so the page keeps what it shows; the
// reads stop at the first missing block. A float that did not come is sent as unread.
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
    if (const auto codes = PageReads::channels(*device))
        emit measSignal(codes->ch1Quantity, codes->ch2Quantity);
    else
        diagnostic("Error from close function");
}

void ReadThread::configurationPage()
{
    if (const auto values = PageReads::configuration(*device, setup.modbusFlag, setup.alarmFlag))
        emit configSignal(*values);
    else
        diagnostic("Error from close function");
}

void ReadThread::displayPage()
{
    if (const auto values = PageReads::display(*device, setup.analogFlag))
        emit displaySignal(*values);
    else
        diagnostic("Error from close function");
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
    if (!writes) {
        emit writeSignal(command, false, "a field holds a value the device cannot take");
        return;
    }
    const bool ok = WriteCommand::carryOut(*device, *writes);
    emit writeSignal(command, ok, ok ? QString() : writeFailureText(device->lastFailure()));
}
