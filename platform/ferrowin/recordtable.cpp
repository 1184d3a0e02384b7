/*
 * Builds the SQL text for one table and the values bound to it. A single column list, with
 * record_key first, drives both, so placeholders and values match by position: insertSql() goes
 * with rowValues(), and updateSql() with updateValues() given the same kept list. Readable columns
 * are derived from the record bytes on each write, and reads return the bytes themselves. Nothing
 * changes after construction, and no method here talks to the database.
 */
#include "recordtable.h"

#include "dttextfield.h"

#include <cstdint>
#include <cstring>

namespace {

// VARBINARY(48) below repeats this number, so the two change together. key() takes no width, so
// every key field in a record must span this many bytes.
constexpr int KeyWidth = 48;

QString columnType(RecordTable::ColumnType type, RecordTable::Dialect dialect)
{
    const bool mysql = dialect == RecordTable::Dialect::MySql;
    switch (type) {
    case RecordTable::ColumnType::Key:
    case RecordTable::ColumnType::ExternalKey:
        // A key holds at most its 48 field bytes; binary, so no collation folds case or
        // trailing spaces.
        return mysql ? QStringLiteral("VARBINARY(48)") : QStringLiteral("BLOB");
    case RecordTable::ColumnType::Text:
    case RecordTable::ColumnType::ExternalText:
        return QStringLiteral("TEXT");
    case RecordTable::ColumnType::Int32:
    case RecordTable::ColumnType::Byte:
        return mysql ? QStringLiteral("INT") : QStringLiteral("INTEGER");
    }
    return QString();
}

bool isKeyType(RecordTable::ColumnType type)
{
    return type == RecordTable::ColumnType::Key || type == RecordTable::ColumnType::ExternalKey;
}

bool isIndexed(const RecordTable::Column &column)
{
    // The flag counts only for key types: MySQL cannot index a TEXT column without a prefix
    // length, and the statements below give none.
    return column.indexed && isKeyType(column.type);
}

} // namespace

RecordTable::Column RecordTable::key(const char *name, int offset, bool indexed)
{
    return { name, ColumnType::Key, offset, KeyWidth, indexed };
}

RecordTable::Column RecordTable::text(const char *name, int offset, int width)
{
    return { name, ColumnType::Text, offset, width, false };
}

RecordTable::Column RecordTable::int32(const char *name, int offset)
{
    return { name, ColumnType::Int32, offset, 4, false };
}

RecordTable::Column RecordTable::byte(const char *name, int offset)
{
    return { name, ColumnType::Byte, offset, 1, false };
}

RecordTable::Column RecordTable::externalKey(const char *name)
{
    // The offset -1 marks a value that is not in the record; rowValues() takes it from its
    // external list and must never add the offset to the record pointer.
    return { name, ColumnType::ExternalKey, -1, KeyWidth, true };
}

RecordTable::Column RecordTable::externalText(const char *name)
{
    return { name, ColumnType::ExternalText, -1, 0, false };
}

RecordTable::RecordTable(const char *name, int storedSize, std::initializer_list<Column> columns)
    : m_name(QString::fromLatin1(name))
    , m_storedSize(storedSize)
{
    // updateValues() relies on this column being at index 0. It is not flagged as indexed because
    // its UNIQUE constraint already creates an index.
    m_columns.push_back({ "record_key", ColumnType::Key, 0, KeyWidth, false });
    m_columns.insert(m_columns.end(), columns.begin(), columns.end());
}

QStringList RecordTable::createStatements(Dialect dialect) const
{
    const bool mysql = dialect == Dialect::MySql;
    QStringList definitions;
    // Inserts leave seq out and the engine fills it in. In SQLite an INTEGER PRIMARY KEY is the
    // rowid itself, which needs no further keyword for that.
    definitions << (mysql ? QStringLiteral("seq BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY")
                          : QStringLiteral("seq INTEGER PRIMARY KEY"));
    for (const Column &column : m_columns) {
        QString definition = QString::fromLatin1(column.name) + QLatin1Char(' ')
            + columnType(column.type, dialect);
        if (std::strcmp(column.name, "record_key") == 0)
            definition += QStringLiteral(" NOT NULL UNIQUE");
        definitions << definition;
    }
    definitions << QStringLiteral("record BLOB NOT NULL");

    // MySQL declares indexes inside CREATE TABLE (it has no CREATE INDEX IF NOT EXISTS); SQLite
    // only outside it.
    QStringList indexes;
    for (const Column &column : m_columns) {
        if (!isIndexed(column))
            continue;
        const QString name = QString::fromLatin1(column.name);
        // The table name is part of the index name because SQLite index names are shared by the
        // whole database. devices and view_groups both have an owner_key; without the prefix, IF
        // NOT EXISTS would silently skip the second index.
        if (mysql)
            definitions << QStringLiteral("INDEX %1_%2 (%2)").arg(m_name, name);
        else
            indexes
                << QStringLiteral("CREATE INDEX IF NOT EXISTS %1_%2 ON %1 (%2)").arg(m_name, name);
    }

    QString table = QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
                        .arg(m_name, definitions.join(QStringLiteral(", ")));
    if (mysql)
        table += QStringLiteral(" ENGINE=InnoDB DEFAULT CHARSET=utf8mb4");
    return QStringList { table } + indexes;
}

