#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// What can go wrong with a simulated transmitter's replies, for tests and demonstrations.
enum class Fault {
    None,
    Silent,    // never answers
    Exception, // answers with a server-failure exception instead
    BadCrc,    // the reply's CRC is wrong
    Short,     // the reply is cut to its first half
    Split,     // the reply comes in two pieces, a gap apart
    Slow,      // the reply comes after the master has given up
    Garbage    // random bytes of the reply's length instead
};

// One simulated transmitter as `--device KEY=VALUE,...` describes it. Empty texts, an unset
// ability and an invalid calibration date stand for the product type's defaults.
struct DeviceConfig
{
    int id = 1;                 // DeviceId
    int baud = 9600;            // one of Constant::baudRate
    int frame = 0;              // data-frame index 0 to 5: N81, N82, E81, E82, O81, O82
    int type = 3;               // a product type of ProductTypes
    int mode = 2;               // the prodMode register, 0 to 2
    bool eeprom = true;         // the sensor has its own memory
    bool relay = true;          // the product has an alarm relay
    std::optional<int> ability; // sensor type code 0 to 3
    QString model;
    QString serial;
    QString firmware;
    QDate caldate;
    std::optional<double> temp; // fixed base values: given, the reading does not drift
    std::optional<double> rh;
    Fault fault = Fault::None;
    int faultEvery = 1;              // the fault hits every n-th reply
    int faultRegister = -1;          // 0 or more: the fault hits only requests at this register address
    bool faultWritesOnly = false;    // the fault hits only the replies to writes (functions 6 and 16)
    std::optional<int> turnaroundMs; // this device's reply delay; unset: the line's
    // Every measured value and both outputs read as this, whatever the air: for the master's
    // handling of values such as NaN, infinity or 1e38.
    std::optional<double> reading;
    bool switches = true; // 0x0501 moves it to its stored address and line settings
    // The field: a share of replies lost and of replies damaged (any kind), at random from a
    // seed of the device's own, so that runs repeat.
    double drop = 0;
    double noise = 0;
    int restartEverySeconds = 0;      // 0: never; else it power-cycles this often
    std::optional<int> relockSeconds; // locks again after this long without a request; unset: the line's
};

// The names of the data frames, as --device frame= takes them.
extern const QStringList frameNames;

// Parses "KEY=VALUE,..." (empty text: all defaults). On a bad key or value returns nothing and
// puts a message naming it into error.
std::optional<DeviceConfig> parseDeviceConfig(const QString &text, QString *error);

// Checks a set of devices for one line: not empty, no two with the same id and baud rate.
bool checkDeviceSet(const QVector<DeviceConfig> &devices, QString *error);

QString faultName(Fault fault);
