#pragma once
// Reads a Qt Linguist .ts file for the translation tests.

#include <QFile>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

namespace TestSupport {

// (context, source) -> whether a finished translation is given, for every message of a .ts file;
// empty when the file cannot be read. Plural forms count as the translation's text.
inline QMap<QPair<QString, QString>, bool> tsMessages(const QString &path)
{
    QMap<QPair<QString, QString>, bool> found;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return found;
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const bool unfinished = xml.attributes().value(QLatin1String("type")).toString()
                == QLatin1String("unfinished");
            found.insert({ context, source },
                !unfinished
                    && !xml.readElementText(QXmlStreamReader::IncludeChildElements).isEmpty());
        }
    }
    return found;
}

// The plural forms a .ts file gives for (context, source), in order; empty when that message is
// not a plural entry, or not in the file.
inline QStringList tsPluralForms(const QString &path, const QString &context, const QString &source)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QString currentContext;
    bool numerus = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            currentContext = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
        } else if (xml.name() == QLatin1String("source")) {
            if (currentContext != context || xml.readElementText() != source)
                continue;
            if (!numerus || !xml.readNextStartElement()
                || xml.name() != QLatin1String("translation"))
                return {};
            QStringList forms;
            while (xml.readNextStartElement())
                forms << xml.readElementText();
            return forms;
        }
    }
    return {};
}

} // namespace TestSupport
