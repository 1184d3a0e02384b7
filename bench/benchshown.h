#pragma once
// How a start-up benchmark's run ends: at the first Show of a widget of the watched class it
// writes "shown" on its standard output and the process ends at once. Qt only, so that the bare
// program of the start-up benchmarks can use it without any library of the product.

#include <QEvent>
#include <QObject>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace BenchStartup {

// Ends the process as soon as a widget of the watched class is shown.
class ShownWatcher : public QObject
{
public:
    ShownWatcher(const char *className, QObject *parent)
        : QObject(parent)
        , m_className(className)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()
            && std::strcmp(watched->metaObject()->className(), m_className) == 0) {
            std::fputs("shown\n", stdout);
            std::fflush(stdout);
            ::_exit(0);
        }
        return false;
    }

private:
    const char *m_className;
};

} // namespace BenchStartup
