/*
 * Fills a language box from the translation files found on disk, preselects the stored language
 * and writes the new choice back. A table of file and display names links the steps: the
 * constructor goes from file to name, and fileOf() goes from the chosen name back to the file.
 * setLanguage() stores the code cut out of that file name, then asks about the restart. The choice
 * is written before the question, so declining the restart does not undo it.
 */
#include "cinfoset.h"

#include "cmessagebox.h"
#include "tarvexglobals.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

QString configFile()
{
    // Used for both reading and writing, so the two cannot drift apart. The name is relative and
    // is therefore resolved against the process's current directory.
    return QStringLiteral("TarvexConfig.ini");
}

} // namespace

CInfoSet::CInfoSet(QWidget *parent, const QString &translationFolder)
    : QDialog(parent)
{
    // Must be filled before the box, which takes its entries from here. The display names are also
    // search keys in fileOf(), so two languages translated to the same name would both lead to the
    // first one's file. Adding a language takes an entry here and a file with exactly that name.
    m_languages = {
        { QStringLiteral("m_en_US.qm"), tr("English") },
        { QStringLiteral("m_zh_CN.qm"), tr("Chinese") },
        { QStringLiteral("m_zh_HK.qm"), tr("Chinese Traditional") },
        { QStringLiteral("m_ru_RU.qm"), tr("Russian") },
        { QStringLiteral("m_ko_KR.qm"), tr("Korean") },
        { QStringLiteral("m_pl_PL.qm"), tr("Polish") },
        { QStringLiteral("m_fr_FR.qm"), tr("French") },
        { QStringLiteral("m_ja_JP.qm"), tr("Japanese") },
        { QStringLiteral("m_es_ES.qm"), tr("Spanish") },
        { QStringLiteral("m_pt_PTe.qm"), tr("Portuguese") },
        { QStringLiteral("m_it_IT.qm"), tr("Italian") },
        { QStringLiteral("m_he_IL.qm"), tr("Hebrew") },
        { QStringLiteral("m_tr_TR.qm"), tr("Turkish") },
        { QStringLiteral("m_bg_BG.qm"), tr("Bulgaria") },
        { QStringLiteral("m_fa_IR.qm"), tr("Persian") },
        { QStringLiteral("m_de_DE.qm"), tr("German") },
        { QStringLiteral("m_af_ZA.qm"), tr("Dutch") },
        { QStringLiteral("m_uk_UA.qm"), tr("Ukraine") },
    };
    setWindowTitle(tr("Settings"));

    auto *top = new QLabel(this);
    top->setObjectName(QStringLiteral("top"));
    auto *group = new QGroupBox(tr("Language"), this);
    m_languageBox = new QComboBox(group);
    auto *note = new QLabel(
        tr("The application must be restarted before the new language settings are applied."),
        group);
    note->setWordWrap(true);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_languageBox);
    groupLayout->addWidget(note);
    auto *ok = new QPushButton(tr("OK"), this);

    auto *inner = new QVBoxLayout;
    inner->setContentsMargins(30, 20, 30, 10);
    inner->setSpacing(20);
    inner->addWidget(group);
    inner->addWidget(ok, 0, Qt::AlignRight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addLayout(inner);

    // Only languages whose file is present, in the order of the file names.
    const QString folder = translationFolder.isEmpty()
        ? Tarvex::programFile(QStringLiteral("/translation/Management"))
        : translationFolder;
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    // The outer loop runs over the files, so their order decides the order in the box. Files
    // unknown to the table are passed over, and a missing or empty folder leaves the box empty.
    // The name comparison is case-sensitive, although the sorting is not.
    for (const QString &file : files) {
        for (const auto &language : std::as_const(m_languages)) {
            if (language.first == file)
                m_languageBox->addItem(language.second);
        }
    }
    // QSettings drops the leading slash of a key, so this reads the same entry that setLanguage()
    // writes without one.
    const QSettings settings(configFile(), QSettings::IniFormat);
    const QString current = QStringLiteral("m_%1.qm").arg(
        settings.value(QStringLiteral("/Language/Language")).toString());
    // Stays -1 when nothing is stored or the code is not in the table, and findText() gives -1
    // when the language's file was not found. The box then shows no selection instead of
    // suggesting that its first language is active.
    int index = -1;
    for (const auto &language : std::as_const(m_languages)) {
        if (language.first == current)
            index = m_languageBox->findText(language.second, Qt::MatchExactly);
    }
    m_languageBox->setCurrentIndex(index);

    connect(ok, &QPushButton::clicked, this, &CInfoSet::setLanguage);
}

CInfoSet::~CInfoSet() = default;

QString CInfoSet::fileOf(const QString &languageName) const
{
    // With no selection the box's text is empty and matches no named entry, so the result is an
    // empty string, which setLanguage() has to test for.
    for (const auto &language : m_languages) {
        if (language.second == languageName)
            return language.first;
    }
    return QString();
}

void CInfoSet::setLanguage()
{
    // "m_<code>.qm" -> "<code>"; empty when no language is chosen.
    const QString file = fileOf(m_languageBox->currentText());
    // The five characters taken off are "m_" in front and ".qm" behind: "m_en_US.qm" has 10
    // characters, so 5 are taken from position 2, giving "en_US". The empty case is handled apart
    // because the length would be negative.
    const QString code = file.isEmpty() ? QString() : file.mid(2, file.size() - 5);
    {
        // The inner block ends the settings object before the question appears, and sync() writes
        // the file at once, so a console started again finds the new code.
        QSettings settings(configFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Language/Language"), code);
        settings.sync();
    }

    const bool restart = CMessageBox::information(this,
        tr("The application must be restarted before the new language settings are "
           "applied, Whether to restart?"),
        { QString(), tr("Ok"), tr("Cancel") });
    // The stored language stays and is picked up the next time the console starts.
    if (!restart) {
        close();
        return;
    }
    // Ends this dialog's loop and the main loop; start-up starts the console again.
    emit aboutToRestart();
    QCoreApplication::exit(Tarvex::RestartExitCode);
}

#include "moc_cinfoset.cpp"
