#pragma once
// The logs page: the recording system's logs by type, sub-type and time range.

#include <QWidget>

class CLogs : public QWidget
{
    Q_OBJECT
public:
    explicit CLogs(QWidget *parent = nullptr);
    ~CLogs() override;
};
