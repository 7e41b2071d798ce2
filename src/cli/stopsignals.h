#pragma once

#include <QObject>
#include <memory>

class QSocketNotifier;

// SIGINT and SIGTERM as a Qt signal, so that a long command ends cleanly from its event loop
// instead of dying in the middle of a transaction. One at a time; while it lives, the two
// signals no longer end the program by themselves.
class StopSignals : public QObject
{
    Q_OBJECT

public:
    explicit StopSignals(QObject *parent = nullptr);
    ~StopSignals() override;

signals:
    void stopRequested(int signal);

private:
    std::unique_ptr<QSocketNotifier> notifier;
};
