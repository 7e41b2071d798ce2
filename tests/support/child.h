#pragma once

#include <QObject>

// The child of parent with that object name; ends the test program when there is none, since
// a test cannot go on without the widget it drives.
template <typename T> T *child(const QObject *parent, const char *name)
{
    T *object = parent->findChild<T *>(name);
    if (!object)
        qFatal("no child %s", name);
    return object;
}
