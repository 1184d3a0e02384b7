#pragma once
// The language dialog ("Settings"): offers the languages whose console translation
// "m_<code>.qm" lies in the program's translation folder, stores the choice as
// Language/Language in TarvexConfig.ini and offers to restart the console at once, because
// start-up loads the translations only when the console starts.

#include <QDialog>
#include <QList>
#include <QPair>

class QComboBox;

class CInfoSet : public QDialog
{
    Q_OBJECT
public:
    // `translationFolder`: where the translations are looked for; empty means
    // "<program folder>/translation/Management".
    explicit CInfoSet(QWidget *parent = nullptr, const QString &translationFolder = QString());
    ~CInfoSet() override;

signals:
    // The administrator agreed to the restart; the console's loop ends right after this returns,
    // so the window saves (or discards) what its page holds here.
    void aboutToRestart();

public slots:
    // Stores the chosen language and offers the restart (exit code 773 on any answer but
    // "Cancel").
    void setLanguage();

private:
    QString fileOf(const QString &languageName) const;

    // Translation file name and language name as shown.
    QList<QPair<QString, QString>> m_languages;
    QComboBox *m_languageBox;
};
