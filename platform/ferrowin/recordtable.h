#pragma once
// How one record kind is kept in its table.
//
// Every table has the same spine: `seq`, the insertion sequence that gives lists their order (a
// modify keeps it, so a record keeps its place); `record_key`, the record's key as binary bytes
// (the key text without its terminator), unique; the key columns that reads and deletes select
// by, also binary and indexed; readable copies of the named fields for people looking at the
// database with its own tools (they never select anything); and `record`, the record's bytes,
// which is what reads return. Binary keys compare byte for byte on both engines, so "abc",
// "ABC" and "abc " are three keys.
//
// The statements built here contain only the fixed table and column names of this file; every
// value goes in as a bound parameter.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <initializer_list>
#include <vector>

class RecordTable
{
public:
    enum class Dialect { Sqlite, MySql };

    enum class ColumnType {
        Key, // binary key text at `offset`, `width` bytes
        Text, // readable UTF-8 copy of the text at `offset`
        Int32, // little-endian int32 at `offset`
        Byte, // one byte at `offset`
        ExternalKey, // binary key the writer supplies (a parent in the view-group chain)
        ExternalText, // text the writer supplies (a password hash)
    };

    struct Column
    {
        const char *name;
        ColumnType type;
        int offset;
        int width;
        bool indexed;
    };

    static Column key(const char *name, int offset, bool indexed = true);
    static Column text(const char *name, int offset, int width);
    static Column int32(const char *name, int offset);
    static Column byte(const char *name, int offset);
    static Column externalKey(const char *name);
    static Column externalText(const char *name);

    // `storedSize` is the number of record bytes kept in `record`; `record_key` (the key text at
    // byte 0) comes first on its own.
    RecordTable(const char *name, int storedSize, std::initializer_list<Column> columns);

    QString name() const { return m_name; }
    int storedSize() const { return m_storedSize; }

    // CREATE TABLE and CREATE INDEX statements; all of them do nothing when the object exists.
    QStringList createStatements(Dialect dialect) const;
    // Every column the table declares, in order: seq, record_key, the columns given, record.
    QStringList columnNames() const;
    // The names of the indexes createStatements() makes besides the key's own.
    QStringList indexNames() const;
    // Selects every column and no row: fails when the table is not laid out as this one.
    QString probeSql() const;

    QString insertSql() const;
    // Sets every column except those in `kept`, for the row with the bound record_key (last).
    QString updateSql(const QStringList &kept = {}) const;
    // seq, record and `extra` of the rows whose `where` columns equal the bound values, in
    // insertion order.
    QString selectSql(const QStringList &where, const QStringList &extra = {}) const;
    QString deleteSql(const QString &column) const;

    // Values of every column except seq, in column order, the record bytes last. `external`
    // gives the supplied columns' values in their order.
    QVariantList rowValues(const QByteArray &stored, const QVariantList &external = {}) const;
    // The values updateSql(kept) binds, from rowValues.
    QVariantList updateValues(const QVariantList &row, const QStringList &kept = {}) const;

    // A key field's bytes as stored and selected: the text before the terminator.
    static QByteArray keyBytes(const char *field, int width);

private:
    QString m_name;
    int m_storedSize;
    std::vector<Column> m_columns; // record_key first
};
