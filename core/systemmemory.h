#ifndef SYSTEMMEMORY_H
#define SYSTEMMEMORY_H

#include <QtGlobal>

// How much memory the machine can still give, for sizes the user asks for
// (the sample buffer) before they are allocated.
class SystemMemory
{
public:
    // Bytes available to a new allocation without swapping; -1 when the
    // system does not say.
    static qint64 available_bytes();
};

#endif
