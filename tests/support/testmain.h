#pragma once
// Entry point for the suite's QtTest executables: a QApplication on the offscreen platform unless
// the caller chose another, so every test runs headless.

#include <QApplication>
#include <QTest>
#include <QThreadPool>

// Qt's raster engine blends large fills in strips on Qt's global thread pool, handed over through
// futexes ThreadSanitizer cannot follow. Under it the pool keeps one thread for good, so that no
// two of the pool's threads (which run no code of the suite) look racy against each other.
#if defined(__SANITIZE_THREAD__)
#define ORVANE_TEST_POOL()                                                                         \
    QThreadPool::globalInstance()->setMaxThreadCount(1);                                           \
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
#else
#define ORVANE_TEST_POOL()
#endif

#define ORVANE_TEST_MAIN(TestClass)                                                                \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                        \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                               \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        ORVANE_TEST_POOL()                                                                         \
        TestClass test;                                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
