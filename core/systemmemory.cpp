/*
 * Reports available physical memory: from GlobalMemoryStatusEx on Windows, elsewhere from the
 * MemAvailable line of /proc/meminfo, which is in kB. It returns -1 when the source cannot be read
 * or the line is absent.
 */
#include "systemmemory.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

qint64 SystemMemory::available_bytes()
{
#ifdef Q_OS_WIN
    MEMORYSTATUSEX status;
    status.dwLength = sizeof status;
    if (GlobalMemoryStatusEx(&status))
        return qint64(status.ullAvailPhys);
    return -1;
#else
    QFile info(QStringLiteral("/proc/meminfo"));
    if (!info.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : info.readAll().split('\n')) {
        if (line.startsWith("MemAvailable:")) {
            // simplified() collapses runs of spaces: "MemAvailable:   8000 kB" gives "8000", which
            // becomes 8192000 bytes.
            const QList<QByteArray> parts = line.simplified().split(' ');
            if (parts.size() >= 2)
                return parts.at(1).toLongLong() * 1024;
        }
    }
    return -1;
#endif
}
