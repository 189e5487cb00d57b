#ifndef ENGINEIDLEINTERFACE_H
#define ENGINEIDLEINTERFACE_H

// An optional second interface of a data-engine plug-in, beside
// DataEngineInterface: an engine that leaves bytes unconsumed while it
// waits for the rest of a unit (a text line) is told when the link has been
// quiet for a while, so that it can report what it holds. Engines without
// it are called only when bytes arrive. Depends on nothing but QtCore.

#include <QtPlugin>

#define EngineIdleInterface_iid "QELO+.Plugin.EngineIdleInterface"

class EngineIdleInterface
{
public:
    virtual ~EngineIdleInterface() = default;
    // How long no byte may have arrived before idle() is called.
    virtual int idle_ms() const = 0;
    // Called with the bytes process() left unconsumed, on the hub's thread
    // and under the same lock as process(); fills `frames` as process() does.
    virtual void idle(const char *data, int length) = 0;
};

Q_DECLARE_INTERFACE(EngineIdleInterface, EngineIdleInterface_iid)

#endif
