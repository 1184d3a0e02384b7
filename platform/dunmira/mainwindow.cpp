/*
 * A plain QMainWindow whose login ignores the name and returns 0.
 */
#include "mainwindow.h"

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent) { }

MainWindow::~MainWindow() = default;

int MainWindow::login(const QString &user)
{
    static_cast<void>(user);
    return 0;
}

#include "moc_mainwindow.cpp"
