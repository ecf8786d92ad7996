#pragma once

#include "records/record_layout.h"

// The fields of the record kinds every storage keeps, in stored order (a database names its
// columns after them).
namespace record_layouts {

const RecordLayout& vehicle(); // one card of the register, 3370 bytes
const RecordLayout& cost();    // one entry of a cost year, 1627 bytes

} // namespace record_layouts
