#include "mainwindow.h"

#include "util.h"
#include <wizard.h>

#include "moc_mainwindow.cpp"
