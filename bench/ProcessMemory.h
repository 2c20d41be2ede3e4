#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A memory field of a process's status in MiB: "VmRSS:" what it holds now, "VmHWM:" the most it has held. 0 when the
// status cannot be read; `pid` 0 is this process.
inline double StatusMB(const char* field, qint64 pid = 0)
{
    QFile status(pid ? QString("/proc/%1/status").arg(pid) : QString("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}
