#pragma once
// Folder-path editor: a path field with a browse button that shows while the field has focus.
// Every path set through it is tried first: the folder is created with its missing parents and a
// file is written into it; a path that fails is refused with a warning and the field keeps the
// path it had.

#include <QWidget>

class CPathEdit;
class QPushButton;

class QPathEditButton : public QWidget
{
    Q_OBJECT
public:
    // `path` is shown as given, untried; callers pass "" and set the real value with setText.
    explicit QPathEditButton(const QString &path, QWidget *parent = nullptr);
    ~QPathEditButton() override;

    void setText(const QString &path);
    // The field's text as it stands; typed text has not been tried.
    QString text() const;

signals:
    // Only after a path passed the try, with that path.
    void textChanged(const QString &path);

public slots:
    void selPath();
    void setBtnShow();
    void setBtnHide();
    void validPath(const QString &path);

private:
    CPathEdit *m_path;
    QPushButton *m_browse;
};
