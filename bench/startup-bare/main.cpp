// The bare side of the start-up benchmarks (bench/benchstartup.h): a Qt widgets program and
// nothing else, which shows a dialog of a login's size and ends at its first Show, as the
// product's runs end at their login dialog's.
//
//   bench_startup_bare <accept button text>

#include "benchshown.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString acceptText
        = argc >= 2 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Login");

    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("User name: "), &dialog));
    layout->addWidget(new QLineEdit(&dialog));
    layout->addWidget(new QLabel(QStringLiteral("Password: "), &dialog));
    layout->addWidget(new QLineEdit(&dialog));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(new QPushButton(acceptText, &dialog));
    buttons->addWidget(new QPushButton(QStringLiteral("Cancel"), &dialog));
    layout->addLayout(buttons);
    app.installEventFilter(new BenchStartup::ShownWatcher("QDialog", &app));
    return dialog.exec();
}
