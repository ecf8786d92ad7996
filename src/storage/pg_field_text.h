#pragma once

#include "records/record_layout.h"

#include <QByteArray>
#include <QByteArrayView>

// A record's text fields as the database keeps them: UTF-8, exactly the characters the field
// holds (spaces included), nothing of the unused bytes. The database's text cannot hold a NUL,
// which reads as "?" as any character the code page cannot hold does.
namespace pg_field_text {

// Field `index` of `record` in UTF-8.
QByteArray fromRecord(const RecordLayout& layout, QByteArrayView record, int index);

// Writes UTF-8 `text` into the field at `field` (length byte, then `capacity` bytes, unused
// bytes zeroed). Characters Windows-1252 cannot hold become "?"; text past the capacity is cut.
void toRecord(const char* text, int size, char* field, int capacity);

// The record as the database gives it back: what a record read from a folder becomes once it
// has been through the database. Checksums of a move compare these.
QByteArray canonical(const RecordLayout& layout, QByteArrayView record);

} // namespace pg_field_text
