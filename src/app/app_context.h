#pragma once

#include "app/clock.h"
#include "app/dialogs.h"
#include "app/printing.h"
#include "app/shell.h"

#include <QString>

#include <functional>
#include <memory>

class FileStorage;
class Screens;
class Storage;

// Everything outside the process, handed to every screen. Tests swap each seam.
struct AppContext {
    QString programDir; // with a trailing separator
    // Where the files delivered with the program are (user guide, password store), with a
    // trailing separator; empty when there is no such folder.
    QString deliveredDir;
    // The per-user settings file that remembers the data folder chosen in the program; empty
    // when nothing is to be remembered.
    QString settingsFile;
    Clock* clock = nullptr;
    Dialogs* dialogs = nullptr;
    Shell* shell = nullptr;
    Printing* printing = nullptr;
    std::function<void()> quit;
    Screens* screens = nullptr;

    // Where the fleet's records are when not in the data folder's files (a database); set at
    // start-up. Unset, the stores are the record files of programDir, whichever folder the user
    // picks meanwhile.
    std::shared_ptr<Storage> storage;
    // The database the fleet is in (as the user gave it, no password), empty for the data
    // folder's files. While it is set and not connected, stores() tries again at every action,
    // so a server that was down at start is used once it is back, never the folder instead.
    QString database;

    QString path(const QString& fileName) const { return programDir + fileName; }
    // The stores every screen reads and writes through. Throws StorageError (in Italian) when the
    // chosen database cannot be reached.
    Storage& stores();
    // Uses the database at `address` from now on (connecting to it, and giving it the password store
    // of deliveredDir when it has none), or the data folder's files when `address` is empty. Throws
    // StorageError, changing nothing, when it cannot be reached.
    void useDatabase(const QString& address);

private:
    std::shared_ptr<FileStorage> m_folderStorage;
};