QStringList RecordTable::indexNames() const
{
    QStringList names;
    for (const Column &column : m_columns) {
        if (isIndexed(column))
            names << QStringLiteral("%1_%2").arg(m_name, QString::fromLatin1(column.name));
    }
    return names;
}

QStringList RecordTable::columnNames() const
{
    QStringList names { QStringLiteral("seq") };
    for (const Column &column : m_columns)
        names << QString::fromLatin1(column.name);
    names << QStringLiteral("record");
    return names;
}

QString RecordTable::probeSql() const
{
    // The engine must still resolve every named column to prepare this, so a missing one fails
    // even on an empty table.
    return QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0")
        .arg(columnNames().join(QStringLiteral(", ")), m_name);
}

QString RecordTable::insertSql() const
{
    QStringList names;
    for (const Column &column : m_columns)
        names << QString::fromLatin1(column.name);
    names << QStringLiteral("record");
    QStringList marks;
    for (qsizetype i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(m_name, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

QString RecordTable::updateSql(const QStringList &kept) const
{
    QStringList sets;
    for (const Column &column : m_columns) {
        const QString name = QString::fromLatin1(column.name);
        if (name != QLatin1String("record_key") && !kept.contains(name))
            sets << name + QStringLiteral(" = ?");
    }
    sets << QStringLiteral("record = ?");
    return QStringLiteral("UPDATE %1 SET %2 WHERE record_key = ?")
        .arg(m_name, sets.join(QStringLiteral(", ")));
}

QString RecordTable::selectSql(const QStringList &where, const QStringList &extra) const
{
    // The extra columns start at result index 2, after seq and record.
    QStringList names { QStringLiteral("seq"), QStringLiteral("record") };
    names << extra;
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(names.join(QStringLiteral(", ")), m_name);
    if (!where.isEmpty()) {
        QStringList conditions;
        // Column names go into the text as they are, so callers may pass only fixed names of this
        // table. An empty list selects every row.
        for (const QString &column : where)
            conditions << column + QStringLiteral(" = ?");
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    }
    return sql + QStringLiteral(" ORDER BY seq");
}

QString RecordTable::deleteSql(const QString &column) const
{
    return QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_name, column);
}

QVariantList RecordTable::rowValues(const QByteArray &stored, const QVariantList &external) const
{
    QVariantList values;
    values.reserve(static_cast<qsizetype>(m_columns.size()) + 1);
    qsizetype nextExternal = 0;
    // The offsets apply directly to these bytes, so they must reach the end of the furthest mapped
    // field.
    const char *bytes = stored.constData();
    for (const Column &column : m_columns) {
        switch (column.type) {
        case ColumnType::Key:
            values << keyBytes(bytes + column.offset, column.width);
            break;
        case ColumnType::Text:
            // Invalid UTF-8 becomes replacement characters here; the bytes stay in `record`.
            values << DtText::get(bytes + column.offset, static_cast<std::size_t>(column.width));
            break;
        case ColumnType::Int32: {
            std::int32_t value = 0;
            // Copied rather than read through a cast, since the bytes need not be aligned for an
            // int32.
            std::memcpy(&value, bytes + column.offset, sizeof value);
            values << value;
            break;
        }
        case ColumnType::Byte:
            // Going through unsigned char makes byte 0xFF give 255, not -1 where char is signed.
            values << static_cast<int>(static_cast<unsigned char>(bytes[column.offset]));
            break;
        case ColumnType::ExternalKey:
        case ColumnType::ExternalText:
            // External values are used up in column order; when the list is too short, value()
            // gives an invalid QVariant, which is bound as NULL.
            values << external.value(nextExternal++);
            break;
        }
    }
    values << stored;
    return values;
}

QVariantList RecordTable::updateValues(const QVariantList &row, const QStringList &kept) const
{
    QVariantList values;
    values.reserve(row.size());
    for (std::size_t i = 1; i < m_columns.size(); ++i) {
        if (!kept.contains(QString::fromLatin1(m_columns[i].name)))
            values << row.at(static_cast<qsizetype>(i));
    }
    // The key moves from first to last to meet the WHERE placeholder. For archives, the row
    // (record_key, archive_time, record) becomes (archive_time, record, record_key), matching SET
    // archive_time = ?, record = ? WHERE record_key = ?.
    values << row.last() << row.first();
    return values;
}

QByteArray RecordTable::keyBytes(const char *field, int width)
{
    return DtText::bytes(field, static_cast<std::size_t>(width));
}
