#pragma once

#include "child.h"
#include "deviceconfig.h"
#include "line/connectinfo.h"
#include "mainwindow.h"
#include "quicksim.h"
#include "registermap.h"
#include "registerpeer.h"
#include "simulator.h"
#include "testtimings.h"

#include <QList>
#include <QObject>
#include <atomic>
#include <functional>
#include <memory>

// Shared by the connection and page-loader tests: short waits everywhere, a window ready to
// connect, and a scripted device that serves any register contents.
namespace ConnectRig {

std::unique_ptr<Main> window();

ConnectInfo lineOf(const QString &port, int id, int baud = 9600, int frame = 0);

DeviceConfig device(int type, int mode, bool relay = true, bool eeprom = true);

// Runs trigger; the first modal window shown goes to act, and whatever is still open is closed
// (ModalBoxes).
void withModal(const std::function<void()> &trigger, const std::function<void(QWidget *)> &act);

// Sets one field of Device > Line options (its spin box's object name) and confirms the dialog.
void setLineOption(Main &window, const char *spinBox, int value);
// The window's retries, for a test about a single failure.
inline void setRetries(Main &window, int retries)
{
    setLineOption(window, "spinBoxRetries", retries);
}

} // namespace ConnectRig
