#pragma once
// The services page: state and control of the recording-server service.

#include <QWidget>

class CServices : public QWidget
{
    Q_OBJECT
public:
    explicit CServices(QWidget *parent = nullptr);
    ~CServices() override;
};
