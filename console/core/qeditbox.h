#pragma once
// Duration editor: a whole number in the largest fitting unit (day, hour or minute). Callers
// exchange the value as text holding a decimal number of minutes.

#include <QWidget>

class QComboBox;
class QIntValidator;
class QLineEdit;

class QEditBox : public QWidget
{
    Q_OBJECT
public:
    explicit QEditBox(QWidget *parent = nullptr);
    ~QEditBox() override;

    // Shows `minutes` in the largest whole unit; text that is not a number counts as 0.
    void setText(const QString &minutes);
    // The value in minutes as decimal text. In the unit "Minute" this is the number field's text
    // as it stands, which may be empty or "0".
    QString text() const;

signals:
    // On every edit of the number and on every change of unit. The argument is the number field's
    // text or the new unit's name, not the value: listeners read text().
    void textChanged(const QString &text);

public slots:
    // Below 1 becomes "1".
    void textCheck(const QString &text);
    void textCheck();
    // Installs the bounds of the unit at `index` and lowers the number to its maximum.
    void lengthChange(int index);

private:
    QLineEdit *m_number;
    QComboBox *m_unit;
    // One validator whose range follows the unit; the number field uses it throughout.
    QIntValidator *m_validator;
};
