/*
 * Loads and installs a fixed set of translators for one language and keeps them alive until
 * destruction, when each is taken out of the application before it is deleted.
 */
#include "tarvextranslators.h"

#include <QCoreApplication>
#include <QTranslator>

namespace {

// The index is shared with m_translators, so both must have four entries. The order matters too:
// Qt searches the translator installed last first, here "vw_".
constexpr const char *Prefixes[] = { "qt_", "m_", "o_", "vw_" };

} // namespace

TarvexTranslators::TarvexTranslators(const QString &programFolder, const QString &language)
{
    for (std::size_t i = 0; i < m_translators.size(); ++i) {
        m_translators[i] = std::make_unique<QTranslator>();
        const QString prefix = QString::fromLatin1(Prefixes[i]);
        const bool loaded
            = m_translators[i]->load(QStringLiteral("%1/translation/Management/%2%3.qm")
                                         .arg(programFolder, prefix, language));
        // Qt's own texts stay untranslated without their file; the console's translators are
        // installed in any case.
        if (i == 0 && !loaded)
            continue;
        QCoreApplication::installTranslator(m_translators[i].get());
        m_installed << prefix;
    }
}

TarvexTranslators::~TarvexTranslators()
{
    for (auto translator = m_translators.rbegin(); translator != m_translators.rend();
         ++translator) {
        // For a "qt_" translator that was never installed this call just returns false.
        QCoreApplication::removeTranslator(translator->get());
        translator->reset();
    }
}
