#include "connectrig.h"

#include "line/frame.h"
#include "modalboxes.h"
#include "model/constant.h"
#include "words.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

namespace ConnectRig {

std::unique_ptr<Main> window()
{
    auto main = std::make_unique<Main>();
    main->setConnectionTimings(TestTimings::requests());
    // These tests connect again and again; what a reconnect asks of the record is tried elsewhere.
    main->setRecordQuestion([](QWidget *, const QString &) { return Main::RecordAnswer::Discard; });
    return main;
}

ConnectInfo lineOf(const QString &port, int id, int baud, int frame)
{
    return ConnectInfo{id, port, int(Constant::baudRate.indexOf(baud)), frame};
}

DeviceConfig device(int type, int mode, bool relay, bool eeprom)
{
    DeviceConfig config;
    config.type = type;
    config.mode = mode;
    config.relay = relay;
    config.eeprom = eeprom;
    return config;
}

void withModal(const std::function<void()> &trigger, const std::function<void(QWidget *)> &act)
{
    const ModalBoxes modals(act);
    trigger();
    QVERIFY(!modals.seen().isEmpty());
}

void setLineOption(Main &window, const char *spinBox, int value)
{
    withModal([&] { child<QAction>(&window, "MenuLineOptions")->trigger(); },
              [spinBox, value](QWidget *dialog) {
                  child<QSpinBox>(dialog, spinBox)->setValue(value);
                  dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
              });
}

} // namespace ConnectRig
