#pragma once

#include <QByteArray>
#include <QTranslator>

namespace TestSupport {

// Answers every text of one translation context with "[source]" and leaves the others alone, so
// a test sees which texts are looked up in that context, as another language would show them.
class MarkingTranslator : public QTranslator
{
public:
    explicit MarkingTranslator(const char *context)
        : m_context(context)
    {
    }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (m_context != context)
            return QString();
        return QStringLiteral("[%1]").arg(QString::fromLatin1(source));
    }
    bool isEmpty() const override { return false; }

private:
    const QByteArray m_context;
};

} // namespace TestSupport
