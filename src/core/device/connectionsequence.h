#pragma once

#include "device/linescheduler.h"
#include "device/requests.h"
#include "line/connectinfo.h"
#include "model/devicemodel.h"

#include <optional>

// The connection sequence: open the line, unlock the transmitter, read its identity, sensor
// memory, channels, configuration, display and device info, let go of the line; one group on
// the line's scheduler, as the main window's connection (LineClient::Priority::First). No widgets: the
// window runs it on its own thread and fills its pages from the model; a command line can run
// it with just a port. The requests and their order:
//     unlock; prodType, relayFunction, switchState, prodMode, eepromExist;
//     with sensor memory: eepromPoint, eepromAbility, the text at eepromNo;
//     ch1_phyQuantity, ch2_phyQuantity; the Configuration page (PageReads::configuration);
//     the Display page after its channels (PageReads::outputs);
//     the texts at modelName, firmwareVersion, serialNo; two words at the calibration date.
class ConnectionSequence
{
public:
    enum class Failure {
        None,
        PortNotOpened, // the port cannot be opened (or the line's indexes lie outside the tables)
        NotUnlocked,   // no valid reply to the unlock
        NoReply        // a word or text read got no usable reply: the sequence ended there
    };
    struct Outcome
    {
        Failure failure = Failure::None;
        DeviceModel device; // complete when failure is None
        QString portError;  // why the port did not open (PortError::openFailure)
        // For NotUnlocked and NoReply: the request the sequence ended at, with its verdict.
        std::optional<RequestFailure> failedRequest;
    };

    // The waits of the connection-time requests.
    static RequestTimings defaultTimings();

    explicit ConnectionSequence(quint16 accessCode);

    void setTimings(const RequestTimings &timings) { requestTimings = timings; }
    quint16 code() const { return accessCode; }
    // Its hold on the line, for the options and tap the sequence runs with.
    LineClient &line() { return client; }

    // The whole sequence on info's line, which is let go of again when it returns.
    Outcome run(const ConnectInfo &info);

    // The unlock and the reads after it, on a line the caller keeps open (one with several
    // devices on it, say); never PortNotOpened.
    static Outcome runOn(Requests &device, quint16 accessCode);
    // The reads after the unlock, on a line the caller keeps open; nothing when a word or
    // text read got no usable reply.
    static std::optional<DeviceModel> readDevice(Requests &device);

private:
    LineClient client{LineClient::Priority::First};
    RequestTimings requestTimings = defaultTimings();
    const quint16 accessCode;
};
