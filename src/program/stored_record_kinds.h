#pragma once

// Tells the storage floor the fields of every record file the features add to a data folder.
// Run once at start, before any fleet is moved or backed up.
void declareStoredRecordKinds();
