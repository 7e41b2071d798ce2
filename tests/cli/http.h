#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// A plain HTTP GET of a server on this machine (the log's metrics, Prometheus's API), waiting
// in the event loop up to timeoutMs. Nothing, with the reason, for no answer or a status other
// than 200.
std::optional<QByteArray> httpGet(const QString &url, int timeoutMs, QString *error);
