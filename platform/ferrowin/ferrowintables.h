#pragma once
// The tables of the server database, one per record kind, and the bytes each keeps.

#include "recordtable.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace FerrowinTables {

// Version of the layout below, kept in the table schema_version of every database: one row per
// layout the database has had, the highest is its layout now.
constexpr int SchemaVersion = 1;
QString schemaVersionTable();
QStringList schemaVersionColumns();
QString schemaVersionCreateSql();

const RecordTable &devices();
const RecordTable &channels();
const RecordTable &storage();
const RecordTable &schedules();
const RecordTable &users();
const RecordTable &channelRights();
const RecordTable &servers();
const RecordTable &archives();
const RecordTable &viewGroups();
const RecordTable &views();
const RecordTable &viewLayouts();
const RecordTable &viewCells();

const std::vector<const RecordTable *> &all();

// Bytes of the view-group chain kept per record: everything but the pointers and counts, which
// the chain's tables express by their parent keys and insertion order. A layout keeps its
// reserved tail after the first 168 bytes.
int viewGroupStoredSize();
int viewStoredSize();
int viewLayoutPrefixSize();
int viewLayoutStoredSize();

} // namespace FerrowinTables
