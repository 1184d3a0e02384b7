#pragma once
// A service backend for the console's tests: answers from the test's script and records every
// call, installed for the object's lifetime.

#include "servicecontrol.h"

#include <QByteArray>
#include <QList>

#include <functional>

class ScriptedServiceControl : public Obrill::ServiceControl
{
public:
    ScriptedServiceControl()
        : m_previous(Obrill::setServiceControl(this))
    {
    }
    ~ScriptedServiceControl() override { Obrill::setServiceControl(m_previous); }
    ScriptedServiceControl(const ScriptedServiceControl &) = delete;
    ScriptedServiceControl &operator=(const ScriptedServiceControl &) = delete;

    int status(const QByteArray &name) override
    {
        calls << "status " + name;
        return state;
    }
    bool start(const QByteArray &name) override
    {
        calls << "start " + name;
        if (onStart)
            onStart();
        return startWorks;
    }
    bool stop(const QByteArray &name) override
    {
        calls << "stop " + name;
        return stopWorks;
    }

    // The calls other than status queries.
    QList<QByteArray> controlCalls() const
    {
        QList<QByteArray> control;
        for (const QByteArray &call : calls) {
            if (!call.startsWith("status"))
                control << call;
        }
        return control;
    }

    int state = 3; // running
    bool startWorks = true;
    bool stopWorks = true;
    std::function<void()> onStart;
    QList<QByteArray> calls;

private:
    Obrill::ServiceControl *m_previous;
};
